// The cost shares the save builds before it writes the distribution: the direct-application items
// split by the listed purchase orders, the Multi-CTe batch's account, and the category's freight.
#include "routinesfixture.h"

#include <tests/support/ui_driver.h>

#include <platform/db/memorytable.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/guard.h>

#include <gtest/gtest.h>

namespace saveroutinestest {
namespace {

using namespace ui::test;

class Distribuicao : public Rotinas
{
protected:
    /// 701 and 702 of direct application in warehouse 7, 703 a stock material in 8.
    void linhasMapeadas()
    {
        linha({{"id_item", 1},
               {"ProdutoPara", "701"},
               {"CodigoAlmoxarifado", 7},
               {"AplicacaoDireta", 1},
               {"ProdutoValor", 1000.0},
               {"DescontoItem", 2.15},
               {"DespesasAcessorias", 1.35},
               {"ValorFrete", 20.0},
               {"ValorIPI", 50.0},
               {"VALOR_ICMS_ST_RETIDO", 0.55},
               {"ProdutoValorLiquido", 1069.75}});
        linha({{"id_item", 2},
               {"ProdutoPara", "702"},
               {"CodigoAlmoxarifado", 7},
               {"AplicacaoDireta", 1},
               {"ProdutoValor", 200.0},
               {"ProdutoValorLiquido", 200.0}});
        linha({{"id_item", 3},
               {"ProdutoPara", "703"},
               {"CodigoAlmoxarifado", 8},
               {"AplicacaoDireta", 0},
               {"ProdutoValor", 50.0},
               {"ProdutoValorLiquido", 30.10}});
    }
    /// A share typed by the user, the grid filtered to another material.
    void parcelaDigitada()
    {
        db::Query *t = f->RxMDistribuicaoCusto;
        t->append();
        t->fieldByName(QStringLiteral("id_item")).setValue(2);
        t->fieldByName(QStringLiteral("ProdutoPara")).setValue(QStringLiteral("702"));
        t->fieldByName(QStringLiteral("CodigoAlmoxarifado")).setValue(7);
        t->fieldByName(QStringLiteral("CodigoContaContabil")).setValue(41002);
        t->fieldByName(QStringLiteral("Valor")).setValue(200.0);
        t->post();
        t->setFilter(QStringLiteral("ProdutoPara = '701'"));
        t->setFiltered(true);
    }
    void semParcelas() { static_cast<db::MemoryTable *>(f->RxMDistribuicaoCusto)->emptyTable(); }
    /// Types the category and leaves the edit, as the user does.
    void confirma(const QString &categoria)
    {
        retype(f->edt_CategoriaEntrada, categoria);
        pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
    }
};

const char *const kTipada = "2|702|7|41002|Obras civis|||200.00";

// Each share's value: every value of the item times the ratio, each rounded to two decimals with
// halves to even (0.7 x 2.15 = 1.505 gives 1.50), so 748.82 + 320.92 is not the item's 1069.75.
TEST_F(Distribuicao, TheOrdersSplitTheDirectItemsOnlyWhenNoShareIsThere)
{
    struct Case
    {
        const char *nome;
        QStringList memo;
        bool digitada;
        QStringList esperadas;
        const char *recusa = nullptr;
    } cases[] = {
        {"order items: the requests' commitments 60/40; an item without request is account 0, "
         "which no company has",
         {"2026/502", "2026/503"},
         false,
         {"1|701|7|41001|Manutenção de frota|88|Caminhões|641.85",
          "1|701|7|41002|Obras civis|89|Galpão novo|427.90", "2|702|7|41002|Obras civis|||150.00"},
         "Conta Contábil não existe!"},
        {"direct order: its item's cost lines 70/30",
         {"2026/501"},
         false,
         {"1|701|7|41001|Manutenção de frota|88|Caminhões|748.82",
          "1|701|7|41002|Obras civis|||320.92"}},
        {"orders of no value: a share of 0 on an account is refused",
         {"2026/505"},
         false,
         {},
         "É necessário informar o Valor! "},
        {"no order listed", {"", " "}, false, {}},
        {"a share already there, hidden by the filter", {"2026/502"}, true, {kTipada}},
    };
    runModal(*f, {[&] {
        linhasMapeadas();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.nome);
            semParcelas();
            if (c.digitada)
                parcelaDigitada();
            ordens(c.memo);
            // as the save does: the orders' kind, then the shares
            f->verificaOrdemCompraDireta();
            QString erro;
            try {
                f->DistribuiCustoOrdemCompra();
            } catch (const std::exception &e) {
                erro = ui::exceptionMessage(e);
                // the refused share stays in edit; the save rolls back and reports
                f->RxMDistribuicaoCusto->cancel();
            }
            EXPECT_EQ(erro, QString::fromUtf8(c.recusa ? c.recusa : ""));
            EXPECT_FALSE(f->RxMDistribuicaoCusto->filtered());
            EXPECT_EQ(parcelas(), c.esperadas);
        }
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// One share of the first item on the batch's account, outside the batch none; shares already
// there are kept; without items nothing.
TEST_F(Distribuicao, TheMultiCteBatchPutsTheFirstItemOnItsAccount)
{
    runModal(*f, {[&] {
        browse::importContext().ImportacaoMultiCTe = true;
        f->DistribuiCustoMultiCTe();
        EXPECT_EQ(parcelas(), QStringList()) << "no item to carry a share";
        browse::importContext().ImportacaoMultiCTe = false;
        linhasMapeadas();
        f->MultiCte_CONTA = 41003;
        f->MultiCte_DESCR_CONTA_CONTABIL_MC = QStringLiteral("Fretes sobre compras");
        f->MultiCte_OBJETO_CUSTO = 88;
        f->MultiCte_DESCR_OBJETO_CUSTO_MC = QStringLiteral("Caminhões");
        f->DistribuiCustoMultiCTe();
        EXPECT_EQ(parcelas(), QStringList()) << "not in the batch";

        browse::importContext().ImportacaoMultiCTe = true;
        parcelaDigitada();
        f->RxMemoryData->last();
        f->DistribuiCustoMultiCTe();
        EXPECT_FALSE(f->RxMDistribuicaoCusto->filtered());
        EXPECT_EQ(parcelas(), (QStringList{kTipada, "1|701|7|41003|Fretes sobre compras|88|"
                                                    "Caminhões|1000.00"}));

        semParcelas();
        f->MultiCte_OBJETO_CUSTO = 0;
        f->MultiCte_DESCR_OBJETO_CUSTO_MC.clear();
        f->DistribuiCustoMultiCTe();
        EXPECT_EQ(parcelas(), QStringList{"1|701|7|41003|Fretes sobre compras|||1000.00"});
        browse::importContext().ImportacaoMultiCTe = false;
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// A freight category adds, at every call, one share of all the items' net value on the first
// item, with the category's account and cost object when it has them; without items nothing.
TEST_F(Distribuicao, AFreightCategoryPutsTheWholeValueOnItsAccount)
{
    runModal(*f, {[&] {
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        confirma(QStringLiteral("31"));
        f->DistribuiCustoFrete();
        EXPECT_EQ(parcelas(), QStringList()) << "no item to carry a share";
        linhasMapeadas();
        struct Case
        {
            const char *nome, *categoria;
            QStringList esperadas;
        } cases[] = {
            {"freight on 41003/89, called twice",
             "31",
             {"1|701|7|41003||89||1299.85", "1|701|7|41003||89||1299.85"}},
            {"freight without account or cost object",
             "32",
             {"1|701|7|||||1299.85", "1|701|7|||||1299.85"}},
            {"no freight", "33", {}},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.nome);
            confirma(QString::fromLatin1(c.categoria));
            semParcelas();
            f->RxMemoryData->last();
            f->DistribuiCustoFrete();
            f->DistribuiCustoFrete();
            EXPECT_EQ(parcelas(), c.esperadas);
        }
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

} // namespace
} // namespace saveroutinestest

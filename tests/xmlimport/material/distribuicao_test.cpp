// The cost shares of the direct-application items in both generations: the memo merged with the
// order grid, the shares the listed orders propose for a material while it is mapped (once), and
// the distribution grid a user fills by hand.
#include "materialfixture.h"

#include <platform/ui/groupbox.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridtableview.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>

using namespace ui::test;

namespace materialtest {
namespace {

// Company 1 is a branch of company 3. Accounts: 42001 "Manutenção" and 42002 "Obras" of company
// 1, 43001 "Administração central" of company 3, 44001 "Outra empresa" of company 2. Cost
// objects 91 "Frota", 92 "Galpão". 607 and 608 are services of direct application. Orders of
// supplier 910 (an order holds a material once): 606 for 600 in 2024/81 (request 42001/91) and
// 400 in 2024/84 (42002); 607 for 100 in 2024/85 (42001/91), 2024/88 (42002/92) and 2024/89
// (43001); 608 for 25 in 2024/86 (42001) and 75 in 2024/87 (42002/92); 606 for 100 in 2024/82
// (42002/92); 2024/83 has no item.
const char *const kDistribuicao = R"SQL(
DELETE FROM norva_fis.filial WHERE codigo_empresa_filial = 1;
INSERT INTO norva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (3, 1);
DELETE FROM norva_fis.conta_contabil WHERE codigo_conta_contabil IN (42001, 42002, 43001, 44001);
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao) VALUES
  (42001, 1, 42001, 'Manutenção'), (42002, 1, 42002, 'Obras'),
  (43001, 3, 43001, 'Administração central'), (44001, 2, 44001, 'Outra empresa');
DELETE FROM norva_ger.empenho WHERE codigo_empenho IN (42001, 42002, 43001);
INSERT INTO norva_ger.empenho (codigo_empenho, descricao) VALUES
  (42001, 'Manutenção'), (42002, 'Obras'), (43001, 'Administração central');
DELETE FROM norva_ger.objeto_custo WHERE codigo_objeto_custo IN (91, 92);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao) VALUES (91, 'Frota'), (92, 'Galpão');
DELETE FROM norva_mat.material WHERE codigo_material IN (607, 608);
INSERT INTO norva_mat.material (codigo_material, nome, descricao, situacao, codigo_unidade_medida,
       aplicacao_direta, codigo_almoxarifado) VALUES
  (607, 'Pintura', 'Pintura', 'D', 'UN', 1, 7), (608, 'Limpeza', 'Limpeza', 'D', 'UN', 1, 7);
DELETE FROM norva_mat.estoque WHERE codigo_material IN (607, 608);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado) VALUES (607, 7), (608, 7);
DELETE FROM norva_mat.conversao_unidade WHERE codigo_material IN (607, 608);
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (607, 'UN', 1, 1), (608, 'UN', 1, 1);
DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2024 AND numero_ordem_compra BETWEEN 81 AND 89;
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem, codigo_fornecedor, direta)
SELECT 2024, n, 9000 + n, 910, 0 FROM generate_series(81, 89) n;
DELETE FROM norva_mat.item_compra WHERE ano_ordem_compra = 2024 AND numero_ordem_compra BETWEEN 81 AND 89;
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, valor_total,
       id_item_compra) VALUES
  (2024, 81, 606, 600, 8101), (2024, 84, 606, 400, 8401),
  (2024, 85, 607, 100, 8501), (2024, 88, 607, 100, 8801), (2024, 89, 607, 100, 8901),
  (2024, 86, 608, 25, 8601), (2024, 87, 608, 75, 8701), (2024, 82, 606, 100, 8201);
DELETE FROM norva_mat.solicitacao_compra WHERE id_solicitacao_compra BETWEEN 81 AND 89;
INSERT INTO norva_mat.solicitacao_compra (id_solicitacao_compra, id_item_compra, codigo_material, tipo,
       codigo_almoxarifado, codigo_empenho, codigo_objeto_custo) VALUES
  (81, 8101, 606, 2, 7, 42001, 91), (82, 8401, 606, 2, 7, 42002, NULL),
  (83, 8501, 607, 2, 7, 42001, 91), (84, 8801, 607, 2, 7, 42002, 92), (85, 8901, 607, 2, 7, 43001, NULL),
  (86, 8601, 608, 2, 7, 42001, NULL), (87, 8701, 608, 2, 7, 42002, 92), (88, 8201, 606, 2, 7, 42002, 92);
)SQL";

class Distribuicao : public MaterialFixture
{
protected:
    void SetUp() override
    {
        MaterialFixture::SetUp();
        tests::adminExec(QString::fromUtf8(kDistribuicao));
    }

    /// A form of the generation whose load gives the rows A (1000.00 less 100.00), B (100.00)
    /// and C (100.00 less 10.00, freight 3.33), each one unit.
    void formulario(xmlimport::Geracao g)
    {
        newForm(g);
        form->carregaDocumento = [this] {
            append({{"A", "UN", 1}, {"B", "UN", 1}, {"C", "UN", 1}});
            struct Valores
            {
                const char *codigo;
                double valor, desconto, frete;
            } const valores[] = {{"A", 1000, 100, 0}, {"B", 100, 0, 0}, {"C", 100, 10, 3.33}};
            db::Query *d = form->RxMemoryData;
            const formtest::SemEventosDeCampo semEventos(d);
            for (const Valores &v : valores) {
                row(v.codigo);
                d->edit();
                d->fieldByName(QStringLiteral("ProdutoValor")).setValue(v.valor);
                d->fieldByName(QStringLiteral("DescontoItem")).setValue(v.desconto);
                d->fieldByName(QStringLiteral("ValorFrete")).setValue(v.frete);
                d->post();
            }
        };
    }
    /// The orders as the document listed them: the memo's lines and the order grid's rows.
    void ordens(const QStringList &memo, const std::vector<std::pair<int, int>> &linhas)
    {
        for (const auto &[ano, numero] : linhas)
            linhaDeOrdem(ano, numero);
        form->Memo_OrdemCompra->setLines(memo);
    }
    /// One row of the order grid as the generation keeps it.
    void linhaDeOrdem(int ano, int numero)
    {
        db::Query *t = form->RxMemoryOrdemCompra;
        // the grid's own post rewrites the memo; the test writes both as a load leaves them
        const db::Query::Event depois = std::exchange(t->afterPost, nullptr);
        t->append();
        if (form->geracao() == xmlimport::Geracao::Unified) {
            t->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(ano);
            t->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(QString::number(numero));
        } else {
            t->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
                .setValue(QStringLiteral("%1-%2").arg(ano).arg(numero));
        }
        t->post();
        t->afterPost = depois;
    }
    /// The current share as it stands (in edit too), and every share whatever the filter:
    /// "material|account|its description|cost object|its description|value".
    QString parcelaAtual() const
    {
        return formtest::parcelaAtual(form->RxMDistribuicaoCusto, kCampos);
    }
    QStringList parcelas() const
    {
        return formtest::parcelasDe(form->RxMDistribuicaoCusto, kCampos);
    }
    static constexpr std::initializer_list<const char *> kCampos = {
        "ProdutoPara", "CodigoContaContabil", "ContaContabil", "CodigoObjetoCusto", "ObjetoCusto"};

    // The distribution grid as a user works it.
    QTableView *shares() const { return form->cxGrid5->tableView(); }
    int shareColumn(const char *field) const
    {
        ui::GridTableView *v = form->cxGrid5;
        return int(v->columns().indexOf(v->columnByField(QString::fromLatin1(field))));
    }
    void typeShare(int linha, const char *field, const QString &value)
    {
        focus(shares());
        // the window closed pop-up menu leaves the offscreen window without a focus widget
        if (!QApplication::focusWidget()) {
            QApplication::setActiveWindow(form);
            focus(shares());
        }
        typeIntoCell(shares(), linha, shareColumn(field), value);
        pressKey(shares(), Qt::Key_Return);
    }
    /// The last message box's text ("" when none since antes).
    QString ultimaMensagem(size_t antes) const
    {
        const auto &vistas = const_cast<Distribuicao *>(this)->dialogs().shown();
        return vistas.size() > antes ? vistas.back().text : QString();
    }
};

// The listed orders' items split a direct material chosen with the material button by their
// requests' commitments and cost objects, each of the item's values times the ratio rounded on
// its own: 60/40 of 1000.00 less 100.00, thirds of 100.00 (the cent lost is not put back), a
// quarter and three quarters of 100.00 less 10.00 with 3.33 of freight. A material is proposed
// once: chosen again, or typed, it gets nothing more.
TEST_F(Distribuicao, TheOrdersProposeTheSharesOfAChosenDirectMaterial)
{
    const QStringList esperadas = {
        "606|42001|Manutenção|91|Frota|540.00",    "606|42002|Obras|||360.00",
        "607|42001|Manutenção|91|Frota|33.33",     "607|42002|Obras|92|Galpão|33.33",
        "607|43001|Administração central|||33.33", "608|42001|Manutenção|||23.33",
        "608|42002|Obras|92|Galpão|70.00",
    };
    auto vistas = [this] {
        QStringList linhas = parcelas();
        std::sort(linhas.begin(), linhas.end());
        return linhas;
    };
    QStringList memo;
    for (int n : {81, 84, 85, 86, 87, 88, 89})
        memo << QStringLiteral("2024/%1").arg(n);
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        formulario(g);
        onScreen(
            {[&] {
                 ordens(memo, {{2024, 81}});
                 clickButton("A", "ProdutoPara");
             },
             [&] { pick(QStringLiteral("2024/81")); }, [&] { clickButton("B", "ProdutoPara"); },
             [&] { pick(QStringLiteral("2024/85")); }, [&] { clickButton("C", "ProdutoPara"); },
             [&] { pick(QStringLiteral("2024/86")); },
             [&] {
                 EXPECT_EQ(vistas(), esperadas);
                 row("C");
                 EXPECT_FALSE(form->GBDistribuicao->isHidden());
                 EXPECT_EQ(form->cxGrid5->displayedRecordCount(), 2) << "608's shares only";
                 clickButton("A", "ProdutoPara");
             },
             [&] { pick(QStringLiteral("2024/81")); },
             [&] {
                 typeInto("B", "ProdutoPara", QStringLiteral("607"));
                 EXPECT_EQ(vistas(), esperadas);
             }});
    }
}

// Shares changed by hand are not proposed again: a material whose shares were all deleted is
// proposed anew, one with a share typed by hand keeps it alone.
TEST_F(Distribuicao, SharesByHandAreNotProposedAgain)
{
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        formulario(g);
        // the order's proposal for 606, then deleted with the button
        auto propostaApagada = [&] {
            EXPECT_EQ(parcelas(), QStringList{"606|42002|Obras|92|Galpão|900.00"});
            row("A");
            click(form->BExcluirDistribuicao);
            EXPECT_EQ(parcelas(), QStringList());
        };
        onScreen({[&] {
                      ordens({QStringLiteral("2024/82")}, {{2024, 82}});
                      clickButton("A", "ProdutoPara");
                  },
                  [&] { pick(QStringLiteral("2024/82")); },
                  [&] {
                      propostaApagada();
                      clickButton("A", "ProdutoPara");
                  },
                  [&] { pick(QStringLiteral("2024/82")); },
                  [&] {
                      propostaApagada();
                      click(form->BIncluirDistribuicao);
                      typeShare(0, "CodigoContaContabil", QStringLiteral("42001"));
                      typeShare(0, "Valor", QStringLiteral("900"));
                      click(form->BIncluirDistribuicao);
                      click(form->BExcluirDistribuicao);
                      EXPECT_EQ(parcelas(), QStringList{"606|42001|Manutenção|||900.00"});
                      clickButton("B", "ProdutoPara");
                  },
                  [&] { pick(QStringLiteral("2024/82")); },
                  [&] { EXPECT_EQ(parcelas(), QStringList{"606|42001|Manutenção|||900.00"}); }});
    }
}

// The memo merged with the order grid: nothing without order rows; else the memo's orders and
// the orders the rows name (an unknown one left out) once each, and the rows refreshed by them.
TEST_F(Distribuicao, TheOrderGridIsMergedIntoTheMemo)
{
    struct Case
    {
        const char *nome;
        QStringList memo;
        std::vector<std::pair<int, int>> linhas;
        QStringList esperado;
        QStringList parcelas;
    } cases[] = {
        {"no order row: the memo as it was, nothing proposed", {"2024/82"}, {}, {"2024/82"}, {}},
        {"the memo's and the grid's orders once each, an order that does not exist left out",
         {"2024/82", " ", "2024/83"},
         {{2024, 81}, {2024, 82}, {2024, 999}},
         {"2024/81", "2024/82", "2024/83"},
         {"606|42001|Manutenção|91|Frota|771.43", "606|42002|Obras|92|Galpão|128.57"}},
    };
    for (xmlimport::Geracao g : kGeracoes) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(nomeGeracao(g)) + ": " + c.nome);
            formulario(g);
            onScreen({[&] {
                {
                    // the material mapped before any order was listed: no share yet
                    const formtest::SemEventosDeCampo semEventos(form->RxMemoryData);
                    row("A");
                    form->RxMemoryData->edit();
                    form->RxMemoryData->fieldByName(QStringLiteral("ProdutoPara"))
                        .setValue(QStringLiteral("606"));
                    form->RxMemoryData->fieldByName(QStringLiteral("AplicacaoDireta")).setValue(1);
                    form->RxMemoryData->post();
                }
                ordens(c.memo, c.linhas);
                form->consolidaOrdensCompra();
                QStringList memo = form->Memo_OrdemCompra->lines();
                std::sort(memo.begin(), memo.end());
                EXPECT_EQ(memo, c.esperado);
                QStringList vistas = parcelas();
                std::sort(vistas.begin(), vistas.end());
                EXPECT_EQ(vistas, c.parcelas);
            }});
        }
    }
}

// A share by hand: the add button's share of 0 without account passes, an account of the company
// or of its head company is described, another company's account, an unknown cost object and a
// value of 0 on an account are refused (raised in the unified form, the box "Distribuição de
// Custo" in the classic one); the pop-up menu adds and deletes; a stocked row hides the group.
TEST_F(Distribuicao, SharesTypedByHand)
{
    struct Case
    {
        const char *nome, *campo, *texto;
        const char *recusa;
        const char *esperada;
    } cases[] = {
        {"an account of the company", "CodigoContaContabil", "42002", nullptr,
         "606|42002|Obras|||0.00"},
        {"an account of its head company", "CodigoContaContabil", "43001", nullptr,
         "606|43001|Administração central|||0.00"},
        {"another company's account: the code stays in edit without description",
         "CodigoContaContabil", "44001", "Conta Contábil não existe!", "606|44001||||0.00"},
        {"a cost object", "CodigoObjetoCusto", "92", nullptr, "606|||92|Galpão|0.00"},
        {"an unknown cost object", "CodigoObjetoCusto", "999", "Objeto de Custo não existe!",
         "606|||999||0.00"},
        {"a cost object that is no number", "CodigoObjetoCusto", "X1",
         "Objeto de Custo não existe!", "606|||X1||0.00"},
    };
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        const bool classica = g == xmlimport::Geracao::Classic;
        formulario(g);
        onScreen({[&] {
            typeInto("A", "ProdutoPara", QStringLiteral("606"));
            typeInto("B", "ProdutoPara", QStringLiteral("601"));
            clickCell(table(), gridRow("A"), column("ProdutoDe"));
            EXPECT_FALSE(form->GBDistribuicao->isHidden());
            EXPECT_EQ(form->GBDistribuicao->caption(), QStringLiteral("Distribuição Financeira"));
            db::Query *t = form->RxMDistribuicaoCusto;
            for (const Case &c : cases) {
                SCOPED_TRACE(c.nome);
                click(form->BIncluirDistribuicao);
                EXPECT_EQ(parcelas(), QStringList{"606|||||0.00"})
                    << "a share of 0 without account";
                if (c.recusa)
                    dialogs().expectMessage(classica ? ui::MessageKind::Information
                                                     : ui::MessageKind::Error,
                                            ui::ModalResult::Ok, QString::fromUtf8(c.recusa));
                typeShare(0, c.campo, QString::fromUtf8(c.texto));
                if (c.recusa && classica) {
                    EXPECT_EQ(dialogs().shown().back().title,
                              QStringLiteral("Distribuição de Custo"));
                }
                EXPECT_EQ(parcelaAtual(), QString::fromUtf8(c.esperada));
                // given up (Esc), then deleted
                if (t->state() != db::DataSetState::Browse)
                    t->cancel();
                chooseFromPopup(shares(), QStringLiteral("Exclui"));
                EXPECT_EQ(parcelas(), QStringList());
            }
            // a value of 0 on an account is refused when the share is left for a new one
            chooseFromPopup(shares(), QStringLiteral("Adiciona"));
            typeShare(0, "CodigoContaContabil", QStringLiteral("42001"));
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QStringLiteral("É necessário informar o Valor! "));
            click(form->BIncluirDistribuicao);
            typeShare(0, "Valor", QStringLiteral("12,5"));
            click(form->BIncluirDistribuicao);
            EXPECT_EQ(parcelas(), (QStringList{"606|42001|Manutenção|||12.50", "606|||||0.00"}));
            EXPECT_EQ(form->cxGrid5->footerText(shareColumn("Valor")), QStringLiteral("12,50"));
            // a stocked row hides the group; back on the direct one its shares show
            clickCell(table(), gridRow("B"), column("ProdutoDe"));
            EXPECT_TRUE(form->GBDistribuicao->isHidden());
            clickCell(table(), gridRow("A"), column("ProdutoDe"));
            EXPECT_FALSE(form->GBDistribuicao->isHidden());
            EXPECT_EQ(form->cxGrid5->displayedRecordCount(), 2);
            // the menu's keys: Ctrl+Delete deletes the focused share, Insert adds one
            clickCell(shares(), 1, shareColumn("ContaContabil"));
            pressKey(shares(), Qt::Key_Delete, Qt::ControlModifier);
            EXPECT_EQ(parcelas(), QStringList{"606|42001|Manutenção|||12.50"});
            pressKey(shares(), Qt::Key_Insert);
            EXPECT_EQ(parcelas(), (QStringList{"606|42001|Manutenção|||12.50", "606|||||0.00"}));
            dialogs().verifyAllShown();
        }});
    }
}

} // namespace
} // namespace materialtest

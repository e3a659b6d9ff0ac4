// The entry category typed or chosen on the unified form: the engine runs once, the category's
// flags, the columns and panels follow each confirmed category, an unknown category is refused,
// and a category of 0 asks for one.
#include "unifiedscreen.h"

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/field.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/ui_driver.h>

#include <QApplication>

#include <QPointer>

#include <gtest/gtest.h>

namespace unifiedtest {
namespace {

using namespace ui::test;

class Categoria : public FormaContadora
{
protected:
    /// Types the category and leaves the edit, as the user does.
    void confirma(const QString &categoria)
    {
        retype(f->edt_CategoriaEntrada, categoria);
        pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
    }
    bool visivel(const char *campo) const
    {
        return f->cxGrid1DBBandedTableView1->columnByField(QString::fromLatin1(campo))->isVisible();
    }
};

// The first confirmed category builds the rows; another one changes the description, flags,
// titles and columns but not the rows, and clears the PIS/COFINS permission.
TEST_F(Categoria, TheEngineRunsOnceAndTheFlagsFollowEachCategory)
{
    runModal(*f, {[&] {
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        struct Case
        {
            const char *categoria, *descricao;
            int apontamento, servico, modalidade;
            bool caixa;
        } cases[] = {
            {"5", "Compra de gado", 1, 0, 3, true},
            {"6", "Serviços", 0, 1, 0, false},
            {"7", "Avulsa", 0, 0, 0, false},
        };
        int n = 0;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.categoria);
            f->permiteAlterarAliqPISCOFINS = true;
            confirma(QString::fromLatin1(c.categoria));
            ++n;
            EXPECT_EQ(f->motor, 1);
            EXPECT_EQ(f->consolida, 1);
            EXPECT_EQ(f->titulos, n);
            EXPECT_EQ(f->old_Categoria, 5);
            EXPECT_EQ(f->SeqCategoriaEntrada().toInt(), QString::fromLatin1(c.categoria).toInt());
            EXPECT_EQ(f->lblCategoria->caption(), QString::fromUtf8(c.descricao));
            EXPECT_EQ(f->vRealizaApontamentoRetornoNotaRemessa, c.apontamento);
            EXPECT_EQ(f->vCategoriaServico, c.servico);
            EXPECT_EQ(f->vIdModalidadeTransporte, c.modalidade);
            EXPECT_EQ(visivel("QtdeCxPc"), c.caixa);
            EXPECT_EQ(visivel("NotaRemessa"), c.apontamento == 1);
            // a category other than the engine's clears the permission
            EXPECT_FALSE(f->permiteAlterarAliqPISCOFINS);
            EXPECT_FALSE(f->lbPreenchimento->isVisible());
            // without rows, neither the reduction column nor the panels change
            EXPECT_EQ(f->limpa, 0);
        }
        f->permiteAlterarAliqPISCOFINS = true;
        confirma(QStringLiteral("5"));
        EXPECT_TRUE(f->permiteAlterarAliqPISCOFINS) << "the engine's own category";
        EXPECT_EQ(f->motor, 1);
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// An unknown category: raised to the error dialog, the focus back on the edit, the confirmed
// category, engine and panels as they were, the description empty until a known one is typed.
TEST_F(Categoria, AnUnknownCategoryIsRefused)
{
    runModal(*f,
             {[&] {
                  typeDate(f->edt_Data, QDate(2026, 3, 10));
                  confirma(QStringLiteral("5"));
                  dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                          QStringLiteral("Categoria de entrada não cadastrada"));
                  confirma(QStringLiteral("99"));
              },
              [&] {
                  dialogs().verifyAllShown();
                  EXPECT_EQ(f->activeControl(), f->edt_CategoriaEntrada);
                  EXPECT_EQ(f->SeqCategoriaEntrada().toInt(), 5);
                  EXPECT_EQ(f->motor, 1);
                  EXPECT_EQ(f->titulos, 1);
                  EXPECT_EQ(f->lblCategoria->caption(), QString());
                  EXPECT_FALSE(visivel("QtdeCxPc"));
                  // the known one typed again shows its own row's description once more
                  confirma(QStringLiteral("5"));
                  EXPECT_EQ(f->lblCategoria->caption(), QStringLiteral("Compra de gado"));
                  EXPECT_TRUE(visivel("QtdeCxPc"));
                  f->setModalResult(ui::ModalResult::Cancel);
              }});
}

// 0 or nothing leaves the engine alone, hides the remittance column and shows the hint.
TEST_F(Categoria, NoCategoryAsksForOne)
{
    runModal(*f, {[&] {
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        for (const char *categoria : {"0", ""}) {
            SCOPED_TRACE(categoria);
            f->vRealizaApontamentoRetornoNotaRemessa = 1;
            confirma(QString::fromLatin1(categoria));
            EXPECT_EQ(f->motor, 0);
            EXPECT_EQ(f->titulos, 0);
            EXPECT_EQ(f->vRealizaApontamentoRetornoNotaRemessa, 0);
            EXPECT_FALSE(visivel("NotaRemessa"));
            EXPECT_TRUE(f->lbPreenchimento->isVisible());
        }
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// With rows, the reduction column follows the current row's ICMS situation, and the panels are
// cleared and set again.
TEST_F(Categoria, TheReductionColumnFollowsTheCurrentRowsSituation)
{
    struct Case
    {
        const char *situacao;
        bool reducao;
        bool zerada;
    } cases[] = {{"020", true, false},
                 {"000", false, true},
                 {"040", false, false},
                 // an empty code reads as 0, the situation "000"
                 {"", false, true}};
    runModal(*f, {[&] {
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        int n = 0;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.situacao);
            f->RxMemoryData->close();
            f->RxMemoryData->open();
            linha(f->RxMemoryData, {{QStringLiteral("IcmsDe"), QString::fromLatin1(c.situacao)},
                                    {QStringLiteral("ReducaoIcms"), 33.33}});
            f->RxMemoryData->edit();
            f->RxMemoryDataAux->close();
            f->RxMemoryDataAux->open();
            f->RxMemoryDataAux->append();
            f->RxMemoryDataAux->fieldByName(QStringLiteral("ReducaoIcms")).setValue(33.33);
            confirma(QStringLiteral("5"));
            ++n;
            EXPECT_EQ(visivel("ReducaoIcms"), c.reducao);
            for (db::Query *t : {f->RxMemoryData, f->RxMemoryDataAux})
                EXPECT_EQ(t->fieldByName(QStringLiteral("ReducaoIcms")).asFloat(),
                          c.zerada ? 0 : 33.33);
            EXPECT_EQ(f->limpa, n);
            EXPECT_EQ(f->configura, n);
            f->RxMemoryDataAux->cancel();
            f->RxMemoryData->cancel();
        }
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// The lookup lists every category by description; the choice goes into the edit and is
// confirmed. F3 in the edit opens it too; a cancelled lookup changes nothing.
TEST_F(Categoria, TheLookupConfirmsTheChosenCategory)
{
    QString listed;
    runModal(*f, {[&] {
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        duringModal([&] { click(f->b_Pesquisa); }, {[&] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                        db::Query *q = F_PesquisaGlobal5->Query;
                        QStringList linhas;
                        for (q->first(); !q->eof(); q->next())
                            if (q->field(0).asInteger() >= 5 && q->field(0).asInteger() <= 7)
                                linhas << q->field(0).asString() + u' ' + q->field(1).asString();
                        listed = linhas.join(u',');
                        typeInto(F_PesquisaGlobal5->Word_Search, QStringLiteral("Servi"));
                        pressKey(F_PesquisaGlobal5->Word_Search, Qt::Key_Return);
                    }});
        EXPECT_EQ(listed, QStringLiteral("7 Avulsa,5 Compra de gado,6 Serviços"));
        EXPECT_EQ(f->edt_CategoriaEntrada->text(), QStringLiteral("6"));
        EXPECT_EQ(f->motor, 1);
        EXPECT_EQ(f->lblCategoria->caption(), QStringLiteral("Serviços"));
        duringModal([&] { pressKey(f->edt_CategoriaEntrada, Qt::Key_F3); }, {[&] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                        click(F_PesquisaGlobal5->B_Cancela);
                    }});
        EXPECT_EQ(f->edt_CategoriaEntrada->text(), QStringLiteral("6"));
        EXPECT_EQ(f->titulos, 1);
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

} // namespace
} // namespace unifiedtest

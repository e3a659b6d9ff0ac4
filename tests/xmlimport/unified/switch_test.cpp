// The automatic entry-tax rules by the typed entry date against a scripted start date: the
// rules button and the rule columns' editing, the rule view of the current row, and F3 in the
// item grid.
#include "unifiedscreen.h"

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h>
#include <platform/db/field.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/ui_driver.h>

#include <QTableView>
#include <QTest>

#include <QPointer>

#include <gtest/gtest.h>

namespace unifiedtest {
namespace {

using namespace ui::test;

// The form is expected to lock these columns under the automatic rules and to leave them editable
// without them. A column that does not follow that switch must not be listed here, or the shared
// verdict of colunas() would be wrong.
const char *const kParaColunas[] = {"CfopPara",    "IcmsPara",   "AliquotaIcms", "IpiPara",
                                    "AliquotaIPI", "CofinsPara", "AliquotaPis",  "AliquotaCofins"};
// These columns are expected to stay read-only in both states, so an editable one among them
// changes the text colunas() returns and fails the test.
const char *const kDeColunas[] = {"CfopDe", "IcmsDe", "IpiDe", "CofinsDe"};

class Regras : public FormaContadora
{
protected:
    // The answer comes from the grid column, not from the data field. The name must belong to a
    // column of the view, since the result of columnByField is used without a null test.
    bool editavel(const char *campo) const
    {
        return !f->cxGrid1DBBandedTableView1->columnByField(QString::fromLatin1(campo))
                    ->isReadOnly();
    }
    /// The rule columns as "PARA editable, DE editable".
    QString colunas() const
    {
        // The two flags fold in opposite directions: one read-only column turns para false, and
        // one editable column turns de true. "PARA editable" therefore vouches for all eight
        // columns, and "DE read-only" for all four.
        bool para = true, de = false;
        for (const char *c : kParaColunas)
            para = para && editavel(c);
        for (const char *c : kDeColunas)
            de = de || editavel(c);
        return QStringLiteral("%1 %2").arg(para ? "PARA editable" : "PARA locked",
                                           de ? "DE editable" : "DE read-only");
    }
};

// The whole days count: the start date's time of day does not matter; an entry date before it,
// an empty one or no configured start keeps the rules off.
TEST_F(Regras, TheEntryDateSwitchesTheRules)
{
    // The start carries 14:30 while the typed date has no time. The "same day" case would come out
    // false if the form compared full timestamps, as midnight of 10 March lies before 14:30.
    const QVariant inicio = QDateTime(QDate(2026, 3, 10), QTime(14, 30));
    struct Case
    {
        const char *name;
        QVariant inicio;
        QDate entrada;
        bool regras;
    } cases[] = {
        {"the day before", inicio, QDate(2026, 3, 9), false},
        {"the same day", inicio, QDate(2026, 3, 10), true},
        {"later", inicio, QDate(2026, 4, 1), true},
        {"no start date", QVariant(), QDate(2026, 4, 1), false},
    };
    // The checks run inside the modal loop because isVisible() of a button is true only while its
    // window is shown.
    runModal(*f, {[&] {
        EXPECT_FALSE(f->vImpostoEntradaAutomatico) << "shown without an entry date";
        EXPECT_FALSE(f->btnVisualizaRegrasImpostos->isVisible());
        EXPECT_EQ(colunas(), QStringLiteral("PARA editable DE read-only"));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // The start date changes before the entry date is typed, since typing the date is what
            // makes the form work out the switch again.
            regras.inicio = c.inicio;
            f->edt_Data->clear();
            typeDate(f->edt_Data, c.entrada);
            EXPECT_EQ(f->vImpostoEntradaAutomatico, c.regras);
            EXPECT_EQ(f->btnVisualizaRegrasImpostos->isVisible(), c.regras);
            EXPECT_EQ(colunas(), c.regras ? QStringLiteral("PARA locked DE read-only")
                                          : QStringLiteral("PARA editable DE read-only"));
        }
        // emptying the date turns them off again
        regras.inicio = inicio;
        // The last case left the rules off, so they are turned on first; otherwise the final
        // expectation would hold without clearing having done anything.
        f->edt_Data->clear();
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        EXPECT_TRUE(f->vImpostoEntradaAutomatico);
        f->edt_Data->clear();
        EXPECT_FALSE(f->vImpostoEntradaAutomatico);
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// Typed into a rule column: taken without the rules, refused under them.
TEST_F(Regras, UnderTheRulesTheirColumnsTakeNoTyping)
{
    regras.inicio = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    struct Case
    {
        QDate entrada;
        // What the cell holds after 18 is typed over 12: on 9 March the rules are off and 18 is
        // taken, on 10 March they apply and 12 stays.
        const char *fica;
    } cases[] = {{QDate(2026, 3, 9), "18"}, {QDate(2026, 3, 10), "12"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fica);
        // Closing the modal form frees it, so each case needs a new one; novo() also attaches the
        // scripted rules again.
        novo();
        runModal(*f, {[&] {
            typeDate(f->edt_Data, c.entrada);
            linha(f->RxMemoryData, {{QStringLiteral("AliquotaIcms"), 12}});
            ui::GridBandedTableView *view = f->cxGrid1DBBandedTableView1;
            const int col =
                int(view->columns().indexOf(view->columnByField(QStringLiteral("AliquotaIcms"))));
            QTableView *t = view->tableView();
            // The simulated mouse and keys need the cell inside the viewport, and a column far to
            // the right may lie outside it.
            t->scrollTo(t->model()->index(0, col));
            typeIntoCell(t, 0, col, QStringLiteral("18"));
            // leaving the cell writes it
            const int ipi =
                int(view->columns().indexOf(view->columnByField(QStringLiteral("IcmsPara"))));
            t->scrollTo(t->model()->index(0, ipi));
            clickCell(t, 0, ipi);
            // Leaving the cell can still leave the row in edit state, so it is posted here. A row
            // already in Browse, as when the typing was refused, has nothing to post.
            if (f->RxMemoryData->state() != db::DataSetState::Browse)
                f->RxMemoryData->post();
            EXPECT_EQ(f->RxMemoryData->fieldByName(QStringLiteral("AliquotaIcms")).asString(),
                      QString::fromLatin1(c.fica));
            f->setModalResult(ui::ModalResult::Cancel);
        }});
    }
}

// Without scripted rules the form reads the configuration's start date.
TEST_F(Regras, TheConfigurationsStartDateByDefault)
{
    // SetUp attached the scripted rules through novo(); without them the form has to fall back on
    // the table filled below.
    f->regrasImposto = nullptr;
    struct Case
    {
        // This is SQL text placed inside the CAST, so the quotes belong to the value and NULL
        // stands without them.
        const char *inicio;
        QDate entrada;
        bool regras;
    } cases[] = {{"'2026-03-10 14:30'", QDate(2026, 3, 9), false},
                 {"'2026-03-10 14:30'", QDate(2026, 3, 10), true},
                 {"NULL", QDate(2026, 3, 10), false}};
    runModal(*f, {[&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.inicio);
            // The row is replaced while the form is open. The third case expects false right after
            // a case that expected true, so a start date kept from an earlier read would fail it.
            tests::adminExec(QStringLiteral("DELETE FROM norva.config_norva; INSERT INTO "
                                            "norva.config_norva (inicio_imposto_entrada_auto) "
                                            "VALUES (CAST(%1 AS TIMESTAMP))")
                                 .arg(QLatin1String(c.inicio)));
            f->edt_Data->clear();
            typeDate(f->edt_Data, c.entrada);
            EXPECT_EQ(f->vImpostoEntradaAutomatico, c.regras);
        }
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// The rules button shows the current row's rules; with no rows it does nothing.
TEST_F(Regras, TheRulesButtonShowsTheCurrentRowsRules)
{
    regras.inicio = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    runModal(*f, {[&] {
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        ASSERT_TRUE(f->btnVisualizaRegrasImpostos->isVisible());
        click(f->btnVisualizaRegrasImpostos);
        // With no row in the grid the click must not reach ChamaTela, which would have appended an
        // entry.
        EXPECT_TRUE(regras.telas.isEmpty());
        linha(f->RxMemoryData, {{QStringLiteral("id_parametro_imp_ent_ICMS"), 31},
                                {QStringLiteral("id_parametro_imp_ent_IPI"), 41},
                                {QStringLiteral("id_parametro_imp_ent_PISCOFINS"), 51}});
        click(f->btnVisualizaRegrasImpostos);
        ASSERT_EQ(regras.telas.size(), 1);
        // Three different numbers show that each id reaches its own argument, in the order ICMS,
        // IPI, PIS/COFINS; equal ones would hide a swap.
        EXPECT_EQ(regras.telas[0], (QList<double>{31, 41, 51}));
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// Under the configuration's rules the button opens the shared rule view on the row's rules.
TEST_F(Regras, TheConfigurationsRulesOpenTheRuleView)
{
    f->regrasImposto = nullptr;
    tests::adminExec(QStringLiteral("DELETE FROM norva.config_norva; INSERT INTO "
                                    "norva.config_norva (inicio_imposto_entrada_auto) "
                                    "VALUES (TIMESTAMP '2026-01-01 00:00')"));
    runModal(*f, {[&] {
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        ASSERT_TRUE(f->btnVisualizaRegrasImpostos->isVisible());
        linha(f->RxMemoryData, {{QStringLiteral("id_parametro_imp_ent_ICMS"), 31},
                                {QStringLiteral("id_parametro_imp_ent_IPI"), 41},
                                {QStringLiteral("id_parametro_imp_ent_PISCOFINS"), 51}});
        // The flag is set while the view is open and tested after it closes. ASSERT_NE leaves just
        // the inner lambda, and vista then stays false, so a view that did not open also fails
        // here.
        bool vista = false;
        duringModal([&] { click(f->btnVisualizaRegrasImpostos); }, {[&] {
                        ASSERT_NE(F_Nota_Entrada_Detalhe_Item_RegrasImposto, nullptr);
                        vista = F_Nota_Entrada_Detalhe_Item_RegrasImposto->isVisible();
                        // The view is modal, so the click above does not return until it gets a
                        // result.
                        F_Nota_Entrada_Detalhe_Item_RegrasImposto->setModalResult(
                            ui::ModalResult::Cancel);
                    }});
        EXPECT_TRUE(vista);
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// F3 in a cell of the item grid opens the column's lookup for an NF-e without automatic rules;
// under the rules, for a CT-e, or in a column without a lookup nothing opens.
TEST_F(Regras, F3InTheItemGrid)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_fis.situacao_tributaria WHERE codigo_situacao_tributaria NOT IN "
        "('020', '000', '040')"));
    // With this start, 31 December 2025 falls before the rules and 10 March 2026 under them, which
    // gives the cases below both states.
    regras.inicio = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    struct Case
    {
        const char *name;
        const char *especie;
        QDate entrada;
        const char *coluna;
        bool abre;
    } cases[] = {
        {"NF-e, rules off, ICMS", "NFE", QDate(2025, 12, 31), "IcmsPara", true},
        {"NF-e, rules off, rate without lookup", "NFE", QDate(2025, 12, 31), "AliquotaIcms", false},
        {"NF-e, rules off, a column with only a button", "NFE", QDate(2025, 12, 31),
         "CodigoAlmoxarifado", true},
        {"NF-e under the rules", "NFE", QDate(2026, 3, 10), "IcmsPara", false},
        {"CT-e", "CTE", QDate(2025, 12, 31), "IcmsPara", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        novo();
        // The form's constructor sets NFE, so the kind is overwritten before the form is shown.
        f->nEspecie = QString::fromLatin1(c.especie);
        bool abriu = false;
        runModal(*f, {[&] {
            typeDate(f->edt_Data, c.entrada);
            linha(f->RxMemoryData, {{QStringLiteral("ProdutoDe"), QStringLiteral("EP950")}});
            ui::GridBandedTableView *view = f->cxGrid1DBBandedTableView1;
            QTableView *t = view->tableView();
            // F3 acts on the current cell, so the case's column is made current in the single row,
            // and the table needs the focus to receive the key.
            t->setCurrentIndex(t->model()->index(0, int(view->columns().indexOf(view->columnByField(
                                                        QString::fromLatin1(c.coluna))))));
            t->setFocus();
            duringModal([&] { QTest::keyClick(t, Qt::Key_F3); }, {[&] {
                            // Asking for the lookup's own type keeps another dialog from counting
                            // as a hit. Cancel is clicked only when the lookup is there, because
                            // its global pointer is of use only then.
                            abriu = activeDialog<TF_PesquisaGlobal5>() != nullptr;
                            if (abriu)
                                click(F_PesquisaGlobal5->B_Cancela);
                        }});
            EXPECT_EQ(abriu, c.abre);
            f->setModalResult(ui::ModalResult::Cancel);
        }});
    }
}

} // namespace
} // namespace unifiedtest

// The item's discount and direct application as the user works them in the item editor of both
// generations: the discount exits and "Não Considerar Desconto nos Impostos" (the release boxes
// a change withdraws, the taxes asked for again, the document's discount kept as the items'),
// the material's direct application by its register and by the document's approved orders, and
// the switch with the distribution lines it refuses to leave or deletes at once.
#include "headerstandin.h"

#include <tests/db/preparedtexts.h>

#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemdescontosql.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ui::test;

// Document 7350 (category 7350, no distribution per item) with item 7350: 10 of material 7350
// (a material) at 10.00 in warehouse 7350, no discount. Material 7351 is a product, 7352 a
// material its register applies directly. Category 7351 distributes every item.
const char *const kFixture = R"SQL(
TRUNCATE norva_mat.nota_entrada CASCADE;
DELETE FROM norva_mat.objeto_custo_item_entrada;
DELETE FROM norva_mat.ordem_compra_entregue;
DELETE FROM norva_mat.item_compra WHERE codigo_material BETWEEN 7350 AND 7352;
DELETE FROM norva_fis.empresa;
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'Frigorífico Um', 'MS');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria, diferimento)
VALUES ('000', 'Tributada integralmente', 1, 0, 0, 0)
    ON CONFLICT (codigo_situacao_tributaria) DO UPDATE SET codigo_tipo_tributacao = 1, codigo_tipo_reducao = 0,
       substituicao_tributaria = 0, diferimento = 0;
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada IN (7350, 7351);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, objeto_custo_item_nota_entrada)
VALUES (7350, 'Compra', 0), (7351, 'Compra distribuída', 1);
DELETE FROM norva_mat.material WHERE codigo_material BETWEEN 7350 AND 7352;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material, aplicacao_direta)
VALUES (7350, 'Milho', 'KG', 'M', 0), (7351, 'Ração', 'KG', 'P', 0), (7352, 'Arame', 'KG', 'M', 1);
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'Quilo')
    ON CONFLICT (codigo_unidade_medida) DO NOTHING;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, situacao,
       sequencial_categoria_entrada, codigo_fornecedor, total_produtos, descontos, despesas_acessorias, frete)
VALUES (7350, 1, 7350, '1', 'A', 7350, 10, 100, 0, 0, 0);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, codigo_unidade_medida, quantidade_conversao, quantidade_und, valor_unitario_item,
       valor_mercadoria, valor_total, codigo_situacao_tributaria, situacao_tributaria_ipi,
       situacao_tributaria_pis, valor_desconto_item, percentual_desconto_item, valor_ipi, valor_icms_st,
       valor_frete, aplicacao_direta, nao_considera_desconto)
VALUES (7350, 7350, 7350, 7350, 'KG', 10, 10, 10, 100, 100, '000', '49', '50', 0, 0, 0, 0, 0, 0, 0);
)SQL";

// Drives item 7350 through either form by the shared items::ItemEditor interface, so one step
// serves both. A test writes its rows first, then calls inEditor, which opens, runs the step and
// discards. Whatever a test checks of the row or the boxes has to be copied out inside the step,
// as the row is cancelled and the editor closed before inEditor returns.
class ItemDesconto : public ScreenTest
{
protected:
    // Loads the rows once per test, before the header form is created. Tests that loop over cases
    // load kFixture again themselves, since SetUp does not run between their cases.
    void SetUp() override
    {
        ScreenTest::SetUp();
        tests::adminExec(QString::fromUtf8(kFixture));
        m_db = tests::openDatabase();
        m_header = std::make_unique<itemstest::HeaderStandIn>();
        m_header->create();
    }
    // Releases in the reverse of the order of creation: the editor is built on the header, so it
    // has to go while the header still exists, and the base class closes last.
    void TearDown() override
    {
        m_editor.reset();
        m_header.reset();
        m_db.reset();
        ScreenTest::TearDown();
    }

    /// Item 7350 opened in the editor of the generation ("Modifica") with the document in edit,
    /// as the header keeps it; step runs inside; the row and the document are discarded after.
    void inEditor(bool classic, const std::function<void(items::ItemEditor &, db::Query &)> &step)
    {
        // Empties the pointer before the next form is built. Without this a looping test would
        // create the new editor while the previous one was still alive on the same header, because
        // reset(x) evaluates x before it destroys the old object.
        m_editor.reset();
        if (classic)
            m_editor.reset(ui::createForm<TF_Nota_Entrada_Detalhe_Item>(*m_header, nullptr));
        else
            m_editor.reset(ui::createForm<TF_Nota_Entrada_Detalhe_Item_Novo>(*m_header, nullptr));
        items::ItemEditor &e = *m_editor;
        // Reads the document and its items afresh, so that rows a test has just written by
        // adminExec are the ones edited. It has to come before edit() and locate(), which work on
        // the opened datasets.
        m_header->openDocument(7350);
        m_header->Q_Nota_Entrada->edit();
        // as the header's show leaves its note-discount edit
        e.configurarCampoDesconto(0, 0, QStringLiteral("N"));
        db::Query &q = *m_header->Q_Item_Entrada;
        // A failed ASSERT leaves this helper but not the test that called it. The callers
        // therefore preset their result variables to values that differ from the expected ones, so
        // their own checks fail too instead of passing on a step that did not run.
        ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 7350.0));
        // AlteraRegistro holds control while the editor is open, so the work is handed over
        // beforehand as a callback to run during that time. The click on B_Sair at its end lets
        // the call return; without it the test would wait in the open editor.
        duringModal([&] { e.AlteraRegistro(&q); }, {[&] {
                        step(e, q);
                        // Cancel ends an edit still open on the row, and is skipped when the step
                        // has already left the dataset browsing. The cancelUpdates that follows
                        // drops changes already posted into the cache, which cancel alone would
                        // not undo. Both come before B_Sair, so the editor is left with nothing to
                        // save.
                        if (q.state() != db::DataSetState::Browse)
                            q.cancel();
                        q.cancelUpdates();
                        click(e.B_Sair);
                    }});
        m_header->Q_Nota_Entrada->cancel();
    }

    // Counts the lines in the table itself, not in a dataset of the form, so it shows what the
    // deletion did to the database. It looks at document 7350 alone, the one document the fixture
    // stores.
    int linhasDistribuicao()
    {
        return m_db
            ->value(QStringLiteral("SELECT count(*) FROM norva_mat.objeto_custo_item_entrada "
                                   "WHERE sequencial_nota_entrada = 7350"))
            .toInt();
    }

    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<itemstest::HeaderStandIn> m_header;
    std::unique_ptr<items::ItemEditor> m_editor;
};

// Looks a control up by object name, which works for both generations because the tests use the
// same names in each. T defaults to DBEdit; pass DBCheckBox for the boxes, or QWidget when just
// the enabled state matters, as for DBMemo1.
template <typename T = ui::DBEdit> T *control(items::ItemEditor &e, const char *name)
{
    return find<T>(&e, QString::fromLatin1(name));
}

/// The release-box withdrawals and the tax runs the editor recorded, in order.
QString impostosPedidos(const items::ItemEditor &e)
{
    // The editor records other calls too, so just the two prefixes are kept. Order matters, as the
    // result is one string joined by blanks and compared whole. The log also holds what the
    // opening recorded, so a caller clears chamadas right before the action it wants to measure.
    QStringList relevant;
    for (const QString &call : e.chamadas)
        if (call.startsWith(QLatin1String("chkLiberado")) ||
            call.startsWith(QLatin1String("verifica_situacao")))
            relevant << call;
    return relevant.join(QLatin1Char(' '));
}

// Expected word for word by the dialog script, both when the box is clicked for a product and when
// an item of a marked product opens. A change of wording in the editor has to be made here as
// well.
const char *const kAplicacaoProduto =
    "ATENÇÃO! Não é possível selecionar a opção Aplicação Direta pois se trata de um produto e "
    "Aplicação Direta somente é permitido para Material e Serviço. Por favor verifique.";
// The refusal to clear the switch while the item has distribution lines, matched word for word
// like the text above.
const char *const kAplicacaoComDistribuicao =
    "Não é possível desabilitar esta opção, pois existe uma ou mais distribuições financeiras "
    "relacionadas !";

// Each case types into one discount edit and leaves it with Tab, then compares the recorded calls,
// the row's merchandise value and the document's discount. In the expected verifica_situacao call
// the first three arguments are the tax situation codes the fixture gives the item (000, 49, 50),
// and the fourth is its NAO_CONSIDERA_DESCONTO, 0 here and 1 in the next test.
TEST_F(ItemDesconto, ADiscountTypedWithdrawsTheSixReleaseBoxesAndAsksForTheTaxes)
{
    // The six boxes a discount feeds, in their order (never the relief's).
    const QString seis = QStringLiteral(
        "chkLiberadoICMSClick(chkLiberadaBaseICMS) chkLiberadoICMSClick(chkLiberadoICMS) "
        "chkLiberadoICMSClick(chkLiberadoIPI) chkLiberadoICMSClick(chkLiberadoCOFINS) "
        "chkLiberadoICMSClick(chkLiberadoPIS) chkLiberadoICMSClick(chkLiberadoISS)");
    struct Case
    {
        const char *name;
        bool classic;
        const char *edit, *text;
        const char *released; // SET clause of release flags, or nullptr
        QString calls;
        double mercadoria, descontos; // the row's merchandise value, the document's discount
        bool notaLivre;               // the header's note-discount edit afterwards
    };
    // The item is 10 units at 10.00, so 100 before discount. Ten per cent leaves 90 while
    // DESCONTOS stays 0 and its edit open; a value of 4 leaves 96, puts 4 into DESCONTOS and
    // closes the edit. Typing 0 over a stored 0 is no change: no box is withdrawn, yet the taxes
    // are still asked for, and the last argument differs because the ICMS value is released.
    const Case cases[] = {
        {"a percentage: the values again, the document's discount left to the save", false,
         "DBEdit12", "10", nullptr, seis + " verifica_situacao(000, 49, 50, 0, 1111111110)", 90, 0,
         true},
        {"classic percentage", true, "DBEdit12", "10", nullptr,
         seis + " verifica_situacao(000, 49, 50, 0, 1111111110)", 90, 0, true},
        {"a value: the document's discount is the items' and locked", false, "DBEdit17", "4",
         nullptr, seis + " verifica_situacao(000, 49, 50, 0, 1111111110)", 96, 4, false},
        {"classic value", true, "DBEdit17", "4", nullptr,
         seis + " verifica_situacao(000, 49, 50, 0, 1111111110)", 96, 4, false},
        {"a value typed again as it was, the ICMS value released: nothing withdrawn", false,
         "DBEdit17", "0", "liberado_valor_icms_nfe = 1",
         QStringLiteral("verifica_situacao(000, 49, 50, 0, 1001001110)"), 100, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the rows for every case, so that a release flag set for one case cannot reach
        // the next. The flag's UPDATE has to follow this load, which would otherwise erase it, and
        // precede inEditor, which reads the row.
        tests::adminExec(QString::fromUtf8(kFixture));
        if (c.released)
            tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET %1 WHERE "
                                            "sequencial_item_entrada = 7350")
                                 .arg(QString::fromUtf8(c.released)));
        QString calls;
        // Start values no case expects, -1 for the amounts and the opposite for the flag, so an
        // untouched variable fails the checks below.
        double mercadoria = -1, descontos = -1;
        bool notaLivre = !c.notaLivre;
        inEditor(c.classic, [&](items::ItemEditor &e, db::Query &q) {
            QWidget *edit = control(e, c.edit);
            // Focus goes in before the log is cleared, which leaves out calls recorded by the
            // opening and by entering the edit. What remains comes from the typing and from the
            // Tab, whose leaving of the edit makes the editor take the new discount.
            focus(edit);
            e.chamadas.clear();
            retype(edit, QString::fromUtf8(c.text));
            pressKey(edit, Qt::Key_Tab);
            calls = impostosPedidos(e);
            mercadoria = q.fieldByName(QStringLiteral("VALOR_MERCADORIA")).asFloat();
            descontos =
                m_header->Q_Nota_Entrada->fieldByName(QStringLiteral("DESCONTOS")).asFloat();
            notaLivre = ui::ownEnabled(m_header->DBEdit8);
        });
        EXPECT_EQ(calls, c.calls);
        // Exact comparison of doubles is sound here because the expected amounts are small whole
        // numbers, which a double holds exactly. A case with fractions such as 0.1 would need
        // EXPECT_DOUBLE_EQ.
        EXPECT_EQ(mercadoria, c.mercadoria);
        EXPECT_EQ(descontos, c.descontos);
        EXPECT_EQ(notaLivre, c.notaLivre);
    }
}

// The fixture's item has no discount, yet ticking the box still withdraws all six release boxes
// and asks for the taxes once. The click turns the stored 0 into 1, which shows both in the column
// and as the fourth argument of verifica_situacao.
TEST_F(ItemDesconto, IgnoringTheDiscountInTheTaxesRecomputesEveryTax)
{
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "unified");
        tests::adminExec(QString::fromUtf8(kFixture));
        QString calls;
        double coluna = -1;
        inEditor(classic, [&](items::ItemEditor &e, db::Query &q) {
            // Drops what the opening recorded, so the comparison covers the click alone.
            e.chamadas.clear();
            click(control<ui::DBCheckBox>(e, "cbNaoConsideraDesconto"));
            calls = impostosPedidos(e);
            coluna = q.fieldByName(QStringLiteral("NAO_CONSIDERA_DESCONTO")).asFloat();
        });
        EXPECT_EQ(calls, QStringLiteral("chkLiberadoICMSClick(chkLiberadaBaseICMS) "
                                        "chkLiberadoICMSClick(chkLiberadoICMS) "
                                        "chkLiberadoICMSClick(chkLiberadoIPI) "
                                        "chkLiberadoICMSClick(chkLiberadoCOFINS) "
                                        "chkLiberadoICMSClick(chkLiberadoPIS) "
                                        "chkLiberadoICMSClick(chkLiberadoISS) "
                                        "verifica_situacao(000, 49, 50, 1, 1111111110)"));
        EXPECT_EQ(coluna, 1);
    }
}

// The opening checks the material's register: a material it applies directly is marked and
// locked unless an approved order item of it was delivered on the document.
TEST_F(ItemDesconto, TheRegisterMarksADirectApplicationUnlessAnApprovedOrderBroughtIt)
{
    // In every case the item is of material 7352 and order 2026/7350 is delivered on the document;
    // sql adds what differs. Without an item_compra row, or with aprovado 0, the box is checked
    // and locked and the column is 1. With aprovado 1 it stays clear and open, as it does when the
    // register holds NULL, which counts as not applied.
    struct Case
    {
        const char *name;
        const char *sql;
        bool checked, enabled;
        double coluna;
    } cases[] = {
        {"the register applies it, no order", "", true, false, 1},
        {"an order item not approved",
         "INSERT INTO norva_mat.item_compra (ano_ordem_compra, "
         "numero_ordem_compra, codigo_material, aprovado) "
         "VALUES (2026, 7350, 7352, 0);",
         true, false, 1},
        {"an approved order item delivered on the document",
         "INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, "
         "codigo_material, aprovado) VALUES (2026, 7350, 7352, 1);",
         false, true, 0},
        {"the register does not apply it",
         "UPDATE norva_mat.material SET aplicacao_direta = NULL "
         "WHERE codigo_material = 7352;",
         false, true, 0},
    };
    for (bool classic : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(classic ? "classic: " : "unified: ") + c.name);
            // The three parts run in this order because each builds on the one before. The fixture
            // also deletes the item_compra rows of these materials, so the unapproved order item
            // of one case is gone before the next inserts the same item as approved.
            tests::adminExec(
                QString::fromUtf8(kFixture) +
                QStringLiteral(
                    "UPDATE norva_mat.item_entrada SET codigo_material = 7352;"
                    "INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, "
                    "ano_ordem_compra, numero_ordem_compra) VALUES (7350, 2026, 7350);") +
                QString::fromUtf8(c.sql));
            bool checked = !c.checked, enabled = !c.enabled;
            double coluna = -1;
            inEditor(classic, [&](items::ItemEditor &e, db::Query &q) {
                // Nothing is clicked: the state is read as the opening left it. The item is stored
                // with aplicacao_direta 0, so a column of 1 here was written into the row by the
                // editor during the opening.
                auto *box = control<ui::DBCheckBox>(e, "cbTipoAplicacao");
                checked = box->isChecked();
                enabled = ui::ownEnabled(box);
                coluna = q.fieldByName(QStringLiteral("APLICACAO_DIRETA")).asFloat();
            });
            EXPECT_EQ(checked, c.checked);
            EXPECT_EQ(enabled, c.enabled);
            EXPECT_EQ(coluna, c.coluna);
        }
}

// The switch clicked: a product is refused and stays clear; an item with distribution lines is
// refused and stays checked, its lines kept; a material checked shows the distribution page and
// opens the description; cleared, the page goes and lines written meanwhile are deleted at once.
TEST_F(ItemDesconto, TheDirectApplicationSwitch)
{
    // The expected values describe the state after one click, so the starting state comes from
    // sql: the fixture stores the switch clear, and three cases set it to 1 first. A refused click
    // therefore ends where it began, false for the product and true for the item with a line. A
    // null message means no dialog is expected.
    struct Case
    {
        const char *name;
        const char *sql;
        bool linhasDepoisDeAbrir; // a line written by another session while the editor is open
        const char *message;
        bool checked;
        double coluna;
        bool pagina, memo;
        int linhas;
    } cases[] = {
        {"a product", "UPDATE norva_mat.item_entrada SET codigo_material = 7351;", false,
         kAplicacaoProduto, false, 0, false, false, 0},
        {"an item with distribution lines",
         "UPDATE norva_mat.item_entrada SET aplicacao_direta = 1;"
         "INSERT INTO norva_mat.objeto_custo_item_entrada (sequencial_nota_entrada, "
         "codigo_material, "
         "codigo_almoxarifado, valor) VALUES (7350, 7350, 7350, 100);",
         false, kAplicacaoComDistribuicao, true, 1, true, false, 1},
        {"a material checked", "", false, nullptr, true, 1, true, true, 0},
        {"cleared: the page hidden and the lines deleted",
         "UPDATE norva_mat.item_entrada SET aplicacao_direta = 1;", true, nullptr, false, 0, false,
         false, 0},
        {"cleared under a category that distributes every item: the page stays",
         "UPDATE norva_mat.item_entrada SET aplicacao_direta = 1;"
         "UPDATE norva_mat.nota_entrada SET sequencial_categoria_entrada = 7351;",
         false, nullptr, false, 0, true, false, 0},
    };
    for (bool classic : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(classic ? "classic: " : "unified: ") + c.name);
            tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(c.sql));
            // The answer has to be queued before the editor opens, because the dialog appears
            // inside the click, while the test is still waiting in inEditor.
            if (c.message)
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QString::fromUtf8(c.message));
            bool checked = !c.checked, pagina = !c.pagina, memo = !c.memo;
            double coluna = -1;
            int linhas = -1;
            inEditor(classic, [&](items::ItemEditor &e, db::Query &q) {
                // The lines are added after the opening on purpose. A line already stored when the
                // item opens makes the editor refuse to clear the switch, as the second case
                // shows; these two, of 100 and 50, do not stop it and are deleted by the click, so
                // the count goes from 2 to 0.
                if (c.linhasDepoisDeAbrir)
                    tests::adminExec(QStringLiteral(
                        "INSERT INTO norva_mat.objeto_custo_item_entrada (sequencial_nota_entrada, "
                        "codigo_material, codigo_almoxarifado, valor) VALUES (7350, 7350, 7350, "
                        "100), (7350, 7350, 7350, 50)"));
                auto *box = control<ui::DBCheckBox>(e, "cbTipoAplicacao");
                click(box);
                checked = box->isChecked();
                coluna = q.fieldByName(QStringLiteral("APLICACAO_DIRETA")).asFloat();
                pagina = e.TabSheet2->tabVisible();
                memo = ui::ownEnabled(control<QWidget>(e, "DBMemo1"));
                // Counted while the editor is open and the row still unsaved, then once more after
                // inEditor has discarded it, to show that the deletion does not depend on the item
                // being saved.
                linhas = linhasDistribuicao();
            });
            dialogs().verifyAllShown();
            EXPECT_EQ(checked, c.checked);
            EXPECT_EQ(coluna, c.coluna);
            EXPECT_EQ(pagina, c.pagina);
            EXPECT_EQ(memo, c.memo);
            // committed at once: the discarded item does not bring them back
            EXPECT_EQ(linhas, c.linhas);
            EXPECT_EQ(linhasDistribuicao(), c.linhas);
        }
}

// A product marked for direct application is refused when its item opens: the box cleared.
TEST_F(ItemDesconto, AProductMarkedIsClearedWhenItsItemOpens)
{
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "unified");
        tests::adminExec(QString::fromUtf8(kFixture) +
                         QStringLiteral("UPDATE norva_mat.item_entrada SET codigo_material = 7351, "
                                        "aplicacao_direta = 1;"));
        // at the opening, and again when the discarded row, marked as stored, leaves the
        // material's edit on the way out
        for (int vez = 0; vez < 2; ++vez)
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QString::fromUtf8(kAplicacaoProduto));
        bool checked = true;
        double coluna = -1;
        inEditor(classic, [&](items::ItemEditor &e, db::Query &q) {
            // Read without a click, after the first message and before the row is discarded. The
            // stored 1 has by then become 0 in the row, although the table still holds 1.
            checked = control<ui::DBCheckBox>(e, "cbTipoAplicacao")->isChecked();
            coluna = q.fieldByName(QStringLiteral("APLICACAO_DIRETA")).asFloat();
        });
        // Checked after inEditor has returned, since the second of the two messages appears while
        // the editor is being left.
        dialogs().verifyAllShown();
        EXPECT_FALSE(checked);
        EXPECT_EQ(coluna, 0);
    }
}

// Inside an open save unit the deletion's commit is the unit's: a rollback brings the lines back.
TEST_F(ItemDesconto, TheDeletedLinesComeBackWithTheRollbackOfAnOpenUnit)
{
    // The switch starts at 1, so that the click below clears it and triggers the deletion.
    tests::adminExec(QString::fromUtf8(kFixture) +
                     QStringLiteral("UPDATE norva_mat.item_entrada SET aplicacao_direta = 1;"));
    int dentro = -1;
    inEditor(false, [&](items::ItemEditor &e, db::Query &q) {
        tests::adminExec(QStringLiteral(
            "INSERT INTO norva_mat.objeto_custo_item_entrada (sequencial_nota_entrada, "
            "codigo_material, codigo_almoxarifado, valor) VALUES (7350, 7350, 7350, 100)"));
        // Opened on the item dataset's own database, so that the deletion made by the click falls
        // inside this unit. The line was inserted before it, through adminExec, and so is not part
        // of what the rollback undoes.
        db::SaveScope unidade(q.database());
        click(control<ui::DBCheckBox>(e, "cbTipoAplicacao"));
        // Asked through the same database as the unit, which sees its own deletion before any
        // commit: 0 lines. No filter is needed, as the fixture empties the table and one line was
        // added.
        dentro = q.database()
                     .value(QStringLiteral("SELECT count(*) FROM "
                                           "norva_mat.objeto_custo_item_entrada"))
                     .toInt();
        // Rolled back inside the step, before inEditor cancels the row and closes the form. The
        // count after that is 1 again, which would be 0 had the click committed on its own.
        unidade.rollback();
    });
    EXPECT_EQ(dentro, 0);
    EXPECT_EQ(linhasDistribuicao(), 1);
}

// Needs a connection but no form, hence a plain TEST without the fixture class. It covers the
// statements that allTexts returns, so a new one has to be listed there to be prepared here.
TEST(ItemDescontoSql, EveryTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::descontosql::allTexts());
}

} // namespace

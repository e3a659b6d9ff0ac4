// The item save checks of the unified header (and of the classic one), through the item editor's
// save: each check as a row of one table (the change that trips it, its message and icon, the
// control it focuses and what a Multi-CTe import gets instead), the ICMS ST and PIS/COFINS rules of
// the completion as a second table, the shared tax validations in their order, the warehouse check
// and the fixed tax observation.
#include <tests/invoice/header/support/headerscreen.h>
#include <tests/invoice/header/support/importdialogshown.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/browse/importcontext.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <optional>
#include <string>

namespace headertest {
namespace {

using namespace ui::test;
using Item = TF_Nota_Entrada_Detalhe_Item_Novo;

// Unqualified names for the two kinds the tables below use. A row that names no kind gets Error
// through the default in Case and ClassicCase, so only the refusals shown as a warning have to say
// so.
constexpr ui::MessageKind Error = ui::MessageKind::Error;
constexpr ui::MessageKind Warning = ui::MessageKind::Warning;

/// What a Multi-CTe import gets where the screen shows the refusal.
enum class MultiCte {
    // runCase replaces both the text and the kind: a row that is a Warning box on the screen is
    // expected as an Error box in the import run. The row still counts as refused, so document 1's
    // items must come out unchanged.
    Raises, // "Multi CTe importado com inconsistências."
    // The default of Case. Nothing is replaced, so the import run expects the row's own message
    // and kind; a row without a message is simply saved in both runs.
    Same,   // the same refusal as on the screen
    // In the import run runCase drops the expected box and counts the row as saved, so a row of
    // this kind gives both message (for the screen run) and saved (for the import run). The CFOP
    // 1999 row is one: refused on the screen, stored by the import.
    Saves,  // the check is not made during the import
    // Treated as Saves, and runCase also wants exactly one entry in the import's log, with the
    // protocol it set beforehand. For every other value, and for the screen run of these rows too,
    // the log must stay empty.
    Logs,   // the text goes to the import's log and the row is saved
};

// One row of the unified header's tables, run twice by runTable: as the user saves it and as a
// Multi-CTe import does. The rows use designated initializers, which C++ accepts only in
// declaration order, so a new member has to be placed where the rows can name it in sequence.
// Leaving a member out takes its default, which for a pointer or function means "not done" or "not
// looked at".
struct Case
{
    const char *name;
    /// Run as the schema owner after the fixture.
    const char *sql = nullptr;
    /// The header's state (the category fields as the category's read leaves them).
    std::function<void(TF_Nota_Entrada_Detalhe_Novo &)> header = {};
    /// What the user does in the item editor before the save.
    std::function<void(Item &, db::Query &)> change = {};
    /// On the stored item 950 rather than on a new one.
    bool stored = false;
    /// The refusal's message (none: the save goes through; "" refused without a message of its
    /// own) and its icon, title and focused control.
    const char *message = nullptr;
    // Looked at only with a message that is not empty. In the import run a Raises row is expected
    // as Error whatever stands here.
    ui::MessageKind kind = Error;
    // Object name as focusedName finds it: that of the nearest named widget around the one with
    // the focus. It is compared in the screen run of a refused row only; null leaves the focus
    // unchecked.
    const char *focus = nullptr;
    MultiCte multiCte = MultiCte::Same;
    /// True of one item row of document 1 after a save.
    const char *saved = nullptr;
    /// Fields of the refused row and their texts afterwards ("FIELD=text FIELD=text").
    const char *row = nullptr;
    // Compared with the title of the first box the save shows, in the screen run only, because the
    // import run may show another box in its place.
    const char *title = nullptr;
    /// The Multi-CTe run: the editor's close refuses after the save with this message, until
    /// closeFix (run as the schema owner) mends what it refused.
    const char *closeMessage = nullptr;
    // Run inside the still open editor, in the import run of a saved row. For the lot row it makes
    // the sums agree again: the lots are 6 + 2 = 8 against a saved quantity of 9, and setting lot
    // 72 to 3 gives 6 + 3 = 9.
    const char *closeFix = nullptr;
};

/// A case of the classic header's item checks: as Case, through the classic header and its item
/// editor, which no Multi-CTe import drives.
struct ClassicCase
{
    // Goes into the failure trace, which is the only thing that tells which row of a table failed.
    const char *name;
    // Run after the fixture and before the rows are hashed for comparison, so what it changes does
    // not count as a change made by the save.
    const char *sql = nullptr;
    // Takes the fields both headers share rather than the unified form, and runs after the neutral
    // category values, so that a flag set here is the one the save sees.
    std::function<void(header::HeaderFields &)> header = {};
    // Receives the item editor by its common base type. It runs after a new item has been typed,
    // so it changes a row that would otherwise be saved.
    std::function<void(items::ItemEditor &, db::Query &)> change = {};
    // False types a complete new item before change; true opens item 950 as the fixture and sql
    // left it. It also decides the state a refused row must keep: Edit for the stored item, Insert
    // for a new one.
    bool stored = false;
    /// The refusal's message (none: saved; "": refused without a message of its own).
    const char *message = nullptr;
    // Belongs to message alone. The boxes of warning and closeMessage have fixed kinds in
    // runClassicTable: Warning for the first, Error for the second.
    ui::MessageKind kind = Error;
    // Looked at only when message is set, a silent refusal included; null leaves the focus
    // unchecked.
    const char *focus = nullptr;
    /// True of one item row of document 1 after the save.
    const char *saved = nullptr;
    /// Fields of the refused row and their texts afterwards.
    const char *row = nullptr;
    // Title of the first box after the click on save, compared only for a row whose message is not
    // empty.
    const char *title = nullptr;
    /// A warning the save shows and goes on after.
    const char *warning = nullptr;
    /// The classic import dialog is on screen during the save.
    bool importDialogShown = false;
    /// The header's weight-loss flag after the save (-1: not looked at).
    int quebraPeso = -1;
    /// The item editor's close refuses after the save with this message, until closeFix (run as
    /// the schema owner) mends what it refused.
    const char *closeMessage = nullptr;
    // Goes together with closeMessage: when it is set, runClassicTable runs it straight after the
    // save and ends the step without looking at the row's state. What was stored is then checked
    // by saved.
    const char *closeFix = nullptr;
};

// Loaded again before each run, so it first deletes or resets whatever a row may have changed: the
// country code back to 55, the category's flags to 0, the supplier's DIFAL form to NULL, the lots
// and reports removed. Document 1 is left with the single item 950: 10 units at 5, worth 50. Its
// DIEF operation is 5, which none of the three CFOPs carries (10, 11, 20, 21, 30, 31), so a test
// can tell a kept operation from one brought by a CFOP.
const char *const fixture = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.lote_validade WHERE sequencial_item_entrada = 950;
DELETE FROM norva_mat.lote_validade_transferencia WHERE sequencial_item_entrada = 950;
DELETE FROM norva_ven.produto WHERE sequencial_produto = 9350;
DELETE FROM norva_mat.conversao_unidade WHERE codigo_material = 501;
DELETE FROM norva_ven.boletim_ocorrencia_dev_item WHERE id_boletim_ocorrencia_dev = 40;
DELETE FROM norva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev = 40;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 0, nota_transferencia_icms = 0,
       ressarcimento_st = 0, objeto_custo_item_nota_entrada = 0, importacao = 0
 WHERE sequencial_categoria_entrada = 1;
-- the supplier of the company's state: the CFOP's exit takes 1102 and 1403, refuses 2102
UPDATE norva_mat.fornecedor SET forma_calculo_difal = NULL, uf = 'MS' WHERE codigo_fornecedor = 10;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (501, 'Boi gordo', 'CB', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET codigo_unidade_medida = 'CB', utiliza_lote_validade = 'N';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1, descricao = 'Currais';
DELETE FROM norva_mat.estoque WHERE codigo_material = 501;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1);
DELETE FROM norva_fis.situacao_tributaria WHERE codigo_situacao_tributaria IN ('000', '020', '060');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria)
VALUES ('000', 'Tributada integralmente', 1, 0, 0), ('020', 'Com redução de base', 1, 1, 0),
       ('060', 'Cobrado por substituição', 3, 0, 1);
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao IN (1102, 1403, 2102);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza,
       operacao_st_dief, operacao_st_dief_sem)
VALUES (1102, 'Compra', 'DE', 11, 10), (1403, 'Compra com substituição', 'DE', 31, 30),
       (2102, 'Compra fora do estado', 'FE', 21, 20);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, valor_unitario_item, valor_mercadoria,
       codigo_natureza_operacao, codigo_situacao_tributaria, operacao_st_dief, icms_diferido,
       gerar_ciap_bem, valor_icms_st, reducao_icms, icms, valor_icms_nfe, situacao_tributaria_ipi,
       situacao_tributaria_pis, detalhes, codigo_unidade_medida, quantidade_conversao)
VALUES (950, 1, 501, 7, 10, 10, 5, 50, 1102, '000', 5, 0, 0, 0, 0, 12, 6, '49', '72', 'guardado', 'CB', 10);
)SQL";

// Runners for the tables below. Each run loads the fixture, applies the row's own SQL, opens the
// item editor inside its modal loops, changes and saves the row in a callback there, and reads the
// database once everything is closed. Expected boxes have to be queued before the click that
// brings them up, because that click does not return until the box has been answered.
class ItemChecks : public HeaderScreen
{
protected:
    /// The fixture, with the fiscal rows its items pass the tax validations with.
    static void loadFixture()
    {
        // The fixture deletes and inserts its own rows, so it can run any number of times within
        // one test. The tables depend on that: a single test goes through dozens of runs on the
        // same database.
        tests::adminExec(QString::fromUtf8(fixture));
        acceptItemTaxes();
    }
    // The header hands out its item form under a more general type; the cast gives the concrete
    // one, which the change functions of Case take and whose edits, recusas and chamadas the tests
    // reach directly.
    Item *item() { return dynamic_cast<Item *>(e->subForms()->item()); }

    // A fingerprint of document 1's items: one hash per whole row, joined in key order. A change
    // in any column alters a hash and an added or removed row alters their number, so equal text
    // before and after a refused save means that nothing was written.
    QString itemRows()
    {
        // The whole row is cast to text, so a column added to the table later is covered without
        // touching the query. The ORDER BY inside the aggregate keeps the text independent of the
        // order in which the database returns the rows.
        return value(QStringLiteral("SELECT string_agg(md5(CAST(i.* AS text)), ',' ORDER BY "
                                    "sequencial_item_entrada) FROM norva_mat.item_entrada i "
                                    "WHERE sequencial_nota_entrada = 1"))
            .toString();
    }

    /// Clicks the item editor's tabs down to the page of control, as the user gets to it.
    static void showPageOf(QWidget *control)
    {
        // Collected from the inside out but prepended, so the outermost page ends up first. With
        // pages nested two deep the list reads outer, inner.
        QList<ui::TabSheet *> pages;
        // Starts at the parent, so the control itself is not taken for a page. A control on no tab
        // sheet leaves the list empty and nothing is clicked.
        for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
            if (auto *page = qobject_cast<ui::TabSheet *>(w))
                pages.prepend(page);
        // Outer pages go first because the tab of an inner page can be clicked only while the page
        // around it is showing.
        for (ui::TabSheet *page : pages)
            clickTab(page);
    }
    /// The user moves on to the "Aplicação Direta" box: the material field's exit has run, and
    /// the save runs no edit's exit of its own. (The details memo is closed for a product.)
    static void offTheMaterial(items::ItemEditor &editor)
    {
        // Found by its object name, since the function takes the common editor type, which serves
        // both generations.
        QWidget *box = editor.findChild<QWidget *>(QStringLiteral("cbTipoAplicacao"));
        // Call it before writing a field with set when the exit of the last edit would overwrite
        // that field, and before the click on save when the last thing done was typing.
        focus(box);
        // Confirms that the focus really moved: an edit whose exit refuses its value can hold the
        // user back. A failed ASSERT leaves only this helper, and the caller carries on.
        ASSERT_EQ(editor.focusWidget(), box);
    }
    /// Types text into edit of the item editor, on its page.
    static void typeIn(ui::DBEdit *edit, const QString &text)
    {
        // The page has to be showing first, because an edit on a hidden page cannot be typed into.
        showPageOf(edit);
        // The edit keeps the focus afterwards, so its exit has not run yet. It runs when the
        // caller, or the click on save, moves the focus elsewhere.
        retype(edit, text);
    }

    /// The user selects what the edit holds on its page, deletes it and types text (an edit
    /// that takes only digits refuses a retype over its text).
    static void typeOver(ui::DBEdit *edit, const QString &text)
    {
        // Same first step as typeIn; the two differ only in how the old text goes away.
        showPageOf(edit);
        focus(edit);
        // Selecting and deleting empties the edit before the first character arrives, so an edit
        // that limits what it accepts judges the new text alone and not a mixture of old and new.
        edit->selectAll();
        pressKey(edit, Qt::Key_Delete);
        typeInto(edit, text);
    }

    // Names the control the user would say has the focus. A composite control, such as a radio
    // group, keeps the focus in an inner widget that may have no name, so the search climbs until
    // it meets a named one.
    static QString focusedName(QWidget *form)
    {
        // Asks the form for its own focus widget, which Qt remembers even while the window is not
        // the active one. The climb stops before the form, so the form's name is never returned as
        // that of a control.
        for (QWidget *w = form->focusWidget(); w && w != form; w = w->parentWidget())
            if (!w->objectName().isEmpty())
                return w->objectName();
        // Nothing named holds the focus. Compared with an expected name, the empty text fails the
        // check and shows that no control was found.
        return {};
    }

    /// Opens document 1, the item editor on a new item ("Adiciona") or on the stored one, runs
    /// inEditor inside it and leaves both.
    void inItemEditor(bool stored, const std::function<void(Item &, db::Query &)> &inEditor,
                      const std::function<void(TF_Nota_Entrada_Detalhe_Novo &)> &header = {})
    {
        // Two modal loops are nested here: alter keeps the header open for its step, and within
        // that step duringModal keeps the item editor open for its own. Both calls block until
        // their form closes, so the work to be done inside is handed over beforehand as a
        // function.
        listCompany(1);
        alter(1, {[&] {
                  // The items tab comes first, as for the user: the add button and the items
                  // dataset used below belong to it.
                  clickTab(e->TabSheetItens);
                  Item &editor = *item();
                  // From here to the radio group, whatever an earlier case may have left in the
                  // editor is cleared: forced refusals, recorded calls, the asset-control fields
                  // and the chosen intermediary type. Without it a CIAP row, which sets
                  // controle_patrimonial to 1, could change the outcome of the rows after it.
                  editor.recusas.clear();
                  editor.chamadas.clear();
                  editor.controle_patrimonial = 0;
                  editor.vOperacaoControlePatrimonial.clear();
                  // -1 means that no option is chosen.
                  editor.rgTipoIntermediador->setItemIndex(-1);
                  db::Query &q = *e->Q_Item_Entrada;
                  // Runs while the editor is on screen, whichever of the two ways below opened it.
                  // The header and the editor are captured by reference and outlive the step,
                  // since duringModal returns only after it.
                  auto step = [&] {
                      // Neutral values first, the case's header changes second. In the other order
                      // the neutral ones would wipe out what the case set.
                      neutralItemCategory(*e);
                      if (header)
                          header(*e);
                      // A new row gets its material, quantities and taxes only after the header's
                      // flags are in place, so the typing already happens under the case's
                      // category. A stored item arrives complete.
                      if (!stored) {
                          typeNewItem(editor, q);
                          typeItemTaxes(q);
                      }
                      // The caller's part: its change, the click on save and the checks made while
                      // the editor is still there.
                      inEditor(editor, q);
                      // A refused row is left as the user leaves it; a saved one closed the editor.
                      if (q.state() == db::DataSetState::Edit ||
                          q.state() == db::DataSetState::Insert) {
                          // the close asks the CIAP instalments again
                          editor.recusas.clear();
                          // Cancelled before the exit button is clicked, so the editor is left
                          // without a row in edit and the refused values go no further.
                          q.cancel();
                          click(editor.B_Sair);
                      }
                  };
                  // A stored item is opened by handing the editor the dataset, which must already
                  // stand on item 950; a new one is opened by the header's own button.
                  if (stored) {
                      duringModal(
                          [&] {
                              // The items as the header shows them when its items tab comes up.
                              if (!q.isActive())
                                  e->reabreItens();
                              // Moves the dataset to item 950, the row the editor will then open.
                              // Should it be missing, the ASSERT ends this function before the
                              // editor is asked for.
                              ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 950));
                              editor.AlteraRegistro(&q);
                          },
                          {step});
                  } else {
                      // The click returns only after the editor closes; step does its work in
                      // between.
                      duringModal([&] { click(e->b_add_item); }, {step});
                  }
              }});
    }

    // Runs one row once. What to expect is worked out first from the row and multiCte (refused or
    // not, which text, which kind); then the row is changed and saved inside the editor, and after
    // both forms are closed the database and the import's log are compared with it. Focus and
    // title belong to the screen run alone.
    void runCase(const Case &c, bool multiCte)
    {
        // Both runs of a row share its name, so the import run is marked to tell the two failures
        // apart.
        SCOPED_TRACE(std::string(c.name) + (multiCte ? " (Multi-CTe)" : ""));
        // Emptied at each run, so that the checks on the log at the end see only what this save
        // wrote.
        browse::importContext().clear();
        // An arbitrary number. The log entry of a Logs row has to carry it again, which shows that
        // the entry was made for the protocol being imported.
        browse::importContext().ProtocoloIntegracaoMultiCTe = 31;
        // The fixture comes before the row's SQL, which adjusts the rows the fixture has just
        // created. The order also undoes the run before: a country code of 598 is back to 55 here.
        loadFixture();
        if (c.sql)
            tests::adminExec(QString::fromUtf8(c.sql));
        // Taken after the row's SQL, since many rows modify item 950 themselves and that must not
        // look like something the save wrote.
        const QString before = itemRows();
        // Decided by the pointer and not by the text: "" is a refusal without a box, null is a
        // save that goes through.
        bool refused = c.message != nullptr;
        QString message = c.message ? QString::fromUtf8(c.message) : QString();
        ui::MessageKind kind = c.kind;
        // The import shows one general text for these checks. The row's own message is not
        // expected at all in this run, so a check that still showed it would fail the test.
        if (multiCte && c.multiCte == MultiCte::Raises) {
            message = QStringLiteral("Multi CTe importado com inconsistências.");
            kind = Error;
        } else if (multiCte && (c.multiCte == MultiCte::Saves || c.multiCte == MultiCte::Logs)) {
            // The message stays in the row for the screen run; clearing the local copy turns the
            // same row into one that has to be saved.
            refused = false;
            message.clear();
        }
        inItemEditor(
            c.stored,
            [&](Item &editor, db::Query &q) {
                // The change comes before any box is queued, so the queued message stands for the
                // save and not for something the typing brought up.
                if (c.change)
                    c.change(editor, q);
                // Empty for a saved row and also for a silent refusal. In both no box is
                // announced.
                if (!message.isEmpty())
                    dialogs().expectMessage(kind, ui::ModalResult::Ok, message);
                // The list of shown boxes keeps growing over all the rows of a test, so the save's
                // first box is found by position: with 7 boxes shown before the click, it is
                // at(7).
                const std::size_t shown = dialogs().shown().size();
                // Queued after the save's own message, as the close is attempted only once the row
                // is stored. The screen run needs none: there the row is refused, cancelled, and
                // the stored quantity still matches its lots.
                if (multiCte && c.closeMessage)
                    dialogs().expectMessage(Error, ui::ModalResult::Ok,
                                            QString::fromUtf8(c.closeMessage));
                // The import flag is on for the click alone. Opening the editor and typing happen
                // as on the screen, and the cancel and exit that follow a refusal do too; a flag
                // left on would also reach the next row.
                browse::importContext().ImportacaoMultiCTe = multiCte;
                // The save under test. For a row that is accepted, the attempt to close the editor
                // belongs to the same click.
                click(editor.B_Grava);
                browse::importContext().ImportacaoMultiCTe = false;
                // The size is compared before at() is used, because a box that did not appear
                // would put the index past the end. The missing box itself is reported by
                // verifyAllShown below.
                if (!message.isEmpty() && dialogs().shown().size() > shown) {
                    EXPECT_EQ(dialogs().shown().at(shown).text, message);
                    // The import run is left out: its box may be the general one, for which the
                    // row gives no title.
                    if (c.title && !multiCte) {
                        EXPECT_EQ(dialogs().shown().at(shown).title, QString::fromUtf8(c.title));
                    }
                }
                // Saved, but the close refused, so the editor must still be on screen. The data is
                // mended and the step ends here; what was stored is checked after both forms are
                // closed.
                if (!refused && multiCte && c.closeFix) {
                    EXPECT_TRUE(editor.isVisible());
                    tests::adminExec(QString::fromUtf8(c.closeFix));
                    return;
                }
                // A posted row leaves the dataset in Browse. The checks after this point are about
                // a refused row, hence the return.
                if (!refused) {
                    EXPECT_EQ(q.state(), db::DataSetState::Browse);
                    return;
                }
                // The row stays as typed, in the editor, for the user to correct.
                EXPECT_EQ(q.state(), c.stored ? db::DataSetState::Edit : db::DataSetState::Insert);
                // The import run does not compare the focus, since these names describe where the
                // user is sent to correct the value.
                if (c.focus && !multiCte) {
                    EXPECT_EQ(focusedName(&editor), QLatin1String(c.focus));
                }
                // Shows what the save had already completed in the row before it refused it. The
                // fields are looked at in the dataset, as the database still holds the old ones.
                if (c.row) {
                    // The pairs are split at blanks, so a text in row cannot contain one. The same
                    // string is rebuilt from the current values and compared once, so a failure
                    // prints all the fields together. With "CALCULAR_DEPRECIACAO=0
                    // VALOR_BASE_CIAP_BEM=0" two fields are read.
                    QStringList texts;
                    for (const QString &pair : QString::fromUtf8(c.row).split(QLatin1Char(' '))) {
                        // The part before the first equals sign is the field name; its expected
                        // text is not needed here, because the comparison is made on the whole
                        // string.
                        const QString name = pair.section(QLatin1Char('='), 0, 0);
                        texts << name + QLatin1Char('=') + q.fieldByName(name).asString();
                    }
                    EXPECT_EQ(texts.join(QLatin1Char(' ')), QString::fromUtf8(c.row));
                }
            },
            c.header);
        // Asked again once the editor and the header are closed, so a box queued for the close
        // counts as well.
        dialogs().verifyAllShown();
        // A refusal must leave every item of document 1 as it was, in the import run too.
        if (refused) {
            EXPECT_EQ(itemRows(), before);
        } else if (c.saved) {
            // Exactly one row must meet the condition: 0 means that the expected values were not
            // stored, 2 that the item was stored twice or that the condition is too loose. New
            // items are told from the stored one by sequencial_item_entrada <> 950. The condition
            // is appended after an AND, so one containing OR would need its own parentheses.
            EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada WHERE "
                                           "sequencial_nota_entrada = 1 AND ") +
                            QString::fromUtf8(c.saved))
                          .toInt(),
                      1)
                << c.saved;
        }
        // The row was saved although the check failed, and the log is the only place that says so.
        // The ASSERT on the size protects the two reads of entry 0.
        if (multiCte && c.multiCte == MultiCte::Logs) {
            ASSERT_EQ(browse::importContext().logErrosMultiCTE.size(), 1);
            EXPECT_EQ(browse::importContext().logErrosMultiCTE.at(0).protocolo, 31);
            EXPECT_EQ(browse::importContext().logErrosMultiCTE.at(0).mensagem,
                      QStringLiteral("Multi CTe importado com inconsistências."));
        } else {
            // Holds for the screen run of the Logs rows as well: there the user has seen the box
            // and nothing is logged.
            EXPECT_TRUE(browse::importContext().logErrosMultiCTE.isEmpty());
        }
    }

    /// Document 1 in the header of generation, its item editor on the stored item 950 (as
    /// "Modifica" opens it); inEditor runs inside it, then the editor and the header are left.
    void inStoredItem(browse::Generation generation,
                      const std::function<void(items::ItemEditor &, db::Query &)> &inEditor)
    {
        // The unified header already has its runner; the small lambda only passes its editor on
        // under the common base type. That runner also sets the neutral category, which the
        // classic branch below does not do.
        if (generation == browse::Generation::Unified) {
            inItemEditor(true, [&](Item &editor, db::Query &q) { inEditor(editor, q); });
            return;
        }
        // The classic branch leaves the header's category fields as they were read from the
        // database. TheClassicSavePassesTheCategoryTransferFlag depends on that.
        listCompany(1, generation);
        db::Query &q = *classic->Q_Item_Entrada;
        // Document 1 is made the current row first, because the calls that follow do not name a
        // document.
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1));
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        auto *editor = dynamic_cast<items::ItemEditor *>(classic->itemEditor());
        // Checked before the editor is dereferenced inside the callback; a header with another
        // kind of item form ends the function here.
        ASSERT_TRUE(editor);
        // Opens the editor on item 950 and runs the function while it is showing. The ASSERT
        // inside makes sure of that before anything is typed.
        modifyClassicItem(950, [&] {
            ASSERT_TRUE(editor->isShowingModal());
            inEditor(*editor, q);
            // A stored item can be left only in Edit or, once saved, in Browse. In Browse there is
            // nothing to cancel and the save has already closed the editor.
            if (q.state() == db::DataSetState::Edit) {
                q.cancel();
                click(editor->B_Sair);
            }
        });
    }
    // Defined below, next to the wrong codes it starts from. It is a member so that the two tests,
    // one for each generation, can share it.
    void refusesInTheValidationsOrder(browse::Generation generation);
    /// The import declaration's table through the item save of generation's header.
    void importDeclaration(browse::Generation generation);

    /// Document 1 in the classic header, its classic item editor on a new item ("Adiciona") or
    /// on the stored item 950 ("Modifica"); inEditor runs inside it, after the header's category
    /// fields as a neutral category leaves them and header's changes, then both are left.
    void inClassicItemEditor(bool stored,
                             const std::function<void(items::ItemEditor &, db::Query &)> &inEditor,
                             const std::function<void(header::HeaderFields &)> &header = {})
    {
        // Same contract as inItemEditor for the classic forms. The difference lies in how they
        // open: a stored item goes through modifyClassicItem, while a new one needs the header
        // itself shown modally, with the editor on top of it.
        listCompany(1, browse::Generation::Classic);
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1));
        // Asked for before any form is open, so the resets below can be made once for both ways of
        // opening.
        auto *editor = dynamic_cast<items::ItemEditor *>(classic->itemEditor());
        ASSERT_TRUE(editor);
        // Clears what an earlier row may have left in the editor, as inItemEditor does. Here it is
        // done before the editor opens.
        editor->recusas.clear();
        editor->chamadas.clear();
        editor->controle_patrimonial = 0;
        editor->vOperacaoControlePatrimonial.clear();
        editor->rgTipoIntermediador->setItemIndex(-1);
        db::Query &q = *classic->Q_Item_Entrada;
        // The shared step of both paths. It uses references to the editor and the dataset, which
        // live in the header and so outlast it.
        auto step = [&] {
            ASSERT_TRUE(editor->isShowingModal());
            // The neutral category first, then the case's flags over it, as in inItemEditor.
            neutralItemCategory(*classic);
            if (header)
                header(*classic);
            // The unified editor fills the PIS/COFINS situation of a new item by itself; here it
            // is written by hand, so that both generations begin with the same complete item and a
            // row's change is the only thing wrong with it.
            if (!stored) {
                typeNewItem(*editor, q);
                typeItemTaxes(q);
                // the PIS/COFINS situation a new item of the unified header starts with
                q.fieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS"))
                    .setAsString(QStringLiteral("72"));
            }
            inEditor(*editor, q);
            // Covers both refused states: Insert for a new item, Edit for the stored one. The
            // forced refusals are dropped before the exit, which would otherwise meet them again.
            if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert) {
                editor->recusas.clear();
                q.cancel();
                click(editor->B_Sair);
            }
        };
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        // A stored item needs no modal header around it here, so this path ends at once.
        if (stored) {
            modifyClassicItem(950, step);
            return;
        }
        // The outer call shows the header on document 1; its step changes to the items tab and
        // opens the editor through the add button, whose own step is the shared one. Each call
        // returns only when its form has closed.
        duringModal([this] { classic->AlteraRegistro(&m_data->notaEntrada()); }, {[&] {
                        clickTab(classic->TabSheetItens);
                        duringModal([&] { click(classic->b_add_item); }, {step});
                        // Closed only if it is still there, so a header that has already gone away
                        // is not clicked.
                        if (classic->isShowingModal())
                            click(classic->B_Sair);
                    }});
    }

    /// Each case through the classic item editor: its message, icon and focus, or the row saved.
    void runClassicTable(const std::vector<ClassicCase> &cases)
    {
        // Each row runs once, unlike runTable's two runs, as no import goes through this editor.
        // The expectations are therefore used as written, with nothing replaced.
        for (const ClassicCase &c : cases) {
            SCOPED_TRACE(c.name);
            // Reloaded for each row, so the rows do not depend on one another and can be reordered
            // or run alone.
            loadFixture();
            if (c.sql)
                tests::adminExec(QString::fromUtf8(c.sql));
            // After the row's SQL, for the same reason as in runCase: only what the save writes
            // may differ.
            const QString before = itemRows();
            // Held in an optional declared outside the callback, so the dialog can be put up
            // immediately before the click and taken down immediately after it, while the object
            // itself has a place to live.
            std::optional<ImportDialogShown> importDialog;
            inClassicItemEditor(
                c.stored,
                [&](items::ItemEditor &editor, db::Query &q) {
                    if (c.change)
                        c.change(editor, q);
                    // A row with "" passes this test without queuing anything; its refusal has to
                    // happen in silence.
                    if (c.message && *c.message)
                        dialogs().expectMessage(c.kind, ui::ModalResult::Ok,
                                                QString::fromUtf8(c.message));
                    // Queued after the refusal and before the close's message, the order in which
                    // one save would bring them. A warning does not stop the post, so its row has
                    // no message and must end up saved.
                    if (c.warning)
                        dialogs().expectMessage(Warning, ui::ModalResult::Ok,
                                                QString::fromUtf8(c.warning));
                    if (c.closeMessage)
                        dialogs().expectMessage(Error, ui::ModalResult::Ok,
                                                QString::fromUtf8(c.closeMessage));
                    // Position of the first box this save may show, as the list also holds the
                    // boxes of the earlier rows.
                    const std::size_t shown = dialogs().shown().size();
                    // Shown for the save alone. With it on screen the distribution check refuses
                    // without a box; without it the same data gives a warning and is saved.
                    if (c.importDialogShown)
                        importDialog.emplace();
                    click(editor.B_Grava);
                    importDialog.reset();
                    // Verified while still inside the editor, because the box of the close also
                    // comes up during the click on save.
                    dialogs().verifyAllShown();
                    // The row is stored but the editor could not close. The data is mended and the
                    // remaining checks are skipped, as they describe either a closed save or a
                    // refusal.
                    if (c.closeFix) {
                        tests::adminExec(QString::fromUtf8(c.closeFix));
                        return;
                    }
                    // Reads the box at the remembered position, and only if one was added, so the
                    // index stays within the list.
                    if (c.message && *c.message && dialogs().shown().size() > shown && c.title) {
                        EXPECT_EQ(dialogs().shown().at(shown).title, QString::fromUtf8(c.title));
                    }
                    // No message means saved, and a saved row leaves the dataset in Browse.
                    if (!c.message) {
                        EXPECT_EQ(q.state(), db::DataSetState::Browse);
                        return;
                    }
                    // Counts the boxes exactly: with 4 shown before, a refusal with a text makes 5
                    // and a silent one keeps 4. That is what proves the silence of the "" rows.
                    EXPECT_EQ(dialogs().shown().size(), shown + (*c.message ? 1 : 0));
                    EXPECT_EQ(q.state(),
                              c.stored ? db::DataSetState::Edit : db::DataSetState::Insert);
                    if (c.focus) {
                        EXPECT_EQ(focusedName(&editor), QLatin1String(c.focus));
                    }
                    // One pair only, unlike the row of Case: the name is cut at the first equals
                    // sign and the text is not split at blanks.
                    if (c.row) {
                        const QString name =
                            QString::fromUtf8(c.row).section(QLatin1Char('='), 0, 0);
                        EXPECT_EQ(name + QLatin1Char('=') + q.fieldByName(name).asString(),
                                  QString::fromUtf8(c.row));
                    }
                },
                c.header);
            dialogs().verifyAllShown();
            // Tests the pointer, so a silent refusal is also held to writing nothing.
            if (c.message) {
                EXPECT_EQ(itemRows(), before);
            } else if (c.saved) {
                // The same rule as in runCase: exactly one item of document 1 must meet the
                // condition.
                EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada WHERE "
                                               "sequencial_nota_entrada = 1 AND ") +
                                QString::fromUtf8(c.saved))
                              .toInt(),
                          1)
                    << c.saved;
            }
            // Read from the header after the editor has closed. 0 is a real expectation, that the
            // report gives no weight loss, which is why -1 stands for not checking.
            if (c.quebraPeso >= 0) {
                EXPECT_EQ(classic->quebraPeso, c.quebraPeso);
            }
        }
    }

    // The screen run comes first and the import run second. Each loads the fixture anew, so an
    // item saved by the first does not exist for the second.
    void runTable(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            runCase(c, false);
            runCase(c, true);
        }
    }
};

// Writes straight into the current row, past the edits and their exits. The rows use it for values
// an exit would refuse or recalculate, leaving the save as the only thing that judges them. An
// empty QVariant stands for a field without a value.
void set(db::Query &q, const char *field, const QVariant &v)
{
    q.fieldByName(QLatin1String(field)).setValue(v);
}

/// The rates and values of a taxed PIS/COFINS situation on the tax page.
void taxedPisCofins(db::Query &q)
{
    set(q, "ALIQUOTA_PERCENTUAL_PIS", 1.65);
    set(q, "VALOR_PIS_NFE", 0.83);
    set(q, "ALIQUOTA_PERCENTUAL_COFINS", 7.6);
    set(q, "VALOR_COFINS_NFE", 3.8);
}

// A report for document 1 with no items yet, a product 61 of material 501, and two return reasons:
// 3 without weight loss, 4 with it. Each test appends the item that picks one of them. Report 40
// is inserted without a conflict clause; the fixture removes it beforehand, so the text may be run
// again.
const char *const quebraPeso = R"SQL(
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, descricao) VALUES (61, 501, 'Boi')
    ON CONFLICT (sequencial_produto) DO UPDATE SET codigo_material = 501;
INSERT INTO norva_ven.motivo_devolucao_venda (codigo_motivo_devolucao_venda, descricao, quebra_peso)
VALUES (3, 'Avaria', 0), (4, 'Quebra de peso', 1)
    ON CONFLICT (codigo_motivo_devolucao_venda) DO UPDATE SET quebra_peso = EXCLUDED.quebra_peso;
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_nota_entrada, operacao)
VALUES (40, 1, 'I');
)SQL";

// In a refused row everything but the change is valid, since the new item is typed complete and
// the stored one saves as it is; the message can then come only from the check the row is about.
// Rows that save mark the edge of a check: the same change under a setting that lifts it.
TEST_F(ItemChecks, EachCheckRefusesWithItsMessageAndFocus)
{
    // Kept in a named string because Case::sql is a bare pointer: the text has to live until the
    // table has run.
    const std::string reportWithoutWeightLoss =
        std::string(quebraPeso)
            .append("INSERT INTO norva_ven.boletim_ocorrencia_dev_item "
                    "(id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev, "
                    "sequencial_produto, codigo_motivo_devolucao_venda) VALUES (41, 40, 61, 3)");
    // Differs from the one above in the reason alone, 4 in place of 3, so the two report rows show
    // that the reason decides whether missing boxes are accepted.
    const std::string reportWithWeightLoss =
        std::string(quebraPeso)
            .append("INSERT INTO norva_ven.boletim_ocorrencia_dev_item "
                    "(id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev, "
                    "sequencial_produto, codigo_motivo_devolucao_venda) VALUES (41, 40, 61, 4)");
    // Any code other than the 55 of the fixture makes the document a foreign one here. The rows
    // that use it show which checks then fall away (the deferral above 100%) and which remain (the
    // clearance state, the unknown ICMS situation).
    const char *const otherCountry =
        "UPDATE norva_fis.pais SET codigo_pais = 598 WHERE id_pais = 1";
    // A rate difference on an interstate entry, whose internal rate edit the freight's exit
    // enables.
    const auto interestadual = [](Item &editor, db::Query &q) {
        set(q, "CODIGO_NATUREZA_OPERACAO", 2102);
        // The CFOP above is written directly, because its edit's exit refuses 2102 for a supplier
        // of the company's own state. The freight edit, in contrast, is really typed in and left
        // with Tab, as its exit does the work; the rate difference is set last, after the taxes
        // have been written again.
        auto *frete = editor.findChild<ui::DBEdit *>(QStringLiteral("DBEdit46"));
        typeIn(frete, QStringLiteral("0"));
        pressKey(frete, Qt::Key_Tab);
        typeItemTaxes(q); // the exit took the new row as not taxed yet
        set(q, "DIFERENCIAL_ALIQUOTA", 4);
    };
    // Builds the change of a CIAP row from its numbers: ciap("T", 100, 100, 47) is a transfer with
    // base 100, original value 100 and 47 instalments. Everything is captured by value, since the
    // function runs long after this call has returned.
    const auto ciap = [](const char *operacao, double base, double original, double parcelas) {
        return [=](Item &editor, db::Query &q) {
            // The asset control and the operation are fields of the editor and not of the row.
            // inItemEditor clears them before the next case.
            editor.controle_patrimonial = 1;
            editor.vOperacaoControlePatrimonial = QString::fromLatin1(operacao);
            set(q, "GERAR_CIAP_BEM", 1);
            set(q, "VALOR_BASE_CIAP_BEM", base);
            set(q, "VALOR_ORIGINAL_CIAP_BEM", original);
            set(q, "NUMERO_PARCELA_CIAP_BEM", parcelas);
            // the instalments of that credit, which the save checks before these rules
            tests::adminExec(
                QStringLiteral("CALL pkg_item_entrada_bem_ciap."
                               "gerar_parcela_item_entrada(%1, %2, %3, 0)")
                    .arg(q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).asFloat())
                    .arg(parcelas)
                    .arg(base));
        };
    };
    // Both brands have a model with code 100, under ids 11 and 12, so finding 12 for brand 20
    // proves that the brand takes part in the search. Item 950 starts with asset 81, which makes
    // both a change to 82 and a cleared asset visible.
    const char *const assets =
        "DELETE FROM norva_fis.bem WHERE id_bem IN (81, 82);"
        "INSERT INTO norva_fis.bem (id_bem, codigo_bem, descricao) VALUES (81, 800, 'Trator'), "
        "(82, 801, 'Carreta');"
        "DELETE FROM norva_fis.marca_bem WHERE id_marca_bem IN (1, 2);"
        "INSERT INTO norva_fis.marca_bem (id_marca_bem, codigo_marca_bem, descricao) VALUES "
        "(1, 10, 'Marca um'), (2, 20, 'Marca dois');"
        "DELETE FROM norva_fis.modelo_bem WHERE id_modelo_bem IN (11, 12);"
        "INSERT INTO norva_fis.modelo_bem (id_modelo_bem, codigo_modelo_bem, id_marca_bem, "
        "descricao) VALUES (11, 100, 1, 'Modelo 100 da marca um'), (12, 100, 2, 'Modelo 100 da "
        "marca dois');"
        "UPDATE norva_mat.item_entrada SET id_agregado = 81 WHERE sequencial_item_entrada = 950";
    // Typed on its page and not written with set, so the edit holds the text as it would for the
    // user. Two rows share it, to show that the refusal is the same at home and abroad.
    const auto clearance = [](Item &editor, db::Query &) {
        typeIn(editor.DBEdit66, QStringLiteral("EX"));
    };
    const std::vector<Case> cases = {
        {.name = "a complete new item",
         .saved = "sequencial_item_entrada <> 950 AND codigo_material = 501 AND quantidade = 4 "
                  "AND situacao_tributaria_cofins = '72' AND sequencial_nota_saida IS NULL"},
        {.name = "stock quantity 0 in a category that moves stock",
         .header = [](TF_Nota_Entrada_Detalhe_Novo &h) { h.Estoque = 1; },
         .change = [](Item &, db::Query &q) { set(q, "QUANTIDADE_UND", 0); },
         .message = "Quantidade de estoque deve ser maior que ZERO!\rVerifique a quantidade de "
                    "compra ou o fator de conversão(Cadastro do Material) da unidade de medida "
                    "informada!",
         .focus = "DBEdit13",
         .multiCte = MultiCte::Raises},
        {.name = "stock quantity 0 in an ICMS-transfer category",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET nota_transferencia_icms = 1 WHERE "
                "sequencial_categoria_entrada = 1",
         .header = [](TF_Nota_Entrada_Detalhe_Novo &h) { h.Estoque = 1; },
         .change = [](Item &, db::Query &q) { set(q, "QUANTIDADE_UND", 0); },
         .saved = "sequencial_item_entrada <> 950 AND quantidade_und = 0"},
        {.name = "deferred ICMS above 100%",
         .change = [](Item &, db::Query &q) { set(q, "ICMS_DIFERIDO", 101); },
         .message = "Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor "
                    "verifique!",
         .multiCte = MultiCte::Raises,
         .title = "Atenção"},
        {.name = "deferred ICMS below 0%",
         .change = [](Item &, db::Query &q) { set(q, "ICMS_DIFERIDO", -1); },
         .message = "Atenção! O Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por "
                    "favor verifique!",
         .multiCte = MultiCte::Raises,
         .title = "Atenção"},
        {.name = "deferred ICMS above 100% on a document of another country",
         .sql = otherCountry,
         // a deferring situation: any other clears the rate the save's situations apply
         .change =
             [](Item &, db::Query &q) {
                 // Done inside the change because the row's sql already carries the country. The
                 // fixture's deletes do not touch '051', so the conflict clause is what lets the
                 // second run of this row insert it again.
                 tests::adminExec(QStringLiteral(
                     "INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, "
                     "codigo_tipo_tributacao, diferimento) VALUES ('051', 1, 1) ON CONFLICT "
                     "(codigo_situacao_tributaria) DO UPDATE SET diferimento = 1"));
                 set(q, "CODIGO_SITUACAO_TRIBUTARIA", "051");
                 set(q, "ICMS_DIFERIDO", 101);
             },
         .saved = "sequencial_item_entrada <> 950 AND icms_diferido = 101"},
        {.name = "a CFOP that is not registered",
         .sql = "INSERT INTO norva_fis.base_credito_cfop VALUES (1999, 0) ON CONFLICT DO NOTHING;"
                "INSERT INTO norva_fis.tipo_credito_cfop VALUES (1999, 0) ON CONFLICT DO NOTHING",
         .change = [](Item &, db::Query &q) { set(q, "CODIGO_NATUREZA_OPERACAO", 1999); },
         .message = "É necessário informar um CFOP válido! Por favor verifique!",
         .multiCte = MultiCte::Saves,
         .saved = "sequencial_item_entrada <> 950 AND codigo_natureza_operacao = 1999"},
        {.name = "CIAP instalments that do not fit the asset",
         .change = [](Item &editor, db::Query &) { editor.recusas << "validaSomaParcelaCIAPBem"; },
         .message = ""},
        {.name = "clearance state EX on a document that is no import",
         .change = clearance,
         .stored = true,
         .message = "UF do desembaraço deve ser diferente de EX!",
         .kind = Warning,
         .focus = "DBEdit66",
         .multiCte = MultiCte::Raises},
        // a new item is stored when the user turns to its import page: a stored one shows the
        // refusal alone
        {.name = "clearance state EX on a document of another country",
         .sql = otherCountry,
         .change = clearance,
         .stored = true,
         .message = "UF do desembaraço deve ser diferente de EX!",
         .kind = Warning,
         .focus = "DBEdit66",
         .multiCte = MultiCte::Raises},
        {.name = "negative unit cost: credits above the item's value",
         .change =
             [](Item &, db::Query &q) {
                 set(q, "SITUACAO_TRIBUTARIA_PIS", "50");
                 set(q, "CREDITA_PIS", 1);
                 set(q, "ALIQUOTA_PERCENTUAL_PIS", 1.65);
                 set(q, "VALOR_PIS_NFE", 1000);
                 set(q, "ALIQUOTA_PERCENTUAL_COFINS", 7.6);
                 set(q, "VALOR_COFINS_NFE", 0.91);
             },
         .message = "O Custo Médio Unitário não pode ficar negativo!  Por favor, verifique se o o "
                    "valor de desconto do item não está maior que o Total de Produtos/Serviços!",
         .kind = Warning,
         .multiCte = MultiCte::Raises},
        {.name = "a material outside the document's occurrence report",
         .header = [](TF_Nota_Entrada_Detalhe_Novo &h) { h.solicita_boletim_ocorrencia = 1; },
         .message = "O Material deverá pertencer ao Boletim de Ocorrência selecionado! ",
         .multiCte = MultiCte::Raises},
        {.name = "no boxes for a report item whose reason is no weight loss",
         .sql = reportWithoutWeightLoss.c_str(),
         .header =
             [](TF_Nota_Entrada_Detalhe_Novo &h) {
                 // With the report asked for and material 501 in it through product 61, the check
                 // of the material passes and the save reaches the count of boxes. Reason 3 has no
                 // weight loss, so zero boxes are refused.
                 h.solicita_boletim_ocorrencia = 1;
                 h.utilizaQuantidadeCaixa = 1;
             },
         .message = "Não é permitido informar \"Quantidade Caixas / Peças\" igual a zero se o "
                    "Motivo da Devolução informado neste Item do B.O. não estiver configurado "
                    "como Quebra de Peso! "},
        {.name = "no boxes for a report item whose reason is weight loss",
         .sql = reportWithWeightLoss.c_str(),
         .header =
             [](TF_Nota_Entrada_Detalhe_Novo &h) {
                 // The same flags as in the row above, but with reason 4, a weight loss: the goods
                 // may come back without any box, and the count is stored as NULL.
                 h.solicita_boletim_ocorrencia = 1;
                 h.utilizaQuantidadeCaixa = 1;
             },
         .saved = "sequencial_item_entrada <> 950 AND quantidade_caixa IS NULL"},
        {.name = "no boxes where the category counts them",
         .header = [](TF_Nota_Entrada_Detalhe_Novo &h) { h.utilizaQuantidadeCaixa = 1; },
         .message = "A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!"},
        {.name = "no boxes where only the reports' bulk orders count them, without such orders",
         .header =
             [](TF_Nota_Entrada_Detalhe_Novo &h) {
                 // The first flag alone refuses this item in the row above. The second restricts
                 // the count to documents whose reports have bulk orders; there are none here, so
                 // the item is saved without boxes.
                 h.utilizaQuantidadeCaixa = 1;
                 h.vInformarQtdeAuxMovEstoque = 1;
             },
         .saved = "sequencial_item_entrada <> 950"},
        {.name = "CIAP of a transfer without its original value",
         .change = ciap("T", 100, 0, 48),
         .message = "Por Favor Informe o Valor Original do CIAP!",
         .multiCte = MultiCte::Raises},
        {.name = "CIAP original value not above the base with 47 instalments",
         .change = ciap("T", 100, 100, 47),
         .message = "O Valor Original do CIAP tem que ser maior que o Valor Base do Ciap, pois a "
                    "Quantidade de Parcelas é menor que 48. Por Favor Verifique!",
         .multiCte = MultiCte::Raises,
         .row = "VALOR_ORIGINAL_CIAP_BEM=0"},
        {.name = "CIAP original value not above the base with 48 instalments",
         .change = ciap("T", 100, 90, 48),
         .saved = "valor_original_ciap_bem = 90 AND numero_parcela_ciap_bem = 48"},
        {.name = "CIAP of an acquisition takes the base as original value",
         .change = ciap("A", 80, 0, 12),
         .saved = "valor_original_ciap_bem = 80"},
        {.name = "no original CIAP value without the CIAP flag",
         .change =
             [](Item &, db::Query &q) {
                 set(q, "GERAR_CIAP_BEM", 0);
                 set(q, "VALOR_ORIGINAL_CIAP_BEM", 50);
             },
         .saved = "sequencial_item_entrada <> 950 AND valor_original_ciap_bem = 0"},
        {.name = "asset control takes the asset category's depreciation and drops the CIAP base",
         .sql = "DELETE FROM norva_fis.categoria WHERE id_categoria = 5;"
                "INSERT INTO norva_fis.categoria (id_categoria, descricao, calcular_depreciacao) "
                "VALUES (5, 'Terrenos', 0)",
         .change =
             [](Item &editor, db::Query &q) {
                 // Two completions are seen in the refused row: the depreciation becomes the 0 of
                 // category 5, and the CIAP base of 30 becomes 0, since the CIAP flag is 0.
                 editor.controle_patrimonial = 1;
                 set(q, "ID_CATEGORIA_BEM", 5);
                 set(q, "GERAR_CIAP_BEM", 0);
                 set(q, "VALOR_BASE_CIAP_BEM", 30);
                 // a refusal after the completion, to see the row it leaves
                 set(q, "IMPRIME_OBS_LIVROS", 1);
             },
         .message = "Após marcar a opção \"Imprime na OBS. dos Livros\" é obrigatório preencher os "
                    "campos referente ao ICMS da nota do fornecedor!",
         .row = "CALCULAR_DEPRECIACAO=0 VALOR_BASE_CIAP_BEM=0 SITUACAO_TRIBUTARIA_COFINS=72"},
        {.name = "the attached asset's id from its code",
         .sql = assets,
         .change = [](Item &, db::Query &q) { set(q, "CODIGO_AGREGADO", 801); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND id_agregado = 82"},
        {.name = "no attached asset",
         .sql = assets,
         .change = [](Item &, db::Query &q) { set(q, "CODIGO_AGREGADO", QVariant()); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND id_agregado IS NULL"},
        {.name = "the asset's brand and a model of that brand from their codes",
         .sql = assets,
         .change =
             [](Item &, db::Query &q) {
                 set(q, "CODIGO_MARCA_BEM", 20);
                 set(q, "CODIGO_MODELO_BEM", 100);
             },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND id_marca_bem = 2 AND id_modelo_bem = 12"},
        {.name = "a model code without brand finds no model",
         .sql = assets,
         .change = [](Item &, db::Query &q) { set(q, "CODIGO_MODELO_BEM", 100); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND id_marca_bem IS NULL AND id_modelo_bem IS "
                  "NULL"},
        {.name = "book observation without the supplier's ICMS",
         .change = [](Item &, db::Query &q) { set(q, "IMPRIME_OBS_LIVROS", 1); },
         .message = "Após marcar a opção \"Imprime na OBS. dos Livros\" é obrigatório preencher os "
                    "campos referente ao ICMS da nota do fornecedor!"},
        // the warehouse was the material's when typed, and is no longer when saved
        {.name = "a warehouse the material is not kept in",
         .change =
             [](Item &editor, db::Query &) {
                 // Leaving the edits first lets the material's exit run while its stock row still
                 // exists. If the row were deleted earlier, the exit would meet the missing stock
                 // and not the save.
                 offTheMaterial(editor);
                 tests::adminExec(
                     QStringLiteral("DELETE FROM norva_mat.estoque WHERE codigo_material = 501"));
             },
         .message = "ATENÇÃO: O almoxarifado 7 não pertence a empresa 1, ou não pertence ao "
                    "material 501! Por favor, verifique! "},
        {.name = "a warehouse inactive for the material",
         .change =
             [](Item &editor, db::Query &) {
                 // Here the stock row stays, with ativo at 0. That is the difference between this
                 // message and the one of the row above, where the row is gone.
                 offTheMaterial(editor);
                 tests::adminExec(QStringLiteral(
                     "UPDATE norva_mat.estoque SET ativo = 0 WHERE codigo_material = 501"));
             },
         .message = "Operação não permitida! Almoxarifado 7 desativado para o Material 501! "
                    "Verifique o cadastro de Materiais!"},
        // on a stored item, as the clearance state above
        {.name = "an import on account and order without its intermediary",
         // an item of an import category, its declaration whole: the editor shows the import page
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET importacao = 1 WHERE "
                "sequencial_categoria_entrada = 1; UPDATE norva_mat.item_entrada SET "
                "tipo_di = 0, numero_di = '2601234567', data_registro_di = DATE '2026-02-01', "
                "id_entidade_exportador = 1111, uf_desembaraco = 'SP', local_desembaraco = "
                "'Santos', data_desembaraco = DATE '2026-02-03', base_calculo_importacao = 50, "
                "despesas_aduaneiras = 2, iof = 1 WHERE sequencial_item_entrada = 950",
         .change =
             [](Item &editor, db::Query &) {
                 // The group lies on the import page, which has to be showing before one of its
                 // buttons can be clicked.
                 showPageOf(editor.rgTipoIntermediador);
                 for (auto *b : editor.rgTipoIntermediador->findChildren<QRadioButton *>())
                     if (b->text() == QStringLiteral("Importação por conta e ordem"))
                         // on its round box (the button is wider than its text)
                         QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
                 // Makes sure the click landed on the intended option. Without it a click that
                 // missed would show up later only as a save that was not refused, far from its
                 // cause.
                 ASSERT_EQ(editor.rgTipoIntermediador->itemIndex(), 1);
             },
         .stored = true,
         .message = "Campo Intermediador não informado.(Aba Importação / Intermediador) \rPor "
                    "favor, verifique!",
         .kind = Warning,
         .focus = "DBIntermediador"},
        {.name = "a remittance return without its note",
         .header =
             [](TF_Nota_Entrada_Detalhe_Novo &h) { h.vRealizaApontamentoRetornoNotaRemessa = 1; },
         .change = [](Item &editor, db::Query &) { showPageOf(editor.DBEdit4); },
         .message = "Operação não permitida! A Categoria Nota Entrada está configurada para "
                    "Realizar apontamento de Retorno por Nota de Remessa, portanto, torna-se "
                    "obrigatório o preenchimento da Nota Remessa!",
         .focus = "edtNotaRemessa"},
        {.name = "the remittance note cleared where the category names none",
         .sql = "UPDATE norva_mat.item_entrada SET sequencial_nota_saida = 9 WHERE "
                "sequencial_item_entrada = 950",
         .change = [](Item &, db::Query &q) { set(q, "DETALHES", QStringLiteral("alterado")); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND sequencial_nota_saida IS NULL"},
        // (a CFOP of the company's own state: the CFOP's exit refuses one from another state)
        {.name = "a new CFOP brings its DIEF operation",
         .change = [](Item &editor, db::Query &) { typeIn(editor.DBEdit18, "1403"); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND operacao_st_dief = 30"},
        {.name = "a DIEF operation typed with the new CFOP is kept",
         .change =
             [](Item &editor, db::Query &q) {
                 // Typing 1403 alone would store operation 30, as the row above shows. The 9
                 // written afterwards has to survive the save, so the CFOP's operation must not
                 // replace one given along with it.
                 typeIn(editor.DBEdit18, "1403");
                 set(q, "OPERACAO_ST_DIEF", 9);
             },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND operacao_st_dief = 9"},
        {.name = "the same CFOP keeps the DIEF operation",
         .change = [](Item &, db::Query &q) { set(q, "DETALHES", QStringLiteral("alterado")); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND operacao_st_dief = 5"},
        // the situation's validation refuses it first, with its own message also in the import
        {.name = "an unknown ICMS situation",
         .change = [](Item &, db::Query &q) { set(q, "CODIGO_SITUACAO_TRIBUTARIA", "099"); },
         .message = "Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!"},
        {.name = "an unknown ICMS situation on a document of another country",
         .sql = otherCountry,
         .change = [](Item &, db::Query &q) { set(q, "CODIGO_SITUACAO_TRIBUTARIA", "099"); },
         .message = "Código Situação Tributária ICMS inválido!",
         .multiCte = MultiCte::Raises},
        {.name = "an ICMS situation that reduces the base, without the reduction",
         .change = [](Item &, db::Query &q) { set(q, "CODIGO_SITUACAO_TRIBUTARIA", "020"); },
         .message = "Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é "
                    "necessário informar a Aliquota de Redução.",
         .focus = "DBEdit16",
         .multiCte = MultiCte::Raises},
        {.name = "double-base DIFAL without the internal rate",
         .sql = "UPDATE norva_mat.fornecedor SET forma_calculo_difal = 'D' WHERE "
                "codigo_fornecedor = 10",
         .change = interestadual,
         .message = "Atenção! Para Forma de Base Calculo Dupla é necessário Informar a Aliquota "
                    "Interna referente ao Diferencial de Alíquota.",
         .focus = "DBEdit37",
         .multiCte = MultiCte::Raises},
        {.name = "double-base DIFAL with the internal rate",
         .sql = "UPDATE norva_mat.fornecedor SET forma_calculo_difal = 'D' WHERE "
                "codigo_fornecedor = 10",
         .change =
             [interestadual](Item &editor, db::Query &q) {
                 // Repeats the refused change of the row above and adds only the internal rate, so
                 // the 17 is what makes the difference. The order matters: the rate's edit becomes
                 // enabled through the freight exit inside the shared change.
                 interestadual(editor, q);
                 typeIn(editor.DBEdit37, "17");
             },
         .saved = "sequencial_item_entrada <> 950 AND aliquota_icms_interno = 17"},
        {.name = "a tick in the grid posts without the checks",
         .change =
             [](Item &, db::Query &q) {
                 set(q, "SELECIONADO", 1);
                 set(q, "UF_DESEMBARACO", "EX");
             },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND uf_desembaraco = 'EX'"},
        {.name = "a bulk refresh posts without the checks",
         .header = [](TF_Nota_Entrada_Detalhe_Novo &h) { h.vSelecao = true; },
         .change = [](Item &, db::Query &q) { set(q, "UF_DESEMBARACO", "EX"); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND uf_desembaraco = 'EX'"},
        {.name = "a row without material posts without the checks",
         .change =
             [](Item &editor, db::Query &q) {
                 // Emptied with the key as well as by retyping, so the row really loses its
                 // material. Like the two rows above, it carries state EX, which the clearance
                 // rows are refused for; that EX is stored here proves that the checks were passed
                 // over.
                 retype(editor.DBEdit1, QString());
                 pressKey(editor.DBEdit1, Qt::Key_Delete);
                 set(q, "UF_DESEMBARACO", "EX");
             },
         .saved = "codigo_material IS NULL AND uf_desembaraco = 'EX'"},
    };
    // Goes through every row twice, so a row that saves has to do so in the import run as well.
    runTable(cases);
}

// These rows all work on item 950: the lots refer to it by its key, and the values to be completed
// or cleared must already be stored. The edits go mostly through set, so the results come from the
// completion at the save and not from an edit's exit.
TEST_F(ItemChecks, TheCompletionChecksLotsQuantitiesAndIcmsSt)
{
    // Puts the material under lot control and gives the item lots of 6 and 2, a sum of 8. The
    // fixture's quantity is 10, so a row using this text alone has to bring the quantity to 8
    // before it can be saved.
    const char *const lots =
        "UPDATE norva_mat.material SET utiliza_lote_validade = 'S' WHERE codigo_material = 501;"
        "INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, "
        "quantidade) VALUES (71, 950, 6), (72, 950, 2)";
    // Starts from a stored quantity of 8, equal to the lots, for the row that is refused with 9:
    // after the cancel the item agrees with its lots again and the close has nothing to object to.
    const std::string lotsOfTheStoredQuantityText =
        std::string(lots) +
        ";UPDATE norva_mat.item_entrada SET quantidade_und = 8 WHERE sequencial_item_entrada = 950";
    // Points into the string above, which is const and lives until the end of the test, so the
    // pointer stays valid while the table runs.
    const char *const lotsOfTheStoredQuantity = lotsOfTheStoredQuantityText.c_str();
    // 2 bags of 4 units: 8
    const std::string lotsInAPackagingText =
        "UPDATE norva_mat.material SET utiliza_lote_validade = 'S' WHERE codigo_material = 501;"
        "INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, descricao, "
        "codigo_unidade_medida, quantidade_caixa) VALUES (9350, 501, 'Saco', 'SC', 4);"
        "INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, "
        "sequencial_produto, quantidade) VALUES (71, 950, 9350, 2)";
    // One lot of 2 with a product of 4 units to the package. Counted as packages it would give 2
    // and be refused against a quantity of 8; that row shows the conversion.
    const char *const lotsInAPackaging = lotsInAPackagingText.c_str();
    // lot 72 is the item's own and reaches it by transfer too: 6 + 2
    const std::string lotsWithATransferText =
        std::string(lots) +
        ";INSERT INTO norva_mat.lote_validade_transferencia (id_lote_validade_transferencia, "
        "id_lote_validade, sequencial_item_entrada, quantidade) VALUES (9350, 72, 950, 2)";
    // Lot 72 is reachable in two ways here. Counted twice, the sum would be 6 + 2 + 2 = 10 and the
    // quantity of 8 would be refused.
    const char *const lotsWithATransfer = lotsWithATransferText.c_str();
    // Builds the change for a substitution situation. A 0 is as good as missing for the base and
    // the value: (0, 18, 9) is refused for the base, (50, none, 9) for the rate and (50, 18, 0)
    // for the value, each with the focus on its own edit.
    const auto st = [](const char *situacao, QVariant base, QVariant aliquota, QVariant valor) {
        return [=](Item &, db::Query &q) {
            set(q, "CODIGO_SITUACAO_TRIBUTARIA", QString::fromLatin1(situacao));
            set(q, "BASE_CALCULO_ICMS_ST", base);
            set(q, "ALIQUOTA_ICMS_ST", aliquota);
            set(q, "VALOR_ICMS_ST", valor);
        };
    };
    // The other side: situation 000, without substitution, but with an ST base of 40 and a value
    // of 5 in the row. The arguments are the retained fields. Without a format the row is refused;
    // format 1 asks for the retained value alone, format 2 for base, rate and value together.
    const auto retido = [](QVariant formato, QVariant base, QVariant aliquota, QVariant valor) {
        return [=](Item &, db::Query &q) {
            set(q, "CODIGO_SITUACAO_TRIBUTARIA", QStringLiteral("000"));
            set(q, "BASE_CALCULO_ICMS_ST", 40);
            set(q, "VALOR_ICMS_ST", 5);
            set(q, "FORMATO_ICMS_ST_RETIDO", formato);
            set(q, "BASE_CALCULO_ICMS_ST_RETIDO", base);
            set(q, "ALIQUOTA_ICMS_ST_RETIDO", aliquota);
            set(q, "VALOR_ICMS_ST_RETIDO", valor);
        };
    };
    // In the successful rows saved also names the fields that have to be emptied, because the
    // completion keeps one group, the ST or the retained ST, and clears values of the other.
    const std::vector<Case> cases = {
        {.name = "a quantity in another unit becomes the stock unit's",
         .sql = "INSERT INTO norva_mat.conversao_unidade (codigo_material, "
                "unidade_medida_conversao, fator_conversao) VALUES (501, 'KG', 0.5)",
         .change =
             [](Item &editor, db::Query &q) {
                 // The edits are left first, then the unit and the quantity are written, so the
                 // conversion is made by the save: 10 in KG with a factor of 0.5 gives the 5
                 // stored in quantidade.
                 offTheMaterial(editor);
                 set(q, "UNIDADE_ENTRADA", "KG");
                 set(q, "QUANTIDADE_UND", 10);
             },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND quantidade = 5"},
        {.name = "a unit without conversion keeps the converted quantity",
         .change =
             [](Item &editor, db::Query &q) {
                 // The stored quantity is 10 and 7 is typed. Unit XX has no factor for this
                 // material, so the save has nothing to convert with and quantidade must stay at
                 // 7, neither going back to 10 nor becoming 0.
                 typeIn(editor.DBEdit13, "7");
                 set(q, "UNIDADE_ENTRADA", "XX");
             },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND quantidade = 7"},
        {.name = "a lot item whose quantity differs from its lots",
         // stored as its lots add up, so that the editor can be left
         .sql = lotsOfTheStoredQuantity,
         .change = [](Item &, db::Query &q) { set(q, "QUANTIDADE_UND", 9); },
         .stored = true,
         .message = "Quantidade da Nota divergente da Quantidade do Lote!",
         .multiCte = MultiCte::Logs,
         .saved = "sequencial_item_entrada = 950 AND quantidade_und = 9",
         .closeMessage = "Quantidade da Nota divergente da Quantidade do Lote!",
         .closeFix =
             "UPDATE norva_mat.lote_validade SET quantidade = 3 WHERE id_lote_validade = 72"},
        {.name = "a lot item whose lots add up",
         .sql = lots,
         .change = [](Item &, db::Query &q) { set(q, "QUANTIDADE_UND", 8); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND quantidade_und = 8"},
        {.name = "lots in a packaging count in the material's unit",
         .sql = lotsInAPackaging,
         .change = [](Item &, db::Query &q) { set(q, "QUANTIDADE_UND", 8); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND quantidade_und = 8"},
        {.name = "a lot that also reaches the item by transfer counts once",
         .sql = lotsWithATransfer,
         .change = [](Item &, db::Query &q) { set(q, "QUANTIDADE_UND", 8); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND quantidade_und = 8"},
        {.name = "ST situation without its base",
         .change = st("060", 0, 18, 9),
         .stored = true,
         .message = "Informe Base Calculo ICMS ST ",
         .focus = "DbEdtBaseCalculoAproveitamentoICMSST"},
        {.name = "ST situation without its rate",
         .change = st("060", 50, QVariant(), 9),
         .stored = true,
         .message = "Informe Aliquota ICMS ST ",
         .focus = "DbEdtAliquotaAproveitamentoICMSST"},
        {.name = "ST situation without its value",
         .change = st("060", 50, 18, 0),
         .stored = true,
         .message = "Informe Valor ICMS ST ",
         .focus = "DbEdtValorAproveitamentoICMSST"},
        {.name = "ST situation with base, rate and value clears the retained ST",
         .change =
             [st](Item &editor, db::Query &q) {
                 // Reuses the valid substitution values and then adds retained ones by hand. The
                 // substitution wins: format 1, base 30 and rate 12 come out as NULL, 0 and 0.
                 st("060", 50, 18, 9)(editor, q);
                 set(q, "FORMATO_ICMS_ST_RETIDO", 1);
                 set(q, "BASE_CALCULO_ICMS_ST_RETIDO", 30);
                 set(q, "ALIQUOTA_ICMS_ST_RETIDO", 12);
             },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND base_calculo_icms_st = 50 AND "
                  "formato_icms_st_retido IS NULL AND base_calculo_icms_st_retido = 0 AND "
                  "aliquota_icms_st_retido = 0"},
        {.name = "ST situation without its base in a category that refunds ST",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET ressarcimento_st = 1 WHERE "
                "sequencial_categoria_entrada = 1",
         .change = st("060", 0, QVariant(), 0),
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND codigo_situacao_tributaria = '060'"},
        {.name = "ST value without substitution and without its format",
         .change = retido(QVariant(), QVariant(), QVariant(), QVariant()),
         .stored = true,
         .message = "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o valor de ICMS "
                    "ST, é Obrigatório Informar o Formato!",
         .focus = "DBLCBFormatoICMSST"},
        {.name = "format 2 without the retained base and rate",
         .change = retido(2, 30, 0, 3),
         .stored = true,
         .message = "Quando ICMS ST Sem Aproveitamento de Crédito e Formato ICMS/ST Apurado no "
                    "Momento da Entrada no Estabecimento, é Obrigatório Informar Base de Calculo, "
                    "Aliquota e Valor!",
         .focus = "DBLCBFormatoICMSST"},
        {.name = "format 1 without the retained value",
         .change = retido(1, QVariant(), QVariant(), 0),
         .stored = true,
         .message = "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o Formato, é "
                    "Obrigatório Informar o valor de ICMS ST!",
         .focus = "DBLCBFormatoICMSST"},
        {.name = "format 1 with the retained value keeps the ST value and clears its base",
         .change = retido(1, QVariant(), QVariant(), 3),
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND valor_icms_st = 5 AND "
                  "base_calculo_icms_st = 0 AND formato_icms_st_retido = 1"},
        // ICMS exempt: a taxed one's stated ICMS follows its value at the opening, and only a
        // stated ICMS of 0 gives COFINS the PIS base
        {.name = "the PIS/COFINS situation typed is COFINS's too, with the page's rates",
         .sql = "INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, "
                "codigo_tipo_tributacao, codigo_tipo_reducao, substituicao_tributaria) VALUES "
                "('040', 'Isenta', 2, 0, 0) ON CONFLICT (codigo_situacao_tributaria) DO NOTHING; "
                "UPDATE norva_mat.item_entrada SET situacao_tributaria_cofins = '72', "
                "aliquota_pis = 0, aliquota_cofins = 0, base_calculo_pis = 50, "
                "base_calculo_cofins = 0, valor_icms_destacado_nfe = 0, "
                "codigo_situacao_tributaria = '040' WHERE sequencial_item_entrada = 950",
         .change =
             [](Item &editor, db::Query &q) {
                 // Typed over the old code, as the user does, since this edit takes digits only.
                 typeOver(editor.findChild<ui::DBEdit *>(QStringLiteral("DBEdit51")),
                          QStringLiteral("50"));
                 // Left before the rates are written: the exit of the changed situation brings
                 // rates of its own, which would replace those set earlier.
                 offTheMaterial(editor);
                 // The page's rates of 1.65 and 7.6 have to end up in aliquota_pis and
                 // aliquota_cofins, which the row's SQL has set to 0.
                 taxedPisCofins(q);
             },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND situacao_tributaria_pis = '50' AND "
                  "situacao_tributaria_cofins = '50' AND aliquota_pis = 1.65 AND "
                  "aliquota_cofins = 7.6 AND base_calculo_cofins = base_calculo_pis"},
        {.name = "format 2 with the retained base, rate and value clears the ST value",
         .change = retido(2, 30, 12, 3),
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND valor_icms_st = 0 AND "
                  "valor_icms_st_retido = 3"},
    };
    runTable(cases);
}

// An item the shared tax validations accept goes on to the asset routines and the tax
// situations; the first validation that refuses stops the post before them.
TEST_F(ItemChecks, TheTaxValidationsRunInOrderUntilTheFirstRefusal)
{
    // the average unit cost, as its neutral parts show it: the DIFAL refreshed for the row
    // summed, then the asset's depreciation base for a cost above 0
    const QStringList custo = {"AtualizaDifalItem()", "Base_Depreciacao_Bem()"};
    // Addressed by position below: the first entry is called before the asset routine, the other
    // two after the cost has been computed a second time. Inserting an entry here shifts the
    // indexes the cases use.
    const QStringList after = {
        "validaSomaParcelaCIAPBem()",
        "verifica_situacao(000, 49, 72, 0, 0000000000)",
        "VerificaCalculoDiferencialAliquota()",
    };
    // the editor's save computes the totals and the cost first; its close checks the CIAP
    // instalments
    const QStringList save = custo;
    // The same call as the first entry of the list above, made once more by the editor's close. A
    // successful save therefore records it twice.
    const QString close = QStringLiteral("validaSomaParcelaCIAPBem()");
    const struct
    {
        // The expected lists are complete, so a missing, extra or misplaced call fails. A
        // successful save has 9 entries: 2 for the cost, the instalment check, the asset routine,
        // 2 for the cost again, 2 for the tax situations and 1 from the close. A refused one stops
        // after the first 2.
        const char *name;
        // Also selects the asset routine expected: GerarBem for a new item,
        // atualizaDadosBemPatrimonio for the stored one.
        bool stored;
        /// Codes typed before the save that the validations refuse (none: all accepted).
        const char *icms, *ipi;
        // Set only along with the two codes. Both are wrong, yet a single message is expected,
        // that of the ICMS situation, because the first refusal ends the validations.
        const char *message;
        // Calls as the editor records them, with their arguments written out as text.
        QStringList chamadas;
        /// The database refuses the first save after its post; the second is the one seen.
        bool firstSaveFails = false;
    } cases[] = {
        {"new item", false, nullptr, nullptr, nullptr,
         save + QStringList{after[0], "GerarBem()"} + custo +
             QStringList{after[1], after[2], close}},
        {"new item saved again after a failed save", false, nullptr, nullptr, nullptr,
         save + QStringList{after[0], "GerarBem()"} + custo +
             QStringList{after[1], after[2], close},
         true},
        {"stored item", true, nullptr, nullptr, nullptr,
         save + QStringList{after[0], "atualizaDadosBemPatrimonio()"} + custo +
             QStringList{after[1], after[2], close}},
        {"ICMS and IPI situations refused", false, "099", "77",
         "Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!", save},
    };
    // The first case needs the fixture as well; the others get theirs from the reload at the end
    // of the loop.
    loadFixture();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        inItemEditor(
            c.stored,
            [&](Item &editor, db::Query &q) {
                // A code here also marks the case as refused: it queues the box, and further down
                // it decides which state is expected.
                if (c.icms) {
                    set(q, "CODIGO_SITUACAO_TRIBUTARIA", c.icms);
                    set(q, "SITUACAO_TRIBUTARIA_IPI", c.ipi);
                    dialogs().expectMessage(Error, ui::ModalResult::Ok,
                                            QString::fromUtf8(c.message));
                }
                // Run before the list of calls is cleared, so that anything the exits call is not
                // counted with the save.
                offTheMaterial(editor);
                // Makes the database refuse the write after the item's checks have passed. The new
                // row, until then in Insert, is in Edit afterwards. The second save must still
                // treat it as new and call GerarBem, although the state alone would suggest a
                // stored item.
                if (c.firstSaveFails) {
                    failWrites(QStringLiteral("norva_mat.item_entrada"),
                               QStringLiteral("Item recusado"));
                    dialogs().expectMessage(Error, ui::ModalResult::Ok,
                                            QStringLiteral("Item recusado"));
                    click(editor.B_Grava);
                    ASSERT_EQ(q.state(), db::DataSetState::Edit);
                    // Writes are allowed again before the second click; otherwise that save would
                    // fail in the same way.
                    stopFailingWrites();
                }
                // Drops the calls made by opening, typing and a failed first save. Only those of
                // the click that follows are compared.
                editor.chamadas.clear();
                click(editor.B_Grava);
                // Compares the whole list, so the order is checked along with the absence of any
                // call after a refusal.
                EXPECT_EQ(editor.chamadas, c.chamadas);
                // The refused item is a new one and so stays in Insert; every other case ends
                // stored.
                EXPECT_EQ(q.state(), c.icms ? db::DataSetState::Insert : db::DataSetState::Browse);
            },
            [](TF_Nota_Entrada_Detalhe_Novo &h) { h.NFE_transferenciaICMS = 1; });
        // Takes away the item just saved and puts item 950 back, so the next case begins with the
        // same rows.
        loadFixture();
    }
    dialogs().verifyAllShown();
}

// Codes each tax validation refuses: an exit CFOP, an exit IPI situation, a PIS/COFINS
// situation of a type the entry checks do not know, and a taxed one not permitted for the
// document's supplier, a natural person.
const char *const wrongCodes = R"SQL(
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (5102, 'Venda', 'DE', 'S')
    ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET operacao = 'S';
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('50', 'Saída tributada', 'S', 1)
    ON CONFLICT (codigo_situacao_ipi) DO UPDATE SET operacao = 'S';
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero, permite_pessoa_fisica)
VALUES ('99', 'Outras operações', 'E', 4, 0, 1)
    ON CONFLICT (codigo_situacao_pis_cofins) DO UPDATE SET codigo_tipo_tributacao = 4,
       tributado_aliquota_zero = 0;
UPDATE norva_fis.situacao_tributaria_pis_cofins SET permite_pessoa_fisica = 0
 WHERE codigo_situacao_pis_cofins = '50';
UPDATE norva_ven.entidade SET tipo_entidade = 'F' WHERE id_entidade = 1110;
-- the wrong IPI and PIS/COFINS situations are written by the first step: the opening's exits of
-- those fields would hold the user on stored ones
UPDATE norva_mat.item_entrada SET codigo_natureza_operacao = 5102, codigo_base_credito = 7,
       codigo_tipo_credito = 7, situacao_tributaria_ipi = '49', situacao_tributaria_pis = '72',
       aliquota_percentual_pis = 1.65, valor_pis_nfe = 0.83, aliquota_percentual_cofins = 7.6,
       valor_cofins_nfe = 3.8
 WHERE sequencial_item_entrada = 950;
)SQL";

// The item save of either header runs the shared tax validations in their order: an item wrong
// in each of them is refused by the first, with its message; each correction the user types
// brings the next refusal, the row kept in the editor and in the database as it was, until the
// save goes through.
void ItemChecks::refusesInTheValidationsOrder(browse::Generation generation)
{
    // The fixture first, since the wrong codes are written over its item 950 and the situations it
    // relies on.
    loadFixture();
    tests::adminExec(QString::fromUtf8(wrongCodes));
    // Taken with the wrong codes already in place. Each refusal in the loop has to leave exactly
    // this state behind.
    const QString before = itemRows();
    // Gives a step that types text into the edit of that name. It can serve as a whole step or be
    // called within a longer one, as typed("DBEdit18", "1102")(editor, q). The pointers are copied
    // and refer to literals, so they stay valid.
    auto typed = [](const char *edit, const char *text) {
        return [=](items::ItemEditor &editor, db::Query &) {
            typeOver(editor.findChild<ui::DBEdit *>(QLatin1String(edit)), QString::fromUtf8(text));
        };
    };
    // The steps build on each other: each corrects what the one before was refused for, and the
    // next validation in line then speaks. Their sequence is therefore the sequence under test,
    // and a step cannot be moved or left out on its own.
    const struct
    {
        // Goes into the trace, since all the steps run in one opening of the editor.
        const char *what;
        // Changes the row that the previous step left in the editor, not a fresh one.
        std::function<void(items::ItemEditor &, db::Query &)> change;
        // The last step has none: it is the save that goes through and closes the editor.
        const char *message; // none: saved
        // Error for all the refusals but the one about the natural person, which is a warning with
        // its own title.
        ui::MessageKind kind = Error;
        // Null leaves the title unchecked.
        const char *title = nullptr;
        /// The credit descriptions afterwards ("base|type").
        const char *descricoes = nullptr;
    } steps[] = {
        {"every code wrong, the ICMS situation unknown",
         [](items::ItemEditor &, db::Query &q) {
             set(q, "CODIGO_SITUACAO_TRIBUTARIA", "099");
             set(q, "SITUACAO_TRIBUTARIA_IPI", "50");
             set(q, "SITUACAO_TRIBUTARIA_PIS", "99");
         },
         "O CFOP informado não é de Entrada! Por favor, verifique! "},
        {"an entry CFOP, the deferred ICMS above 100 %",
         [&](items::ItemEditor &editor, db::Query &q) {
             // The CFOP is typed, because its exit is wanted: it loads the credit base and type
             // the new code allows. The deferral is then written past its edit, so that the save
             // is what refuses it.
             typed("DBEdit18", "1102")(editor, q);
             set(q, "ICMS_DIFERIDO", 101);
         },
         "Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!",
         Error, "Atenção"},
        // The CFOP's exit loaded the new CFOP's allowed credit base and type: others are
        // written over them into the row, and then the allowed ones (the credit fields' exits
        // would refuse a code the CFOP does not allow, and their page holds the user on the
        // refused PIS/COFINS situation).
        {"no deferral, a credit base the CFOP does not allow",
         [&](items::ItemEditor &, db::Query &q) {
             set(q, "ICMS_DIFERIDO", 0);
             set(q, "CODIGO_BASE_CREDITO", 7);
             set(q, "CODIGO_TIPO_CREDITO", 7);
         },
         "Base de Crédito não permitido para o CFOP 1102! ", Error, nullptr, "|Sem tipo"},
        {"an allowed credit base",
         [](items::ItemEditor &, db::Query &q) { set(q, "CODIGO_BASE_CREDITO", 0); },
         "Tipo de Crédito não permitido para o CFOP 1102! ", Error, nullptr, "Sem base|"},
        {"an allowed credit type",
         [](items::ItemEditor &, db::Query &q) { set(q, "CODIGO_TIPO_CREDITO", 0); },
         "Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!", Error, nullptr,
         "Sem base|Sem tipo"},
        {"a known ICMS situation", typed("DBEdit20", "000"),
         "Código Situação Tributária de IPI informado não é de operações de entrada. Por Favor "
         "verifique!"},
        {"an entry IPI situation", typed("DBEdit38", "49"),
         "Tipo de tributação da Situação Tributária de PIS/Cofins não permitido. Por Favor "
         "verifique!"},
        {"a taxed PIS/COFINS situation with its rates and values",
         [&](items::ItemEditor &editor, db::Query &q) {
             typed("DBEdit51", "50")(editor, q);
             // the changed situation's exit gives the regime's default rates: the document's
             // are typed after it
             offTheMaterial(editor);
             taxedPisCofins(q);
         },
         "Situação Tributária 50 de Pis/Cofins não permitida para pessoa física!\rVerifique o "
         "parâmetro \"Permite Lançamento para Pessoa Fisica\" no cadastro de Situação Tributária "
         "de Pis/Cofins.",
         Warning, "..:: Atenção ::.."},
        {"one a natural person may have", typed("DBEdit51", "72"), nullptr},
    };
    // One opening for the whole sequence, so the row keeps its earlier corrections from step to
    // step. After the last save the row is in Browse and the runner has nothing to cancel.
    inStoredItem(generation, [&](items::ItemEditor &editor, db::Query &q) {
        for (const auto &step : steps) {
            SCOPED_TRACE(step.what);
            step.change(editor, q);
            // Queued after the change and before the save, so a box brought up by the typing would
            // not match the place it is expected in.
            if (step.message)
                dialogs().expectMessage(step.kind, ui::ModalResult::Ok,
                                        QString::fromUtf8(step.message));
            // Start of this step's boxes in a list that still holds those of the steps before.
            const std::size_t shown = dialogs().shown().size();
            // Moves off the edit typed last, so its exit runs before the save. The first step,
            // which writes the fields only, goes through it too.
            offTheMaterial(editor);
            click(editor.B_Grava);
            dialogs().verifyAllShown();
            // The editor has closed, so nothing more may be done in it; the loop ends.
            if (!step.message) {
                EXPECT_EQ(q.state(), db::DataSetState::Browse);
                break;
            }
            // Guards the read of the box's title below: without a new box the index would lie past
            // the end.
            ASSERT_GT(dialogs().shown().size(), shown);
            if (step.title) {
                EXPECT_EQ(dialogs().shown().at(shown).title, QString::fromUtf8(step.title));
            }
            // The refused row stays open with the user's values, which the next step needs to go
            // on from.
            EXPECT_EQ(q.state(), db::DataSetState::Edit);
            // Checked after every refusal and not only at the end, so a step that wrote something
            // early is caught where it happened.
            EXPECT_EQ(itemRows(), before);
            // The validation refreshes the descriptions as it goes. With base and type both at 7,
            // the refused base loses its text while the type still reads "Sem tipo", as the
            // validations stopped before it: "|Sem tipo". With the base at 0 it is the type's
            // turn: "Sem base|". With both at 0 the two texts stand.
            if (step.descricoes) {
                EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_BASE_CREDITO")).asString() +
                              QLatin1Char('|') +
                              q.fieldByName(QStringLiteral("DESCRICAO_TIPO_CREDITO")).asString(),
                          QString::fromUtf8(step.descricoes));
            }
        }
    });
    // All the corrected codes in one text: CFOP 1102, credit base 0, credit type 0, ICMS 000, IPI
    // 49, PIS 72. Joining with || gives NULL as soon as one of them is missing, so a lost code
    // fails the comparison too.
    EXPECT_EQ(value(QStringLiteral("SELECT codigo_natureza_operacao || '/' || codigo_base_credito "
                                   "|| '/' || codigo_tipo_credito || '/' || "
                                   "codigo_situacao_tributaria || '/' || situacao_tributaria_ipi "
                                   "|| '/' || situacao_tributaria_pis FROM norva_mat.item_entrada "
                                   "WHERE sequencial_item_entrada = 950"))
                  .toString(),
              QStringLiteral("1102/0/0/000/49/72"));
}

TEST_F(ItemChecks, TheUnifiedSaveRefusesInTheValidationsOrder)
{
    // Goes through inItemEditor, so the header's category is the neutral one.
    refusesInTheValidationsOrder(browse::Generation::Unified);
}

TEST_F(ItemChecks, TheClassicSaveRefusesInTheValidationsOrder)
{
    // Same steps, messages and final codes as in the unified header: the two tests together show
    // that both saves share the validations.
    refusesInTheValidationsOrder(browse::Generation::Classic);
}

// The classic header's item save takes the ICMS-transfer flag from the document's category, as
// its showing reads it: in a transfer category a non-taxed situation clears the ICMS value the
// user typed; in another category it is stored.
TEST_F(ItemChecks, TheClassicSavePassesTheCategoryTransferFlag)
{
    // Both rows write the same 5 and both are saved; the flag alone decides what reaches the
    // database.
    const struct
    {
        // Written to the category in the database, not to the header's field, because the reading
        // of it is part of the test.
        int transferencia;
        // As to_char formats it below, with two decimals, so the comparison does not depend on how
        // the column's scale is printed.
        const char *stored; // the ICMS value
    } cases[] = {{0, "5.00"}, {1, "0.00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.transferencia);
        // Reloaded for each flag, since the first save leaves its situation and values in item
        // 950.
        loadFixture();
        // a category that refunds ST, so that the substitution situation asks for no ST values
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "nota_transferencia_icms = %1, ressarcimento_st = 1 "
                                        "WHERE sequencial_categoria_entrada = 1")
                             .arg(c.transferencia));
        // This runner leaves the category fields as read. inClassicItemEditor would put neutral
        // ones over them and the flag would not come from the category any more.
        inStoredItem(browse::Generation::Classic, [&](items::ItemEditor &editor, db::Query &q) {
            // Checked before the save, so a flag that was not read is told apart from one that was
            // read and ignored.
            EXPECT_EQ(classic->NFE_transferenciaICMS, c.transferencia);
            set(q, "CODIGO_SITUACAO_TRIBUTARIA", "060");
            set(q, "ICMS", 12);
            set(q, "VALOR_ICMS_NFE", 5);
            // The edits are left so that the save finds the three values as written, with no exit
            // still to run.
            offTheMaterial(editor);
            click(editor.B_Grava);
            // Neither flag refuses the item; clearing the value is a silent completion.
            EXPECT_EQ(q.state(), db::DataSetState::Browse);
        });
        EXPECT_EQ(
            value(QStringLiteral("SELECT to_char(valor_icms_nfe, 'FM990.00') FROM "
                                 "norva_mat.item_entrada WHERE sequencial_item_entrada = 950"))
                .toString(),
            QString::fromUtf8(c.stored));
    }
    dialogs().verifyAllShown();
}

// The import declaration of an item of an import category: the first value missing is refused
// with its message and its control focused on its page; a zero base is refused before the customs
// expenses and the IOF are looked at; a customs-expense value of 0 passes.
void ItemChecks::importDeclaration(browse::Generation generation)
{
    // the stored item with every value of the declaration, then one of them taken away
    std::list<std::string> textos;
    // Returns a pointer into the string it has just stored. That is why textos is a std::list:
    // adding an element does not move the others, so the pointers handed out earlier stay valid,
    // which a growing vector would not promise. The list must outlive the run of the table.
    const auto declaracao = [&textos](const char *falta) {
        // A complete declaration first, then a second update that spoils it. What a row is refused
        // for is thus exactly what its falta takes away.
        textos.push_back(
            std::string("UPDATE norva_mat.categoria_nota_entrada SET importacao = 1 WHERE "
                        "sequencial_categoria_entrada = 1; UPDATE norva_mat.item_entrada SET "
                        "tipo_di = 0, numero_di = '2601234567', data_registro_di = DATE "
                        "'2026-02-01', id_entidade_exportador = 1111, uf_desembaraco = 'SP', "
                        "local_desembaraco = 'Santos', data_desembaraco = DATE '2026-02-03', "
                        "base_calculo_importacao = 50, despesas_aduaneiras = 2, iof = 1 WHERE "
                        "sequencial_item_entrada = 950; UPDATE norva_mat.item_entrada SET ") +
            falta + " WHERE sequencial_item_entrada = 950");
        return textos.back().c_str();
    };
    // Apart from the zero-base row each refusal lacks a single value. The zero-base row lacks
    // three and is expected to name only the base, which shows that the base is looked at before
    // the customs expenses and the IOF.
    const struct
    {
        const char *name;
        // Placed after SET, so it may assign several columns separated by commas.
        const char *falta;   // the stored item's columns changed
        // Also decides the kind and what the import run expects, in the loop that fills the two
        // tables.
        const char *message; // the warning, or none: saved
        const char *focus;
        // Needed only by the row that saves; its condition also shows that the 0 was stored as a 0
        // and not turned into NULL.
        const char *saved = nullptr;
    } rows[] = {
        {"no DI type", "tipo_di = NULL", "Para nota de importação é necessário informar o Tipo DI!",
         "cxDBRadioGroup2"},
        {"no DI number", "numero_di = ''",
         "Para nota de importação é necessário informar o Número DI!", "DBEdit62"},
        {"no registration date", "data_registro_di = NULL",
         "Para nota de importação é necessário informar a Data Registro DI!", "cxDBDateEdit1"},
        {"no exporter", "id_entidade_exportador = NULL",
         "Código do exportador incorreto ou não informado!", "DBEdtExportador"},
        {"no clearance state", "uf_desembaraco = NULL",
         "Para nota de importação é necessário informar a UF Desembaraço!", "DBEdit66"},
        {"no clearance place", "local_desembaraco = ''",
         "Para nota de importação é necessário informar o Local Desembaraço!", "DBEdit67"},
        {"no clearance date", "data_desembaraco = NULL",
         "Para nota de importação é necessário informar a Data Desembaraco!", "cxDBDateEdit2"},
        {"a zero import-tax base, before the expenses and the IOF",
         "base_calculo_importacao = 0, despesas_aduaneiras = NULL, iof = NULL",
         "Para nota de importação é necessário informar a base de Cálculo do Imposto de "
         "Importação!",
         "DBEdit26"},
        {"no customs expenses", "despesas_aduaneiras = NULL",
         "Para nota de importação é necessário informar o valor de despesas aduaneiras!",
         "DBEdit36"},
        {"no IOF", "iof = NULL",
         "Para nota de importação é necessário informar o imposto sobre operações "
         "financeiras (IOF)!",
         "DBEdit64"},
        {"customs expenses of 0", "despesas_aduaneiras = 0, detalhes = 'sem despesas'", nullptr,
         nullptr, "sequencial_item_entrada = 950 AND despesas_aduaneiras = 0"},
    };
    // the same declaration through both headers' item saves
    std::vector<Case> unified;
    // Both tables are filled from the same rows, whichever is run, so the two generations cannot
    // drift apart in what they are asked.
    std::vector<ClassicCase> classico;
    for (const auto &r : rows) {
        // Both cases point to the same text, held in textos.
        const char *sql = declaracao(r.falta);
        // Every refusal here is a warning. The saved row gets the default kind, which is not used
        // without a message.
        const ui::MessageKind kind = r.message ? Warning : Error;
        // The import replaces each of these warnings by its general error, hence Raises; the row
        // that saves does so in both runs.
        unified.push_back(Case{.name = r.name,
                               .sql = sql,
                               .stored = true,
                               .message = r.message,
                               .kind = kind,
                               .focus = r.focus,
                               .multiCte = r.message ? MultiCte::Raises : MultiCte::Same,
                               .saved = r.saved});
        classico.push_back(ClassicCase{.name = r.name,
                                       .sql = sql,
                                       .stored = true,
                                       .message = r.message,
                                       .kind = kind,
                                       .focus = r.focus,
                                       .saved = r.saved});
    }
    // Unified rows run twice, on the screen and as an import; classic ones once.
    if (generation == browse::Generation::Unified)
        runTable(unified);
    else
        runClassicTable(classico);
}

TEST_F(ItemChecks, AnImportItemNeedsItsWholeDeclaration)
{
    importDeclaration(browse::Generation::Unified);
}

TEST_F(ItemChecks, TheClassicImportItemNeedsItsWholeDeclaration)
{
    importDeclaration(browse::Generation::Classic);
}

// The classic header's item save runs every check and completion of the item's post, in their
// order, through the classic item editor: each check as a row (what trips it, its message, icon
// and focus, or the row saved and what it stores). The classic differences: no check is skipped
// for a tick of the selection column, the warehouse is the row's company's, and the cost
// distribution refuses silently while the classic import dialog is on screen.
TEST_F(ItemChecks, TheClassicItemPostRunsEveryCheckInOrder)
{
    // The same switch as in the unified table: the fixture sets 55 and the foreign rows 598.
    const char *const otherCountry =
        "UPDATE norva_fis.pais SET codigo_pais = 598 WHERE id_pais = 1";
    // Used on both sides of the two limits: 100 is saved and 100.01 refused, 0 is saved and -0.01
    // refused. Both limits are therefore allowed values.
    const auto deferred = [](double percent) {
        return [percent](items::ItemEditor &, db::Query &q) { set(q, "ICMS_DIFERIDO", percent); };
    };
    // The base is fixed at 100, so an original value of 100 is not above it. With 47 instalments
    // that is refused; with 48 it is saved, which puts the limit of the rule exactly at 48.
    const auto ciapTransfer = [](double original, double parcelas) {
        return [=](items::ItemEditor &editor, db::Query &q) {
            // Fields of the editor, cleared by inClassicItemEditor before the next row.
            editor.controle_patrimonial = 1;
            editor.vOperacaoControlePatrimonial = QStringLiteral("T");
            set(q, "GERAR_CIAP_BEM", 1);
            set(q, "VALOR_BASE_CIAP_BEM", 100);
            set(q, "VALOR_ORIGINAL_CIAP_BEM", original);
            set(q, "NUMERO_PARCELA_CIAP_BEM", parcelas);
            // the instalments of that credit, which the save checks before these rules
            tests::adminExec(
                QStringLiteral("CALL pkg_item_entrada_bem_ciap."
                               "gerar_parcela_item_entrada(%1, %2, %3, 0)")
                    .arg(q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).asFloat())
                    .arg(parcelas)
                    .arg(100));
        };
    };
    // The ICMS situation with its ST, then the retained ST's format, base, rate and value.
    const auto icmsSt = [](const char *situacao, QVariant base, QVariant aliquota, QVariant valor,
                           QVariant formato = {}, QVariant baseRetido = {},
                           QVariant aliquotaRetido = {}, QVariant valorRetido = {}) {
        // Arguments left out arrive as empty variants and are written as such, so icmsSt("060", 0,
        // 18, 9) also clears the retained fields and a row does not depend on what item 950 held
        // in them.
        return [=](items::ItemEditor &, db::Query &q) {
            set(q, "CODIGO_SITUACAO_TRIBUTARIA", QString::fromLatin1(situacao));
            set(q, "BASE_CALCULO_ICMS_ST", base);
            set(q, "ALIQUOTA_ICMS_ST", aliquota);
            set(q, "VALOR_ICMS_ST", valor);
            set(q, "FORMATO_ICMS_ST_RETIDO", formato);
            set(q, "BASE_CALCULO_ICMS_ST_RETIDO", baseRetido);
            set(q, "ALIQUOTA_ICMS_ST_RETIDO", aliquotaRetido);
            set(q, "VALOR_ICMS_ST_RETIDO", valorRetido);
        };
    };
    // Lots of 6 and 2 with the stored quantity at 8, so the item starts in agreement with them. A
    // row that then asks for 9 is wrong by its own change alone, and after a cancel the editor can
    // be left.
    const std::string lotsText =
        "UPDATE norva_mat.material SET utiliza_lote_validade = 'S' WHERE codigo_material = 501;"
        "INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, "
        "quantidade) VALUES (71, 950, 6), (72, 950, 2);"
        "UPDATE norva_mat.item_entrada SET quantidade_und = 8 WHERE sequencial_item_entrada = 950";
    // Uses reason 4, weight loss. The text is kept in a variable because the row takes only its
    // pointer.
    const std::string weightLossText =
        std::string(quebraPeso) +
        "INSERT INTO norva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, "
        "id_boletim_ocorrencia_dev, sequencial_produto, codigo_motivo_devolucao_venda) VALUES "
        "(41, 40, 61, 4)";
    // The category distributes every item: the stored item of 50 against a distribution of 10.
    const char *const distribution =
        "UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1 WHERE "
        "sequencial_categoria_entrada = 1;"
        "UPDATE norva_mat.nota_entrada SET descontos = 0 WHERE sequencial_nota_entrada = 1;"
        "UPDATE norva_mat.item_entrada SET valor_total = 50 WHERE sequencial_item_entrada = 950;"
        "DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 1;"
        "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
        "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor) VALUES "
        "(95, 1, 501, 7, 10)";
    // Both amounts come from the SQL above: 10 distributed against an item total of 50. The same
    // mismatch serves two rows, which differ in whether the import dialog is on screen.
    const char *const distributionMismatch = "O total do rateio custo ( 10,00 ) não confere com o "
                                             "\nvalor da nota ( 50,00 ) !";
    // A harmless change that gives the save something to post, so the outcome depends on the
    // distribution alone. Finding 'alterado' in the database afterwards shows that the post went
    // on after the warning.
    const auto details = [](items::ItemEditor &, db::Query &q) {
        set(q, "DETALHES", QStringLiteral("alterado"));
    };
    // The early rows deal with the checks before the post, the later ones with the completion.
    // Each loads its own fixture, so the position of a row has no effect on its result.
    const std::vector<ClassicCase> cases = {
        {.name = "a complete new item is completed by the item's own checks",
         .saved = "sequencial_item_entrada <> 950 AND codigo_material = 501 AND quantidade = 4 "
                  "AND situacao_tributaria_cofins = '72'"},
        {.name = "stock quantity 0 in a category that moves stock",
         .header = [](header::HeaderFields &h) { h.Estoque = 1; },
         .change = [](items::ItemEditor &, db::Query &q) { set(q, "QUANTIDADE_UND", 0); },
         .message = "Quantidade de estoque deve ser maior que ZERO!\rVerifique a quantidade de "
                    "compra ou o fator de conversão(Cadastro do Material) da unidade de medida "
                    "informada!",
         .focus = "DBEdit13"},
        {.name = "deferred ICMS of 100%",
         .change = deferred(100),
         .saved = "sequencial_item_entrada <> 950"},
        {.name = "deferred ICMS of 100.01%",
         .change = deferred(100.01),
         .message = "Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor "
                    "verifique!",
         .title = "Atenção"},
        {.name = "deferred ICMS of 0%",
         .change = deferred(0),
         .saved = "sequencial_item_entrada <> 950"},
        {.name = "deferred ICMS of -0.01%",
         .change = deferred(-0.01),
         .message = "Atenção! O Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por "
                    "favor verifique!",
         .title = "Atenção"},
        // the Brazilian block is skipped, the later checks are not
        {.name = "an unknown ICMS situation on a document of another country",
         .sql = otherCountry,
         .change =
             [](items::ItemEditor &, db::Query &q) {
                 set(q, "CODIGO_SITUACAO_TRIBUTARIA", "099");
                 set(q, "ICMS_DIFERIDO", 101);
             },
         .message = "Código Situação Tributária ICMS inválido!"},
        {.name = "CIAP instalments that do not fit the asset",
         .change = [](items::ItemEditor &editor,
                      db::Query &) { editor.recusas << "validaSomaParcelaCIAPBem"; },
         .message = ""},
        // no tick of the selection column passes without the checks here
        {.name = "clearance state EX with a tick of the selection column",
         .change =
             [](items::ItemEditor &editor, db::Query &q) {
                 set(q, "SELECIONADO", 1);
                 // The counterpart of the unified table's tick row, where SELECIONADO at 1 lets
                 // state EX into the database. Here the same two values are refused.
                 typeIn(editor.DBEdit66, QStringLiteral("EX"));
             },
         .stored = true,
         .message = "UF do desembaraço deve ser diferente de EX!",
         .kind = Warning,
         .focus = "DBEdit66"},
        {.name = "a distribution that does not match the item, the import dialog hidden",
         .sql = distribution,
         .change = details,
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND detalhes = 'alterado'",
         .warning = distributionMismatch},
        {.name = "a distribution that does not match the item, the import dialog shown",
         .sql = distribution,
         .change = details,
         .stored = true,
         .message = "",
         .importDialogShown = true},
        {.name = "a material outside the document's occurrence report",
         .header = [](header::HeaderFields &h) { h.solicita_boletim_ocorrencia = 1; },
         .message = "O Material deverá pertencer ao Boletim de Ocorrência selecionado! "},
        {.name = "no boxes for a report item whose reason is weight loss",
         .sql = weightLossText.c_str(),
         .header =
             [](header::HeaderFields &h) {
                 // The material belongs to the report through product 61, so the first flag is
                 // satisfied and the second asks for boxes. Reason 4 excuses them, and the
                 // header's quebraPeso must then read 1.
                 h.solicita_boletim_ocorrencia = 1;
                 h.utilizaQuantidadeCaixa = 1;
             },
         .saved = "sequencial_item_entrada <> 950 AND quantidade_caixa IS NULL",
         .quebraPeso = 1},
        {.name = "no boxes where the category counts them",
         .header = [](header::HeaderFields &h) { h.utilizaQuantidadeCaixa = 1; },
         .message = "A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!",
         .quebraPeso = 0},
        {.name = "CIAP original value not above the base with 47 instalments",
         .change = ciapTransfer(100, 47),
         .message = "O Valor Original do CIAP tem que ser maior que o Valor Base do Ciap, pois a "
                    "Quantidade de Parcelas é menor que 48. Por Favor Verifique!",
         .row = "VALOR_ORIGINAL_CIAP_BEM=0"},
        {.name = "CIAP original value not above the base with 48 instalments",
         .change = ciapTransfer(100, 48),
         .saved = "valor_original_ciap_bem = 100 AND numero_parcela_ciap_bem = 48"},
        {.name = "book observation without the supplier's ICMS",
         .change = [](items::ItemEditor &, db::Query &q) { set(q, "IMPRIME_OBS_LIVROS", 1); },
         .message = "Após marcar a opção \"Imprime na OBS. dos Livros\" é obrigatório preencher os "
                    "campos referente ao ICMS da nota do fornecedor!"},
        {.name = "a warehouse inactive for the material",
         .change =
             [](items::ItemEditor &editor, db::Query &) {
                 // The material's exit runs with the warehouse still active, so only the save
                 // finds it switched off.
                 offTheMaterial(editor);
                 tests::adminExec(QStringLiteral(
                     "UPDATE norva_mat.estoque SET ativo = 0 WHERE codigo_material = 501"));
             },
         .message = "Operação não permitida! Almoxarifado 7 desativado para o Material 501! "
                    "Verifique o cadastro de Materiais!"},
        {.name = "a remittance return without its note",
         .header = [](header::HeaderFields &h) { h.vRealizaApontamentoRetornoNotaRemessa = 1; },
         .change = [](items::ItemEditor &editor, db::Query &) { showPageOf(editor.DBEdit4); },
         .message = "Operação não permitida! A Categoria Nota Entrada está configurada para "
                    "Realizar apontamento de Retorno por Nota de Remessa, portanto, torna-se "
                    "obrigatório o preenchimento da Nota Remessa!",
         .focus = "edtNotaRemessa"},
        {.name = "a new CFOP brings its DIEF operation",
         .change = [](items::ItemEditor &editor, db::Query &) { typeIn(editor.DBEdit18, "1403"); },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND operacao_st_dief = 30"},
        {.name = "an ICMS situation that reduces the base, without the reduction",
         .change = [](items::ItemEditor &,
                      db::Query &q) { set(q, "CODIGO_SITUACAO_TRIBUTARIA", "020"); },
         .message = "Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é "
                    "necessário informar a Aliquota de Redução.",
         .focus = "DBEdit16"},
        // the completion
        {.name = "a lot item whose quantity differs from its lots",
         .sql = lotsText.c_str(),
         .change = [](items::ItemEditor &, db::Query &q) { set(q, "QUANTIDADE_UND", 9); },
         .stored = true,
         .message = "Quantidade da Nota divergente da Quantidade do Lote!"},
        {.name = "lots in a packaging count in the material's unit",
         .sql = "UPDATE norva_mat.material SET utiliza_lote_validade = 'S' WHERE codigo_material = "
                "501; INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, "
                "descricao, codigo_unidade_medida, quantidade_caixa) VALUES (9350, 501, 'Saco', "
                "'SC', 4); INSERT INTO norva_mat.lote_validade (id_lote_validade, "
                "sequencial_item_entrada, sequencial_produto, quantidade) VALUES (71, 950, 9350, "
                "2); UPDATE norva_mat.item_entrada SET quantidade_und = 8, quantidade = 8, "
                "quantidade_conversao = 8 WHERE sequencial_item_entrada = 950",
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND quantidade_und = 8"},
        {.name = "the same change while the editor adds lots",
         .sql = lotsText.c_str(),
         .change =
             [](items::ItemEditor &editor, db::Query &q) {
                 // Lots of 6 + 2 = 8 against a quantity of 9 would be refused, as a row above
                 // shows. With ClickAdiciona set the save lets it pass, and the close refuses in
                 // its place until lot 72 is raised to 3 and the sum is 9.
                 offTheMaterial(editor);
                 editor.ClickAdiciona = true;
                 set(q, "QUANTIDADE_UND", 9);
             },
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND quantidade_und = 9",
         // the editor's own close then asks the lots again, until they add up
         .closeMessage = "Quantidade da Nota divergente da Quantidade do Lote!",
         .closeFix =
             "UPDATE norva_mat.lote_validade SET quantidade = 3 WHERE id_lote_validade = 72"},
        {.name = "ST situation without its base",
         .change = icmsSt("060", 0, 18, 9),
         .stored = true,
         .message = "Informe Base Calculo ICMS ST ",
         .focus = "DbEdtBaseCalculoAproveitamentoICMSST"},
        {.name = "ST situation without its base in a category that refunds ST",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET ressarcimento_st = 1 WHERE "
                "sequencial_categoria_entrada = 1",
         .change = icmsSt("060", 0, QVariant(), 0),
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND codigo_situacao_tributaria = '060'"},
        {.name = "ST situation with base, rate and value clears the retained ST",
         .change = icmsSt("060", 50, 18, 9, 1, 30, 12),
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND formato_icms_st_retido IS NULL AND "
                  "base_calculo_icms_st_retido = 0 AND aliquota_icms_st_retido = 0"},
        {.name = "ST value without substitution and without its format",
         .change = icmsSt("000", 40, QVariant(), 5),
         .stored = true,
         .message = "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o valor de ICMS "
                    "ST, é Obrigatório Informar o Formato!",
         .focus = "DBLCBFormatoICMSST"},
        {.name = "format 2 without the retained rate",
         .change = icmsSt("000", 40, QVariant(), 5, 2, 30, 0, 3),
         .stored = true,
         .message = "Quando ICMS ST Sem Aproveitamento de Crédito e Formato ICMS/ST Apurado no "
                    "Momento da Entrada no Estabecimento, é Obrigatório Informar Base de Calculo, "
                    "Aliquota e Valor!",
         .focus = "DBLCBFormatoICMSST"},
        {.name = "format 1 without the retained value",
         .change = icmsSt("000", 40, QVariant(), 5, 1, QVariant(), QVariant(), 0),
         .stored = true,
         .message = "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o Formato, é "
                    "Obrigatório Informar o valor de ICMS ST!",
         .focus = "DBLCBFormatoICMSST"},
        {.name = "format 2 with the retained base, rate and value clears the ST value",
         .change = icmsSt("000", 40, QVariant(), 5, 2, 30, 12, 3),
         .stored = true,
         .saved = "sequencial_item_entrada = 950 AND valor_icms_st = 0 AND base_calculo_icms_st "
                  "= 0 AND valor_icms_st_retido = 3"},
    };
    runClassicTable(cases);
}

// An item whose total is 0 matches a distribution of 0 to the cent on the classic header, as the
// item editor asks it of the current item; a distribution of another total is reported against
// "0,00" and the post goes on.
TEST_F(ItemChecks, TheClassicHeaderComparesAZeroTotalItemWithItsDistribution)
{
    // Two cases are needed: the match at 0 alone could also come from a check that skips items
    // without a total. The second, with 10 against 0, shows that the zero is really compared.
    const struct
    {
        const char *name;
        // Inserted as the amount of the only distribution line of document 1.
        double distribuido;
        const char *warning; // none: matches
    } cases[] = {
        {"a distribution of 0", 0, nullptr},
        {"a distribution of 10", 10,
         "O total do rateio custo ( 10,00 ) não confere com o \nvalor da nota ( 0,00 ) !"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        loadFixture();
        // Earlier distribution lines of the document are deleted, so the sum is exactly the amount
        // inserted. The discount is set to 0 to keep it out of the item's value.
        tests::adminExec(
            QStringLiteral(
                "UPDATE norva_mat.nota_entrada SET descontos = 0 WHERE "
                "sequencial_nota_entrada = 1;"
                "UPDATE norva_mat.item_entrada SET valor_total = 0 WHERE "
                "sequencial_item_entrada = 950;"
                "DELETE FROM norva_mat.objeto_custo_item_entrada WHERE "
                "sequencial_nota_entrada = 1;"
                "INSERT INTO norva_mat.objeto_custo_item_entrada "
                "(id_objeto_custo_item_entrada, sequencial_nota_entrada, "
                "codigo_material, codigo_almoxarifado, valor) VALUES (95, 1, 501, 7, %1)")
                .arg(c.distribuido));
        // The check is called on the header directly, without the item editor, so no other check
        // of the save can interfere.
        listCompany(1, browse::Generation::Classic);
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1));
        duringModal([this] { classic->AlteraRegistro(&m_data->notaEntrada()); }, {[&] {
                        clickTab(classic->TabSheetItens);
                        // Opened only if showing the tab has not done so already; the search below
                        // needs an open dataset.
                        if (!classic->Q_Item_Entrada->isActive())
                            classic->reabreItens();
                        // The check takes no item as an argument and works on the current one, so
                        // item 950 has to be it.
                        ASSERT_TRUE(classic->Q_Item_Entrada->locate(
                            QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 950));
                        if (c.warning)
                            dialogs().expectMessage(Warning, ui::ModalResult::Ok,
                                                    QString::fromUtf8(c.warning));
                        // True in both cases: a mismatch is reported but does not stop the post.
                        EXPECT_TRUE(classic->Verifica_RateioItem());
                        dialogs().verifyAllShown();
                        click(classic->B_Sair);
                    }});
    }
}

// Calls the header's check directly with its three numbers. It answers with the warehouse's
// description when it is accepted, and with an empty text after showing an error when it is not.
TEST_F(ItemChecks, AWarehouseOfTheCompanyActiveForTheMaterial)
{
    // Gives warehouse 7 of company 1, active for material 501, and removes all other stock rows of
    // that material, so the ones inserted next meet no duplicates.
    loadFixture();
    // One warehouse for each reason to refuse: 8 belongs to company 1 but is inactive for the
    // material, 9 is active but belongs to company 2. Number 6, asked for below, has no stock row
    // for the material at all.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) "
        "VALUES (8, 1, 'Depósito'), (9, 2, 'Outra empresa') ON CONFLICT (codigo_almoxarifado) "
        "DO UPDATE SET codigo_empresa = EXCLUDED.codigo_empresa;"
        "INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES "
        "(501, 8, 0), (501, 9, 1)"));
    listCompany(1);
    const struct
    {
        // In the order in which they are passed to the check; the material is 501 throughout.
        double almoxarifado, empresa;
        // An inactive warehouse gets a text of its own. One of another company and one without
        // stock of the material share the other text.
        const char *message;
        // Empty for each refusal, so a caller can take an empty answer as a no.
        const char *nome;
    } cases[] = {
        {7, 1, nullptr, "Currais"},
        {8, 1,
         "Operação não permitida! Almoxarifado 8 desativado para o Material 501! Verifique o "
         "cadastro de Materiais!",
         ""},
        {9, 1,
         "ATENÇÃO: O almoxarifado 9 não pertence a empresa 1, ou não pertence ao material 501! "
         "Por favor, verifique! ",
         ""},
        {6, 1,
         "ATENÇÃO: O almoxarifado 6 não pertence a empresa 1, ou não pertence ao material 501! "
         "Por favor, verifique! ",
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.almoxarifado);
        if (c.message)
            dialogs().expectMessage(Error, ui::ModalResult::Ok, QString::fromUtf8(c.message));
        // The box comes up during this call, so it has to be queued before it.
        EXPECT_EQ(e->ValidaAlmoxarifado(c.almoxarifado, c.empresa, 501), QString::fromUtf8(c.nome));
        dialogs().verifyAllShown();
    }
}

/// The item checks' cases in the header of each generation.
class ItemChecksOf : public ItemChecks, public ::testing::WithParamInterface<browse::Generation>
{
};

// An observation belongs to a CFOP, a tax, a type of taxation and a company; one without a company
// holds for all of them. The company's own goes first, then the general one, then an empty text.
TEST_P(ItemChecksOf, TheTaxObservationOfTheCompanyOrOfEveryCompany)
{
    // Type 2 has a general text and one for company 2. Type 3 has a text for company 3 alone, so
    // another company asking for it must get nothing and not someone else's text.
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.observacao_imposto;"
        "INSERT INTO norva_mat.observacao_imposto (id_observacao_imposto, "
        "sequencial_natureza_operacao, codigo_tipo_imposto, codigo_tipo_tributacao, "
        "codigo_empresa, observacao) VALUES (1, 1102, 1, 2, NULL, 'Isento para todas'), "
        "(2, 1102, 1, 2, 2, 'Isento na empresa dois'), (3, 1102, 1, 3, 3, 'Outras na três')"));
    listCompany(1, GetParam());
    const struct
    {
        // In the order of the call's arguments. Rows one and two differ only in the company: 2
        // gets its own text, 1 the general one.
        double cfop, imposto, tributacao, empresa;
        const char *observacao;
    } cases[] = {
        {1102, 1, 2, 2, "Isento na empresa dois"},
        {1102, 1, 2, 1, "Isento para todas"},
        {1102, 1, 3, 1, ""},
        {1102, 1, 3, 3, "Outras na três"},
        {2102, 1, 2, 1, ""},
    };
    for (const auto &c : cases) {
        // Asked through rooms() and not through a form, so the same lines serve the header of
        // either generation.
        const QVariant v = rooms().Observacao_Imposto(c.cfop, c.imposto, c.tributacao, c.empresa);
        // Finding nothing gives an empty text, not a null, and the two rows without an observation
        // hold the function to that. The comparison below would not notice, because a null variant
        // also turns into an empty string.
        EXPECT_FALSE(v.isNull());
        EXPECT_EQ(v.toString(), QString::fromUtf8(c.observacao))
            << c.cfop << " " << c.imposto << " " << c.tributacao << " " << c.empresa;
    }
}

// A TEST_P runs only through an instantiation of its suite, here once for each header. The tests
// written with TEST_F on ItemChecks are not repeated by it.
INSTANTIATE_TEST_SUITE_P(BothGenerations, ItemChecksOf,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest

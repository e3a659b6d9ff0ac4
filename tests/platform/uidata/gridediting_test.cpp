// Typing into grid cells, the column editors (button, hyperlink, memo), hints and title
// alignment, on real offscreen grids over the suppliers of the fixture.

#include "uidatatest.h"

#include <tests/support/ui_driver.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/ui/vclclass.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridrowsmodel.h>
#include <platform/uidata/gridtableview.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

using GridEditingTest = UiDataTest;

using ui::test::clickCell;
using ui::test::typeIntoCell;

// A grid under test: the DBGrid or a table view, with the columns codigo, nome, valor.
struct Grid
{
    // For the banded view this is the table inside it, not the view itself. Clicks and keys go to
    // this table, and row and column numbers refer to its model.
    QTableView *table;
    // Gives access to the columns and to values by row and field name, so a test can read a row
    // that is not the dataset's current one.
    ui::DataSetModel *model;
    // Closes over the concrete grid, so a test can lock either kind without knowing its class.
    std::function<void(bool)> setReadOnly;
};

using GridMaker = std::function<Grid(ui::Form *, db::DataSource *)>;

// Each entry pairs a name for the failure trace with a function that builds the grid, so one test
// body can run over both kinds. Tests that need a single grid take the last entry with back(), so
// appending another kind changes which grid they drive.
const std::vector<std::pair<const char *, GridMaker>> &gridMakers()
{
    // Built once and returned by reference. The makers capture nothing and take the form and the
    // data source as arguments, so they stay valid when a test rebuilds its fixture between
    // passes.
    static const std::vector<std::pair<const char *, GridMaker>> makers = {
        {"DBGrid",
         [](ui::Form *form, db::DataSource *ds) {
             // All the makers must keep the column order codigo 0, nome 1, valor 2, because the
             // tests address cells by those numbers.
             auto *g = new ui::DBGrid(form, QStringLiteral("Grid"));
             g->resize(600, 250);
             g->addColumn(QStringLiteral("codigo"));
             g->addColumn(QStringLiteral("nome"), {}, 200);
             g->addColumn(QStringLiteral("valor"), {}, 100);
             g->setDataSource(ds);
             return Grid{g, g->dataModel(), [g](bool r) { g->setReadOnly(r); }};
         }},
        {"GridBandedTableView",
         [](ui::Form *form, db::DataSource *ds) {
             auto *v = new ui::GridBandedTableView(form, QStringLiteral("view_Fornecedor"));
             v->resize(600, 250);
             v->createColumn(QStringLiteral("c1"), QStringLiteral("codigo"));
             v->createColumn(QStringLiteral("c2"), QStringLiteral("nome"), {}, 200);
             v->createColumn(QStringLiteral("c3"), QStringLiteral("valor"), {}, 100);
             v->setDataSource(ds);
             return Grid{v->tableView(), v->dataModel(), [v](bool r) { v->setReadOnly(r); }};
         }},
    };
    return makers;
}

TEST_F(GridEditingTest, TypedCellIsWrittenOnLeavingAndTheRowPostsOnLeavingIt)
{
    for (const auto &[kind, make] : gridMakers()) {
        SCOPED_TRACE(kind);
        // GoogleTest sets the fixture up once for the whole test, so each pass rebuilds it by hand
        // to start from fresh rows and an empty error list. Anything taken from form, ds or q
        // before this point belongs to the previous pass.
        TearDown();
        SetUp();
        // In this mask > upper-cases, LLL takes three letters, 000 takes three digits, and the 0
        // between the semicolons keeps literals out of the stored value. Typing abc123 is
        // therefore stored as ABC123, without the dash.
        q->fieldByName(QStringLiteral("nome")).setEditMask(QStringLiteral(">LLL-000;0;_"));
        const Grid g = make(form.get(), ds.get());
        // Checks the model's signals and indexes on every change made during the pass, and aborts
        // at the first inconsistency. It watches the table's own model, so it has to be created
        // after the grid.
        QAbstractItemModelTester tester(g.table->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        showForm();

        // The comma is the decimal separator: 77,5 must arrive in the field as 77.5.
        typeIntoCell(g.table, 1, 2, QStringLiteral("77,5"));
        EXPECT_EQ(q->state(), db::DataSetState::Edit) << "typing puts the dataset in edit";
        EXPECT_EQ(q->currentRow(), 1);
        EXPECT_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 10.0)
            << "not yet: the cell is still edited";

        // Opening the editor of another cell in the same row ends the edit of valor. That writes
        // the field but posts nothing, because the row has not changed.
        typeIntoCell(g.table, 1, 1, QStringLiteral("abc123"));
        EXPECT_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 77.5)
            << "leaving the cell writes it";
        EXPECT_EQ(q->state(), db::DataSetState::Edit)
            << "the row stays in edit while it is not left";

        clickCell(g.table, 0, 0);
        EXPECT_EQ(q->state(), db::DataSetState::Browse) << "leaving the row posts it";
        EXPECT_EQ(q->currentRow(), 0);
        // Fields read the current row, and the click has moved it to row 0. Without going back to
        // row 1 the checks below would look at the wrong supplier.
        q->setCurrentRow(1);
        EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("ABC123"))
            << "through the field's mask: upper case, literals not stored";
        EXPECT_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 77.5);
        // Posting the row ends its edit but leaves the change held in the dataset as a pending
        // update.
        EXPECT_TRUE(q->updatesPending());
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

TEST_F(GridEditingTest, AFailedPostKeepsTheRowInEditAndShowsTheError)
{
    for (const auto &[kind, make] : gridMakers()) {
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        // Throwing here stops the post before it completes. The message is the text expected in
        // the error list below.
        q->beforePost = [](db::Query &) { throw db::Error(QStringLiteral("Valor inválido!")); };
        const Grid g = make(form.get(), ds.get());
        showForm();
        typeIntoCell(g.table, 1, 1, QStringLiteral("X"));
        // The click asks for row 2, which first requires row 1 to be posted. The post fails, so
        // the move has to be given up.
        clickCell(g.table, 2, 1);
        EXPECT_EQ(errors, QStringList{QStringLiteral("Valor inválido!")});
        EXPECT_EQ(q->state(), db::DataSetState::Edit);
        EXPECT_EQ(q->currentRow(), 1);
        // The table and the dataset each have a current row, so both are checked: a grid that
        // stayed on row 2 while the dataset edits row 1 would show the user the wrong row.
        EXPECT_EQ(g.table->currentIndex().row(), 1) << "the grid goes back to the row in edit";
        // The typed text was written to the field before the post failed and stays there to be
        // corrected.
        EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("X"));
        // Removed so that no later post of this dataset, which is still in edit, throws again.
        q->beforePost = nullptr;
    }
}

TEST_F(GridEditingTest, APostWhileTheCellIsStillEditedTakesItsText)
{
    const Grid g = gridMakers().back().second(form.get(), ds.get());
    showForm();
    typeIntoCell(g.table, 0, 1, QStringLiteral("NOVO"));
    // Without an open editor the post would have no pending text to collect, and the checks below
    // would say nothing about that path.
    ASSERT_NE(qobject_cast<QLineEdit *>(QApplication::focusWidget()), nullptr)
        << "the cell editor is open";
    q->post(); // the save cycle posts without leaving the cell
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("NOVO"));
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
}

// A field whose change posts the row (a completion that fills the row from the typed code):
// the post asks the open editor for its text, which is being written already.
TEST_F(GridEditingTest, ACellWhoseChangePostsTheRowIsWrittenOnce)
{
    const Grid g = gridMakers().back().second(form.get(), ds.get());
    showForm();
    QStringList written;
    db::Field &nome = q->fieldByName(QStringLiteral("nome"));
    // Runs inside the cell's own write, with the editor possibly still open, and posts from there.
    // If that nested post took the editor's text a second time, the list would hold NOVO twice.
    nome.onChange = [&](db::Field &f) {
        written << f.asString();
        q->fieldByName(QStringLiteral("valor")).setValue(99);
        q->post();
    };
    typeIntoCell(g.table, 0, 1, QStringLiteral("NOVO"));
    // Stays on row 0, so leaving the row cannot be what posts it: the only post comes from the
    // handler.
    clickCell(g.table, 0, 2);
    EXPECT_EQ(written, QStringList{QStringLiteral("NOVO")});
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    EXPECT_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 99.0);
    // The handler refers to local variables of this test, while the dataset belongs to the fixture
    // and outlives them.
    nome.onChange = nullptr;
}

// The column's validate event sees the typed text however the cell is left, may replace it
// (the field takes the replacement) or refuse it (nothing written, the error shown).
TEST_F(GridEditingTest, TheValidateEventChangesOrRefusesTheTypedValue)
{
    struct Leave
    {
        const char *how;
        // Receives the table as an argument because the list is built before any grid exists.
        std::function<void(QTableView *)> leave;
    };
    // With two grids, five ways of leaving and two texts, the loops below make twenty passes. The
    // last entry captures the fixture and reads form and q only when it is called, so it posts the
    // dataset of the current pass and not one already torn down.
    const std::vector<Leave> leaves = {
        {"Enter", [](QTableView *t) { ui::test::pressKey(t, Qt::Key_Return); }},
        {"Tab", [](QTableView *t) { ui::test::pressKey(t, Qt::Key_Tab); }},
        {"a click on another cell of the row", [](QTableView *t) { clickCell(t, 1, 2); }},
        {"a click on another row", [](QTableView *t) { clickCell(t, 0, 1); }},
        // the save cycle: the refusal reaches its caller
        {"a post while it is edited",
         [this](QTableView *) { ui::guard(form.get(), [this] { q->post(); }); }},
    };
    // One typed text with its expected outcome: the values the field's change event reports, the
    // errors shown, and the text the row ends up with.
    struct Typed
    {
        const char *text;
        QStringList written, errors;
        const char *field;
    };
    // Z is completed by the handler to FORNECEDOR Z and written once. RESERVADO is refused, so no
    // change is reported, one error appears and the row keeps FORNECEDOR B.
    const Typed typed[] = {
        {"Z", {QStringLiteral("FORNECEDOR Z")}, {}, "FORNECEDOR Z"},
        {"RESERVADO", {}, {QStringLiteral("Nome reservado.")}, "FORNECEDOR B"},
    };
    for (const auto &[kind, make] : gridMakers())
        for (const Leave &l : leaves)
            for (const Typed &t : typed) {
                SCOPED_TRACE(std::string(kind) + ", " + l.how + ", " + t.text);
                TearDown();
                SetUp();
                const Grid g = make(form.get(), ds.get());
                auto *props = new ui::GridEditProperties(form.get(), QStringLiteral("props"));
                g.model->column(1)->setProperties(props);
                QStringList seen;
                // The value, the error and the refusal flag are passed by reference, and the
                // handler answers through them. It runs before the field is written, which is why
                // the field must still hold the old name here.
                props->onValidate = [&](ui::GridColumn *c, int record, QVariant &value,
                                        QString &error, bool &refused) {
                    EXPECT_EQ(c, g.model->column(1));
                    EXPECT_EQ(record, q->currentRow());
                    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(),
                              QStringLiteral("FORNECEDOR B"))
                        << "not yet written";
                    // Records every call, so that a second validation of the same text would show
                    // up as an extra entry.
                    seen << value.toString();
                    if (value.toString() == QLatin1String("RESERVADO")) {
                        error = QStringLiteral("Nome reservado.");
                        refused = true;
                    } else
                        value = QStringLiteral("FORNECEDOR ") + value.toString();
                };
                QStringList written;
                // Counts real writes to the field, apart from validations: a replacement must
                // arrive as one change, not as the typed text followed by the completed one.
                q->fieldByName(QStringLiteral("nome")).onChange = [&](db::Field &f) {
                    written << f.asString();
                };
                showForm();

                typeIntoCell(g.table, 1, 1, QString::fromLatin1(t.text));
                l.leave(g.table);
                // Qt's item delegates commit an Enter through a queued call, so pending events
                // have to run before the result is checked.
                QApplication::processEvents();
                EXPECT_EQ(seen, QStringList{QString::fromLatin1(t.text)});
                EXPECT_EQ(written, t.written) << "the replacement, once; a refusal, nothing";
                EXPECT_EQ(errors, t.errors);
                // Read by row number, since some ways of leaving, such as the click on row 0, move
                // the dataset off row 1.
                EXPECT_EQ(g.model->value(1, QStringLiteral("nome")).toString(),
                          QString::fromLatin1(t.field));
                // Cleared in each pass because the handler refers to a list that ends with the
                // pass.
                q->fieldByName(QStringLiteral("nome")).onChange = nullptr;
            }
}

// A handler that writes the value into the field itself (and posts the row, as a completion
// from a typed code does) leaves the cell nothing to write again.
TEST_F(GridEditingTest, AValueTheValidateEventWroteIsNotWrittenAgain)
{
    const Grid g = gridMakers().back().second(form.get(), ds.get());
    auto *props = new ui::GridEditProperties(form.get(), QStringLiteral("props"));
    g.model->column(1)->setProperties(props);
    db::Field &nome = q->fieldByName(QStringLiteral("nome"));
    // Writes and posts in the middle of validation, then hands back what the field now holds. The
    // change event fires for the write made here, and the cell's own write that would normally
    // follow must not fire it again.
    props->onValidate = [&](ui::GridColumn *, int, QVariant &value, QString &, bool &) {
        nome.setAsString(value.toString());
        q->post();
        value = nome.asString();
    };
    QStringList written;
    nome.onChange = [&](db::Field &f) { written << f.asString(); };
    showForm();
    typeIntoCell(g.table, 0, 1, QStringLiteral("NOVO"));
    ui::test::pressKey(g.table, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(written, QStringList{QStringLiteral("NOVO")});
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    // Leaving the row gives any text still held by the cell a last chance to be written, so the
    // list is checked again afterwards.
    clickCell(g.table, 1, 1);
    EXPECT_EQ(written, QStringList{QStringLiteral("NOVO")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    nome.onChange = nullptr;
}

// The save cycle posts while the cell is still edited, and the typed value's field event posts
// the row itself: that post is the only one, and the row keeps every value.
TEST_F(GridEditingTest, APostWhoseCellPostsTheRowKeepsTheRow)
{
    const Grid g = gridMakers().back().second(form.get(), ds.get());
    showForm();
    db::Field &nome = q->fieldByName(QStringLiteral("nome"));
    // The outer post collects the cell's text, which changes nome, which runs this handler, which
    // posts the same row from inside. When control returns to the outer post, the row is already
    // back in browse.
    nome.onChange = [&](db::Field &) {
        q->fieldByName(QStringLiteral("valor")).setValue(99);
        q->post();
    };
    typeIntoCell(g.table, 0, 1, QStringLiteral("NOVO"));
    int posts = 0;
    // Installed after the typing, so it counts just what the single call below sets off: 1 if the
    // outer post notices the inner one, 2 if it posts again.
    q->afterPost = [&](db::Query &) { ++posts; };
    q->post();
    nome.onChange = nullptr;
    q->afterPost = nullptr;
    EXPECT_EQ(posts, 1) << "posted once, by the field event";
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    // This column was touched by neither the typing nor the handler, so it shows whether the rest
    // of the row survived the nested post.
    EXPECT_EQ(q->fieldByName(QStringLiteral("codigo")).asFloat(), 1001.0);
    EXPECT_EQ(nome.asString(), QStringLiteral("NOVO"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 99.0);
}

TEST_F(GridEditingTest, NothingIsTypedWhereEditingIsNotAllowed)
{
    struct Case
    {
        const char *what;
        // Takes the grid as an argument because the cases are listed before the grid is made.
        std::function<void(const Grid &)> lock;
        // the lock set on the grid already shown (as a form does at each change of its
        // dataset's state), then released: typing is taken again
        std::function<void(const Grid &)> releaseOnShown = nullptr;
    };
    // Editing can be refused at four levels: the grid, the column, the field and the data source.
    // The last two cases reach q and ds through the fixture at call time, so they lock the objects
    // of the current pass.
    const std::vector<Case> cases = {
        {"read-only grid", [](const Grid &g) { g.setReadOnly(true); }},
        {"read-only column", [](const Grid &g) { g.model->column(1)->setReadOnly(true); }},
        {"read-only column once shown",
         [](const Grid &g) { g.model->column(1)->setReadOnly(true); },
         [](const Grid &g) { g.model->column(1)->setReadOnly(false); }},
        {"read-only field",
         [this](const Grid &) { q->fieldByName(QStringLiteral("nome")).setReadOnly(true); }},
        {"auto-edit off", [this](const Grid &) { ds->setAutoEdit(false); }},
    };
    for (const auto &[kind, make] : gridMakers())
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.what);
            TearDown();
            SetUp();
            const Grid g = make(form.get(), ds.get());
            // A case with no release is locked before the form is shown. One with a release is
            // locked afterwards, which requires a grid already on screen to pick up the change.
            if (!c.releaseOnShown)
                c.lock(g);
            showForm();
            if (c.releaseOnShown)
                c.lock(g);
            typeIntoCell(g.table, 0, 1, QStringLiteral("Z"));
            // Leaving the row would write and post anything the grid had accepted, so a text that
            // slipped through would surface in the checks that follow.
            clickCell(g.table, 1, 1);
            EXPECT_EQ(q->state(), db::DataSetState::Browse);
            // The browse state alone proves little, because an accepted edit would also have been
            // posted by the click. The absence of pending updates tells a refusal from a post.
            EXPECT_FALSE(q->updatesPending());
            q->setCurrentRow(0);
            EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(),
                      QStringLiteral("FORNECEDOR A"));
            if (!c.releaseOnShown)
                continue;
            c.releaseOnShown(g);
            // The same keys on the same cell must now succeed, which shows that the lock, and not
            // the way of typing, was what stopped them.
            typeIntoCell(g.table, 0, 1, QStringLiteral("Z"));
            clickCell(g.table, 1, 1);
            q->setCurrentRow(0);
            EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Z"));
        }
}

TEST_F(GridEditingTest, ButtonEditorChosenPerRowClicksOnTheFocusedRowOnly)
{
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Fornecedor"));
    view->resize(600, 250);
    view->createColumn(QStringLiteral("c1"), QStringLiteral("codigo"));
    auto *nome = view->createColumn(QStringLiteral("c2"), QStringLiteral("nome"), {}, 200);
    view->createColumn(QStringLiteral("c3"), QStringLiteral("ativo"));
    // The button has to react even though nothing in the view can be edited.
    view->setReadOnly(true);
    auto *button =
        new ui::GridEditProperties(form.get(), QStringLiteral("cxEditRepository1ButtonItem1"),
                                   ui::GridEditProperties::Kind::Button);
    button->setHint(QStringLiteral("Histórico de Manifesto"));
    QList<int> clicks;
    // The dataset must already stand on the clicked row when the handler runs, so that it can read
    // that row's fields.
    button->onButtonClick = [&](ui::GridColumn *c, int record) {
        EXPECT_EQ(c, nome);
        EXPECT_EQ(q->currentRow(), record);
        clicks << record;
    };
    // Asked per row, so it looks at the given record and not at the dataset's current row. Where
    // ativo is not S the reference is left alone and the cell gets no button.
    nome->onGetProperties = [&](ui::GridColumn *, int record, ui::GridEditProperties *&p) {
        if (view->displayedValue(record, QStringLiteral("ativo")).toString() == QLatin1String("S"))
            p = button;
    };
    view->setDataSource(ds.get());
    showForm();
    QTableView *t = view->tableView();
    // Aims five pixels inside the right edge of the nome cell, at mid height, where the button is
    // drawn. On a row without a button the same point is plain cell.
    const auto buttonPoint = [&](int row) {
        const QRect r = t->visualRect(t->model()->index(row, 1));
        return QPoint(r.right() - 5, r.center().y());
    };
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, buttonPoint(2));
    EXPECT_TRUE(clicks.isEmpty()) << "the first click focuses the row; its button is not drawn yet";
    EXPECT_EQ(q->currentRow(), 2);
    // Row 2 now has the focus and its button is drawn, so this click counts and adds the 2
    // expected below.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, buttonPoint(2));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      buttonPoint(1)); // focuses row 1 ("N": no button)
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, buttonPoint(1));
    EXPECT_EQ(clicks, QList<int>{2});

    button->setShowButtons(ui::GridEditProperties::ShowButtons::Always);
    // The focus is on row 1 at this point, so row 0 is clicked without having been focused first.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, buttonPoint(0));
    EXPECT_EQ(clicks, (QList<int>{2, 0})) << "a button shown on every row clicks at once";
    EXPECT_EQ(ui::vclClassName(button), "TcxEditRepositoryButtonItem");
}

// The memo of a read-only column with a pop-up carries a button, drawn as the column says: a
// click on it opens the whole text, read-only, in the pop-up. A memo edited in its cell, or one
// without a pop-up, has no button to click.
TEST_F(GridEditingTest, AReadOnlyMemosButtonOpensItsWholeText)
{
    (void)db->exec(QStringLiteral("UPDATE fornecedor_teste SET nome = 'LINHA 1' || chr(10) || "
                                  "'LINHA 2' WHERE codigo = 1003"));
    // The update went straight to the database, so the open dataset still holds the old text until
    // it is opened again.
    q->close();
    q->open();
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Fornecedor"));
    view->resize(600, 250);
    view->createColumn(QStringLiteral("c1"), QStringLiteral("codigo"));
    auto *nome = view->createColumn(QStringLiteral("c2"), QStringLiteral("nome"), {}, 200);
    auto *memo = new ui::GridEditProperties(form.get(), QStringLiteral("memo"),
                                            ui::GridEditProperties::Kind::Memo);
    nome->setProperties(memo);
    view->setDataSource(ds.get());
    showForm();
    QTableView *t = view->tableView();
    // Clicks where the button would be and returns the text of the pop-up, or (none) if nothing
    // opened. An editable box gets a suffix, so a single text comparison checks both the content
    // and that it is read-only.
    const auto clickButton = [&](int row) {
        const QRect r = t->visualRect(t->model()->index(row, 1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 5, r.center().y()));
        QApplication::processEvents();
        auto *popup = qobject_cast<QFrame *>(QApplication::activePopupWidget());
        auto *text = popup ? popup->findChild<QPlainTextEdit *>() : nullptr;
        const QString shown = text ? text->toPlainText() + (text->isReadOnly() ? "" : " (editable)")
                                   : QStringLiteral("(none)");
        // An open pop-up takes the mouse in Qt, so it is closed before the next click is sent to
        // the table.
        if (popup)
            popup->close();
        QApplication::processEvents();
        return shown.toStdString();
    };

    struct Caso
    {
        const char *nome;
        bool readOnly;
        int popupWidth;
    };
    // The button needs both a read-only column and a pop-up width. Each case lacks exactly one of
    // them, with the buttons set to show on every row so that the missing condition is the only
    // reason for none to appear.
    for (const Caso &c :
         {Caso{"edited in its cell", false, 300}, Caso{"without a pop-up", true, 0}}) {
        SCOPED_TRACE(c.nome);
        nome->setReadOnly(c.readOnly);
        memo->setPopupWidth(c.popupWidth);
        memo->setShowButtons(ui::GridEditProperties::ShowButtons::Always);
        EXPECT_EQ(clickButton(0), "(none)");
        // The click may have opened an editor in the cell, which then holds the focus. Escape
        // abandons it, so the next case starts with the table itself.
        if (QApplication::focusWidget() != t)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }

    nome->setReadOnly(true);
    memo->setPopupWidth(300);
    memo->setShowButtons(ui::GridEditProperties::ShowButtons::FocusedRow);
    // Puts the focus away from row 2, so that the first click there only moves it.
    q->setCurrentRow(0);
    EXPECT_EQ(clickButton(2), "(none)") << "the first click focuses the row, whose button shows";
    EXPECT_EQ(q->currentRow(), 2);
    EXPECT_EQ(clickButton(2), "LINHA 1\nLINHA 2");
    memo->setShowButtons(ui::GridEditProperties::ShowButtons::Always);
    EXPECT_EQ(clickButton(1), "FORNECEDOR B") << "a button on every row opens at once";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(GridEditingTest, HyperlinkMemoAndHints)
{
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Fornecedor"));
    view->resize(600, 250);
    // One hint on the column serves both its cells and its header, as the two tooltip checks below
    // expect.
    view->createColumn(QStringLiteral("c1"), QStringLiteral("codigo"))
        ->setHint(QStringLiteral("Código do fornecedor"));
    auto *nome = view->createColumn(QStringLiteral("c2"), QStringLiteral("nome"), {}, 200);
    auto *tipo = view->createColumn(QStringLiteral("c3"), QStringLiteral("tipo"));
    tipo->setTitleAlignment(Qt::AlignRight);
    auto *link = new ui::GridEditProperties(form.get(), QStringLiteral("link"),
                                            ui::GridEditProperties::Kind::HyperLink);
    auto *memo = new ui::GridEditProperties(form.get(), QStringLiteral("memo"),
                                            ui::GridEditProperties::Kind::Memo);
    QStringList opened;
    link->onHyperLinkClick = [&](ui::GridColumn *, int record, const QString &text) {
        opened << QStringLiteral("%1:%2").arg(record).arg(text);
    };
    tipo->setProperties(link);
    nome->setProperties(memo);
    // Replaces the hint row by row: for record 2 the tooltip reads Linha 2.
    nome->onGetCellHint = [&](ui::GridColumn *, int record, QString &hint) {
        hint = QStringLiteral("Linha %1").arg(record);
    };
    view->setDataSource(ds.get());
    showForm();
    QTableView *t = view->tableView();
    const QAbstractItemModel *m = t->model();
    EXPECT_EQ(m->index(0, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Código do fornecedor"));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Código do fornecedor"));
    EXPECT_EQ(m->index(2, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Linha 2"));
    // The role may carry vertical alignment bits as well, so only the right-alignment bit is
    // tested.
    EXPECT_TRUE(m->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight)
        << "listings read the title alignment";

    // A single click on the cell must open the link, once, reported as row 1 with its text J.
    clickCell(t, 1, 2);
    EXPECT_EQ(opened, QStringList{QStringLiteral("1:J")});

    clickCell(t, 0, 1);
    // F2 opens the editor on the table's current cell, which is why the cell is clicked first.
    QTest::keyClick(t, Qt::Key_F2);
    auto *box = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr) << "a memo is edited in a multi-line box";
    EXPECT_GT(box->height(), t->rowHeight(0));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("LINHA 1"));
    // In a memo Return breaks the line and does not end the edit: the second line goes into the
    // same box and the row stays in edit.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("LINHA 2"));
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    clickCell(t, 1, 0);
    q->setCurrentRow(0);
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(),
              QStringLiteral("LINHA 1\nLINHA 2"));
}

TEST_F(GridEditingTest, MovingAColumnToAnotherBandMovesItThere)
{
    auto *view = new ui::GridBandedTableView(form.get(), QStringLiteral("view_Bandas"));
    view->addBand(QStringLiteral("Documento"));
    view->addBand(QStringLiteral("Valores"));
    auto *codigo = view->createColumn(QStringLiteral("c1"), QStringLiteral("codigo"));
    auto *valor = view->createColumn(QStringLiteral("c2"), QStringLiteral("valor"));
    auto *nome = view->createColumn(QStringLiteral("c3"), QStringLiteral("nome"));
    // The other two columns stay in the first band, so the display order becomes codigo, nome,
    // valor although valor was created before nome.
    valor->setBand(1);
    view->setDataSource(ds.get());
    QHeaderView *h = view->tableView()->horizontalHeader();
    EXPECT_EQ(h->visualIndex(nome->index()), 1);
    EXPECT_EQ(h->visualIndex(valor->index()), 2);
    // Leaves nome alone in the first band. In the second, codigo comes before valor because it was
    // created first, not because it arrived first.
    codigo->setBand(1);
    EXPECT_EQ(h->visualIndex(nome->index()), 0);
    EXPECT_EQ(h->visualIndex(codigo->index()), 1) << "the band keeps its columns in their order";
    EXPECT_EQ(h->visualIndex(valor->index()), 2);
}

// The band headers move with their columns when the view scrolls sideways: what the window
// shows is what the view paints afresh.
TEST_F(GridEditingTest, BandHeadersScrollWithTheirColumns)
{
    auto *view = new ui::GridBandedTableView(form.get(), QStringLiteral("view_Bandas"));
    // Three columns of 200 pixels need 600 in a view 300 wide, which guarantees something to
    // scroll.
    view->setGeometry(0, 0, 300, 160);
    view->addBand(QStringLiteral("Documento"));
    view->addBand(QStringLiteral("Valores"));
    view->createColumn(QStringLiteral("c1"), QStringLiteral("codigo"), QString(), 200);
    view->createColumn(QStringLiteral("c2"), QStringLiteral("nome"), QString(), 200);
    view->createColumn(QStringLiteral("c3"), QStringLiteral("valor"), QString(), 200)->setBand(1);
    view->setDataSource(ds.get());
    showForm();
    QScrollBar *bar = view->tableView()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Takes the pixels from the window as it stands, so a strip left behind by scrolling would
    // still be in the picture.
    auto shown = [&] {
        QApplication::processEvents();
        const QPoint at = view->mapTo(form.get(), QPoint(0, 0));
        return form->screen()
            ->grabWindow(form->winId(), at.x(), at.y(), view->width(), view->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // Has the view draw itself anew. Both pictures are converted to the same format, so the
    // comparison is about pixels and not about how each was captured.
    auto painted = [&] { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // Shows that the two ways of capturing agree at rest; a difference after the scroll can then
    // come only from the scrolling.
    ASSERT_EQ(shown(), painted()) << "before the scroll";
    bar->setValue(bar->maximum());
    EXPECT_EQ(shown(), painted()) << "after the scroll";
}

} // namespace

// Clicking another row while an untouched new row is open drops that row first; the click still
// lands on the row that was clicked, not on the one that moved into its place.
TEST_F(GridEditingTest, AClickPastAnUntouchedNewRowLandsOnTheClickedRow)
{
    for (const auto &[kind, make] : gridMakers()) {
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        const Grid g = make(form.get(), ds.get());
        showForm();
        clickCell(g.table, 0, 1);
        q->insert(); // above 1001
        ASSERT_EQ(q->rowCount(), 4);
        // With the new row on top, index 2 shows 1002. Once that row is dropped 1002 moves to
        // index 1 and index 2 becomes 1003, so the clicked row cannot be found again by its old
        // number.
        clickCell(g.table, 2, 1); // shows 1002
        EXPECT_EQ(q->state(), db::DataSetState::Browse);
        EXPECT_EQ(q->rowCount(), 3) << "the untouched new row is gone";
        EXPECT_EQ(q->fieldByName(QStringLiteral("codigo")).asInteger(), 1002);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

namespace {

// A table view that selects several rows: Ctrl clicks add rows, the dataset follows the row last
// clicked, and the rows selected stay the view's; a plain click selects its row alone again.
TEST_F(GridEditingTest, SeveralSelectedRowsStayWhileTheDatasetFollows)
{
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view"));
    view->setGeometry(0, 0, 600, 300);
    view->setReadOnly(true);
    view->setDataSource(ds.get());
    view->createColumn(QStringLiteral("viewcodigo"), QStringLiteral("codigo"));
    view->createColumn(QStringLiteral("viewnome"), QStringLiteral("nome"));
    QTableView *table = view->tableView();
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    showForm();
    // Describes the state as one text, such as 0,2 current 2. The rows are sorted because the
    // selection does not promise an order; sorting them as text is enough for single digits.
    auto selected = [&] {
        QStringList rows;
        for (const QModelIndex &i : table->selectionModel()->selectedRows())
            rows << QString::number(i.row());
        rows.sort();
        return rows.join(QLatin1Char(',')) + QStringLiteral(" current ") +
               QString::number(q->currentRow());
    };
    auto ctrlClick = [&](int row) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          table->visualRect(table->model()->index(row, 0)).center());
    };
    clickCell(table, 0, 0);
    ctrlClick(2);
    EXPECT_EQ(selected(), QStringLiteral("0,2 current 2"));
    ctrlClick(1);
    EXPECT_EQ(selected(), QStringLiteral("0,1,2 current 1"));
    // Ctrl on a selected row takes it out of the selection, yet the dataset still moves there, so
    // the current row may be one that is not selected.
    ctrlClick(0);
    EXPECT_EQ(selected(), QStringLiteral("1,2 current 0"));
    clickCell(table, 2, 1);
    EXPECT_EQ(selected(), QStringLiteral("2 current 2"));
}

} // namespace

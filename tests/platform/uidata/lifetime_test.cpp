// Data-aware controls and grids when things die: a form destroyed while one of its controls has
// the focus (and the user typed into it), the dataset or the data source destroyed before the
// controls bound to them, and a grid whose dataset loses rows while the grid is hidden.

#include "uidatatest.h"

#include <platform/ui/speedbutton.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbctrlgrid.h>
#include <platform/uidata/dbcurrencyedit.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbnavigator.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridtableview.h>

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QTest>

#include <functional>
#include <tuple>

namespace {

// One kind of data-aware control: how to make it, which field it shows and what the user does
// in it before the form goes (typing leaves it modified, with its dataset in edit).
struct ControlKind
{
    // The text matters beyond labels: the lifetime test compares it with "DBLookupComboBox" and
    // "DBCheckBox" to decide whether the field must have changed, so renaming one of those two
    // flips its expectation.
    const char *name;
    // The field is read before the control exists and again after it has gone, so userChanges must
    // produce a value that would differ from the stored one if it were written.
    const char *field;
    // Most kinds ignore the list argument; the lookup takes its choices from it. Binding to the
    // dataset's own field is left to the test, which does it the same way for each kind.
    std::function<QWidget *(QWidget *parent, db::DataSource *list)> make;
    // Runs with the control focused and must leave the dataset in Edit, which the test asserts
    // before anything is destroyed.
    std::function<void(QWidget *)> userChanges;
};

// End comes first because taking the focus may leave the text selected or the caret at its start;
// the text is then appended instead of replacing what the field holds.
void typeAtEnd(QWidget *w, const QString &text)
{
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClicks(w, text);
}

// A row's index is the first half of the test parameter and the range is taken from the array's
// size, so a new row gets its cases by itself: seven kinds by five orders make 35 tests.
const ControlKind controlKinds[] = {
    {"DBEdit", "nome",
     [](QWidget *p, db::DataSource *) { return new ui::DBEdit(p, QStringLiteral("DBE")); },
     [](QWidget *w) { typeAtEnd(w, QStringLiteral("X")); }},
    {"DBMemo", "nome",
     [](QWidget *p, db::DataSource *) { return new ui::DBMemo(p, QStringLiteral("DBM")); },
     [](QWidget *w) { typeAtEnd(w, QStringLiteral("X")); }},
    {"DBDateEdit", "data",
     [](QWidget *p, db::DataSource *) { return new ui::DBDateEdit(p, QStringLiteral("DBD")); },
     [](QWidget *w) {
         // Selecting everything makes the typed date replace the one shown instead of being mixed
         // into it.
         static_cast<ui::DBDateEdit *>(w)->selectAll();
         QTest::keyClicks(w, QStringLiteral("05/03/26"));
     }},
    {"DBCurrencyEdit", "valor",
     [](QWidget *p, db::DataSource *) { return new ui::DBCurrencyEdit(p, QStringLiteral("DBV")); },
     [](QWidget *w) { typeAtEnd(w, QStringLiteral("7")); }},
    {"DBComboBox typed", "tipo",
     [](QWidget *p, db::DataSource *) {
         // The drop-down style is the one given here so that the user can type: "Z" is neither of
         // the two items, so it stands for typed text and not for a choice from the list.
         auto *c = new ui::DBComboBox(p, QStringLiteral("DBC"), ui::ComboBox::Style::DropDown);
         c->setItems({QStringLiteral("F"), QStringLiteral("J")});
         return c;
     },
     [](QWidget *w) { typeAtEnd(w, QStringLiteral("Z")); }},
    {"DBLookupComboBox", "empresa",
     [](QWidget *p, db::DataSource *list) {
         auto *c = new ui::DBLookupComboBox(p, QStringLiteral("DBL"));
         // The choices come from the fixture's second source, while the key codigo_empresa of the
         // chosen row goes to the field empresa. One press of Down therefore changes the field
         // without any typing.
         c->setListSource(list);
         c->setKeyField(QStringLiteral("codigo_empresa"));
         c->setListField(QStringLiteral("razao_social"));
         return c;
     },
     [](QWidget *w) { QTest::keyClick(w, Qt::Key_Down); }},
    {"DBCheckBox", "ativo",
     [](QWidget *p, db::DataSource *) {
         auto *c = new ui::DBCheckBox(p, QStringLiteral("DBX"), QStringLiteral("Ativo"));
         // The field holds the letters S and N, and one Space switches between the two states, so
         // it ends up different from what it was.
         c->setValueChecked(QStringLiteral("S"));
         c->setValueUnchecked(QStringLiteral("N"));
         return c;
     },
     [](QWidget *w) { QTest::keyClick(w, Qt::Key_Space); }},
};

// What dies first; the rest follows in the fixture's order (form, data source, dataset). A form
// inside another window goes without being deactivated first.
enum class FirstToGo { Form, FormInsideAWindow, Control, DataSet, DataSource };

// The result becomes part of a generated test name, so each string has to stay plain letters. The
// switch has no default, which lets a compiler warn when an enumerator is added; the final return
// covers values outside the enum.
const char *nameOf(FirstToGo f)
{
    switch (f) {
    case FirstToGo::Form:
        return "Form";
    case FirstToGo::FormInsideAWindow:
        return "FormInsideAWindow";
    case FirstToGo::Control:
        return "Control";
    case FirstToGo::DataSet:
        return "DataSet";
    case FirstToGo::DataSource:
        return "DataSource";
    }
    return "";
}

// The parameter pairs an index into controlKinds with what is destroyed first.
class FocusedControlLifetime : public UiDataTest,
                               public ::testing::WithParamInterface<std::tuple<int, FirstToGo>>
{
protected:
    // The base goes first because the list query is opened on the connection it prepares.
    void SetUp() override
    {
        UiDataTest::SetUp();
        list = std::make_unique<db::Query>(*db);
        // Two constant rows, keys 1 and 2, that need no table; the lookup has a second row to move
        // to.
        list->setSql(
            QStringLiteral("SELECT 1 AS codigo_empresa, 'EMPRESA UM' AS razao_social UNION ALL "
                           "SELECT 2, 'EMPRESA DOIS' ORDER BY 1"));
        list->open();
        listSource = std::make_unique<db::DataSource>();
        listSource->setDataSet(list.get());
    }
    // The reverse of the set-up: a form still alive may hold a lookup that reads listSource, so
    // the base tears down before the source is reset, and the source goes before the query it
    // points to.
    void TearDown() override
    {
        UiDataTest::TearDown();
        listSource.reset();
        list.reset();
    }

    std::unique_ptr<db::Query> list;
    std::unique_ptr<db::DataSource> listSource;
};

// Binds and focuses one control, lets the user change it, destroys the chosen object and then
// whatever still has to go, and checks that the control is gone, no error was recorded, no exit
// ran and the field holds the expected value.
TEST_P(FocusedControlLifetime, GoesWithoutWritingOrTouchingWhatIsGone)
{
    const ControlKind &kind = controlKinds[std::get<0>(GetParam())];
    const FirstToGo first = std::get<1>(GetParam());
    const QString field = QString::fromLatin1(kind.field);
    // Taken before any control is bound, so it is the stored value the final comparison needs.
    const QString before = q->fieldByName(field).asString();

    // QPointer turns null when the widget is destroyed by any route, so the later isNull check
    // reads no freed memory.
    QPointer<QWidget> control = kind.make(form.get(), listSource.get());
    // A second focusable control gives the focus somewhere to go when the first one disappears,
    // which is when an exit could run by mistake.
    auto *other = new ui::DBEdit(form.get(), QStringLiteral("DBE_Codigo"));
    other->move(0, 120);
    for (QWidget *w : {control.data(), static_cast<QWidget *>(other)}) {
        // The loop variable is a QWidget, which is not related to DBControl by inheritance; only a
        // dynamic_cast can cross to the control's other base.
        auto *c = dynamic_cast<ui::DBControl *>(w);
        c->setDataSource(ds.get());
        c->setDataField(w == other ? QStringLiteral("codigo") : field);
    }
    int exits = 0;
    // The counter is captured by reference and outlives the control, since every branch of the
    // switch below destroys it before the function ends.
    ui::control(control)->onExit = [&] { ++exits; };
    std::unique_ptr<QWidget> host;
    if (first == FirstToGo::FormInsideAWindow) {
        host = std::make_unique<QWidget>();
        host->resize(700, 400);
        // The form now has two owners, the fixture's pointer and its Qt parent. Resetting it in
        // the switch removes it from host's children, so host does not delete it a second time.
        form->setParent(host.get());
        // Changing the parent hides a widget in Qt, so the form needs its own show besides that of
        // the host.
        form->show();
        host->show();
    } else {
        showForm();
    }
    // Only a top-level window can become active, so with a host the wait is on the host and not on
    // the form.
    QWidget *window = host ? host.get() : form.get();
    // QApplication::focusWidget answers for the active window; without this wait the focus check
    // could run too early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    control->setFocus();
    // Simulated keys reach the widget they are given even without focus, so a missing focus would
    // otherwise go unnoticed and the case would test nothing.
    ASSERT_EQ(QApplication::focusWidget(), control.data());
    kind.userChanges(control);
    ASSERT_EQ(q->state(), db::DataSetState::Edit) << "the user's change put the dataset in edit";

    // Each branch ends with the control destroyed. The two that remove the dataset or the data
    // source first look at the still living control in between.
    switch (first) {
    case FirstToGo::Form:
    case FirstToGo::FormInsideAWindow:
        form.reset();
        break;
    case FirstToGo::Control:
        // The form and the other control stay alive here; the fixture's tear-down takes them.
        delete control.data();
        break;
    case FirstToGo::DataSet:
        q.reset();
        // The control still holds the typed text at this point, yet it must have dropped its
        // field; only then does the form go.
        EXPECT_EQ(dynamic_cast<ui::DBControl *>(control.data())->field(), nullptr);
        form.reset();
        break;
    case FirstToGo::DataSource:
        ds.reset();
        // The control must have forgotten its source before it is destroyed itself, or its
        // destructor would follow a dangling pointer.
        EXPECT_EQ(dynamic_cast<ui::DBControl *>(control.data())->dataSource(), nullptr);
        form.reset();
        break;
    }
    // Runs what was queued before the destruction, so a late access to something gone shows up
    // before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(control.isNull());
    EXPECT_EQ(errors.join('\n').toStdString(), "");
    EXPECT_EQ(exits, 0) << "a control that goes does not leave";
    // With the dataset gone there is no field to read, and for the data source going first no
    // value is asserted.
    if (q && (first == FirstToGo::Form || first == FirstToGo::FormInsideAWindow ||
              first == FirstToGo::Control)) {
        // string_view compares the characters; comparing the two char pointers would depend on
        // where the literals are stored. A choice reaches the field at once, while typed text
        // waits for the exit that did not happen: "FORNECEDOR A" with an X typed after it still
        // reads "FORNECEDOR A".
        if (kind.name == std::string_view("DBLookupComboBox") ||
            kind.name == std::string_view("DBCheckBox"))
            EXPECT_NE(q->fieldByName(field).asString(), before) << "a choice is written at once";
        else
            EXPECT_EQ(q->fieldByName(field).asString(), before)
                << "what was still typed goes with the control";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryOrder, FocusedControlLifetime,
    ::testing::Combine(::testing::Range(0, int(std::size(controlKinds))),
                       ::testing::Values(FirstToGo::Form, FirstToGo::FormInsideAWindow,
                                         FirstToGo::Control, FirstToGo::DataSet,
                                         FirstToGo::DataSource)),
    [](const ::testing::TestParamInfo<std::tuple<int, FirstToGo>> &info) {
        // Test names may hold just letters, digits and underscores, so "DBComboBox typed" with
        // Control becomes "DBComboBox_typed_ControlFirst". The cast matters because isalnum is
        // undefined for negative char values.
        std::string n = controlKinds[std::get<0>(info.param)].name;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n + "_" + nameOf(std::get<1>(info.param)) + "First";
    });

using LifetimeTest = UiDataTest;

// A data grid or a table view (the widget and its Qt view) with the columns codigo and nome.
std::pair<QWidget *, QTableView *> makeGrid(bool tableView, QWidget *parent, db::DataSource *source)
{
    QWidget *grid;
    QTableView *table;
    if (tableView) {
        auto *view = new ui::GridTableView(parent, QStringLiteral("view_Fornecedor"));
        // The field names are in capitals here and in lower case for the data grid; the cell
        // checks of the callers hold for both, so the lookup must ignore case.
        view->createColumn(QStringLiteral("view_FornecedorCODIGO"), QStringLiteral("CODIGO"));
        view->createColumn(QStringLiteral("view_FornecedorNOME"), QStringLiteral("NOME"), {}, 200);
        view->setDataSource(source);
        grid = view;
        table = view->tableView();
    } else {
        auto *g = new ui::DBGrid(parent, QStringLiteral("DBGrid1"));
        g->addColumn(QStringLiteral("codigo"));
        g->addColumn(QStringLiteral("nome"), {}, 200);
        g->setDataSource(source);
        // The data grid is itself the Qt view, so both results are the same object; a table view
        // instead wraps its Qt view, and deleting the first result takes the second with it.
        grid = table = g;
    }
    grid->resize(400, 200);
    return {grid, table};
}

// The counterpart of the lifetime cases: here the control stays and loses the focus, and that is
// what writes its text.
TEST_F(LifetimeTest, LeavingAControlByFocusStillWritesItsText)
{
    auto *nome = new ui::DBEdit(form.get(), QStringLiteral("DBE_Nome"));
    auto *memo = new ui::DBMemo(form.get(), QStringLiteral("DBM_Nome"));
    memo->move(0, 40);
    for (ui::DBControl *c :
         {static_cast<ui::DBControl *>(nome), static_cast<ui::DBControl *>(memo)}) {
        c->setDataSource(ds.get());
        c->setDataField(QStringLiteral("nome"));
    }
    showForm();
    nome->setFocus();
    typeAtEnd(nome, QStringLiteral("1"));
    // Moving the focus writes "FORNECEDOR A1" from the edit. The memo shows the same field, so it
    // must pick up the new text before the next keys are added.
    memo->setFocus();
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("FORNECEDOR A1"));
    // In a memo End stops at the end of the line; with Ctrl it goes to the end of the text, so "2"
    // lands after "A1" and gives "A12".
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("2"));
    nome->setFocus();
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("FORNECEDOR A12"));
}

// A grid whose cell editor has the focus and a typed text goes (alone or with its form, or after
// its dataset): the text goes with it and nothing reaches the half-destroyed view.
TEST_F(LifetimeTest, AGridGoesWhileItsCellEditorHasTheFocus)
{
    for (const bool tableView : {false, true}) {
        for (const FirstToGo first : {FirstToGo::Control, FirstToGo::Form, FirstToGo::DataSet}) {
            SCOPED_TRACE(std::string(tableView ? "table view, " : "data grid, ") + nameOf(first) +
                         " first");
            // Each round destroys part of the fixture, and the framework sets it up once per test,
            // so it is rebuilt by hand for all six combinations.
            TearDown();
            SetUp();
            const auto [made, table] = makeGrid(tableView, form.get(), ds.get());
            // The plain table pointer dangles once the switch has run, so the checks after it go
            // through this guarded one.
            QPointer<QWidget> grid = made;
            showForm();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            // An item view takes mouse input on its viewport. Row 1, column 1 is the name of the
            // second record, "FORNECEDOR B".
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(1, 1)).center());
            QTest::keyClicks(table, QStringLiteral("N"));
            // The key sent to the table opens an editor that takes the focus; the remaining
            // letters must be sent to that editor, as simulated keys go to the widget named.
            QWidget *editor = QApplication::focusWidget();
            ASSERT_NE(editor, table) << "the first key opens the cell editor";
            QTest::keyClicks(editor, QStringLiteral("OVO"));
            ASSERT_EQ(q->state(), db::DataSetState::Edit);

            switch (first) {
            case FirstToGo::Control:
                delete grid.data();
                break;
            case FirstToGo::Form:
                form.reset();
                break;
            // The dataset dies while the editor is still open, then the form takes grid and editor
            // with it.
            case FirstToGo::DataSet:
                q.reset();
                form.reset();
                break;
            default:
                break;
            }
            QApplication::processEvents();
            EXPECT_TRUE(grid.isNull());
            EXPECT_EQ(errors.join('\n').toStdString(), "");
            // The clicked record is still current, so its name shows whether the typed text leaked
            // into the field.
            if (q) {
                EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(),
                          QStringLiteral("FORNECEDOR B"));
            }
        }
    }
}

// Every other control bound to a data source (grids, navigator, control grid, labels, lookup
// lists) outlives its data source and dataset, in either order, and shows nothing afterwards.
TEST_F(LifetimeTest, ControlsOutliveTheirDataSourceAndDataSetInEitherOrder)
{
    for (const bool dataSetFirst : {true, false}) {
        SCOPED_TRACE(dataSetFirst ? "dataset first" : "data source first");
        // A separate dataset and source, held by plain pointers so that either can be deleted
        // first. The fixture's own pair stays alive throughout.
        auto *q2 = new db::Query(*db);
        q2->setSql(
            QStringLiteral("SELECT codigo, nome, empresa FROM fornecedor_teste ORDER BY codigo"));
        q2->setCachedUpdates(true);
        q2->open();
        auto *ds2 = new db::DataSource;
        ds2->setDataSet(q2);
        auto *grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid1"));
        grid->setDataSource(ds2);
        // In Fatal mode the tester ends the process on a broken model rule, such as a row count
        // that changes without the matching signals.
        QAbstractItemModelTester gridTester(grid->dataModel(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Teste"));
        view->createColumn(QStringLiteral("view_TesteNOME"), QStringLiteral("NOME"));
        view->setDataSource(ds2);
        QAbstractItemModelTester viewTester(view->tableView()->model(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        auto *nav = new ui::DBNavigator(form.get(), QStringLiteral("DBNavigator1"));
        nav->setDataSource(ds2);
        auto *ctrl = new ui::DBCtrlGrid(form.get(), QStringLiteral("DBCtrlGrid1"));
        ctrl->setGeometry(0, 250, 300, 120);
        ctrl->setRowCount(2);
        ctrl->setDataSource(ds2);
        // The edit is placed on the control grid's panel and bound before refresh, so the grid is
        // brought up to date with its content in place.
        auto *inPanel = new ui::DBEdit(ctrl->panel(), QStringLiteral("DBE_Painel"));
        inPanel->setDataSource(ds2);
        inPanel->setDataField(QStringLiteral("nome"));
        ctrl->refresh();
        auto *label = new ui::DBText(form.get(), QStringLiteral("DBText1"));
        label->setDataSource(ds2);
        label->setDataField(QStringLiteral("nome"));
        auto *lookup = new ui::DBLookupComboBox(form.get(), QStringLiteral("DBL_Fornecedor"));
        // Two sources meet in this control: the list comes from the pair that will die, the value
        // from the fixture's. Key 1001 finds "FORNECEDOR A", and later the list must empty
        // although the value's source is still there.
        lookup->setListSource(ds2);
        lookup->setKeyField(QStringLiteral("codigo"));
        lookup->setListField(QStringLiteral("nome"));
        lookup->setDataSource(ds.get());
        lookup->setDataField(QStringLiteral("codigo"));
        showForm();
        EXPECT_EQ(grid->dataModel()->rowCount(), 3);
        EXPECT_TRUE(nav->button(ui::NavigateButton::Next)->isEnabled());
        EXPECT_TRUE(ctrl->rowPanel(1)->isVisible());
        EXPECT_EQ(lookup->currentText(), QStringLiteral("FORNECEDOR A"));
        inPanel->setFocus();
        // Leaves unsaved text and a dataset in Edit, so the deletion below hits a control in the
        // middle of a change.
        typeAtEnd(inPanel, QStringLiteral("X"));
        ASSERT_EQ(q2->state(), db::DataSetState::Edit);

        if (dataSetFirst) {
            delete q2;
            QApplication::processEvents();
            // The data source is still alive here, so the emptying must come from the dataset's
            // own end and not from the source's.
            EXPECT_EQ(grid->dataModel()->rowCount(), 0);
            EXPECT_EQ(view->tableView()->model()->rowCount(), 0);
            EXPECT_EQ(label->text(), QString()) << "the source stays, its dataset gone";
            EXPECT_EQ(inPanel->text(), QString());
            delete ds2;
        } else {
            // Now the dataset survives, still in Edit, but the controls reached it through the
            // source and must let go of both.
            delete ds2;
            QApplication::processEvents();
            EXPECT_EQ(grid->dataModel()->rowCount(), 0);
            EXPECT_EQ(grid->dataSource(), nullptr);
            EXPECT_EQ(nav->dataSource(), nullptr);
            delete q2;
        }
        QApplication::processEvents();
        EXPECT_EQ(label->text(), QString());
        EXPECT_EQ(inPanel->text(), QString());
        for (ui::NavigateButton b : {ui::NavigateButton::First, ui::NavigateButton::Next,
                                     ui::NavigateButton::Post, ui::NavigateButton::Refresh})
            EXPECT_FALSE(nav->button(b)->isEnabled()) << "no dataset, no button";
        EXPECT_FALSE(ctrl->rowPanel(1)->isVisible()) << "no dataset, no other rows";
        EXPECT_EQ(lookup->count(), 0);
        EXPECT_EQ(errors.join('\n').toStdString(), "");
        // What is left still repaints, moves and goes without the dataset.
        grid->viewport()->repaint();
        view->tableView()->viewport()->repaint();
        ctrl->repaint();
        // A key press on a grid without rows has no current cell to move from.
        QTest::keyClick(grid, Qt::Key_Down);
        // The edit on the panel is not listed, because it belongs to the control grid and goes
        // with it.
        for (QWidget *w : {static_cast<QWidget *>(grid), static_cast<QWidget *>(view),
                           static_cast<QWidget *>(nav), static_cast<QWidget *>(ctrl),
                           static_cast<QWidget *>(label), static_cast<QWidget *>(lookup)})
            delete w;
        EXPECT_EQ(errors.join('\n').toStdString(), "");
        form->hide(); // the next round's widgets show with the form
    }
}

// A master view whose detail view, or the detail's data source, goes first: the detail tables
// under the expanded records go or empty, and the master still paints.
TEST_F(LifetimeTest, AMasterViewOutlivesItsDetailViewAndItsDataSource)
{
    for (const bool viewFirst : {true, false}) {
        SCOPED_TRACE(viewFirst ? "detail view first" : "detail data source first");
        // Declared before the source and on the stack, so it outlives the source in both rounds.
        db::Query itens(*db);
        itens.setSql(QStringLiteral("SELECT codigo, nome FROM fornecedor_teste ORDER BY codigo"));
        itens.open();
        auto *dsItens = new db::DataSource;
        dsItens->setDataSet(&itens);
        auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Mestre"));
        view->resize(500, 300);
        view->createColumn(QStringLiteral("view_MestreCODIGO"), QStringLiteral("codigo"));
        view->setDataSource(ds.get());
        // The detail view is a child of the form and not of the master, so deleting the master
        // does not remove it; the guarded pointer tells whether it is already gone.
        QPointer<ui::GridTableView> detail =
            new ui::GridTableView(form.get(), QStringLiteral("view_Detalhe"));
        detail->createColumn(QStringLiteral("view_DetalheNOME"), QStringLiteral("nome"));
        detail->setDataSource(dsItens);
        // Both sides are matched on codigo, which is unique in this table, so an expanded record
        // has exactly one detail row.
        view->setDetailView(detail, QStringLiteral("codigo"), QStringLiteral("codigo"));
        QAbstractItemModelTester tester(view->tableView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        showForm();
        view->setDetailExpanded(0, true);
        QPointer<QTableView> table = view->detailTable(0);
        ASSERT_FALSE(table.isNull());
        EXPECT_EQ(table->model()->rowCount(), 1);

        if (viewFirst) {
            delete detail.data();
            EXPECT_TRUE(table.isNull()) << "the detail tables go with the detail view";
            EXPECT_EQ(view->detailTable(0), nullptr);
            EXPECT_EQ(view->detailRecordCount(0), 0);
            delete dsItens;
        } else {
            // Losing the source empties the detail table but keeps the widget, unlike losing the
            // detail view, which removes it.
            delete dsItens;
            ASSERT_FALSE(table.isNull());
            EXPECT_EQ(table->model()->rowCount(), 0);
            (void)table->grab();
        }
        (void)view->grab();
        // Expanding another record and moving the master afterwards runs the detail code again
        // with its view or its source missing.
        view->setDetailExpanded(1, true);
        q->next();
        (void)view->grab();
        EXPECT_EQ(errors.join('\n').toStdString(), "");
        delete view;
        // In the round that deleted the detail view first the pointer is null, and deleting null
        // does nothing.
        delete detail.data();
        form->hide();
    }
}

// The grid's current row while the dataset deletes rows, with the grid shown, never shown, or
// shown and hidden again; both kinds of grid, each model under the model tester.
TEST_F(LifetimeTest, DeletingRowsWhileTheGridIsHiddenKeepsTheRowsAndTheCurrentRow)
{
    (void)db->exec(QStringLiteral("DELETE FROM fornecedor_teste WHERE codigo = 1003"));
    // The row was removed by plain SQL, behind the open dataset, so it has to be reopened to count
    // 1001 and 1002.
    q->close();
    q->open();
    ASSERT_EQ(q->rowCount(), 2);
    enum class Shown { Never, Yes, ThenHidden };
    struct Case
    {
        const char *name;
        bool tableView;
        Shown shown;
        // The row made current and then deleted; kept is the codigo of the one that remains.
        int deleteRow;
        QString kept;
    };
    // Deleting row 0 leaves 1002, which moves up to row 0; deleting row 1 leaves 1001 and the
    // current row must step back from 1 to 0. That is why the checks expect row 0 in each case.
    const Case cases[] = {
        {"data grid never shown, first row", false, Shown::Never, 0, QStringLiteral("1002")},
        {"data grid hidden again, first row", false, Shown::ThenHidden, 0, QStringLiteral("1002")},
        {"data grid shown, first row", false, Shown::Yes, 0, QStringLiteral("1002")},
        {"data grid never shown, last row", false, Shown::Never, 1, QStringLiteral("1001")},
        {"table view never shown, first row", true, Shown::Never, 0, QStringLiteral("1002")},
        {"table view hidden again, first row", true, Shown::ThenHidden, 0, QStringLiteral("1002")},
        {"table view shown, first row", true, Shown::Yes, 0, QStringLiteral("1002")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round deleted both rows and the fixture is not rebuilt, so the pending
        // deletions are undone first; otherwise there would be no row to start from.
        q->cancelUpdates();
        q->first();
        errors.clear();
        const auto [grid, table] = makeGrid(c.tableView, form.get(), ds.get());
        QAbstractItemModelTester tester(table->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        if (c.shown != Shown::Never)
            showForm();
        if (c.shown == Shown::ThenHidden) {
            // Hides the grid alone while the form stays visible, unlike the never-shown cases,
            // where the form itself is hidden.
            grid->hide();
            QApplication::processEvents();
        }
        q->setCurrentRow(c.deleteRow);
        // The view must follow the dataset's current row even while hidden, or the deletion below
        // would not start from the intended cell.
        ASSERT_EQ(table->currentIndex().row(), c.deleteRow);

        q->deleteRecord();
        QApplication::processEvents();
        EXPECT_EQ(errors.join('\n').toStdString(), "");
        EXPECT_EQ(q->rowCount(), 1);
        EXPECT_EQ(q->currentRow(), 0);
        EXPECT_EQ(q->fieldByName(QStringLiteral("codigo")).asString(), c.kept);
        EXPECT_EQ(table->model()->rowCount(), 1);
        EXPECT_EQ(table->currentIndex().row(), 0);
        EXPECT_EQ(table->model()->index(0, 0).data().toString(), c.kept);

        // Brings back a grid that was hidden; in the never-shown cases the form is still hidden,
        // so the grid stays off screen.
        grid->show();
        table->viewport()->repaint();
        // Removes the last row: an empty dataset must leave the view with no rows and an invalid
        // current index, not with row 0.
        q->deleteRecord();
        QApplication::processEvents();
        EXPECT_EQ(errors.join('\n').toStdString(), "");
        EXPECT_EQ(table->model()->rowCount(), 0);
        EXPECT_FALSE(table->currentIndex().isValid());
        // The form serves all rounds, so the grid is removed here and the form hidden for the next
        // case to start unseen.
        delete grid;
        form->hide();
    }
}

} // namespace

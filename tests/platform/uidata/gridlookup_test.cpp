// The list editor of a grid column and the memo's limit, on a real banded view over the
// suppliers of the fixture: what the cells show, choices typed and clicked, what reaches the row.

#include "uidatatest.h"

#include <tests/support/ui_driver.h>

#include <platform/db/field.h>
#include <platform/ui/vclclass.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridlookupproperties.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

namespace {

using ui::test::clickCell;
using ui::test::typeIntoCell;

// Drives the list editor of a grid column and the length limit of a memo column with real mouse
// and key events. SetUp opens two lists made of literal rows, one with text keys and a null item,
// one with integer keys, and makeView ties them to columns 2 and 3 of a view over the suppliers. A
// test then focuses a row, opens an editor, chooses, and clicks another row so that the edit
// posts. Results are checked in three places: the cell's text, the field's value and the dataset's
// state. Nothing is sorted or filtered, so grid rows and dataset rows share their numbers.
class GridLookupTest : public UiDataTest
{
protected:
    void SetUp() override
    {
        // Has to come first: the queries below are built on the db of the base fixture.
        UiDataTest::SetUp();
        tipos = std::make_unique<db::Query>(*db);
        // ordem is there for the sort alone. It puts the null item at 0, Física at 1 and Jurídica
        // at 2, and the tests count on these positions when they press the arrow keys or click an
        // item of the dropped list.
        tipos->setSql(QStringLiteral(
            "SELECT codigo, descricao FROM (VALUES (0, CAST(NULL AS VARCHAR), CAST(NULL AS "
            "VARCHAR)), (1, 'F', 'Física'), (2, 'J', 'Jurídica')) AS t (ordem, codigo, "
            "descricao) ORDER BY ordem"));
        tipos->open();
        dsTipos = std::make_unique<db::DataSource>();
        dsTipos->setDataSet(tipos.get());
        empresas = std::make_unique<db::Query>(*db);
        // The cast gives an integer key while the supplier's empresa field is numeric, so the
        // lookup has to match across the two types. The order of these rows is left open, since
        // the tests find companies by key and don't step through them.
        empresas->setSql(QStringLiteral("SELECT CAST(codigo AS INTEGER) codigo, nome FROM (VALUES "
                                        "(1, 'Matriz'), (2, 'Filial Sul')) AS e (codigo, nome)"));
        empresas->open();
        dsEmpresas = std::make_unique<db::DataSource>();
        dsEmpresas->setDataSet(empresas.get());
    }
    void TearDown() override
    {
        // The form goes before the lists its columns read, each source before the query it points
        // at, and the base last, because both queries were built on its db.
        form.reset();
        dsTipos.reset();
        tipos.reset();
        dsEmpresas.reset();
        empresas.reset();
        UiDataTest::TearDown();
    }

    // codigo, nome, tipo (list of kinds), empresa (list of companies, numeric keys).
    ui::GridBandedTableView *makeView()
    {
        auto *v = new ui::GridBandedTableView(form.get(), QStringLiteral("view_Fornecedor"));
        v->resize(600, 250);
        v->createColumn(QStringLiteral("c1"), QStringLiteral("codigo"));
        v->createColumn(QStringLiteral("c2"), QStringLiteral("nome"), {}, 200);
        auto *tipo = v->createColumn(QStringLiteral("c3"), QStringLiteral("tipo"), {}, 120);
        auto *empresa = v->createColumn(QStringLiteral("c4"), QStringLiteral("empresa"), {}, 120);
        // This list is kept in a member so that a test can question it directly; the company list
        // is reached through its column alone.
        lista = new ui::GridLookupProperties(form.get(), QStringLiteral("listaTipo"));
        lista->setListSource(dsTipos.get());
        lista->setKeyField(QStringLiteral("codigo"));
        lista->setListField(QStringLiteral("descricao"));
        tipo->setProperties(lista);
        auto *listaEmpresa = new ui::GridLookupProperties(form.get());
        listaEmpresa->setListSource(dsEmpresas.get());
        listaEmpresa->setKeyField(QStringLiteral("codigo"));
        listaEmpresa->setListField(QStringLiteral("nome"));
        empresa->setProperties(listaEmpresa);
        // The source is set last, when the columns already have their fields and lists.
        v->setDataSource(ds.get());
        return v;
    }
    QVariant tipoDaLinha(int row)
    {
        // This moves the dataset, so the tests first check that it is back in Browse. Afterwards
        // row is the current one, which the next click has to reckon with.
        q->setCurrentRow(row);
        return q->fieldByName(QStringLiteral("tipo")).value();
    }
    /// The list editor open on the kind cell of row (nullptr when none).
    static QComboBox *editorOf(QTableView *t, int row)
    {
        // Column 2 is tipo. A cell without a widget gives null, and so does a widget of another
        // kind through the cast.
        return qobject_cast<QComboBox *>(t->indexWidget(t->model()->index(row, 2)));
    }
    static QPoint arrowPoint(QTableView *t, int row, int column)
    {
        // Five pixels in from the right edge of the cell, at half its height, in the coordinates
        // of the viewport.
        const QRect r = t->visualRect(t->model()->index(row, column));
        return QPoint(r.right() - 5, r.center().y());
    }

    std::unique_ptr<db::Query> tipos, empresas;
    std::unique_ptr<db::DataSource> dsTipos, dsEmpresas;
    // Set by makeView; it stays null in the memo test, which builds a view of its own.
    ui::GridLookupProperties *lista = nullptr;
};

TEST_F(GridLookupTest, CellsShowTheListTextOfTheirKey)
{
    ui::GridBandedTableView *v = makeView();
    QTableView *t = v->tableView();
    // In this mode the first breach of the model's contract ends the run, also when it comes from
    // the edit and cancel further down.
    QAbstractItemModelTester tester(t->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    showForm();
    const QAbstractItemModel *m = t->model();
    const QStringList shown = {m->index(0, 2).data().toString(), m->index(1, 2).data().toString(),
                               m->index(0, 3).data().toString(), m->index(1, 3).data().toString(),
                               m->index(2, 3).data().toString()};
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Física"), QStringLiteral("Jurídica"),
                                  QStringLiteral("Matriz"), QStringLiteral("Filial Sul"),
                                  QStringLiteral("Matriz")}))
        << "a numeric field finds an integer key";
    q->setCurrentRow(2);
    q->edit();
    // Only the pending edit holds X. The cancel below drops it, so the stored row keeps its own
    // kind.
    q->fieldByName(QStringLiteral("tipo")).setAsString(QStringLiteral("X"));
    EXPECT_EQ(m->index(2, 2).data().toString(), QString()) << "a key not in the list shows nothing";
    q->cancel();
    EXPECT_EQ(ui::vclClassName(lista), "TcxEditRepositoryLookupComboBoxItem");
    EXPECT_EQ(lista->rowOfKey(QVariant()), 0) << "the empty item stands for a null key";
}

TEST_F(GridLookupTest, TypedLettersAndArrowKeysChooseAndTheRowPostsOnLeavingIt)
{
    ui::GridBandedTableView *v = makeView();
    QTableView *t = v->tableView();
    showForm();
    // Row 0 starts as F, so a J in the field can only come from this key.
    typeIntoCell(t, 0, 2, QStringLiteral("J"));
    QComboBox *box = editorOf(t, 0);
    ASSERT_NE(box, nullptr) << "typing opens the list editor";
    // The null item, Física and Jurídica.
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentText(), QStringLiteral("Jurídica"));
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    EXPECT_EQ(q->fieldByName(QStringLiteral("tipo")).asString(), QStringLiteral("J"))
        << "a choice is the field's at once";
    // From Jurídica at 2, one Up gives Física at 1 and a second the null item at 0; the two Downs
    // further on lead back to 2. The field is read with the editor still open, so each step has to
    // write it, not the closing.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(q->fieldByName(QStringLiteral("tipo")).asString(), QStringLiteral("F"));
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_TRUE(q->fieldByName(QStringLiteral("tipo")).isNull()) << "the empty item clears";
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents(); // the editor closes once the key is handled
    EXPECT_EQ(editorOf(t, 0), nullptr) << "Enter closes the editor";
    EXPECT_EQ(t->model()->index(0, 2).data().toString(), QStringLiteral("Jurídica"));
    // Going to another row posts the edit, so the J read back afterwards is the stored value.
    clickCell(t, 1, 0);
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    EXPECT_EQ(tipoDaLinha(0).toString(), QStringLiteral("J"));

    // Alt+Down drops the list; Down and Enter in it choose.
    clickCell(t, 2, 2);
    // F2 opens the editor without typing anything, so Física stays chosen and a single Down in the
    // list reaches Jurídica.
    QTest::keyClick(t, Qt::Key_F2);
    box = editorOf(t, 2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("Física"));
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(q->fieldByName(QStringLiteral("tipo")).asString(), QStringLiteral("J"));
}

TEST_F(GridLookupTest, TheArrowOfTheFocusedRowDropsTheListAndAClickChooses)
{
    ui::GridBandedTableView *v = makeView();
    QTableView *t = v->tableView();
    showForm();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, arrowPoint(t, 1, 2));
    EXPECT_EQ(editorOf(t, 1), nullptr)
        << "the first click focuses the row; its arrow is not drawn yet";
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, arrowPoint(t, 1, 2));
    QComboBox *box = editorOf(t, 1);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->view()->isVisible()) << "the arrow drops the list down";
    QAbstractItemView *list = box->view();
    // Item 1 is Física and the row held J, so the click makes a real change. The mouse event goes
    // to the list's viewport, where an item view takes its clicks.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(q->fieldByName(QStringLiteral("tipo")).asString(), QStringLiteral("F"));
    EXPECT_EQ(t->model()->index(1, 2).data().toString(), QStringLiteral("Física"));
    clickCell(t, 0, 0);
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    EXPECT_EQ(tipoDaLinha(1).toString(), QStringLiteral("F"));

    // A read-only column opens no editor, typed or clicked.
    v->columnByField(QStringLiteral("tipo"))->setReadOnly(true);
    // tipoDaLinha(1) left row 1 current. This click brings the focus back to row 0; without it the
    // next one would merely focus the row and prove nothing about the arrow.
    clickCell(t, 0, 2);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, arrowPoint(t, 0, 2));
    typeIntoCell(t, 0, 2, QStringLiteral("J"));
    EXPECT_EQ(editorOf(t, 0), nullptr);
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    EXPECT_EQ(tipoDaLinha(0).toString(), QStringLiteral("F"));
}

TEST_F(GridLookupTest, AMemoTakesNoMoreThanItsLimitAndShowsTheFieldWhole)
{
    auto *v = new ui::GridBandedTableView(form.get(), QStringLiteral("view_Memo"));
    v->resize(600, 250);
    auto *nome = v->createColumn(QStringLiteral("c1"), QStringLiteral("nome"), {}, 200);
    auto *memo = new ui::GridEditProperties(form.get(), QStringLiteral("memo"),
                                            ui::GridEditProperties::Kind::Memo);
    // Ten is two less than the twelve characters of FORNECEDOR A, so the stored names are already
    // over the limit.
    memo->setMaxLength(10);
    nome->setProperties(memo);
    v->setDataSource(ds.get());
    showForm();
    QTableView *t = v->tableView();
    EXPECT_EQ(t->model()->index(0, 0).data().toString(), QStringLiteral("FORNECEDOR A"))
        << "the limit is the editor's, not the cell's";
    clickCell(t, 1, 0);
    QTest::keyClick(t, Qt::Key_F2);
    auto *box = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    // With everything selected the typing replaces the old name: of the fourteen letters A to J
    // stay and K to N are refused.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("ABCDEFGHIJ"));
    // This inserts without key events, so a limit that watched the keys alone would fail here. The
    // text already has ten characters, so none of XYZ fits.
    box->insertPlainText(QStringLiteral("XYZ"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("ABCDEFGHIJ")) << "pasted text is cut too";
    clickCell(t, 0, 0);
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    q->setCurrentRow(1);
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("ABCDEFGHIJ"));

    // Opening a longer text the field holds cuts nothing; typing into it adds nothing.
    clickCell(t, 2, 0);
    QTest::keyClick(t, Qt::Key_F2);
    box = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("FORNECEDOR C"));
    // At the end and with nothing selected, XY could only lengthen the text.
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral("XY"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("FORNECEDOR C"));
    // The text has twelve characters. Three steps back leave the nine of FORNECEDO, and the
    // exclamation mark makes ten, exactly the limit.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("!"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("FORNECEDO!")) << "back under the limit, it takes";
    clickCell(t, 0, 0);
    q->setCurrentRow(2);
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("FORNECEDO!"));
}

} // namespace

// Grouping with collapsible group rows and the master-detail level of the table views, with
// every model under QAbstractItemModelTester.

#include "uidatatest.h"

#include <platform/db/field.h>
#include <platform/ui/stylerepository.h>
#include <platform/ui/stylesheet.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridroles.h>
#include <platform/uidata/gridrowsmodel.h>
#include <platform/uidata/gridtableview.h>

#include <QAbstractItemModelTester>
#include <QTableView>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using GridGroupingTest = UiDataTest;

// Display rows as text: "[F] ..." for a group row (+ expanded, - collapsed), "codigo|nome" for a
// record, "  (detail)" for a detail row.
QString rows(const ui::GridTableView &v)
{
    // Reads the model behind the table and not the dataset, so collapsed records are missing and
    // group and detail rows appear where the user sees them.
    const QAbstractItemModel *m = v.tableView()->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        const auto kind = ui::GridRowKind(m->index(r, 0).data(ui::RowKindRole).toInt());
        if (kind == ui::GridRowKind::Group)
            out << (m->index(r, 0).data(ui::ExpandedRole).toBool() ? "+" : "-") +
                       m->index(r, 0).data().toString();
        else if (kind == ui::GridRowKind::Detail)
            out << QStringLiteral("  (detail)");
        else
            out << m->index(r, 0).data().toString() + '|' + m->index(r, 1).data().toString();
    }
    return out.join('\n');
}

QPoint boxPoint(QTableView *t, int row)
{
    // Seven pixels from the left edge of the first cell falls on the expand box, for group rows
    // and for master records alike. The row has to be scrolled into view, or the point lies
    // outside the viewport.
    const QRect r = t->visualRect(t->model()->index(row, 0));
    return QPoint(r.left() + 7, r.center().y());
}

// Fixture with a view of three columns grouped by tipo. The records are 1001 and 1003 of type F
// and 1002 of type J, so the groups cut across the dataset order.
class GroupedView : public GridGroupingTest
{
protected:
    void SetUp() override
    {
        GridGroupingTest::SetUp();
        view = new ui::GridTableView(form.get(), QStringLiteral("view_ItensEntrada"));
        view->resize(600, 300);
        view->createColumn(QStringLiteral("c1"), QStringLiteral("codigo"));
        view->createColumn(QStringLiteral("c2"), QStringLiteral("nome"), QStringLiteral("Nome"),
                           200);
        tipo = view->createColumn(QStringLiteral("c3"), QStringLiteral("tipo"),
                                  QStringLiteral("Tipo"));
        view->setDataSource(ds.get());
        // Attached while the rows are still flat, so the switch to grouped rows on the next
        // statement is checked too.
        tester = std::make_unique<QAbstractItemModelTester>(
            view->tableView()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        tipo->setGroupIndex(0);
    }
    void TearDown() override
    {
        // The tester watches the view's model, so it goes before the base class takes its objects
        // down.
        tester.reset();
        GridGroupingTest::TearDown();
    }
    ui::GridTableView *view = nullptr;
    ui::GridColumn *tipo = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// A view that is not on screen while code writes its rows again and again (a routine over a
// hidden editor) shows, once on screen, what a view made then over the same rows shows, footer
// included; rows deleted, added or grouped while it was hidden are no exception.
TEST_F(GridGroupingTest, AViewOffScreenShowsItsRowsAsTheyAreOnceOnScreen)
{
    // One scenario: what else happens to the dataset or the view while it is hidden, and the rows
    // and footer sum expected afterwards.
    struct Case
    {
        const char *name;
        // Empty when nothing happens beyond the twenty writes; the loop tests it before calling.
        std::function<void(db::Query &, ui::GridTableView &)> meanwhile; // still hidden
        const char *rows;
        const char *sum; // the footer of the values
    };
    // The writes leave 1003 with the value 100 and 1002 has 10, so the first sum of 1.344,56 means
    // 1.234,56 for 1001. The other sums follow from these three values. The writes also leave 1003
    // as the current record, which is the one the second case deletes.
    const Case cases[] = {
        {"only the writes",
         {},
         "1001|FORNECEDOR A\n1002|FORNECEDOR B\n1003|NOVO NOME 19",
         "1.344,56"},
        {"the last row deleted", [](db::Query &d, ui::GridTableView &) { d.deleteRecord(); },
         "1001|FORNECEDOR A\n1002|FORNECEDOR B", "1.244,56"},
        {"the first row deleted",
         [](db::Query &d, ui::GridTableView &) {
             // Moves away from 1003 first; with 1001 gone the sum is 10 + 100 = 110,00.
             d.first();
             d.deleteRecord();
         },
         "1002|FORNECEDOR B\n1003|NOVO NOME 19", "110,00"},
        {"a row added",
         [](db::Query &d, ui::GridTableView &) {
             // The new record adds 5 to the sum, giving 1.349,56.
             d.append();
             d.fieldByName(QStringLiteral("codigo")).setAsFloat(1004);
             d.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("FORNECEDOR D"));
             d.fieldByName(QStringLiteral("valor")).setAsFloat(5);
             d.post();
         },
         "1001|FORNECEDOR A\n1002|FORNECEDOR B\n1003|NOVO NOME 19\n1004|FORNECEDOR D", "1.349,56"},
        {"grouped by type",
         [](db::Query &, ui::GridTableView &v) {
             // Column 2 is tipo. Groups start collapsed, so without fullExpand only the two group
             // rows would be listed. Grouping leaves the footer sum as it was.
             v.column(2)->setGroupIndex(0);
             v.fullExpand();
         },
         "+Tipo : F\n1001|FORNECEDOR A\n1003|NOVO NOME 19\n+Tipo : J\n1002|FORNECEDOR B",
         "1.344,56"},
    };
    // Used for both the hidden view and the fresh one: same columns, size, footers and data
    // source, so that their images can be compared pixel by pixel. The name prefix keeps the
    // column names of the two apart. The sum sits in column 3, the index given to footerText
    // below.
    auto makeView = [this](QWidget *parent, const QString &name) {
        auto *v = new ui::GridTableView(parent, name);
        v->setGeometry(0, 0, 600, 200);
        v->createColumn(name + QStringLiteral("c1"), QStringLiteral("codigo"))
            ->setFooter(ui::FooterKind::Count, QStringLiteral("Total:,0"));
        v->createColumn(name + QStringLiteral("c2"), QStringLiteral("nome"), QStringLiteral("Nome"),
                        200);
        v->createColumn(name + QStringLiteral("c3"), QStringLiteral("tipo"),
                        QStringLiteral("Tipo"));
        v->createColumn(name + QStringLiteral("c4"), QStringLiteral("valor"),
                        QStringLiteral("Valor"))
            ->setFooter(ui::FooterKind::Sum, QStringLiteral(",0.00"));
        v->setFooterVisible(true);
        v->setDataSource(ds.get());
        return v;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the cached changes of the previous case and reads the records again, so that every
        // case starts from the same three rows.
        q->cancelUpdates();
        q->close();
        q->open();
        auto *hidden = makeView(form.get(), QStringLiteral("view_Oculta"));
        QAbstractItemModelTester tester(hidden->tableView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Hidden before the form is shown, so the view has not been on screen when the writes
        // begin.
        hidden->hide();
        showForm();
        ASSERT_TRUE(q->locate(QStringLiteral("codigo"), 1003.0));
        q->edit();
        // Twenty writes within a single edit. The value runs from 81 up to 100 + 19 - 19 = 100 and
        // the name ends as NOVO NOME 19; only these last ones may appear.
        for (int i = 0; i < 20; ++i) {
            q->fieldByName(QStringLiteral("nome"))
                .setAsString(QStringLiteral("NOVO NOME %1").arg(i));
            q->fieldByName(QStringLiteral("valor")).setAsFloat(100 + i - 19);
        }
        q->post();
        if (c.meanwhile)
            c.meanwhile(*q, *hidden);
        hidden->show();
        // Lets pending events run, so that work the view has put off until shown is done before it
        // is read.
        QApplication::processEvents();
        EXPECT_EQ(rows(*hidden), QString::fromUtf8(c.rows));
        EXPECT_EQ(hidden->footerText(3), QString::fromUtf8(c.sum));
        hidden->hide();
        auto *fresh = makeView(form.get(), QStringLiteral("view_Nova"));
        // The fresh view gets the same grouping and expansion, otherwise the images would differ
        // for a reason that is not under test.
        if (hidden->groupingColumn()) {
            fresh->column(2)->setGroupIndex(0);
            fresh->fullExpand();
        }
        QApplication::processEvents();
        const QImage now = fresh->grab().toImage();
        delete fresh;
        hidden->show();
        QApplication::processEvents();
        EXPECT_EQ(hidden->grab().toImage(), now) << "the view shows what a new one shows";
        // Removed before the next case builds a view with the same name and resets the dataset.
        delete hidden;
    }
}

TEST_F(GroupedView, GroupsCollapseExpandAndFollowTheDataSet)
{
    QList<int> collapsed;
    // Collects the index of each collapsed group. Of the two clicks on the box below only the
    // second collapses, so one entry is expected.
    view->onGroupRowCollapsed = [&](ui::GridTableView *, int g) { collapsed << g; };
    showForm();
    QTableView *t = view->tableView();
    EXPECT_EQ(view->groupingColumn(), tipo);
    EXPECT_TRUE(t->isColumnHidden(2)) << "the grouped column shows in the group rows";
    EXPECT_EQ(rows(*view), QStringLiteral("-Tipo : F\n-Tipo : J"))
        << "groups ordered by value, collapsed";
    EXPECT_EQ(t->currentIndex().row(), 0) << "the current record's group row is focused";

    // the display order lists the records group by group
    QStringList order;
    // Both groups are collapsed here, yet all three records are counted: display order covers
    // records whose rows are not shown.
    for (int i = 0; i < view->displayedRecordCount(); ++i)
        order << view->displayedText(view->displayedRecordIndex(i), 0);
    EXPECT_EQ(order.join(','), QStringLiteral("1001,1003,1002"));

    // The first click on the box opens group 0 and the second, at the same point, closes it again.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, boxPoint(t, 0));
    EXPECT_EQ(rows(*view),
              QStringLiteral("+Tipo : F\n1001|FORNECEDOR A\n1003|FORNECEDOR C\n-Tipo : J"));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, boxPoint(t, 0));
    EXPECT_EQ(collapsed, QList<int>{0});
    EXPECT_EQ(rows(*view), QStringLiteral("-Tipo : F\n-Tipo : J"));

    // Moving the dataset to 1003 opens its collapsed group, as the record could not be shown
    // otherwise.
    ASSERT_TRUE(q->locate(QStringLiteral("codigo"), 1003.0));
    EXPECT_EQ(rows(*view),
              QStringLiteral("+Tipo : F\n1001|FORNECEDOR A\n1003|FORNECEDOR C\n-Tipo : J"))
        << "a scroll shows its record";
    // The index is the record's place in the dataset, 2 for 1003, and not its place on screen,
    // where it comes second.
    EXPECT_EQ(view->focusedRecordIndex(), 2);
    // Row 1 is the record 1001, directly below the first group row.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualRect(t->model()->index(1, 1)).center());
    EXPECT_EQ(q->currentRow(), 0) << "a click on a record row moves the dataset";
    // Row 3 is the group row of J. It takes the focus, so no record is focused, while the dataset
    // stays on 1001.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualRect(t->model()->index(3, 1)).center());
    EXPECT_EQ(q->currentRow(), 0) << "a group row leaves the dataset where it is";
    EXPECT_EQ(view->focusedRecordIndex(), -1);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {},
                       t->visualRect(t->model()->index(3, 1)).center());
    EXPECT_TRUE(view->isGroupExpanded(1)) << "a double click on a group row expands it";
}

TEST_F(GroupedView, RecordsChangingGroupInsertsAndDeletesKeepTheGroupsRight)
{
    showForm();
    view->fullExpand();
    // Record 1002 is the only one of type J. Once it becomes F the J group has to vanish, and the
    // record takes its dataset place between 1001 and 1003.
    q->setCurrentRow(1);
    q->edit();
    q->fieldByName(QStringLiteral("tipo")).setAsString(QStringLiteral("F"));
    q->post();
    EXPECT_EQ(rows(*view),
              QStringLiteral("+Tipo : F\n1001|FORNECEDOR A\n1002|FORNECEDOR B\n1003|FORNECEDOR C"));
    // tipo is left unset, which creates a group with an empty value.
    q->append();
    q->fieldByName(QStringLiteral("codigo")).setAsFloat(1004);
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("FORNECEDOR D"));
    q->post();
    // Expanded again so that the records of the new group are listed too.
    view->fullExpand();
    EXPECT_EQ(rows(*view),
              QStringLiteral("+Tipo : \n1004|FORNECEDOR D\n+Tipo : F\n1001|FORNECEDOR A\n"
                             "1002|FORNECEDOR B\n1003|FORNECEDOR C"))
        << "an empty value groups first";
    // Deletes 1001. Two group rows and the three remaining records make the five rows expected
    // below.
    q->first();
    q->deleteRecord();
    EXPECT_EQ(view->groupCount(), 2);
    EXPECT_EQ(view->tableView()->model()->rowCount(), 5);
    // Index -1 ends the grouping: the records return to dataset order and the tipo column is shown
    // again.
    tipo->setGroupIndex(-1);
    EXPECT_EQ(rows(*view),
              QStringLiteral("1002|FORNECEDOR B\n1003|FORNECEDOR C\n1004|FORNECEDOR D"));
    EXPECT_FALSE(view->tableView()->isColumnHidden(2));
}

// Fixture with a banded master view over the shared dataset and a detail view over a second one,
// linked by codigo. Record 1001 has two detail rows, 1003 has one and 1002 has none, so both the
// filled and the empty case are covered.
class MasterDetail : public GridGroupingTest
{
protected:
    void SetUp() override
    {
        GridGroupingTest::SetUp();
        (void)db->exec(QStringLiteral(
            "CREATE TEMP TABLE item_teste (codigo numeric, item numeric, descricao varchar(20))"));
        (void)db->exec(QStringLiteral(
            "INSERT INTO item_teste VALUES (1001, 1, 'PARAFUSO'), (1001, 2, 'PORCA'), "
            "(1003, 1, 'ARRUELA')"));
        // Uses the same connection as the CREATE above, since a temporary table exists only in the
        // session that made it. The query has no filter: it loads the rows of every master, and
        // the view picks those that match.
        itens = std::make_unique<db::Query>(*db);
        itens->setSql(
            QStringLiteral("SELECT codigo, item, descricao FROM item_teste ORDER BY codigo, item"));
        itens->setCachedUpdates(true);
        itens->open();
        dsItens = std::make_unique<db::DataSource>();
        dsItens->setDataSet(itens.get());
        view = new ui::GridBandedTableView(form.get(), QStringLiteral("view_RecepcaoFisica"));
        view->resize(600, 400);
        view->createColumn(QStringLiteral("m1"), QStringLiteral("codigo"), {}, 80);
        view->createColumn(QStringLiteral("m2"), QStringLiteral("nome"), {}, 200);
        view->setDataSource(ds.get());
        // The detail view is a child of the master view and is destroyed with it.
        detail = new ui::GridTableView(view, QStringLiteral("view_RecepcaoFisicaDet"));
        detail->createColumn(QStringLiteral("d1"), QStringLiteral("item"), QStringLiteral("Item"),
                             50);
        detail->createColumn(QStringLiteral("d2"), QStringLiteral("descricao"),
                             QStringLiteral("Descrição"), 150);
        detail->setStyleSheetName(QStringLiteral("SubGrid"));
        detail->setDataSource(dsItens.get());
        // The link works on dataset fields: codigo is not among the columns of the detail view.
        view->setDetailView(detail, QStringLiteral("codigo"), QStringLiteral("codigo"));
        tester = std::make_unique<QAbstractItemModelTester>(
            view->tableView()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        // Reverse of the build order: the tester watches the view's model, the views read through
        // the data source, the source points to the query, and the query needs the connection,
        // which is left to the base class.
        tester.reset();
        form.reset();
        dsItens.reset();
        itens.reset();
        GridGroupingTest::TearDown();
    }
    std::unique_ptr<db::Query> itens;
    std::unique_ptr<db::DataSource> dsItens;
    ui::GridBandedTableView *view = nullptr;
    ui::GridTableView *detail = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

QString detailRows(QTableView *t)
{
    // A detail table holds plain records only, so no row kinds are told apart here; each entry is
    // item|descricao.
    QStringList out;
    for (int r = 0; r < t->model()->rowCount(); ++r)
        out << t->model()->index(r, 0).data().toString() + '|' +
                   t->model()->index(r, 1).data().toString();
    return out.join(',');
}

TEST_F(MasterDetail, ExpandedRecordsListTheirDetailRows)
{
    showForm();
    EXPECT_FALSE(detail->isVisible()) << "the detail view itself is not shown";
    // The counts are known before anything is expanded.
    EXPECT_EQ(view->detailRecordCount(0), 2);
    EXPECT_EQ(view->detailRecordCount(1), 0);

    QTest::mouseClick(view->tableView()->viewport(), Qt::LeftButton, {},
                      boxPoint(view->tableView(), 0));
    EXPECT_TRUE(view->isDetailExpanded(0));
    EXPECT_EQ(
        rows(*view),
        QStringLiteral("1001|FORNECEDOR A\n  (detail)\n1002|FORNECEDOR B\n1003|FORNECEDOR C"));
    // Asked for by record index and not by display row; the detail row of record 0 is display row
    // 1.
    QTableView *t = view->detailTable(0);
    ASSERT_NE(t, nullptr);
    QAbstractItemModelTester detailTester(t->model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(detailRows(t), QStringLiteral("1|PARAFUSO,2|PORCA"));
    EXPECT_TRUE(t->isVisible());
    EXPECT_GE(view->tableView()->rowHeight(1), t->height())
        << "the detail row makes room for its table";

    // the detail rows follow the detail dataset; a click moves it
    itens->append();
    itens->fieldByName(QStringLiteral("codigo")).setAsFloat(1001);
    itens->fieldByName(QStringLiteral("item")).setAsFloat(3);
    itens->fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("PINO"));
    itens->post();
    EXPECT_EQ(detailRows(t), QStringLiteral("1|PARAFUSO,2|PORCA,3|PINO"));
    // The appended PINO is current at this point, so finding PORCA afterwards means the click
    // moved the detail dataset.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualRect(t->model()->index(1, 1)).center());
    EXPECT_EQ(itens->fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("PORCA"));

    QStringList drawn;
    // The handler is set on the detail view, which is never shown itself, and is called while the
    // table under the record paints. Column 1 is descricao.
    detail->onCustomDrawCell = [&](ui::GridTableView *v, int record, ui::GridColumn *,
                                   ui::GridCellStyle &s) {
        drawn << v->displayedText(record, 1);
        s.strikeOut = true;
    };
    (void)t->grab();
    EXPECT_TRUE(drawn.contains(QStringLiteral("PINO")))
        << "the detail view's custom draw paints its rows";

    // Record 1002 gets a detail row as well, although it has nothing to list.
    view->fullExpand();
    EXPECT_EQ(rows(*view),
              QStringLiteral("1001|FORNECEDOR A\n  (detail)\n1002|FORNECEDOR B\n  (detail)\n"
                             "1003|FORNECEDOR C\n  (detail)"));
    ASSERT_NE(view->detailTable(2), nullptr);
    EXPECT_EQ(detailRows(view->detailTable(2)), QStringLiteral("1|ARRUELA"));
    EXPECT_EQ(view->focusedRecordIndex(), 0);

    // Hiding the level removes the detail rows and their tables, and it blocks later expansion
    // until it is shown again.
    view->setDetailVisible(false);
    EXPECT_EQ(rows(*view),
              QStringLiteral("1001|FORNECEDOR A\n1002|FORNECEDOR B\n1003|FORNECEDOR C"));
    EXPECT_EQ(view->detailTable(0), nullptr);
    view->setDetailExpanded(0, true);
    EXPECT_FALSE(view->isDetailExpanded(0)) << "a hidden level expands nothing";
}

TEST_F(MasterDetail, MasterChangesKeepExpandedRecordsWithTheirRows)
{
    showForm();
    // Record index 2 is 1003, with ARRUELA as its only detail row.
    view->setDetailExpanded(2, true);
    q->first();
    // Inserted before the first record, so 1003 moves from index 2 to 3 and its expanded state has
    // to move with it.
    q->insert();
    q->fieldByName(QStringLiteral("codigo")).setAsFloat(1000);
    q->post();
    EXPECT_TRUE(view->isDetailExpanded(3)) << "the expanded record moved down one row";
    EXPECT_FALSE(view->isDetailExpanded(2));
    ASSERT_NE(view->detailTable(3), nullptr);
    EXPECT_EQ(detailRows(view->detailTable(3)), QStringLiteral("1|ARRUELA"));
    // Index 1 is now 1001; deleting it brings 1003 back to index 2, still expanded.
    q->setCurrentRow(1);
    q->deleteRecord();
    EXPECT_TRUE(view->isDetailExpanded(2));
    // The changes were only cached, so reopening brings back the three original records. 1003 is
    // again at index 2, which shows that the expansion was dropped and not merely moved.
    q->close();
    q->open();
    EXPECT_FALSE(view->isDetailExpanded(2)) << "a reopened master starts collapsed";
    EXPECT_EQ(view->tableView()->model()->rowCount(), 3);
}

// Thirty more records of 1001 expanded, most of them below the view, one by one or inside an
// update as an expansion walk does: every detail row has the height its table needs before the
// table is ever shown, a table shows under its row when scrolled to, and one asked for lists its
// rows wherever its row is.
TEST_F(MasterDetail, DetailRowsBelowTheViewTakeTheirTablesHeightAndShowWhenScrolledTo)
{
    // All thirty share codigo 1001, so each lists the same two detail rows as record 0. With the
    // original three that makes 33 records, the last at index 32.
    for (int i = 0; i < 30; ++i) {
        q->append();
        q->fieldByName(QStringLiteral("codigo")).setAsFloat(1001);
        q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("FILIAL %1").arg(i));
        q->post();
    }
    q->first();
    showForm();
    QTableView *t = view->tableView();
    // The detail row follows its record directly, so the result is right only while that record is
    // expanded.
    auto detailRow = [&](int record) { return view->rowsModel()->rowOfRecord(record) + 1; };
    auto heights = [&] {
        QStringList out;
        for (int r = 0; r < view->displayedRecordCount(); ++r)
            out << QString::number(t->rowHeight(detailRow(r)));
        return out.join(',');
    };
    // the tables the user sees, before any is asked for
    auto shown = [&](int record) {
        for (QTableView *c : t->viewport()->findChildren<QTableView *>())
            if (c->objectName() == QStringLiteral("view_RecepcaoFisicaDet_Table%1").arg(record))
                return c->isVisible();
        return false;
    };
    auto expandAll = [&](bool inAnUpdate) {
        // The scope, when made, lives until the lambda returns, so all expansions fall into one
        // update and the heights are read only after it has ended.
        std::optional<ui::GridUpdateScope> hold;
        if (inAnUpdate)
            hold.emplace(*view);
        for (int r = 0; r < view->displayedRecordCount(); ++r)
            view->setDetailExpanded(r, true);
    };
    // The heights from this pass are the reference for the pass inside an update.
    expandAll(false);
    const QString oneByOne = heights();
    const int last = view->displayedRecordCount() - 1;
    // Guards the premise: if all rows fitted into the view, the checks on rows below it would
    // prove nothing.
    ASSERT_GT(t->rowViewportPosition(detailRow(last)), t->viewport()->height())
        << "the last records are below the view";
    // Back to the starting state, so the second pass differs from the first only in the update.
    view->fullCollapse();
    t->scrollToTop();
    expandAll(true);
    EXPECT_EQ(heights(), oneByOne);
    EXPECT_TRUE(shown(0));
    ASSERT_NE(view->detailTable(0), nullptr);
    EXPECT_TRUE(view->detailTable(0)->isVisible());
    // The table has a margin of 2 pixels above and 2 below, hence 4; the top edge is checked
    // further down.
    EXPECT_EQ(t->rowHeight(detailRow(0)), view->detailTable(0)->height() + 4);
    EXPECT_EQ(t->rowHeight(detailRow(last)), t->rowHeight(detailRow(0)))
        << "two detail rows each, as record 0";
    // Record 1 is 1002 with no detail rows and record 2 is 1003 with one.
    EXPECT_EQ(t->rowHeight(detailRow(1)), t->rowHeight(detailRow(2)))
        << "no detail rows takes one row's height, as one detail row";

    // Record 15 is FILIAL 12, another one with codigo 1001. Asking for its table fills it with
    // rows but must not make it visible.
    QTableView *middle = view->detailTable(15);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(detailRows(middle), QStringLiteral("1|PARAFUSO,2|PORCA"));
    EXPECT_FALSE(middle->isVisible()) << "its row is below the view";

    t->scrollToBottom();
    // The tables are placed and shown as events are handled, so this comes before the checks on
    // what is visible.
    QApplication::processEvents();
    EXPECT_TRUE(shown(last));
    EXPECT_FALSE(shown(0));
    QTableView *below = view->detailTable(last);
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(below->isVisible());
    EXPECT_EQ(detailRows(below), QStringLiteral("1|PARAFUSO,2|PORCA"));
    EXPECT_EQ(below->geometry().top(), t->rowViewportPosition(detailRow(last)) + 2);
    EXPECT_EQ(t->rowHeight(detailRow(last)), below->height() + 4);
}

TEST(GridStyleSheets, BuiltInSheetsIncludeSubGrid)
{
    const ui::StyleRepository *r = ui::GridTableView::builtInStyles();
    // Fatal when the sheet is missing, since the next checks dereference it. The MasterDetail
    // fixture also selects this sheet by name.
    ASSERT_NE(r->styleSheet(QStringLiteral("SubGrid")), nullptr);
    EXPECT_EQ(
        r->styleSheet(QStringLiteral("SubGrid"))->style(ui::StyleSheet::Element::Selection)->color,
        QColor(0x0A, 0x24, 0x6A));
    // The sheet leaves the band header unset, and hasStyle must report that.
    EXPECT_FALSE(
        r->styleSheet(QStringLiteral("SubGrid"))->hasStyle(ui::StyleSheet::Element::BandHeader));
}

} // namespace

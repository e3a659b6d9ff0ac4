// Grids that are not on screen while code writes their rows: what they show once their page is
// chosen, how often their Qt view hears of the writes, and the detail tables that follow a hidden
// detail view's rows at once.

#include "uidatatest.h"

#include <tests/support/ui_driver.h>

#include <platform/db/field.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridtableview.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

using ui::test::showAndActivate;

// The grid of a case, its Qt view and the model that view shows.
struct Grid
{
    QWidget *widget;
    QTableView *table;
};

struct Kind
{
    const char *name;
    std::function<Grid(QWidget *, db::DataSource *, const QString &)> make;
};

const Kind kKinds[] = {
    {"data grid",
     [](QWidget *parent, db::DataSource *ds, const QString &name) {
         auto *g = new ui::DBGrid(parent, name);
         g->addColumn(QStringLiteral("codigo"), QStringLiteral("Código"), 60);
         g->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 200);
         g->addColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 90);
         g->setDataSource(ds);
         g->setGeometry(0, 0, 500, 200);
         return Grid{g, g};
     }},
    {"table view",
     [](QWidget *parent, db::DataSource *ds, const QString &name) {
         auto *v = new ui::GridTableView(parent, name);
         v->createColumn(name + QStringLiteral("c1"), QStringLiteral("codigo"),
                         QStringLiteral("Código"), 60);
         v->createColumn(name + QStringLiteral("c2"), QStringLiteral("nome"),
                         QStringLiteral("Nome"), 200);
         v->createColumn(name + QStringLiteral("c3"), QStringLiteral("valor"),
                         QStringLiteral("Valor"), 90);
         v->setDataSource(ds);
         v->setGeometry(0, 0, 500, 200);
         return Grid{v, v->tableView()};
     }},
};

// What the Qt view's model answers, row by row: "codigo|nome|valor".
QString shown(const QTableView *t)
{
    const QAbstractItemModel *m = t->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString() + '|' + m->index(r, 1).data().toString() + '|' +
                   m->index(r, 2).data().toString();
    return out.join('\n');
}

class HiddenGridTest : public UiDataTest
{
protected:
    // A form with two pages: the grid of the case on the second, the first page shown.
    Grid build(const Kind &k)
    {
        pages = new ui::PageControl(form.get(), QStringLiteral("PageControl1"));
        pages->setBounds(0, 0, 600, 300);
        first = new ui::TabSheet(pages, QStringLiteral("TabGeral"), QStringLiteral("Geral"));
        second = new ui::TabSheet(pages, QStringLiteral("TabItens"), QStringLiteral("Itens"));
        const Grid g = k.make(second, ds.get(), QStringLiteral("grd_Itens"));
        pages->setActivePage(first);
        showAndActivate(form.get());
        return g;
    }
    void clickPage(ui::TabSheet *sheet)
    {
        QTabBar *tabs = pages->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(sheet->pageIndex()).center());
        QApplication::processEvents();
    }
    // A routine over a hidden editor: the same fields of two rows written again and again.
    void writeRows()
    {
        ASSERT_TRUE(q->locate(QStringLiteral("codigo"), 1001.0));
        q->edit();
        q->fieldByName(QStringLiteral("valor")).setAsFloat(7);
        q->post();
        ASSERT_TRUE(q->locate(QStringLiteral("codigo"), 1003.0));
        q->edit();
        for (int i = 0; i < 20; ++i) {
            q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("NOME %1").arg(i));
            q->fieldByName(QStringLiteral("valor")).setAsFloat(100 + i);
        }
    }

    ui::PageControl *pages = nullptr;
    ui::TabSheet *first = nullptr;
    ui::TabSheet *second = nullptr;
};

// Each kind of grid, its rows written while its page is away, rows deleted or added meanwhile:
// once the page is chosen it shows what a grid made then shows, and its view heard of the writes
// in one change, not in one per write.
TEST_F(HiddenGridTest, AHiddenGridShowsItsRowsAsTheyAreOnceItsPageIsChosen)
{
    struct Case
    {
        const char *name;
        std::function<void(db::Query &)> meanwhile; // still hidden
        const char *rows;
    };
    const Case cases[] = {
        {"only the writes", {}, "1001|FORNECEDOR A|7\n1002|FORNECEDOR B|10\n1003|NOME 19|119"},
        {"the first row deleted",
         [](db::Query &d) {
             d.post();
             d.first();
             d.deleteRecord();
         },
         "1002|FORNECEDOR B|10\n1003|NOME 19|119"},
        {"a row added",
         [](db::Query &d) {
             d.append();
             d.fieldByName(QStringLiteral("codigo")).setAsFloat(1000);
             d.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("FORNECEDOR Z"));
             d.post();
         },
         "1001|FORNECEDOR A|7\n1002|FORNECEDOR B|10\n1003|NOME 19|119\n1000|FORNECEDOR Z|"},
    };
    for (const Kind &k : kKinds) {
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message() << k.name << ", " << c.name);
            TearDown();
            SetUp();
            const Grid g = build(k);
            QAbstractItemModelTester tester(g.table->model(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
            ASSERT_FALSE(g.widget->isVisible());
            QSignalSpy heard(g.table->model(), &QAbstractItemModel::dataChanged);
            writeRows();
            if (c.meanwhile)
                c.meanwhile(*q);
            else
                EXPECT_EQ(heard.count(), 0) << "a hidden grid's view hears of no write";

            clickPage(second);
            ASSERT_TRUE(g.widget->isVisible());
            EXPECT_EQ(shown(g.table), QString::fromUtf8(c.rows));
            if (!c.meanwhile) {
                EXPECT_EQ(heard.count(), 1) << "one change when shown";
                const QList<QVariant> change = heard.value(0);
                EXPECT_EQ(change.value(0).toModelIndex().row(), 0);
                EXPECT_EQ(change.value(1).toModelIndex().row(), 2);
            }
            const QImage now = g.widget->grab().toImage();
            const Grid fresh = k.make(second, ds.get(), QStringLiteral("grd_Nova"));
            fresh.widget->show();
            QApplication::processEvents();
            EXPECT_EQ(fresh.widget->grab().toImage(), now) << "it shows what a new grid shows";
            delete fresh.widget;

            // on screen, each write reaches the view at once
            heard.clear();
            if (q->state() == db::DataSetState::Browse)
                q->edit();
            q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("NA TELA"));
            EXPECT_EQ(heard.count(), 1);
            EXPECT_EQ(g.table->model()->index(q->currentRow(), 1).data().toString(),
                      QStringLiteral("NA TELA"));
        }
    }
}

// The detail view of a master is never on screen: the tables under the master's records read its
// rows, so a detail record whose key changes leaves one table and joins another at once.
TEST_F(HiddenGridTest, DetailTablesFollowTheHiddenDetailViewsRowsAtOnce)
{
    (void)db->exec(QStringLiteral(
        "CREATE TEMP TABLE item_teste (codigo numeric, item numeric, descricao varchar(20))"));
    (void)db->exec(QStringLiteral("INSERT INTO item_teste VALUES (1001, 1, 'PARAFUSO'), "
                                  "(1001, 2, 'PORCA'), (1003, 1, 'ARRUELA')"));
    db::Query itens(*db);
    itens.setSql(
        QStringLiteral("SELECT codigo, item, descricao FROM item_teste ORDER BY codigo, item"));
    itens.setCachedUpdates(true);
    itens.open();
    db::DataSource dsItens;
    dsItens.setDataSet(&itens);
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Mestre"));
    view->resize(600, 400);
    view->createColumn(QStringLiteral("m1"), QStringLiteral("codigo"), {}, 80);
    view->createColumn(QStringLiteral("m2"), QStringLiteral("nome"), {}, 200);
    view->setDataSource(ds.get());
    auto *detail = new ui::GridTableView(view, QStringLiteral("view_Detalhe"));
    detail->createColumn(QStringLiteral("d1"), QStringLiteral("item"), {}, 50);
    detail->createColumn(QStringLiteral("d2"), QStringLiteral("descricao"), {}, 150);
    detail->setDataSource(&dsItens);
    view->setDetailView(detail, QStringLiteral("codigo"), QStringLiteral("codigo"));
    showForm();
    view->setDetailExpanded(0, true);
    view->setDetailExpanded(2, true);
    ASSERT_FALSE(detail->isVisible());
    QTableView *de1001 = view->detailTable(0);
    QTableView *de1003 = view->detailTable(2);
    ASSERT_TRUE(de1001 && de1003);
    ASSERT_EQ(de1001->model()->rowCount(), 2);

    ASSERT_TRUE(itens.locate(QStringLiteral("descricao"), QStringLiteral("PORCA")));
    itens.edit();
    itens.fieldByName(QStringLiteral("codigo")).setAsFloat(1003);
    EXPECT_EQ(de1001->model()->rowCount(), 1);
    EXPECT_EQ(de1003->model()->rowCount(), 2);
    itens.cancel();
    delete view; // before the data source it shows
}

} // namespace

// Title sorts of the base forms through real clicks on the titles of real grids over a real
// table: the SQL each click leaves and the order of the rows it brings back.
#include <framework/forms/C_Consult_Form5.h>
#include <framework/forms/C_DetailGrid5.h>
#include <framework/forms/C_EntryGrid2.h>
#include <framework/forms/C_EntryGrid5.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The alias has capitals and accents, so a sort works only if the rewrite quotes the name exactly
// as the grid has it. The id comes first because ids() reads column 0.
const QString kTabela =
    QStringLiteral("SELECT id, nome AS \"Descrição\", valor FROM norva.ordem_teste");
// the generation-5 browses' SQL takes a WHERE after it
const QString kTabela5 = QStringLiteral("SELECT * FROM (") + kTabela + QStringLiteral(") X");

// The table lives for the whole suite and is only read by the tests, while the connection and the
// form are new for each test. A test must hand its form to the form member before calling grade(),
// which uses it as parent.
class TitleSorts : public ui::test::ScreenTest
{
protected:
    // The three rows come out differently under each column: id gives 1,2,3, the name gives 2,3,1
    // (Ana, Bruno, Carla) and valor gives 3,1,2. The order of ids therefore tells which column was
    // sorted. Dropping the table first lets the suite start after a run that ended before its
    // cleanup.
    static void SetUpTestSuite()
    {
        tests::adminExec(QStringLiteral(
            "DROP TABLE IF EXISTS norva.ordem_teste;"
            "CREATE TABLE norva.ordem_teste (id numeric, nome varchar(40), valor numeric);"
            "INSERT INTO norva.ordem_teste VALUES (1, 'Carla', 20), (2, 'Ana', 30), (3, 'Bruno', "
            "10);"
            "GRANT SELECT ON norva.ordem_teste TO norva_user"));
    }
    static void TearDownTestSuite()
    {
        tests::adminExec(QStringLiteral("DROP TABLE norva.ordem_teste"));
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        tests::adminExec(QStringLiteral("DELETE FROM norva.permissao_usuario"));
        database = tests::openDatabase();
    }
    // The form goes before the connection because the queries are created with the form as parent
    // and use that connection. The base class is torn down last, the reverse of SetUp.
    void TearDown() override
    {
        form.reset();
        database.reset();
        ScreenTest::TearDown();
    }

    /// A data grid on the form over q, with a column per field.
    ui::DBGrid *grade(db::Query *q)
    {
        auto *ds = new db::DataSource(form.get());
        ds->setDataSet(q);
        auto *grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid1"));
        grid->setGeometry(0, 60, 400, 150);
        grid->setDataSource(ds);
        // The names hold accents in UTF-8, hence fromUtf8. They must equal the query's column
        // names, since the title sort writes the clicked column's field into ORDER BY.
        for (const char *field : {"id", "Descrição", "valor"})
            grid->addColumn(QString::fromUtf8(field));
        return grid;
    }

    // Declared before form, so if the fixture is destroyed without TearDown the form still goes
    // first.
    std::unique_ptr<db::Database> database;
    std::unique_ptr<ui::Form> form;
};

// Clicks the header's viewport, the widget that receives mouse events in a Qt header view, five
// pixels into the section and halfway down. The form must already be shown, or the sections may
// not have their final positions.
void clickTitle(QHeaderView *header, int section)
{
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
}

// The field must belong to one of the grid's columns, because the result of the lookup is used
// without a check.
void clickTitle(ui::DBGrid *grid, const QString &field)
{
    clickTitle(grid->horizontalHeader(), grid->columnByField(field)->index());
}

// Reads the rows as the query holds them, not as the grid paints them, so the result reflects the
// ORDER BY that ran. No rows give an empty text.
QString ids(db::Query &q)
{
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.valueAt(r, 0).toString();
    return out.join(QLatin1Char(','));
}

/// The lines a click added after the screen's SQL (joined by " | ").
QString added(db::Query &q, const QString &base)
{
    const QString text = q.sql().text();
    // The screen's own SQL must survive the click unchanged at the front. A mismatch is recorded
    // but doesn't stop the helper, so the comparison that follows will usually fail as well.
    EXPECT_TRUE(text.startsWith(base)) << text.toStdString();
    // The text after the base starts with a newline, which would give an empty first part;
    // SkipEmptyParts removes it.
    return text.mid(base.size())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .join(QStringLiteral(" | "));
}

struct Click
{
    const char *field;
    const char *sql;  ///< what follows the screen's SQL
    const char *rows; ///< ids in the order the query returns them
};

// The clicks build on each other: every one starts from the SQL the one before it left, so their
// order matters and a marker written twice would show in the next expectation.
void checkClicks(ui::DBGrid *grid, db::Query &q, const QString &base,
                 std::initializer_list<Click> clicks)
{
    for (const Click &c : clicks) {
        SCOPED_TRACE(c.field);
        clickTitle(grid, QString::fromUtf8(c.field));
        // The handler has to leave the query open again after changing its SQL, otherwise there
        // would be no rows to compare.
        EXPECT_TRUE(q.isActive());
        EXPECT_EQ(added(q, base).toStdString(), c.sql);
        EXPECT_EQ(ids(q).toStdString(), c.rows);
    }
}

// --- the consultation base ---

class Consulta : public TF_Consult_Form5
{
public:
    Consulta() : TF_Consult_Form5(nullptr, QStringLiteral("F_Consulta"))
    {
        Q_Consulta = new db::Query(this);
        Q_Consulta->setSql(kTabela);
    }
    db::Query *Q_Consulta;
};

// This sort has no direction to toggle, which is why valor is clicked twice and expects the same
// SQL and the same 3,1,2.
TEST_F(TitleSorts, ConsultationOrdersByTheClickedTitleAscending)
{
    auto *f = ui::createForm<Consulta>();
    form.reset(f);
    ui::DBGrid *grid = grade(f->Q_Consulta);
    // The test connects the title click to the form's handler itself, since the grid is built
    // here.
    grid->onTitleClick = [f](ui::GridColumn *c) { f->CliqueTitulo(c); };
    f->Q_Consulta->open();
    ui::test::showAndActivate(f);

    // the first click adds the filter marker (there was no sort marker); later clicks replace
    // only the sort; a second click on the same title stays ascending
    checkClicks(
        grid, *f->Q_Consulta, kTabela,
        {{"Descrição", "/* Clausula WHERE */ | /* Clausula ORDER BY */ | ORDER BY \"Descrição\"",
          "2,3,1"},
         {"valor", "/* Clausula WHERE */ | /* Clausula ORDER BY */ | ORDER BY \"valor\"", "3,1,2"},
         {"valor", "/* Clausula WHERE */ | /* Clausula ORDER BY */ | ORDER BY \"valor\"",
          "3,1,2"}});
}

// --- the record editor base of generation 5 ---

TEST_F(TitleSorts, Generation5EditorOrdersByTheClickedTitleAscending)
{
    // The base form is used directly, without a derived class, so the query is created here with
    // the form as parent and is destroyed with it.
    auto *f = ui::createForm<TF_DetailGrid5>(nullptr, QStringLiteral("F_Editor5"));
    form.reset(f);
    auto *q = new db::Query(f);
    q->setSql(kTabela);
    ui::DBGrid *grid = grade(q);
    grid->onTitleClick = [f](ui::GridColumn *c) { f->CliqueTitulo(c); };
    q->open();
    ui::test::showAndActivate(f);
    checkClicks(
        grid, *q, kTabela,
        {{"id", "/* Clausula WHERE */ | /* Clausula ORDER BY */ | ORDER BY \"id\"", "1,2,3"},
         {"Descrição", "/* Clausula WHERE */ | /* Clausula ORDER BY */ | ORDER BY \"Descrição\"",
          "2,3,1"}});
}

// --- the browse bases ---

class Browse2 : public TF_EntryGrid2
{
public:
    Browse2() : TF_EntryGrid2(nullptr, QStringLiteral("F_Browse2"))
    {
        Q_Lista = new db::Query(this);
        Q_Lista->setSql(kTabela);
    }
    // MainTable is set after the base FormCreate has run. The sort handler of this base works on
    // MainTable, so it must point at the query the grid shows.
    void FormCreate() override
    {
        TF_EntryGrid2::FormCreate();
        MainTable = Q_Lista;
    }
    db::Query *Q_Lista;
};

TEST_F(TitleSorts, Generation2BrowseTogglesAndKeepsTheSortForItsFilter)
{
    auto *f = ui::createForm<Browse2>();
    form.reset(f);
    ui::DBGrid *grid = grade(f->Q_Lista);
    grid->onTitleClick = [f](ui::GridColumn *c) { f->OnCliqueTitulo(c); };
    ui::test::showAndActivate(f);
    // The first click wraps the screen's SQL, so the wrapped text is the base to compare with. A
    // second wrapping on a later click would no longer start with it and would fail in added().
    const QString wrapped = QStringLiteral("SELECT * FROM (") + kTabela + QStringLiteral(") X");
    checkClicks(
        grid, *f->Q_Lista, wrapped,
        {{"valor", "/* Clausula ORDER BY */ | ORDER BY \"valor\" ASC /* ORDER ASC */", "3,1,2"},
         {"valor", "/* Clausula ORDER BY */ | ORDER BY \"valor\" DESC /* ORDER DESC */", "2,1,3"},
         {"valor", "/* Clausula ORDER BY */ | ORDER BY \"valor\" ASC /* ORDER ASC */", "3,1,2"},
         {"Descrição", "/* Clausula ORDER BY */ | ORDER BY \"Descrição\" ASC /* ORDER ASC */",
          "2,3,1"}});
    // The remembered sort is the quoted column name of the last click, without its direction.
    EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"Descrição\""));
}

class Browse5 : public TF_EntryGrid5
{
public:
    // MainTable already exists when this body runs, because the base constructor comes first; here
    // just its SQL is supplied.
    Browse5() : TF_EntryGrid5(nullptr, QStringLiteral("F_Browse5")) { MainTable->setSql(kTabela5); }
};

TEST_F(TitleSorts, Generation5BrowseDataGridKeepsTheFilterAndOrdersAscending)
{
    auto *f = ui::createForm<Browse5>();
    form.reset(f);
    ui::DBGrid *grid = grade(f->MainTable);
    grid->onTitleClick = [f](ui::GridColumn *c) { f->CliqueTitulo(c); };
    ui::test::showAndActivate(f);
    // a criteria filter already in the text stays; the sort goes after it
    f->MainTable->close();
    // Written in the layout that criterionSql produces, with the marker, WHERE and the condition
    // on separate lines, so the sort meets the text a real criteria filter leaves.
    f->MainTable->sql().setLines({kTabela5, QStringLiteral("/* Clausula WHERE */"),
                                  QStringLiteral("WHERE "), QStringLiteral("  \"valor\" > 15")});
    f->MainTable->open();
    const QString filtered =
        kTabela5 + QStringLiteral("\n/* Clausula WHERE */\nWHERE \n  \"valor\" > 15");
    // The filter valor > 15 removes Bruno, whose value is 10. That leaves Ana (30) and Carla (20),
    // so the name gives 2,1 and valor gives 1,2. The filter marker is part of the base text here,
    // so only the sort lines count as added.
    checkClicks(grid, *f->MainTable, filtered,
                {{"Descrição", "/* Clausula ORDER BY */ | ORDER BY \"Descrição\"", "2,1"},
                 {"Descrição", "/* Clausula ORDER BY */ | ORDER BY \"Descrição\"", "2,1"},
                 {"valor", "/* Clausula ORDER BY */ | ORDER BY \"valor\"", "1,2"}});
}

// Unlike the data grid of the same form, the table view toggles, so its SQL carries ASC or DESC,
// and the arrow in the header must agree with it after each click.
TEST_F(TitleSorts, Generation5BrowseTableViewFollowsTheViewsSortState)
{
    auto *f = ui::createForm<Browse5>();
    form.reset(f);
    auto *view = new ui::GridTableView(f, QStringLiteral("cxGrid1DBTableView1"));
    view->setGeometry(0, 60, 400, 150);
    view->setDataSource(f->DS_MainTable);
    ui::GridColumn *nome =
        view->createColumn(QStringLiteral("cxGrid1DBTableView1Nome"), QStringLiteral("Descrição"));
    ui::GridColumn *valor =
        view->createColumn(QStringLiteral("cxGrid1DBTableView1Valor"), QStringLiteral("valor"));
    // The handler is given the view as well as the column, because the sort state it follows
    // belongs to the view.
    view->onColumnHeaderClick = [f, view](ui::GridColumn *c) { f->CliqueTituloCxGrid(view, c); };
    ui::test::showAndActivate(f);
    QHeaderView *header = view->tableView()->horizontalHeader();

    struct ViewClick
    {
        ui::GridColumn *column;
        const char *sql;
        const char *rows;
        Qt::SortOrder shown;
    };
    // Three clicks on the name give ascending, descending, ascending. The click on valor in
    // between then matters: the name was ascending when left, so the last click would give DESC if
    // the view had kept that state, and ASC shows that it was cleared.
    const ViewClick clicks[] = {
        {nome, "/* Clausula WHERE */ | /* Clausula ORDER BY */ | ORDER BY \"Descrição\" ASC",
         "2,3,1", Qt::AscendingOrder},
        {nome, "/* Clausula WHERE */ | /* Clausula ORDER BY */ | ORDER BY \"Descrição\" DESC",
         "1,3,2", Qt::DescendingOrder},
        {nome, "/* Clausula WHERE */ | /* Clausula ORDER BY */ | ORDER BY \"Descrição\" ASC",
         "2,3,1", Qt::AscendingOrder},
        // another title starts ascending; the first column no longer shows a sort
        {valor, "/* Clausula WHERE */ | /* Clausula ORDER BY */ | ORDER BY \"valor\" ASC", "3,1,2",
         Qt::AscendingOrder},
        {nome, "/* Clausula WHERE */ | /* Clausula ORDER BY */ | ORDER BY \"Descrição\" ASC",
         "2,3,1", Qt::AscendingOrder},
    };
    int n = 0;
    for (const ViewClick &c : clicks) {
        // The step number identifies a failure, as the same column is clicked several times.
        SCOPED_TRACE(n++);
        clickTitle(header, c.column->index());
        EXPECT_EQ(added(*f->MainTable, kTabela5).toStdString(), c.sql);
        EXPECT_EQ(ids(*f->MainTable).toStdString(), c.rows);
        // The arrow is checked apart from the SQL, since the rows could be right while the header
        // still points at the previous column or direction.
        EXPECT_EQ(header->sortIndicatorSection(), c.column->index());
        EXPECT_EQ(header->sortIndicatorOrder(), c.shown);
    }
}

} // namespace

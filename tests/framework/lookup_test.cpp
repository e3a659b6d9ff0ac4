// The shared lookup dialogs against a real table.

#include <tests/support/ui_driver.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <framework/reports/C_PesquisaGlobal5Report.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_application.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace ui::test;
using ui::test::duringModal;

namespace {

// Callers cut the first seven characters, "SELECT ", to put another column in front, so the text
// must keep that beginning. The quoted aliases keep their capitals and accents and serve as the
// captions offered for searching.
const QString kSql = QStringLiteral("SELECT id AS \"Código\", nome AS \"Descrição\", ativo AS "
                                    "ATIVO FROM norva.pesquisa_teste WHERE grupo = :grupo");

// Gives every test a freshly filled table and its own session. Rows are committed by the admin
// helper, so the dialogs see them through an ordinary connection.
class Lookups : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Group 1 holds ids 11, 12, 21 and 30, of which 21 is inactive; id 99 sits in group 2.
        // Hence the counts used below: 4 in the group, 3 active, 1 inactive, 5 in the table. One
        // name contains a quote to test searching for it.
        tests::adminExec(QStringLiteral(
            "DROP TABLE IF EXISTS norva.pesquisa_teste;"
            "CREATE TABLE norva.pesquisa_teste (id numeric, nome varchar(40), ativo numeric, grupo "
            "numeric);"
            "INSERT INTO norva.pesquisa_teste VALUES (11, 'Abacaxi', 1, 1), (12, 'Banana', 1, 1),"
            " (21, 'Bergamota', 0, 1), (30, 'Caju d''Oeste', 1, 1), (99, 'Outro grupo', 1, 2);"
            "GRANT ALL ON norva.pesquisa_teste TO norva_user"));
        db = tests::openDatabase();
    }
    void TearDown() override
    {
        db.reset();
        ScreenTest::TearDown();
    }
    // Binds the group as a number, matching the numeric column. It keeps id 99 out of the results,
    // so a lost binding would show up as a fifth row.
    static db::Binds grupo1() { return {{QStringLiteral("grupo"), 1.0}}; }

    std::unique_ptr<db::Database> db;
};

// types and searches; Enter in the search text searches
void search(framework::PesquisaGlobalBase *f, const QString &column, const QString &op,
            const QString &text)
{
    // The texts must match the combo entries exactly: indexOf gives -1 for an unknown caption, and
    // the search would then run without the intended column or operator.
    f->ComboBox1->setItemIndex(int(f->ComboBox1->items().indexOf(column)));
    f->ComboBox2->setItemIndex(int(f->ComboBox2->items().indexOf(op)));
    typeInto(f->Word_Search, text);
    pressKey(f->Word_Search, Qt::Key_Return);
}

TEST_F(Lookups, Generation2ReturnsTheChosenColumnOrNull)
{
    auto f = std::unique_ptr<TF_PesquisaGlobal2>(ui::createForm<TF_PesquisaGlobal2>(nullptr));
    // Starts as a value, not null, so that the null checked after the cancel must have been
    // returned by Open.
    QVariant result = 1;
    // Open blocks until the dialog closes, so the steps are handed over to run inside its modal
    // loop. The first number is the column to return and the second the column to search, both
    // counted from 1.
    duringModal([&] { result = f->Open(kSql, 2, 2, 1, pgWordSearch, grupo1()); }, {[&] {
                    // Watches the grid's model for as long as it is in scope, so the reload done
                    // by the search is checked for consistent model signals too.
                    QAbstractItemModelTester tester(f->DBGrid1->model());
                    EXPECT_EQ(f->Query->recordCount(), 4) << "the bound group";
                    EXPECT_EQ(f->ComboBox1->text(), "Descrição");
                    EXPECT_EQ(f->ComboBox2->text(), "Contendo");
                    // Typed in lower case, "ber" finds just Bergamota, so the comparison ignores
                    // case. The dialog is then cancelled with that row current, and still returns
                    // null.
                    search(f.get(), QStringLiteral("Descrição"), QStringLiteral("Contendo"),
                           QStringLiteral("ber"));
                    EXPECT_EQ(f->Query->recordCount(), 1);
                    click(f->B_Cancela);
                }});
    EXPECT_TRUE(result.isNull());

    duringModal([&] { result = f->Open(kSql, 1, 1, 1, pgWordSearch, grupo1()); }, {[&] {
                    // a LIKE on a number column searches its text; a quote is searched as typed
                    search(f.get(), QStringLiteral("Código"), QStringLiteral("Finalizado"),
                           QStringLiteral("1"));
                    // Ids 11 and 21 end in 1, while 12 and 30 do not.
                    EXPECT_EQ(f->Query->recordCount(), 2);
                    // From here the other route is used: positions instead of captions, setText
                    // instead of typing, and the button instead of Enter.
                    f->ComboBox1->setItemIndex(1);
                    f->ComboBox2->setItemIndex(0);
                    f->Word_Search->setText(QStringLiteral("d'o"));
                    click(f->botaoPesquisa);
                    EXPECT_EQ(f->Query->recordCount(), 1);
                    // Enter on the list chooses the current row as OK does; column 1 of Caju
                    // d'Oeste is 30.
                    pressKey(f->DBGrid1, Qt::Key_Return);
                }});
    EXPECT_EQ(result.toDouble(), 30);
}

TEST_F(Lookups, Generation2WithoutSearchAndAWrongSql)
{
    auto f = std::unique_ptr<TF_PesquisaGlobal2>(ui::createForm<TF_PesquisaGlobal2>(nullptr));
    QVariant result;
    // The ORDER BY fixes which row is second: 11 comes first, then 12, so record 2 is Banana.
    // Column 2 is asked for, hence a name comes back instead of an id.
    duringModal([&] { result = f->Open(kSql + " ORDER BY id", 2, 1, 1, pgSingle, grupo1()); },
                {[&] {
                    // With pgSingle the search panel is hidden and the matching menu item is
                    // disabled, so the shortcut route is closed as well.
                    EXPECT_FALSE(f->Panel1->isVisible());
                    EXPECT_FALSE(f->Pesquisar1->isEnabled());
                    f->Query->setRecNo(2);
                    click(f->B_OK);
                }});
    EXPECT_EQ(result.toString(), "Banana");
    // Not wrapped in duringModal, because the error leaves Open before a dialog is shown. This
    // generation passes the database error on to the caller.
    EXPECT_THROW(f->Open(QStringLiteral("SELECT nada FROM norva.nao_existe"), 1, 1, 1, pgSingle),
                 db::Error);
}

TEST_F(Lookups, Generation5ChoosesASingleMatchAtOnce)
{
    auto f = std::unique_ptr<TF_PesquisaGlobal5>(ui::createForm<TF_PesquisaGlobal5>(nullptr));
    // ROWID is hidden from the user but still counts in the column numbers: the result column 2 is
    // Código and the search column 3 is Descrição.
    const QString sql =
        QStringLiteral("SELECT CAST(id AS VARCHAR) ROWID, id AS \"Código\", nome AS \"Descrição\" "
                       "FROM norva.pesquisa_teste WHERE grupo = :grupo");
    QVariant result;
    duringModal(
        [&] {
            result = f->Open(sql, 2, 3, 1, pgWordSearch, QStringLiteral("Descrição"), grupo1());
        },
        {[&] {
            EXPECT_EQ(f->ComboBox1->items(), (QStringList{"Código", "Descrição"}))
                << "ROWID left out";
            EXPECT_EQ(f->ComboBox1->text(), "Descrição");
            // The alias is written without quotes, so PostgreSQL folds it to lower case and the
            // field is found as "rowid".
            EXPECT_FALSE(f->DBGrid1->columnByField(QStringLiteral("rowid"))->isVisible());
            // Without search text the button is disabled; the text set further down makes it
            // clickable.
            EXPECT_FALSE(f->botaoPesquisa->isEnabled());
            search(f.get(), QStringLiteral("Descrição"), QStringLiteral("Iniciado"),
                   QStringLiteral("b"));
            // Banana and Bergamota both start with B. ASSERT is used because the remaining steps
            // need an open dialog.
            ASSERT_TRUE(f->isVisible()) << "two matches keep the dialog open";
            EXPECT_EQ(f->Query->recNo(), 1);
            // Calls the title handler directly, so the last search also runs on a list that has
            // been sorted by a title.
            f->DBGrid1TitleClick(f->DBGrid1->columnByField(QStringLiteral("Código")));
            f->Word_Search->setText(QStringLiteral("bana"));
            // "bana" leaves one row, and that closes the dialog with its id. No OK follows, so 12
            // can only come from the automatic choice.
            click(f->botaoPesquisa);
        }});
    EXPECT_EQ(result.toDouble(), 12);
}

TEST_F(Lookups, Generation1SearchesWithItsBoundParameter)
{
    auto f = std::unique_ptr<TF_PesquisaGlobal>(ui::createForm<TF_PesquisaGlobal>(nullptr));
    // In this generation the caller puts the SQL into the query itself, and the search works by
    // giving :WordSearch a value instead of adding a condition. The text must therefore contain
    // that parameter when WordSearch is true.
    f->Query->setSql(
        QStringLiteral("SELECT id, nome FROM norva.pesquisa_teste WHERE grupo = :grupo "
                       "AND upper(nome) LIKE :WordSearch ORDER BY id"));
    f->ResultField = 1;
    f->WordSearch = true;
    QVariant result;
    duringModal([&] { result = f->Open(grupo1()); }, {[&] {
                    // Before anything is typed the pattern lets the whole group through.
                    EXPECT_EQ(f->Query->recordCount(), 4);
                    // This option matches the beginning of the name: Abacaxi also contains "ba",
                    // yet one row is expected, which is Banana.
                    f->RadioButton2->setChecked(true);
                    typeInto(f->Word_Search, QStringLiteral("ba"));
                    pressKey(f->Word_Search, Qt::Key_Return);
                    EXPECT_EQ(f->Query->recordCount(), 1);
                    click(f->B_OK);
                }});
    EXPECT_EQ(result.toDouble(), 12);
    // After closing, the other columns of the chosen row can still be fetched by number, counted
    // from 1.
    EXPECT_EQ(f->GetResults(2).toString(), "Banana");
}

// Sends a real mouse click to the header, so the signal connection is tested along with the
// handler. The point lies 5 pixels inside the section, at half height, and goes to the viewport,
// which is the widget that receives the header's mouse events.
void clickTitle(ui::DBGrid *grid, const QString &field)
{
    QHeaderView *header = grid->horizontalHeader();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(grid->columnByField(field)->index()) + 5,
               header->height() / 2));
}

// Reads the rows by index, from 0, without moving the current record, and returns for example
// "11,12,21,30". Comparing the whole string checks order and content at once.
QString firstColumn(db::Query &q)
{
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.valueAt(r, 0).toString();
    return out.join(QLatin1Char(','));
}

TEST_F(Lookups, TitleClicksOrderTheListsAndKeepTheSearch)
{
    // generations 2 and 5: the search condition stays, the sort after the marker is replaced
    auto f2 = std::unique_ptr<TF_PesquisaGlobal2>(ui::createForm<TF_PesquisaGlobal2>(nullptr));
    auto f5 = std::unique_ptr<TF_PesquisaGlobal5>(ui::createForm<TF_PesquisaGlobal5>(nullptr));
    // Inverso falls as id rises: 11 gives 89 and 30 gives 70. Sorting by it must therefore reverse
    // the ids, which tells it apart from the original order.
    const QString sql =
        QStringLiteral("SELECT id AS \"Código\", nome AS \"Descrição\", 100 - id AS \"Inverso\" "
                       "FROM norva.pesquisa_teste WHERE grupo = :grupo");
    // The two Open methods take different arguments, so each entry carries its own call and the
    // shared steps work through the base class.
    struct Generation
    {
        framework::PesquisaGlobalBase *form;
        ui::DBGrid *grid;
        std::function<void()> open;
    };
    const Generation generations[] = {
        {f2.get(), f2->DBGrid1, [&] { f2->Open(sql, 1, 2, 1, pgWordSearch, grupo1()); }},
        {f5.get(), f5->DBGrid1,
         [&] { f5->Open(sql, 1, 2, 3, pgWordSearch, QStringLiteral("Código"), grupo1()); }},
    };
    for (const Generation &g : generations) {
        SCOPED_TRACE(g.form->objectName().toStdString());
        duringModal(g.open, {[&] {
                        db::Query &q = *g.form->Query;
                        // All four names contain an "a", so the search adds a condition to the SQL
                        // without removing rows. The sorts below can then be compared on the full
                        // list.
                        search(g.form, QStringLiteral("Descrição"), QStringLiteral("Contendo"),
                               QStringLiteral("a"));
                        clickTitle(g.grid, QStringLiteral("Inverso"));
                        EXPECT_EQ(firstColumn(q), "30,21,12,11");
                        clickTitle(g.grid, QStringLiteral("Código"));
                        EXPECT_EQ(firstColumn(q), "11,12,21,30");
                        clickTitle(g.grid, QStringLiteral("Inverso"));
                        // Copied after three title clicks. The markers separate the parts the
                        // dialog adds, so the last four lines must be the condition followed by a
                        // single sort.
                        const QStringList lines = q.sql().lines();
                        EXPECT_EQ(
                            lines.mid(lines.size() - 4),
                            (QStringList{
                                "/* Clausula WHERE */",
                                "WHERE Upper(CAST(\"Descrição\" AS VARCHAR)) LIKE '%A%' ESCAPE '' ",
                                "/* Clausula ORDER BY */", "ORDER BY \"Inverso\""}));
                        // Three clicks and still one marker: each sort takes the place of the one
                        // before instead of being appended after it.
                        EXPECT_EQ(lines.count(QStringLiteral("/* Clausula ORDER BY */")), 1);
                        EXPECT_EQ(firstColumn(q), "30,21,12,11");
                        // the next search keeps the sort
                        g.form->Word_Search->setText(QStringLiteral("b"));
                        click(g.form->botaoPesquisa);
                        // Abacaxi, Banana and Bergamota contain a "b"; Caju d'Oeste drops out and
                        // the rest stay in the order of Inverso.
                        EXPECT_EQ(firstColumn(q), "21,12,11");
                        EXPECT_EQ(q.sql().lines().last(), "ORDER BY \"Inverso\"");
                        click(g.form->B_Cancela);
                    }});
    }

    // generation 1: the lower-case rewrite toggles, the bound values survive
    auto f1 = std::unique_ptr<TF_PesquisaGlobal>(ui::createForm<TF_PesquisaGlobal>(nullptr));
    const QString sql1 =
        QStringLiteral("SELECT id, nome FROM norva.pesquisa_teste WHERE grupo = :grupo "
                       "AND upper(nome) LIKE :WordSearch ORDER BY id");
    f1->Query->setSql(sql1);
    f1->WordSearch = true;
    duringModal([&] { f1->Open(grupo1()); }, {[&] {
                    db::Query &q = *f1->Query;
                    // The first click replaces the caller's ORDER BY id with an ascending sort by
                    // name, and the next one reverses it. The trailing comment in the SQL differs
                    // for each direction.
                    clickTitle(f1->DBGrid1, QStringLiteral("nome"));
                    // (each rewrite keeps the blank before "where" and adds its own)
                    const QString head = QStringLiteral(
                        "SELECT id, nome FROM norva.pesquisa_teste where grupo = :grupo "
                        "AND upper(nome) LIKE :WordSearch");
                    // Both sides are reduced to single blanks, since the rewrites change the white
                    // space and a plain comparison would depend on the number of clicks.
                    EXPECT_EQ(q.sql().text().simplified(),
                              head.simplified() + " order by \"nome\" ASC /* ORDER ASC */");
                    // By name the order happens to equal the order by id, so it is the descending
                    // result after the next click that proves the sort. Four rows also show that
                    // the group is still bound.
                    EXPECT_EQ(firstColumn(q), "11,12,21,30");
                    clickTitle(f1->DBGrid1, QStringLiteral("nome"));
                    EXPECT_EQ(q.sql().text().simplified(),
                              head.simplified() + " order by \"nome\" DESC /* ORDER DESC */");
                    EXPECT_EQ(firstColumn(q), "30,21,12,11");
                    clickTitle(f1->DBGrid1, QStringLiteral("nome"));
                    EXPECT_EQ(q.sql().text().simplified(),
                              head.simplified() + " order by \"nome\" ASC /* ORDER ASC */");
                    EXPECT_EQ(firstColumn(q), "11,12,21,30");
                    click(f1->B_Cancela);
                }});
}

// Adds the multi-select dialog to the fixture. Its input is not passed to Open but set in
// parametrosPesquisa beforehand, and Open clears that structure again.
class MultiSelect : public Lookups
{
protected:
    void SetUp() override
    {
        // The base goes first because it creates the table and opens the session before the dialog
        // exists.
        Lookups::SetUp();
        f.reset(ui::createForm<TF_PesquisaGlobal5Report>(nullptr));
    }
    // Holds the steps shared by the offscreen and the X server test; the flag decides how clicks
    // and keys are delivered.
    void ticksAndGivesTheTickedRows(bool offscreen);
    std::unique_ptr<TF_PesquisaGlobal5Report> f;
};

TEST_F(MultiSelect, MarkedRowsOfTheActiveOnesComeBack)
{
    // Cutting "SELECT " from kSql gives "SELECT 0 SEL, id AS ...". The constant 0 in SEL means
    // that the rows start unticked.
    f->parametrosPesquisa.Sql = QStringLiteral("SELECT 0 SEL, ") + kSql.mid(7);
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    f->parametrosPesquisa.Parametros = grupo1();
    std::optional<QStringList> result;
    duringModal([&] { result = f->Open(); }, {[&] {
                    EXPECT_TRUE(f->pnlAtivo->isVisible()) << "an ATIVO column in the SQL";
                    EXPECT_EQ(f->Query->recordCount(), 3) << "the active ones";
                    // Select all followed by invert leaves nothing ticked. If either button
                    // failed, id 11 would turn up in the result.
                    click(f->b_SelecionarTodos);
                    click(f->b_InverterSelecao);
                    // Record numbers start at 1, so rows 2 and 3 of the active ones, ids 12 and
                    // 30, are ticked by editing the SEL field.
                    f->Query->setRecNo(2);
                    f->Query->edit();
                    f->Query->fieldByName(QStringLiteral("SEL")).setValue(1);
                    f->Query->post();
                    f->Query->setRecNo(3);
                    f->Query->edit();
                    f->Query->fieldByName(QStringLiteral("SEL")).setValue(1);
                    f->Query->post();
                    click(f->B_OK);
                }});
    ASSERT_TRUE(result);
    // The ids come back although SEL is the first column in the SQL, so the result column is
    // counted without it.
    EXPECT_EQ(result->join(QLatin1Char(',')), "12,30");
    // Asked from another session, which sees committed data: posting the ticks has neither added
    // nor removed rows in the table.
    EXPECT_EQ(
        tests::valueInOtherSession(QStringLiteral("SELECT count(*) FROM norva.pesquisa_teste"))
            .toInt(),
        5);
    EXPECT_TRUE(f->parametrosPesquisa.Sql.isEmpty()) << "parameters reset";
    EXPECT_FALSE(f->parametrosPesquisa.utilizaMultiplasSelecao);
}

// The boxes tick by a click and by Space and look ticked after "Selecionar Todos"; OK gives the
// ticked rows. Run on the offscreen platform and on a real X server, where they behave apart.
void MultiSelect::ticksAndGivesTheTickedRows(bool offscreen)
{
    // On the X server the input comes from the server itself, as a user's does.
    auto xclick = [&](QWidget *w, QPoint at) {
        if (offscreen)
            QTest::mouseClick(w, Qt::LeftButton, {}, at);
        else
            xClick(w, at);
    };
    // On the X server a key goes to whatever window has the focus and the widget is ignored, so
    // the caller must have put the focus there first.
    auto xkey = [&](QWidget *w, int key, const char *name) {
        if (offscreen)
            pressKey(w, key);
        else
            xKey(QString::fromLatin1(name));
    };
    f->parametrosPesquisa.Sql = QStringLiteral("SELECT 0 SEL, ") + kSql.mid(7);
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    f->parametrosPesquisa.ResultField = 1;
    f->parametrosPesquisa.Parametros = grupo1();
    std::optional<QStringList> result;
    // Gives one character per row, for example "_x_" when just the middle row is ticked. Pending
    // events are handled first so that the model is up to date when it is read.
    auto ticked = [&] {
        QApplication::processEvents();
        QTableView *t = f->cxGrid1DBTableView1->tableView();
        QStringList rows;
        for (int r = 0; r < t->model()->rowCount(); ++r)
            rows << (t->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked
                         ? QStringLiteral("x")
                         : QStringLiteral("_"));
        return rows.join(QString()).toStdString();
    };
    duringModal([&] { result = f->Open(); }, {[&] {
                    QTableView *t = f->cxGrid1DBTableView1->tableView();
                    // Ids 11, 12 and 30, the active ones. Later steps address rows 1 and 2 by
                    // index and need them to exist.
                    ASSERT_EQ(t->model()->rowCount(), 3);
                    // a window manager places the window first
                    if (!offscreen) {
                        // Keys sent through the server would reach another window if this one were
                        // not active yet, so the test stops here when activation fails.
                        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
                    }
                    xclick(t->viewport(), t->visualRect(t->model()->index(1, 0)).center());
                    EXPECT_EQ(ticked(), "_x_") << "a click ticks";
                    // A click in column 1 moves the focus to row 2 without ticking it. Left then
                    // brings the focus to the box in column 0, where Space ticks it while row 1
                    // keeps its tick.
                    xclick(t->viewport(), t->visualRect(t->model()->index(2, 1)).center());
                    xkey(t, Qt::Key_Left, "Left");
                    xkey(t, Qt::Key_Space, "space");
                    EXPECT_EQ(ticked(), "_xx") << "Space ticks the focused box";
                    xclick(f->b_DesmarcarTodos, f->b_DesmarcarTodos->rect().center());
                    EXPECT_EQ(ticked(), "___");
                    xclick(f->b_SelecionarTodos, f->b_SelecionarTodos->rect().center());
                    EXPECT_EQ(ticked(), "xxx");
                    // The stored picture is compared on the offscreen platform alone; with a real
                    // X server the check of the tick states has to do.
                    if (offscreen)
                        expectLooksLike(f->cxGrid1DBTableView1, QStringLiteral("framework"),
                                        QStringLiteral("multiselect_all_ticked"));
                    click(f->B_OK);
                }});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->join(QLatin1Char(',')), "11,12,30");
}

TEST_F(MultiSelect, CheckBoxesTickByClickAndSpaceAndLookTickedAfterSelectAll)
{
    ticksAndGivesTheTickedRows(true);
}

TEST_F(MultiSelect, CheckBoxesTickOnXServer)
{
    // Stands before the shared steps, so that none of them runs when there is no X server to send
    // input to.
    NORVA_SKIP_WITHOUT_X_SERVER();
    ticksAndGivesTheTickedRows(false);
}

TEST_F(MultiSelect, CancelBothSituationsOffAndErrors)
{
    f->parametrosPesquisa.Sql = kSql;
    f->parametrosPesquisa.Parametros = grupo1();
    // Starts with a list in it, so an empty optional afterwards proves that the cancel returned
    // nothing.
    std::optional<QStringList> result{QStringList{"x"}};
    // Belongs to the moment when both boxes are off, and is registered before Open because the
    // message appears inside the modal loop.
    dialogs().expectMessage(
        ui::MessageKind::Information, ui::ModalResult::Ok,
        QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    duringModal([&] { result = f->Open(); }, {[&] {
                    // Starting from the active rows, ticking this adds Bergamota for 4. Removing
                    // the active ones then leaves her row alone, and the last change is answered
                    // with the message instead of an empty list.
                    f->chkInativos->setChecked(true);
                    EXPECT_EQ(f->Query->recordCount(), 4);
                    f->chkAtivos->setChecked(false);
                    EXPECT_EQ(f->Query->recordCount(), 1) << "only the inactive one";
                    f->chkInativos->setChecked(false);
                    EXPECT_EQ(f->Query->recordCount(), 1) << "the list stays as it was";
                    click(f->B_Cancela);
                }});
    EXPECT_FALSE(result);

    // one match without multiple selection returns at once, the first column as text
    f->parametrosPesquisa.Sql = kSql + " AND nome = 'Banana'";
    // The binding has to be given again, since the previous Open cleared the parameters even
    // though it was cancelled.
    f->parametrosPesquisa.Parametros = grupo1();
    // Called without duringModal because no dialog is expected: the one active match is returned
    // directly, and its numeric id arrives as text.
    EXPECT_EQ(f->Open(), QStringList{"12"});

    f->parametrosPesquisa.Sql = QStringLiteral("SELECT nada FROM norva.nao_existe");
    // Unlike generation 2, this dialog shows the server's message itself and returns an empty
    // optional. The parameters are cleared on this path as well.
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("relation \"norva.nao_existe\" does not exist"));
    EXPECT_FALSE(f->Open());
    EXPECT_TRUE(f->parametrosPesquisa.Sql.isEmpty());
}

// The ways a user leaves a lookup without choosing.
struct CloseWithoutOK
{
    const char *name;
    // Receives the form, its cancel button and its list, and uses whichever it needs, so one table
    // of closing ways serves dialogs of different classes.
    std::function<void(ui::Form *, ui::SpeedButton *cancel, QWidget *list)> close;
};

const CloseWithoutOK kClosesWithoutOK[] = {
    {"Cancela", [](ui::Form *, ui::SpeedButton *cancel, QWidget *) { click(cancel); }},
    {"Esc in the search text",
     [](ui::Form *f, ui::SpeedButton *, QWidget *) {
         // Looked up by object name, because the table knows the dialog just as a ui::Form. The
         // edit gets the focus first so that Esc is pressed where the user would press it.
         auto *text = find<ui::Edit>(f, QStringLiteral("Word_Search"));
         focus(text);
         pressKey(text, Qt::Key_Escape);
     }},
    {"Esc on the list",
     [](ui::Form *, ui::SpeedButton *, QWidget *list) {
         focus(list);
         pressKey(list, Qt::Key_Escape);
     }},
    {"window closed", [](ui::Form *f, ui::SpeedButton *, QWidget *) { f->close(); }},
};

TEST_F(Lookups, SingleChoiceLookupsGiveNullHoweverTheyCloseWithoutOK)
{
    auto f2 = std::unique_ptr<TF_PesquisaGlobal2>(ui::createForm<TF_PesquisaGlobal2>(nullptr));
    auto f5 = std::unique_ptr<TF_PesquisaGlobal5>(ui::createForm<TF_PesquisaGlobal5>(nullptr));
    auto f1 = std::unique_ptr<TF_PesquisaGlobal>(ui::createForm<TF_PesquisaGlobal>(nullptr));
    f1->Query->setSql(
        QStringLiteral("SELECT id, nome FROM norva.pesquisa_teste WHERE grupo = :grupo "
                       "AND upper(nome) LIKE :WordSearch"));
    f1->WordSearch = true;
    // The three dialogs are created once and opened again for each way of closing, so something
    // left over from an earlier round would show here.
    for (const CloseWithoutOK &c : kClosesWithoutOK) {
        SCOPED_TRACE(c.name);
        QVariant result = 1;
        duringModal([&] { result = f1->Open(grupo1()); }, {[&] {
                        ASSERT_TRUE(f1->isVisible());
                        c.close(f1.get(), f1->B_Cancela, f1->DBGrid1);
                    }});
        EXPECT_TRUE(result.isNull());
        // The row fetched through GetResults must be gone too, not just the return value, or a
        // caller could read a choice that was never confirmed.
        EXPECT_TRUE(f1->GetResults(1).isNull());
        EXPECT_FALSE(f1->isVisible());
        // Reset before each Open, because the null from the previous dialog would otherwise
        // satisfy the next check.
        result = 1;
        duringModal([&] { result = f2->Open(kSql, 1, 2, 1, pgWordSearch, grupo1()); }, {[&] {
                        ASSERT_TRUE(f2->isVisible());
                        c.close(f2.get(), f2->B_Cancela, f2->DBGrid1);
                    }});
        EXPECT_TRUE(result.isNull());
        EXPECT_FALSE(f2->isVisible());
        result = 1;
        duringModal([&] { result = f5->Open(kSql, 1, 2, 1, pgWordSearch, QString(), grupo1()); },
                    {[&] {
                        ASSERT_TRUE(f5->isVisible());
                        c.close(f5.get(), f5->B_Cancela, f5->DBGrid1);
                    }});
        EXPECT_TRUE(result.isNull());
        EXPECT_FALSE(f5->isVisible());
    }
}

TEST_F(MultiSelect, EveryCloseWithoutOKResetsTheParametersAndGivesNothing)
{
    for (const CloseWithoutOK &c : kClosesWithoutOK) {
        SCOPED_TRACE(c.name);
        // A reference to the dialog's own structure, so the checks after Open see what the dialog
        // left in it.
        TParametrosPesquisa &p = f->parametrosPesquisa;
        p.Sql = QStringLiteral("SELECT 0 SEL, ") + kSql.mid(7);
        p.utilizaMultiplasSelecao = true;
        // These four values differ from what is expected after closing: 2 becomes 1, 1 becomes 2,
        // 1 becomes 3 and pgSingle becomes pgWordSearch. Equal values would hide a missing reset.
        p.ResultField = 2;
        p.DefaultField = 1;
        p.DefaultOperator = 1;
        p.Style = pgSingle;
        p.Parametros = grupo1();
        std::optional<QStringList> result{QStringList{"x"}};
        duringModal([&] { result = f->Open(); }, {[&] {
                        ASSERT_TRUE(f->isVisible());
                        // Everything is ticked before closing, so the empty result cannot be
                        // explained by a lack of ticked rows.
                        click(f->b_SelecionarTodos);
                        c.close(f.get(), f->B_Cancela, f->cxGrid1DBTableView1->tableView());
                    }});
        EXPECT_FALSE(result) << "nothing comes back";
        EXPECT_FALSE(f->isVisible());
        // The query is closed as well, so the next Open starts from its own SQL.
        EXPECT_FALSE(f->Query->isActive());
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.ResultField.toInt(), 1);
        EXPECT_EQ(p.DefaultField.toInt(), 2);
        // The operator numbers are not shared between dialogs: here 3 selects "Contendo", as the
        // last part of this test shows, while generation 2 uses 1 for it.
        EXPECT_EQ(p.DefaultOperator.toInt(), 3);
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_TRUE(p.Parametros.isEmpty());
    }

    // the next caller sets only the SQL: the first column comes back, the second is searched
    // with "Contendo"
    f->parametrosPesquisa.Sql =
        QStringLiteral("SELECT id AS \"Código\", nome AS \"Descrição\" FROM norva.pesquisa_teste");
    std::optional<QStringList> result;
    duringModal([&] { result = f->Open(); }, {[&] {
                    // The SQL has neither a SEL nor an ATIVO column, so both panels stay hidden,
                    // including the multi-select panel used in the rounds before.
                    EXPECT_FALSE(f->pnlMultiplasSelecao->isVisible());
                    EXPECT_FALSE(f->pnlAtivo->isVisible());
                    EXPECT_EQ(f->ComboBox1->text(), "Descrição");
                    EXPECT_EQ(f->ComboBox2->text(), "Contendo");
                    // Without a group condition all five rows are listed, and "grupo" occurs in
                    // the name of id 99 alone. The dialog closes by itself, so there is no OK
                    // step.
                    search(f.get(), QStringLiteral("Descrição"), QStringLiteral("Contendo"),
                           QStringLiteral("grupo"));
                }});
    EXPECT_EQ(result, QStringList{"99"}) << "the single match is chosen at once";
}

// Every lookup shows its values whole at its own size: long names of a sized column, of an
// expression the server gives no size, tax ids and codes.
TEST_F(Lookups, EveryLookupShowsItsValuesWhole)
{
    tests::adminExec(QStringLiteral(
        "DROP TABLE IF EXISTS norva.pesquisa_largura;"
        "CREATE TABLE norva.pesquisa_largura (codigo numeric(10), razao_social varchar(100), "
        "cgc varchar(14), ativo numeric);"
        "INSERT INTO norva.pesquisa_largura VALUES (102, 'TRANSPORTES RODOSERRA LTDA', "
        "'23456789000195', 1), (103, 'CASA DAS EMBALAGENS ME', '34567890000130', 1),"
        " (104, 'WMW', '45678901000112', 1);"
        "GRANT ALL ON norva.pesquisa_largura TO norva_user"));
    const QString sql =
        QStringLiteral("SELECT codigo \"Código\", razao_social \"Razão Social\", cgc \"CNPJ\", "
                       "TRIM(razao_social) || ' (' || codigo || ')' \"Nome e Código\" "
                       "FROM norva.pesquisa_largura");
    // Lists the grid values that are cut off on screen, one per line, so an empty string means
    // that everything fits. Events are processed first to let the layout settle.
    auto elided = [](QWidget *dialog) {
        QApplication::processEvents();
        return elidedGridValues(dialog).join(QLatin1Char('\n')).toStdString();
    };
    {
        SCOPED_TRACE("generation 1");
        auto f = std::unique_ptr<TF_PesquisaGlobal>(ui::createForm<TF_PesquisaGlobal>(nullptr));
        f->Query->setSql(sql);
        f->ResultField = 1;
        // The SQL has no :WordSearch parameter, so the search is turned off for this dialog.
        f->WordSearch = false;
        duringModal([&] { f->Open(); }, {[&] {
                        EXPECT_EQ(elided(f.get()), "");
                        click(f->B_Cancela);
                    }});
    }
    {
        SCOPED_TRACE("generation 2");
        auto f = std::unique_ptr<TF_PesquisaGlobal2>(ui::createForm<TF_PesquisaGlobal2>(nullptr));
        duringModal([&] { f->Open(sql, 1, 2, 1, pgWordSearch); }, {[&] {
                        EXPECT_EQ(elided(f.get()), "");
                        click(f->B_Cancela);
                    }});
    }
    {
        SCOPED_TRACE("generation 5");
        auto f = std::unique_ptr<TF_PesquisaGlobal5>(ui::createForm<TF_PesquisaGlobal5>(nullptr));
        duringModal([&] { f->Open(sql, 1, 2, 1, pgWordSearch, QString()); }, {[&] {
                        EXPECT_EQ(elided(f.get()), "");
                        click(f->B_Cancela);
                    }});
    }
    // The same dialog class is checked with and without the tick column, which takes up width of
    // its own.
    for (const bool multipla : {false, true}) {
        SCOPED_TRACE(multipla ? "multi-select" : "single choice of the multi-select dialog");
        auto f = std::unique_ptr<TF_PesquisaGlobal5Report>(
            ui::createForm<TF_PesquisaGlobal5Report>(nullptr));
        // three columns share the list's width, more keep their best widths
        for (const QString &colunas :
             {QStringLiteral("codigo \"Código\", razao_social \"Razão Social\", cgc \"CNPJ\""),
              sql.mid(7, sql.indexOf(QLatin1String(" FROM ")) - 7)}) {
            SCOPED_TRACE(colunas.toStdString());
            // SQL and flag are set again for each pass because Open clears them. The SEL column
            // and utilizaMultiplasSelecao go together, so both follow multipla.
            f->parametrosPesquisa.Sql = QStringLiteral("SELECT ") +
                                        (multipla ? QStringLiteral("0 SEL, ") : QString()) +
                                        colunas + QStringLiteral(" FROM norva.pesquisa_largura");
            f->parametrosPesquisa.utilizaMultiplasSelecao = multipla;
            duringModal([&] { f->Open(); }, {[&] {
                            EXPECT_EQ(elided(f.get()), "");
                            click(f->B_Cancela);
                        }});
        }
    }
}

} // namespace

// The browse bases of both generations: rights, command states, the audit flag and the
// single-row refresh, on real forms over a real table.
#include <framework/forms/C_EntryGrid2.h>
#include <framework/forms/C_EntryGrid5.h>

#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>

#include <memory>

namespace {

// A generation-2 browse as later screens derive it: its own query with cached updates.
class TF_Registro2 : public TF_EntryGrid2
{
public:
    // Updates and deletes match on :OLD_id, and the query holds its changes in the cache until
    // applyUpdates() sends them through Upd_Registro. No insert statement is set, so this browse
    // can edit and delete rows but has nothing to write an appended one with.
    TF_Registro2() : TF_EntryGrid2(nullptr, QStringLiteral("F_Registro2"))
    {
        Upd_Registro = new db::UpdateSql(this);
        Upd_Registro->setModifySql(
            QStringLiteral("UPDATE norva.baseforms_registro SET nome = :nome WHERE id = :OLD_id"));
        Upd_Registro->setDeleteSql(
            QStringLiteral("DELETE FROM norva.baseforms_registro WHERE id = :OLD_id"));
        Q_Registro = new db::Query(this);
        Q_Registro->setSql(QStringLiteral("SELECT id, nome, grupo FROM norva.baseforms_registro "
                                          "WHERE grupo = :grupo ORDER BY id"));
        // Binds the group to 1, so rows of group 2, such as 'OUTRO GRUPO' in the refresh test,
        // stay out of the list.
        Q_Registro->paramByName(QStringLiteral("grupo")).setValue(1.0);
        Q_Registro->setCachedUpdates(true);
        Q_Registro->setUpdateObject(Upd_Registro);
        // Calls the base's B_ExcluiClick() itself and counts afterwards, so exclusoes tells a test
        // whether a click got through to the button.
        B_Exclui->onClick = [this] {
            B_ExcluiClick();
            ++exclusoes;
        };
    }
    // Names Q_Registro as the browse's MainTable once the base has run its own FormCreate().
    // Nothing here opens the query; the tests find it active only after the form is shown.
    void FormCreate() override
    {
        TF_EntryGrid2::FormCreate();
        MainTable = Q_Registro;
    }
    // Both objects are created with the form as their parent, so nothing here deletes them.
    db::Query *Q_Registro;
    db::UpdateSql *Upd_Registro;
    int exclusoes = 0;
};

// A generation-5 browse: SQL for the base's MainTable and UPD_MainTable.
class TF_Registro5 : public TF_EntryGrid5
{
public:
    // Unlike TF_Registro2 the select has no group parameter, so the list holds the whole table. No
    // modify statement is set: the tests append and delete rows of this browse but never edit one.
    TF_Registro5() : TF_EntryGrid5(nullptr, QStringLiteral("F_Registro5"))
    {
        MainTable->setSql(
            QStringLiteral("SELECT id, nome, grupo FROM norva.baseforms_registro ORDER BY id"));
        UPD_MainTable->setInsertSql(QStringLiteral(
            "INSERT INTO norva.baseforms_registro (id, nome, grupo) VALUES (:id, :nome, :grupo)"));
        UPD_MainTable->setDeleteSql(
            QStringLiteral("DELETE FROM norva.baseforms_registro WHERE id = :OLD_id"));
    }
};

// One table serves the whole suite. SetUp() empties it together with the rights table, so a test
// starts without rows and without a rights entry until it adds them.
class EntryGridTest : public ui::test::ScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        tests::adminExec(QStringLiteral(
            "CREATE TABLE norva.baseforms_registro (id numeric PRIMARY KEY, nome varchar(40), "
            "grupo numeric);"
            "GRANT SELECT, INSERT, UPDATE, DELETE ON norva.baseforms_registro TO norva_user;"
            "GRANT SELECT ON norva.baseforms_registro TO norva_consulta;"));
    }
    static void TearDownTestSuite()
    {
        tests::adminExec(QStringLiteral("DROP TABLE norva.baseforms_registro"));
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        tests::adminExec(QStringLiteral(
            "TRUNCATE norva.baseforms_registro; DELETE FROM norva.permissao_usuario;"));
        database = tests::openDatabase();
        // The upper-cased session user of this connection is the spelling under which direitos()
        // stores the rights row.
        usuario = database->value(QStringLiteral("SELECT upper(session_user)")).toString();
    }
    void TearDown() override
    {
        // Releases the connection before the base's TearDown(), the reverse of the order in
        // SetUp().
        database.reset();
        ScreenTest::TearDown();
    }
    // Replaces the whole rights table with one row for the session user. The flags are denials:
    // direitos(0, 1, 0) takes away the update and leaves insert and delete. The tests call it
    // before they create and show the form, as a form already shown has its commands set.
    void direitos(int noInsert, int noUpdate, int noDelete)
    {
        tests::adminExec(
            QStringLiteral("DELETE FROM norva.permissao_usuario;"
                           "INSERT INTO norva.permissao_usuario VALUES ('%1', %2, %3, %4)")
                .arg(usuario)
                .arg(noInsert)
                .arg(noUpdate)
                .arg(noDelete));
    }
    std::unique_ptr<db::Database> database;
    QString usuario;
};

// Reports the effective state: QWidget::isEnabled() is also false while a parent widget is
// disabled.
QString onOff(const QWidget *w)
{
    return w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
}

// Menu items are actions and not widgets, so they need an overload of their own.
QString onOff(const QAction *a)
{
    return a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
}

// Condenses four buttons and their menu items into one text, so a case needs one literal per
// state. In "Novo on/off" the first word is the button and the second its menu item. Altera's
// caption is part of the text because it depends on the rights: generation 2 turns "&Altera" into
// "&Visualiza" when updates are denied.
template <typename Browse> QString commands(const Browse &f)
{
    return QStringLiteral("Novo %1/%2, %3 %4/%5, Exclui %6/%7, Imprime %8/%9")
        .arg(onOff(f.B_Novo), onOff(f.Novo1), f.B_Altera->caption(), onOff(f.B_Altera),
             onOff(f.Altera1), onOff(f.B_Exclui), onOff(f.Exclui1), onOff(f.B_Print),
             onOff(f.Imprime1));
}

// Generation 2 leaves Imprime1 as it is: the listing itself does nothing without a source.
struct RightsCase
{
    const char *name;
    // 1 denies the right and 0 leaves it, in the argument order of direitos().
    int noInsert, noUpdate, noDelete;
    // The three expected texts use the format of commands(). Generation 2 is checked once, on an
    // empty list; generation 5 is checked on an empty list and again after a row is posted.
    const char *generation2;
    const char *generation5Empty;
    const char *generation5AfterPost;
};

// The update denial shows only in generation 2, as a changed caption on a button that stays
// enabled; in generation 5 the second case expects the same texts as the first. In the third case
// the empty list and the denials together turn every generation-5 command off.
const RightsCase kRights[] = {
    {"everything allowed", 0, 0, 0, "Novo on/on, &Altera on/on, Exclui on/on, Imprime off/on",
     "Novo on/on, &Altera off/off, Exclui off/off, Imprime off/off",
     "Novo on/on, &Altera on/on, Exclui on/on, Imprime on/on"},
    {"update denied", 0, 1, 0, "Novo on/on, &Visualiza on/on, Exclui on/on, Imprime off/on",
     "Novo on/on, &Altera off/off, Exclui off/off, Imprime off/off",
     "Novo on/on, &Altera on/on, Exclui on/on, Imprime on/on"},
    {"insert and delete denied", 1, 0, 1,
     "Novo off/off, &Altera on/on, Exclui off/off, Imprime off/on",
     "Novo off/off, &Altera off/off, Exclui off/off, Imprime off/off",
     "Novo off/off, &Altera on/on, Exclui off/off, Imprime on/on"},
};

TEST_F(EntryGridTest, Generation2ReadsTheRightsWhenShownAndOpensItsQuery)
{
    for (const RightsCase &c : kRights) {
        SCOPED_TRACE(c.name);
        direitos(c.noInsert, c.noUpdate, c.noDelete);
        // Cleared in each round, so that the check after createForm() proves that this form set
        // the flag and not the one of an earlier case.
        LogAuditoriaAtivo = false;
        std::unique_ptr<TF_Registro2> f(ui::createForm<TF_Registro2>());
        EXPECT_TRUE(LogAuditoriaAtivo);
        ui::test::showAndActivate(f.get());
        EXPECT_EQ(commands(*f).toStdString(), c.generation2);
        EXPECT_TRUE(f->Q_Registro->isActive());
        EXPECT_EQ(f->MainTableFiltro, f->Q_Registro);
        // With no filter applied, GetSQLPrincipal() is exactly the query's own text. The hidden
        // filter test relies on it keeping that text once a filter is set.
        EXPECT_EQ(f->GetSQLPrincipal(), f->Q_Registro->sql().text());
        // The menu shortcut clicks its button only while the button may be used.
        ui::test::pressKey(f.get(), Qt::Key_Delete, Qt::ControlModifier);
        // The list is empty here, so only the counter shows that the click arrived: 1 when deletes
        // are allowed, 0 when the disabled button swallows the shortcut.
        EXPECT_EQ(f->exclusoes, c.noDelete ? 0 : 1);
    }
}

// Takes MainTable from empty to one row and back to empty, comparing the commands at each stop.
// The test never asks for a refresh of the buttons, so they have to follow the table's own
// changes.
TEST_F(EntryGridTest, Generation5CommandsFollowTheRowsOfMainTable)
{
    for (const RightsCase &c : kRights) {
        SCOPED_TRACE(c.name);
        direitos(c.noInsert, c.noUpdate, c.noDelete);
        LogAuditoriaAtivo = false;
        std::unique_ptr<TF_Registro5> f(ui::createForm<TF_Registro5>());
        EXPECT_TRUE(LogAuditoriaAtivo);
        ui::test::showAndActivate(f.get());
        EXPECT_EQ(commands(*f).toStdString(), c.generation5Empty);

        f->MainTable->append();
        f->MainTable->fieldByName(QStringLiteral("id")).setAsFloat(1);
        f->MainTable->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("PRIMEIRO"));
        f->MainTable->post();
        EXPECT_EQ(commands(*f).toStdString(), c.generation5AfterPost);

        f->MainTable->deleteRecord();
        EXPECT_EQ(commands(*f).toStdString(), c.generation5Empty);
        // Drops what the cached insert and delete left behind, so that the form goes away without
        // pending changes.
        f->MainTable->cancelUpdates();
    }
}

TEST_F(EntryGridTest, Generation5LeavesHiddenCommandsAsTheyAre)
{
    std::unique_ptr<TF_Registro5> f(ui::createForm<TF_Registro5>());
    // Hidden before the form is shown, because the showing already sets the commands for the empty
    // list.
    f->B_Exclui->hide();
    ui::test::showAndActivate(f.get());
    EXPECT_TRUE(f->B_Exclui->isEnabled()); // hidden: not disabled for the empty list
    EXPECT_FALSE(f->B_Altera->isEnabled());
}

// Runs the same form twice. Closing it closes the criteria query and showing it again opens that
// query empty, so criteria from one run do not reach the next.
TEST_F(EntryGridTest, Generation5CriteriaRowsLiveUntilTheBrowseCloses)
{
    std::unique_ptr<TF_Registro5> f(ui::createForm<TF_Registro5>());
    ui::test::showAndActivate(f.get());
    // The reference stays good across close(): the form is hidden and not destroyed, as f still
    // owns it.
    db::Query &criterios = *f->Q_Criterio_Filtro2;
    ASSERT_TRUE(criterios.isActive());
    criterios.append();
    criterios.fieldByName(QStringLiteral("campo")).setAsString(QStringLiteral("NOME"));
    criterios.fieldByName(QStringLiteral("valor1")).setAsString(QStringLiteral("A"));
    criterios.post();
    criterios.applyUpdates(); // the comment statements write nothing
    criterios.commitUpdates();
    // The row is still listed after the commit although no table received it; it lives in the
    // query alone.
    EXPECT_EQ(criterios.recordCount(), 1);

    f->close();
    EXPECT_FALSE(criterios.isActive());
    ui::test::showAndActivate(f.get());
    EXPECT_TRUE(criterios.isActive());
    EXPECT_EQ(criterios.recordCount(), 0);
}

TEST_F(EntryGridTest, RightsThatCannotBeReadLeaveMainTableClosed)
{
    // The rights function fails while its table is away.
    struct TableAway
    {
        // Renames the table for as long as away lives. The destructor puts the name back even when
        // the test ends early, since SetUp() of the next test deletes from that table.
        TableAway()
        {
            tests::adminExec(QStringLiteral(
                "ALTER TABLE norva.permissao_usuario RENAME TO permissao_usuario_fora"));
        }
        ~TableAway()
        {
            tests::adminExec(QStringLiteral(
                "ALTER TABLE norva.permissao_usuario_fora RENAME TO permissao_usuario"));
        }
    } away;
    // Declared after away, so the form is destroyed before the table gets its name back. Creating
    // the form must raise no message; the expected one is registered just before the showing,
    // which is where the rights are read.
    std::unique_ptr<TF_Registro2> f(ui::createForm<TF_Registro2>());
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("type \"norva.permissao_usuario\" does not exist"));
    ui::test::showAndActivate(f.get());
    // The failed read comes before the open, so no list appears while the rights are unknown.
    EXPECT_FALSE(f->Q_Registro->isActive());
}

// Writes the first two columns of each row as "1:UM 2:DOIS". It reads by row index and calls
// neither first() nor next(), so a test can use it in the middle of its own navigation.
QString rows(db::Query &q)
{
    QStringList out;
    for (int row = 0; row < q.rowCount(); ++row)
        out << q.valueAt(row, 0).toString() + QLatin1Char(':') + q.valueAt(row, 1).toString();
    return out.join(QLatin1Char(' '));
}

// Prepares three kinds of change before the refresh: a posted edit of row 1, a pending deletion of
// row 3 and an unposted edit of row 2. Only row 2, the current one, may be replaced by what the
// database holds.
TEST_F(EntryGridTest, SingleRowRefreshKeepsTheOtherPendingChanges)
{
    (void)database->exec(
        QStringLiteral("INSERT INTO norva.baseforms_registro VALUES "
                       "(1, 'UM', 1), (2, 'DOIS', 1), (3, 'TRES', 1), (4, 'OUTRO GRUPO', 2)"));
    std::unique_ptr<TF_Registro2> f(ui::createForm<TF_Registro2>());
    ui::test::showAndActivate(f.get());
    db::Query &q = *f->Q_Registro;
    // Kept to prove that the refresh leaves the update object's statement as it found it.
    const QString modifySql = f->Upd_Registro->modifySql().text();

    q.edit();
    q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("UM EDITADO"));
    q.post();
    q.last();
    q.deleteRecord(); // row 3, pending
    // Changes row 2 behind the open query, which still holds 'DOIS'.
    tests::adminExec(
        QStringLiteral("UPDATE norva.baseforms_registro SET nome = 'DOIS NO BANCO' WHERE id = 2"));
    ASSERT_TRUE(q.locate(QStringLiteral("id"), 2.0));
    q.edit();
    q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("DIGITADO"));

    // Row 2 is current and in edit with 'DIGITADO' typed. The refresh discards that text, brings
    // in 'DOIS NO BANCO' and leaves the query in browse state.
    f->AtualizaValueFields(QStringLiteral("id"));

    EXPECT_EQ(rows(q), QStringLiteral("1:UM EDITADO 2:DOIS NO BANCO"));
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(f->Upd_Registro->modifySql().text(), modifySql);
    // Asks the table itself: 'UM' and row 3 are still there, so the refresh sent none of the
    // pending changes.
    EXPECT_EQ(database
                  ->value(QStringLiteral("SELECT string_agg(id || ':' || nome, ' ' ORDER BY id) "
                                         "FROM norva.baseforms_registro WHERE grupo = 1"))
                  .toString(),
              QStringLiteral("1:UM 2:DOIS NO BANCO 3:TRES"));

    // The edit of row 1 and the deletion of row 3 outlived the refresh and reach the table now.
    // Row 2 keeps the database's text because 'DIGITADO' was never posted.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(database
                  ->value(QStringLiteral("SELECT string_agg(id || ':' || nome, ' ' ORDER BY id) "
                                         "FROM norva.baseforms_registro WHERE grupo = 1"))
                  .toString(),
              QStringLiteral("1:UM EDITADO 2:DOIS NO BANCO"));
}

} // namespace

namespace {

TEST_F(EntryGridTest, Generation2HiddenFilterAndTitleSortStartFromTheShownSql)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva.baseforms_registro VALUES (1, 'B', 1), (2, 'A', 1), (3, 'C', 2)"));
    std::unique_ptr<TF_Registro2> f(ui::createForm<TF_Registro2>());
    // OnCliqueTitulo() takes a grid column, so the form gets a grid on Q_Registro to supply one.
    auto *source = new db::DataSource(f.get());
    source->setDataSet(f->Q_Registro);
    auto *grid = new ui::DBGrid(f.get(), QStringLiteral("DBGrid1"));
    grid->setDataSource(source);
    ui::GridColumn *nome = grid->addColumn(QStringLiteral("nome"));
    ui::test::showAndActivate(f.get());
    const QString shown = f->GetSQLPrincipal();

    f->OnCliqueTitulo(nome);
    EXPECT_FALSE(f->ULTIMO_ORDER_BY_Filtro.isEmpty());
    f->Q_Registro->first();
    // Group 1 holds B (id 1) and A (id 2). The select's own order by id would put B first, so A
    // shows that the title sort is in force.
    EXPECT_EQ(f->Q_Registro->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("A"));

    f->AplicaFiltro(QStringLiteral("nome = 'B'"));
    EXPECT_EQ(f->Q_Registro->recordCount(), 1);
    EXPECT_EQ(f->GetSQLPrincipal(), shown);
    // A filter never stacks on an earlier one.
    f->AplicaFiltro(QStringLiteral("nome <> 'B'"));
    // Were the condition added to the earlier one, nome = 'B' and nome <> 'B' together would leave
    // no row. The single row A shows that it took the earlier one's place.
    EXPECT_EQ(f->Q_Registro->recordCount(), 1);
    EXPECT_EQ(f->Q_Registro->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("A"));
}

// The hidden filter's condition binds its value: the same condition with another value reads the
// list again, the same value leaves it as it is, and a typed quote is a plain character.
TEST_F(EntryGridTest, Generation2HiddenFilterBindsItsValue)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva.baseforms_registro VALUES (1, 'B', 1), (2, 'A', 1), (3, 'C', 2)"));
    std::unique_ptr<TF_Registro2> f(ui::createForm<TF_Registro2>());
    ui::test::showAndActivate(f.get());
    const QString condicao = QStringLiteral("nome = :valor");
    // Walks the list from its first row and sorts the names itself, so the check does not depend
    // on the order of the query.
    auto nomes = [&f] {
        QStringList out;
        for (f->Q_Registro->first(); !f->Q_Registro->eof(); f->Q_Registro->next())
            out << f->Q_Registro->fieldByName(QStringLiteral("nome")).asString();
        out.sort();
        return out.join(QLatin1Char(' '));
    };
    // The second A repeats the value before it. The quoted text matches no name because it is
    // compared as a whole, and the final B shows that the list fills again after an empty result.
    const struct
    {
        const char *valor, *nomes;
    } casos[] = {{"B", "B"}, {"A", "A"}, {"A", "A"}, {"x' OR '1'='1", ""}, {"B", "B"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        f->AplicaFiltro(condicao, {{QStringLiteral("valor"), QString::fromUtf8(c.valor)}});
        EXPECT_EQ(nomes(), QString::fromUtf8(c.nomes));
    }
}

// No message is registered with dialogs(), so a box raised by either browse would show up in
// texts().
TEST_F(EntryGridTest, ListingWithoutASourcePrintsNothing)
{
    std::unique_ptr<TF_Registro2> f2(ui::createForm<TF_Registro2>());
    ui::test::showAndActivate(f2.get());
    f2->B_PrintClick();
    std::unique_ptr<TF_Registro5> f5(ui::createForm<TF_Registro5>());
    ui::test::showAndActivate(f5.get());
    f5->B_PrintClick();
    EXPECT_TRUE(dialogs().texts().isEmpty());
}

} // namespace

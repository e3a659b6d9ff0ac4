// Connections, transactions, save scopes and statement blocks.

#include "dbtest.h"

#include <platform/db/params.h>
#include <platform/db/savescope.h>
#include <platform/db/transaction.h>

#include <libpq-fe.h>

namespace {

using tests::valueInOtherSession;

// Gives the tests a table they create on demand and two views of it: rows are written through db,
// the session under test, and counted from a second session, so a count tells what has been
// committed and not merely what has been written.
class Session : public DbTest
{
protected:
    // A test can stop halfway, by a failed ASSERT or an exception, with a transaction still open.
    // It is rolled back before the base class tears down. The guards cover a db that was never
    // created or is already closed.
    void TearDown() override
    {
        if (db && db->isConnected()) {
            if (db->inTransaction())
                db->rollback();
        }
        DbTest::TearDown();
    }
    // a real table: the second session must see what was committed
    void createTable()
    {
        // Rows committed by one test would outlive it, so the table is dropped and built again for
        // each test that calls this. The primary key matters too: inserting the same id twice is
        // how the tests provoke an IntegrityError. The grant lets the role used by the tests reach
        // a table created by the admin connection.
        tests::adminExec(QStringLiteral(
            "DROP TABLE IF EXISTS norva.sessao_teste;"
            "CREATE TABLE norva.sessao_teste (id numeric PRIMARY KEY, nome varchar(20));"
            "GRANT ALL ON norva.sessao_teste TO norva_user"));
    }
    // Rows still pending in db's transaction are not visible here, so 0 can mean "written but not
    // committed" as well as "empty".
    int committedRows()
    {
        return valueInOtherSession(QStringLiteral("SELECT count(*) FROM norva.sessao_teste"))
            .toInt();
    }
    // Commits at once when no transaction is open; otherwise the row waits for whoever ends the
    // transaction. A repeated id throws db::IntegrityError.
    void insert(int id)
    {
        db->exec(QStringLiteral("INSERT INTO norva.sessao_teste VALUES (:id, 'x')"), {{"id", id}});
    }
};

TEST_F(Session, FreshCloneNeedsNoSetUpStatement)
{
    // NVL, DECODE and sysdate() are Oracle names that PostgreSQL does not have built in, so the
    // query works only if the database itself supplies them. DECODE(1, 1, 'a', 'b') compares 1
    // with 1 and yields 'a'; 'b' is the default.
    auto row = db->optionalRow(
        QStringLiteral("SELECT NVL(NULL, 1) a, DECODE(1, 1, 'a', 'b') b, sysdate() c FROM DUAL"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("a").toDouble(), 1);
    EXPECT_EQ(row->value("b").toString(), "a");
    EXPECT_TRUE(row->value("c").toDateTime().isValid());
    const QDateTime d =
        db->value(QStringLiteral(
                      "SELECT TO_DATE('16/12/2026 18:30:15', 'DD/MM/YYYY HH24:MI:SS') FROM DUAL"))
            .toDateTime();
    // PostgreSQL's own to_date returns a plain date, which would read as midnight. Getting
    // 18:30:15 back shows that the Oracle-like version, which keeps the time, is the one being
    // called.
    EXPECT_EQ(d, QDateTime(QDate(2026, 12, 16), QTime(18, 30, 15)));
}

TEST_F(Session, WrongPasswordIsRefusedWithoutShowingIt)
{
    db::Database other;
    QStringList params = tests::connectionParams();
    params << QStringLiteral("PASSWORD=Segredo-Errado-42");
    other.setParams(params);
    try {
        other.open();
        FAIL() << "connected with a wrong password";
    } catch (const db::Error &e) {
        // The password is a distinctive text, so finding it in a message could not be a
        // coincidence. message() and what() are checked separately because they are two ways out
        // for the same error.
        EXPECT_FALSE(e.message().contains(QStringLiteral("Segredo-Errado-42"))) << e.what();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("Segredo-Errado-42")));
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(other.isConnected());

    QString message;
    // login() reports the refusal through its return value and the message argument, where open()
    // throws, so the password must be kept out of this path as well.
    EXPECT_FALSE(other.login(tests::DbEnvironment::databaseName(), qEnvironmentVariable("PGUSER"),
                             QStringLiteral("Segredo-Errado-42"), &message));
    EXPECT_FALSE(message.contains(QStringLiteral("Segredo-Errado-42")));
    EXPECT_FALSE(message.isEmpty());
}

TEST_F(Session, ParamsOnlyChangeWhileInactiveAndAfterConnectRunsOnOwnConnections)
{
    // The fixture's db is already open, so even an empty list is refused.
    EXPECT_THROW(db->setParams({}), db::UsageError);
    db::Database own;
    own.setParams(tests::connectionParams());
    QStringList seen;
    // Runs inside open(), on a connection that already accepts statements. The list is captured by
    // reference, and comparing it with a single name below also proves that the callback ran
    // exactly once.
    own.afterConnect = [&](db::Database &d) {
        seen << d.value(QStringLiteral("SELECT current_user")).toString();
        tests::enableUserRole(d);
        d.runBlock(QStringLiteral("CALL pkg_norva.set_empresa(:empresa)"), {{"empresa", 7.0}});
    };
    own.open();
    EXPECT_EQ(seen, QStringList{qEnvironmentVariable("PGUSER")});
    // The value set in the callback belongs to the server session, so it is still 7 for statements
    // run after open() has returned.
    EXPECT_EQ(own.value(QStringLiteral("SELECT pkg_norva.get_empresa() FROM dual")).toDouble(), 7);

    // a failing set-up step passes to the caller and leaves the database closed
    db::Database failing;
    failing.setParams(tests::connectionParams());
    failing.afterConnect = [](db::Database &d) {
        (void)d.exec(QStringLiteral("SET ROLE nao_existe"));
    };
    // The connection itself succeeds and only the SET ROLE fails, so open() has to close what it
    // had already opened before the error goes on to the caller.
    EXPECT_THROW(failing.open(), db::Error);
    EXPECT_FALSE(failing.isConnected());
}

TEST_F(Session, AdoptedHandleRunsNoSetUpAndStaysOpen)
{
    // The handle still belongs to db; the adopted database only borrows it. The false passed to
    // set_config below makes the setting last for the session and not just for one transaction, so
    // reading 5 through the adopted database shows that both use the same session.
    PGconn *host = db->handle();
    (void)db->value(QStringLiteral("SELECT set_config('norva.empresa', '5', false)"));
    int afterConnectRuns = 0;
    {
        db::Database adopted;
        adopted.afterConnect = [&](db::Database &) { ++afterConnectRuns; };
        adopted.attachHandle(host);
        // Held by pointer and declared after adopted, so it is destroyed first and is still alive
        // to be inspected once the handle has been detached.
        auto q = std::make_unique<db::Query>(adopted);
        q->setSql(QStringLiteral("SELECT pkg_norva.get_empresa() e FROM dual"));
        q->open();
        EXPECT_EQ(q->fieldByName(QStringLiteral("E")).asInteger(), 5);
        EXPECT_EQ(adopted.dataSets().size(), 1);
        EXPECT_EQ(adopted.detachHandle(), host);
        EXPECT_FALSE(q->isActive()) << "detaching closes the datasets";
        EXPECT_FALSE(adopted.isConnected());
        adopted.attachHandle(host); // destroyed attached: must not close it either
    }
    EXPECT_EQ(afterConnectRuns, 0);
    // Checked on the raw handle first and then with a query through db: neither detachHandle() nor
    // the destructor of an attached database may end the host's connection.
    EXPECT_EQ(PQstatus(host), CONNECTION_OK);
    EXPECT_EQ(db->value(QStringLiteral("SELECT 1")).toInt(), 1);
}

TEST_F(Session, ErrorCarriesServerTextStateSqlAndCaller)
{
    // The expected message joins the server's main text, detail and hint with line breaks. P0001
    // is the state PostgreSQL gives to a RAISE EXCEPTION that names none.
    const QString sql = QStringLiteral("DO $$ BEGIN RAISE EXCEPTION 'ORA-20001 CTB_ONLINE falhou' "
                                       "USING DETAIL = 'o detalhe', HINT = 'a dica'; END $$");
    // Must equal the line of the exec() call, two lines further down. Adding or removing a line
    // between them breaks the location check, which expects the caller's line and not one inside
    // the library.
    const int line = __LINE__ + 2;
    try {
        (void)db->exec(sql);
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-20001 CTB_ONLINE falhou\no detalhe\na dica"));
        EXPECT_EQ(e.sqlState(), QStringLiteral("P0001"));
        EXPECT_EQ(e.sql(), sql);
        EXPECT_EQ(e.location().line(), unsigned(line));
    }
}

TEST_F(Session, FailedStatementLeavesTheTransactionUsable)
{
    createTable();
    db->startTransaction();
    insert(1);
    // PostgreSQL normally refuses everything after an error until the transaction is rolled back.
    // Here only the failed statement is undone: row 1 survives, row 2 can still be inserted, and
    // the commit leaves 2 rows.
    EXPECT_THROW(insert(1), db::IntegrityError);
    EXPECT_TRUE(db->inTransaction());
    insert(2);
    db->commit();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(committedRows(), 2);
}

TEST_F(Session, OutsideATransactionEveryStatementCommits)
{
    createTable();
    insert(1);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(committedRows(), 1);
    {
        db::Transaction t(*db);
        insert(2);
        // The nested constructor throws, so no second transaction object exists. The outer one
        // ends without commit and takes row 2 with it, leaving only row 1, which was committed on
        // its own.
        EXPECT_THROW(db::Transaction nested(*db), db::UsageError);
    } // rolled back
    EXPECT_EQ(committedRows(), 1);
}

TEST_F(Session, SaveJoiningSomeoneElsesTransactionCommitsIt)
{
    createTable();
    db->startTransaction();
    insert(1); // the caller's earlier work
    {
        db::SaveScope save(*db);
        // Outermost means that no other SaveScope is open, even though the transaction was started
        // by someone else. That is why its commit() ends the whole transaction and row 1 is
        // committed along with row 2.
        EXPECT_TRUE(save.isOutermost());
        insert(2);
        save.commit();
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(committedRows(), 2);
}

TEST_F(Session, NestedSaveCommitsNothingAndItsFailureSpoilsTheUnit)
{
    createTable();
    {
        db::SaveScope import(*db);
        insert(1);
        {
            db::SaveScope save(*db);
            EXPECT_FALSE(save.isOutermost());
            insert(2);
            // An inner commit only marks this scope as successful. The transaction stays open and
            // the second session still counts 0 until the outer scope commits both rows.
            save.commit();
        }
        EXPECT_TRUE(db->inTransaction());
        EXPECT_EQ(committedRows(), 0);
        import.commit();
    }
    EXPECT_EQ(committedRows(), 2);

    {
        db::SaveScope import(*db);
        insert(3);
        try {
            db::SaveScope save(*db);
            insert(4);
            // The exception leaves the inner scope before its commit(), and catching it does not
            // repair the unit. The outer commit() then throws and rows 3 and 4 are both rolled
            // back, so the count stays at the 2 rows from the first part.
            insert(4); // fails: the save is left without commit
            save.commit();
        } catch (const db::IntegrityError &) {
        }
        EXPECT_THROW(import.commit(), db::Error);
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(committedRows(), 2);
}

TEST_F(Session, BlockWithItsOwnCommit)
{
    createTable();
    const QString block =
        QStringLiteral("INSERT INTO norva.sessao_teste VALUES (:id, :nome); COMMIT;");

    // outside a save scope: commits everything pending
    db->startTransaction();
    insert(1);
    // An explicit transaction alone does not hold back the block's COMMIT; only a SaveScope does.
    // Row 1, pending until now, is therefore committed together with row 2.
    db->runBlock(block, {{"id", 2}, {"nome", "b"}});
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(committedRows(), 2);

    // inside one: nothing until the owner commits ...
    {
        db::SaveScope save(*db);
        insert(3);
        // Within the scope the block's COMMIT is not carried out, so the second session still
        // counts 2. Rows 3 and 4 appear together, making 4, when the scope commits.
        db->runBlock(block, {{"id", 4}, {"nome", "d"}});
        EXPECT_TRUE(db->inTransaction());
        EXPECT_EQ(committedRows(), 2);
        save.commit();
    }
    EXPECT_EQ(committedRows(), 4);

    // ... and a rollback then undoes it all
    {
        // This scope is never committed, so its end discards row 5 and also row 6, although the
        // block that wrote row 6 asked for a COMMIT.
        db::SaveScope save(*db);
        insert(5);
        db->runBlock(block, {{"id", 6}, {"nome", "f"}});
    }
    EXPECT_EQ(committedRows(), 4);
}

TEST_F(Session, EmptyTextBindsAsNull)
{
    // A null QString and an empty one differ in Qt, but both must reach the server as NULL, as
    // Oracle treats empty text. The cast gives the parameter a type, which the server could not
    // work out from IS NULL alone.
    EXPECT_EQ(
        db->value(QStringLiteral(
                      "SELECT CASE WHEN CAST(:t AS varchar) IS NULL THEN 'nulo' ELSE 'valor' END"),
                  {{"t", QString()}})
            .toString(),
        "nulo");
    EXPECT_EQ(
        db->value(QStringLiteral(
                      "SELECT CASE WHEN CAST(:t AS varchar) IS NULL THEN 'nulo' ELSE 'valor' END"),
                  {{"t", QStringLiteral("")}})
            .toString(),
        "nulo");
    db::Query q(*db);
    // The same rule for parameters set through a Query. The WHERE clause lets the row through only
    // if n arrived as NULL, so a count of 1 tests n, and the text 'nulo' tests t.
    q.setSql(QStringLiteral("SELECT NVL(:t, 'nulo') r FROM dual WHERE :n IS NULL"));
    q.paramByName(QStringLiteral("t")).setAsString(QString(""));
    q.paramByName(QStringLiteral("n")).setAsString(QString(""));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("R")).asString(), "nulo");
}

TEST_F(Session, TextKeyIsComparedWithANumberColumn)
{
    // BuscaValor binds the key as text; the server converts it like Oracle
    EXPECT_EQ(db->value(QStringLiteral(
                            "SELECT count(*) FROM (SELECT CAST(12 AS numeric) k) x WHERE k = :1"),
                        {{"1", QStringLiteral("12")}})
                  .toInt(),
              1);
}

TEST_F(Session, ClausulaInRowsArePrivateToTheSession)
{
    (void)db->exec(
        QStringLiteral(
            "INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"),
        {{"CHAVE", 70}, {"DADOS", QStringLiteral("123")}});
    (void)db->exec(
        QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , DATA )VALUES ( :CHAVE , :DADOS )"),
        {{"CHAVE", 70}, {"DADOS", QStringLiteral("16/12/2026")}});
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM norva.clausula_in WHERE chave = 70"))
                  .toInt(),
              2);
    // No transaction is open, so both inserts are complete, yet the second session finds nothing:
    // the rows are private to the session and not just uncommitted.
    EXPECT_EQ(valueInOtherSession(
                  QStringLiteral("SELECT count(*) FROM norva.clausula_in WHERE chave = 70"))
                  .toInt(),
              0);
    (void)db->exec(QStringLiteral("DELETE FROM NORVA.CLAUSULA_IN WHERE CHAVE = :Chave"),
                   {{"Chave", 70}});
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM norva.clausula_in WHERE chave = 70"))
                  .toInt(),
              0);
}

TEST_F(Session, ProcedureOutParametersAreReadBack)
{
    tests::adminExec(QStringLiteral(
        "CREATE OR REPLACE PROCEDURE norva.teste_dobra(INOUT p_valor numeric, OUT p_texto varchar) "
        "LANGUAGE plpgsql AS $$ BEGIN p_valor := p_valor * 2; p_texto := 'dobro'; END $$;"
        "GRANT EXECUTE ON PROCEDURE norva.teste_dobra TO norva_user"));
    db::Query q(*db);
    q.setSql(QStringLiteral("CALL norva.teste_dobra(:valor, :texto)"));
    // The direction decides what is read back after the call. The output parameter has no input
    // value to take a type from, so it is given one explicitly.
    q.paramByName(QStringLiteral("valor")).setDirection(db::ParamDirection::InputOutput);
    q.paramByName(QStringLiteral("valor")).setAsFloat(21);
    q.paramByName(QStringLiteral("texto")).setDirection(db::ParamDirection::Output);
    q.paramByName(QStringLiteral("texto")).setDataType(db::DataType::String);
    q.execSql();
    EXPECT_EQ(q.paramByName(QStringLiteral("valor")).asFloat(), 42);
    EXPECT_EQ(q.paramByName(QStringLiteral("texto")).asString(), "dobro");

    db::Params p;
    p.add(QStringLiteral("v"), db::DataType::Float, db::ParamDirection::InputOutput, 5.0);
    p.add(QStringLiteral("t"), db::DataType::String, db::ParamDirection::Output);
    // The parameters go in by pointer so that the results land in the caller's own object: 5 comes
    // back as 10. The lookup by "V" finds "v", as names ignore case.
    db->runBlock(QStringLiteral("CALL norva.teste_dobra(:v, :t)"), &p);
    EXPECT_EQ(p.byName(QStringLiteral("V")).asFloat(), 10);

    // a set-returning function reads as a query
    auto rows = open(QStringLiteral("SELECT * FROM generate_series(1, 3) n"));
    EXPECT_EQ(rows->recordCount(), 3);
}

TEST_F(Session, HelpersStateTheShapeTheyExpect)
{
    // value() wants exactly one row with one column, so two columns or no row is a usage error.
    // optionalRow() accepts no row but refuses two.
    EXPECT_THROW((void)db->value(QStringLiteral("SELECT 1, 2")), db::UsageError);
    EXPECT_THROW((void)db->value(QStringLiteral("SELECT 1 WHERE false")), db::UsageError);
    EXPECT_THROW((void)db->optionalRow(QStringLiteral("SELECT * FROM generate_series(1, 2)")),
                 db::UsageError);
    EXPECT_FALSE(db->optionalRow(QStringLiteral("SELECT 1 WHERE false")).has_value());
    // the first of several rows, its columns named as the server names them
    const auto primeira = db->firstRow(
        QStringLiteral("SELECT n AS CODIGO, 'linha ' || n AS Descricao FROM generate_series(:de, "
                       "3) n ORDER BY n"),
        {{QStringLiteral("DE"), 2}});
    ASSERT_TRUE(primeira.has_value());
    // The series runs from 2 to 3, so the first row has n = 2. PostgreSQL folds unquoted names to
    // lower case, which is why CODIGO becomes the key "codigo".
    EXPECT_EQ(*primeira, (QVariantMap{{QStringLiteral("codigo"), 2},
                                      {QStringLiteral("descricao"), QStringLiteral("linha 2")}}));
    EXPECT_FALSE(db->firstRow(QStringLiteral("SELECT 1 WHERE false")).has_value());
    // Having no rows is fine for firstRow(), but a statement that returns no result set is not.
    // exec() is the reverse and refuses a SELECT, and a parameter without a value is refused as
    // well.
    EXPECT_THROW((void)db->firstRow(QStringLiteral("SET LOCAL work_mem = '8MB'")), db::UsageError);
    EXPECT_THROW((void)db->exec(QStringLiteral("SELECT 1")), db::UsageError);
    EXPECT_THROW((void)db->value(QStringLiteral("SELECT :x")), db::UsageError);
}

TEST_F(Session, QueriesFindTheDatabaseByNameAndCloseTogether)
{
    db::Query a, b;
    a.setDatabaseName(QStringLiteral("DATA_BASE"));
    a.setSql(QStringLiteral("SELECT 1 x"));
    b.setSql(QStringLiteral("SELECT 2 x")); // default name "Data_Base"
    a.open();
    b.open();
    // Neither query was given a database object. Both names, which differ only in case, lead to
    // the fixture's database, so one closeDataSets() call reaches both.
    EXPECT_EQ(&a.database(), db.get());
    EXPECT_EQ(db->dataSets().size(), 2);
    db->closeDataSets();
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
}

TEST_F(Session, QueryOutlivesItsDatabase)
{
    auto other = tests::openDatabase({}, QStringLiteral("outra"));
    auto q = std::make_unique<db::Query>(*other);
    q->setSql(QStringLiteral("SELECT 1 x"));
    q->open();
    // The database goes first and must close the query that still refers to it. The fixture's db
    // is open at this point, so the failing open() shows that the query does not fall back to it.
    other.reset();
    EXPECT_FALSE(q->isActive());
    EXPECT_THROW(q->open(), db::UsageError) << "a query bound to a database never runs on another";
}

} // namespace

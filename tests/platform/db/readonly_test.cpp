// Opens that run read-only: for SQL holding a condition the user typed.

#include "dbtest.h"

namespace {

// These tests open queries with setReadOnlyOpen(true) and check that such an open cannot write or
// change settings, and that the connection works as before afterwards. SetUp creates a table and a
// function that inserts into it, so a plain SELECT can attempt a write. Each test runs once
// outside and once inside a transaction, because the open must leave either situation as it found
// it.
class ReadOnlyOpen : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Dropping and recreating the table gives each test an empty start. The function hides its
        // INSERT behind a SELECT, so the statement text alone does not show that it writes.
        tests::adminExec(
            QStringLiteral("DROP TABLE IF EXISTS norva.leitura_teste;"
                           "CREATE TABLE norva.leitura_teste (id numeric, origem varchar(20));"
                           "GRANT ALL ON norva.leitura_teste TO norva_user;"
                           "GRANT SELECT ON norva.leitura_teste TO norva_consulta;"
                           "CREATE OR REPLACE FUNCTION norva.grava_leitura_teste() RETURNS numeric "
                           "LANGUAGE sql AS "
                           "$$ INSERT INTO norva.leitura_teste VALUES (99, 'funcao'); SELECT "
                           "CAST(1 AS numeric) $$;"
                           "GRANT EXECUTE ON FUNCTION norva.grava_leitura_teste() TO norva_user"));
    }
    void TearDown() override
    {
        // A failed check can leave a test with its transaction still open, so it is rolled back
        // before the base class cleans up.
        if (db && db->inTransaction())
            db->rollback();
        DbTest::TearDown();
    }
    // Returns the query unopened, so the caller can catch what open() throws.
    std::unique_ptr<db::Query> readOnly(const QString &sql)
    {
        auto q = std::make_unique<db::Query>(*db);
        q->setReadOnlyOpen(true);
        q->setSql(sql);
        return q;
    }
    QString rows()
    {
        auto q = open(QStringLiteral("SELECT origem FROM norva.leitura_teste ORDER BY origem"));
        QStringList out;
        for (; !q->eof(); q->next())
            out << q->field(0).asString();
        return out.join(QLatin1Char(','));
    }
};

TEST_F(ReadOnlyOpen, AWritingFunctionFailsAndTheSessionStaysWritable)
{
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "outside a transaction");
        // The first pass leaves its 'depois' row committed, so the second must start by clearing
        // it.
        db->exec(QStringLiteral("DELETE FROM norva.leitura_teste"));
        if (inTransaction) {
            db->startTransaction();
            db->exec(QStringLiteral("INSERT INTO norva.leitura_teste VALUES (1, 'antes')"));
        }
        auto q = readOnly(QStringLiteral("SELECT norva.grava_leitura_teste() AS x FROM DUAL"));
        try {
            q->open();
            FAIL() << "the write went through";
        } catch (const db::Error &e) {
            // 25006 is PostgreSQL's code for a write in a read-only transaction, which tells this
            // refusal from other errors.
            EXPECT_EQ(e.sqlState(), QStringLiteral("25006"));
        }
        EXPECT_FALSE(q->isActive());
        EXPECT_EQ(db->inTransaction(), inTransaction);
        // An error normally makes PostgreSQL refuse further statements until rollback. This insert
        // works, and 'antes' survives the commit, only if the failure stayed confined to the open.
        db->exec(QStringLiteral("INSERT INTO norva.leitura_teste VALUES (2, 'depois')"));
        if (inTransaction)
            db->commit();
        EXPECT_EQ(rows(),
                  inTransaction ? QStringLiteral("antes,depois") : QStringLiteral("depois"));
    }
}

TEST_F(ReadOnlyOpen, RowsComeBackUnderTheReadingRoleAndSettingsStay)
{
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "outside a transaction");
        (void)db->value(QStringLiteral("SELECT set_config('norva.empresa', '1', false)"));
        // The setting is made for the session before the transaction starts, so the rollback at
        // the end does not undo it.
        if (inTransaction)
            db->startTransaction();
        auto q = readOnly(QStringLiteral("SELECT current_user AS x FROM DUAL"));
        q->open();
        EXPECT_EQ(q->field(0).asString(), QStringLiteral("norva_consulta"));
        // the role that runs typed conditions may not change settings
        auto set = readOnly(
            QStringLiteral("SELECT set_config('norva.empresa', '77', false) AS x FROM DUAL"));
        try {
            set->open();
            // Unlike FAIL, this does not leave the test, so the checks below and the rollback
            // still run.
            ADD_FAILURE() << "set_config ran";
        } catch (const db::Error &e) {
            // 42501 is PostgreSQL's code for insufficient privilege.
            EXPECT_EQ(e.sqlState(), QStringLiteral("42501"));
        }
        EXPECT_EQ(db->value(QStringLiteral("SELECT current_setting('norva.empresa')")).toString(),
                  QStringLiteral("1"));
        // From here on, ordinary statements show that nothing of the read-only open remains:
        // neither its role, nor a statement timeout (0 means no limit), nor read-only mode.
        EXPECT_NE(db->value(QStringLiteral("SELECT current_user")).toString(),
                  QStringLiteral("norva_consulta"));
        EXPECT_EQ(
            db->value(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(),
            QStringLiteral("0"));
        EXPECT_EQ(
            db->value(QStringLiteral("SELECT current_setting('transaction_read_only')")).toString(),
            QStringLiteral("off"));
        if (inTransaction)
            db->rollback();
    }
}

} // namespace

// Save units that a statement cannot end half-way, lost connections, and typed values the
// layer refuses before anything is written.

#include "dbtest.h"

#include <platform/db/batch.h>
#include <platform/db/params.h>
#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>

#include <libpq-fe.h>

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <typeinfo>

namespace {

using tests::valueInOtherSession;

// Compared as the whole message, not a part of it, in the tests that cut a connection: the layer's
// own, an adopted one, and one lost under a unit. A change of wording in the layer has to be made
// here too.
const QString kLost = QStringLiteral("A conexão com o banco de dados foi perdida.");
// Expected three times from one ended unit: from the statement that ended it, from the next
// statement tried, and from the scope's commit.
const QString kEnded = QStringLiteral(
    "A transação da gravação foi encerrada por um comando do servidor; nada mais será gravado.");

// Each test gets a table made anew. The checks rest on two views of it: mine() counts through db
// and so sees the unit's own uncommitted rows, committed() counts from another session and sees
// what was committed. A difference between the two is work still open.
class SaveUnit : public DbTest
{
protected:
    // The column types set the limits the tests use: numeric(15,2) leaves 13 digits before the
    // point, so 9999999999999.99 is the largest valor; livre has no scale and keeps the digits it
    // is given; timestamp(0) holds whole seconds. The GRANT lets norva_user work on a table
    // created through adminExec.
    void SetUp() override
    {
        DbTest::SetUp();
        tests::adminExec(QStringLiteral(
            "DROP TABLE IF EXISTS norva.unidade_teste;"
            "CREATE TABLE norva.unidade_teste (id numeric PRIMARY KEY, nome varchar(20),"
            " valor numeric(15,2), quantidade integer, livre numeric, dia timestamp(0));"
            "GRANT ALL ON norva.unidade_teste TO norva_user"));
    }
    // A test that leaves early can leave a transaction open, and while its session lives that
    // transaction holds locks on the table which the next test's DROP TABLE would wait for. The
    // rollback therefore comes before the base class's own TearDown.
    void TearDown() override
    {
        if (db && db->isConnected() && db->inTransaction())
            db->rollback();
        DbTest::TearDown();
    }
    // Reads from another session, so a row counts here once its transaction has committed and not
    // before. It does not go through db, which makes it usable even while a unit on db has failed.
    int committed()
    {
        return valueInOtherSession(QStringLiteral("SELECT count(*) FROM norva.unidade_teste"))
            .toInt();
    }
    // Runs on db itself: inside a unit it includes rows not yet committed. Being a statement, it
    // is refused like the others once the unit has failed, so it is called where the session is
    // expected to work.
    int mine()
    {
        return db->value(QStringLiteral("SELECT count(*) FROM norva.unidade_teste")).toInt();
    }
    // Fills the key and leaves the other columns null. The tests repeat an id on purpose to get a
    // duplicate key, SQLSTATE 23505.
    void insert(int id)
    {
        db->exec(QStringLiteral("INSERT INTO norva.unidade_teste (id) VALUES (:id)"), {{"id", id}});
    }
    // Puts an insert in front of the ending, so a block that ran in part leaves a row to count.
    // block(2, "COMMIT") gives the insert of id 2, a line break, then COMMIT.
    QString block(int id, const QString &ending)
    {
        return QStringLiteral("INSERT INTO norva.unidade_teste (id) VALUES (%1);\n%2")
            .arg(id)
            .arg(ending);
    }
    // Besides telling which server process serves db, this is a statement: on a lost connection
    // outside a unit it makes the layer connect again, and in a unit whose BEGIN is waiting it
    // would be the first statement.
    int backend() { return db->value(QStringLiteral("SELECT pg_backend_pid()")).toInt(); }
    // The second argument of pg_terminate_backend makes it wait up to 5000 ms for the process to
    // be gone. Without the wait, the next statement on db could still find its session alive. It
    // goes through adminExec because the session being ended cannot be the one that waits.
    static void terminate(int pid)
    {
        tests::adminExec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid),
                         QString(), false);
    }
};

// Each spelling is tried with and without a semicolon and in both letter cases, 10 x 2 x 2 = 40
// rounds. A round runs the block in a unit that is given up and in one that is committed; in both
// the block's own COMMIT must have no effect.
TEST_F(SaveUnit, EverySpellingOfTheBlocksCommitIsLeftToTheScope)
{
    // The AND CHAIN spelling is the subtle one: sent to the server it would commit and open a new
    // transaction at once, so inTransaction() would still be true. The count from the other
    // session is what would show it.
    const char *endings[] = {"COMMIT",
                             "COMMIT /*PRG#1*/",
                             "/* x */ COMMIT",
                             "COMMIT -- fim",
                             "COMMIT WORK",
                             "COMMIT TRANSACTION",
                             "END",
                             "END TRANSACTION",
                             "COMMIT AND CHAIN",
                             "COMMIT AND NO CHAIN"};
    // Runs on through the rounds without a reset, because the rows of each committed unit stay in
    // the table and a reused id would hit the primary key. A round uses five ids and keeps two.
    int id = 0;
    for (const char *e : endings)
        for (bool semicolon : {false, true})
            for (bool lower : {false, true}) {
                QString ending = QString::fromLatin1(e);
                if (lower)
                    ending = ending.toLower();
                // For the spelling that ends in a "--" comment the semicolon falls inside the
                // comment, so the block then has no terminator after its COMMIT.
                if (semicolon)
                    ending += QLatin1Char(';');
                SCOPED_TRACE(ending.toStdString());
                // Committed rows pile up by two a round, so the checks compare with the count at
                // the start of the round: 0 in the first, 2 in the second, 4 in the third.
                const int before = committed();
                {
                    db::SaveScope scope(*db);
                    insert(++id);
                    // Rows are inserted on both sides of the block. Had its COMMIT taken effect,
                    // the row before it and the block's own would be visible outside, and the row
                    // after it would no longer belong to the unit.
                    db->runBlock(block(++id, ending));
                    insert(++id);
                    EXPECT_TRUE(db->inTransaction());
                    EXPECT_EQ(committed(), before) << "visible to others in the middle of the unit";
                } // rolled back
                // The scope went out without commit(), so its three rows are gone, the block's
                // included.
                EXPECT_EQ(committed(), before);
                {
                    db::SaveScope scope(*db);
                    insert(++id);
                    db->runBlock(block(++id, ending));
                    EXPECT_EQ(committed(), before);
                    scope.commit();
                }
                // The row inserted directly and the one from the block arrive together, and from
                // scope.commit(), since the count was still unchanged just before it.
                EXPECT_EQ(committed(), before + 2);
                EXPECT_FALSE(db->inTransaction());
            }
}

// A refused block must not run even its first statement, and must not harm the unit: the row
// written before it can still be committed afterwards.
TEST_F(SaveUnit, BlocksThatWouldEndOrSplitTheTransactionAreRefusedWhole)
{
    // COMMIT PREPARED begins with the same word as the spellings left to the scope, so the first
    // word of a statement is not enough to tell an accepted ending from a refused one.
    const char *refused[] = {"ROLLBACK",
                             "rollback work",
                             "ABORT",
                             "SAVEPOINT s",
                             "RELEASE SAVEPOINT s",
                             "/* x */ BEGIN",
                             "START TRANSACTION",
                             "SET TRANSACTION READ ONLY",
                             "PREPARE TRANSACTION 'x'",
                             "COMMIT PREPARED 'x'"};
    int id = 100;
    for (const char *r : refused) {
        SCOPED_TRACE(r);
        db::SaveScope scope(*db);
        insert(++id);
        try {
            // The block's row has an id 1000 above the unit's, 1101 beside 101 in the first round,
            // so the two cannot collide and a duplicate key cannot pass for the refusal.
            db->runBlock(block(id + 1000, QString::fromLatin1(r)));
            ADD_FAILURE() << "block accepted";
        } catch (const db::UsageError &e) {
            EXPECT_TRUE(
                e.message().contains(QStringLiteral("nenhum comando do bloco foi executado")))
                << e.what();
        }
        // One row is the unit's own insert; two would mean the block was read and run statement by
        // statement until the refused one was met. The count succeeding also shows the unit was
        // not failed by the refusal.
        EXPECT_EQ(mine(), 1) << "the block's insert ran";
        scope.commit();
        EXPECT_EQ(committed(), 1);
        // The unit has already ended with its commit, so this delete commits on its own and the
        // next round again expects a count of exactly 1.
        db->exec(QStringLiteral("DELETE FROM norva.unidade_teste"));
    }
    // outside a unit the same block runs as written
    db->startTransaction();
    // startTransaction() opens a plain transaction with no SaveScope to own it, so the block's
    // ROLLBACK reaches the server: it ends the transaction and takes the block's insert with it.
    db->runBlock(block(1, QStringLiteral("ROLLBACK;")));
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(committed(), 0);
}

// The statement goes through exec(), not runBlock(), so its ending is not left to the scope. What
// is checked is the aftermath: each later use of the unit throws the same message, and the unit's
// commit cannot report success.
TEST_F(SaveUnit, AStatementThatEndsTheTransactionFailsTheUnitAndNothingRunsInAutocommit)
{
    const char *enders[] = {"COMMIT", "ROLLBACK", "END"};
    int id = 0;
    for (const char *ender : enders) {
        SCOPED_TRACE(ender);
        // Each round ends with a row committed outside the unit, so the table is emptied before
        // the next one.
        db->exec(QStringLiteral("DELETE FROM norva.unidade_teste"));
        {
            db::SaveScope scope(*db);
            insert(++id);
            try {
                db->exec(QString::fromLatin1(ender)); // not through a block
                ADD_FAILURE() << "no error";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.message(), kEnded);
            }
            // a caller that swallows the error and goes on: refused, never autocommitted
            try {
                // This is the dangerous case: with the transaction gone, the server would take
                // this insert as a transaction of its own and keep it at once.
                insert(++id);
                ADD_FAILURE() << "a later statement ran";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.message(), kEnded);
            }
            // Opening a Query is a second way to reach the server, so it has to be refused as well
            // as exec().
            db::Query q(*db);
            q.setSql(QStringLiteral("SELECT 1 FROM dual"));
            EXPECT_THROW(q.open(), db::Error);
            // A caller that ignored both errors learns here at the latest that its save did not
            // happen.
            try {
                scope.commit();
                ADD_FAILURE() << "the unit reported success";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.message(), kEnded);
            }
        }
        // Asks for the refused row, not for a count of the table. In the first round 1 is inserted
        // and 2 refused, so id is 2. Row 1 is left out of the check, because a COMMIT sent to the
        // server keeps what was written before it.
        EXPECT_EQ(
            valueInOtherSession(
                QStringLiteral("SELECT count(*) FROM norva.unidade_teste WHERE id = %1").arg(id))
                .toInt(),
            0);
        // the database is usable again once the unit has ended
        insert(++id);
        EXPECT_FALSE(db->inTransaction());
    }
}

// A cached query saves inside a scope that has joined a larger one. The cache must look saved
// while the unit goes on, and have its changes pending again if the unit rolls back, or they would
// be lost without notice.
TEST_F(SaveUnit, JoinedCacheIsPendingAgainWhenTheUnitRollsBack)
{
    db->exec(
        QStringLiteral("INSERT INTO norva.unidade_teste (id, nome) VALUES (1, 'um'), (2, 'dois')"));
    // :OLD_ID takes the value the row had when it was read, :ID and :NOME the current ones, so the
    // row is found even if its key was edited.
    db::UpdateSql update;
    update.setInsertSql(
        QStringLiteral("INSERT INTO norva.unidade_teste (id, nome) VALUES (:ID, :NOME)"));
    update.setModifySql(
        QStringLiteral("UPDATE norva.unidade_teste SET nome = :NOME WHERE id = :OLD_ID"));
    update.setDeleteSql(QStringLiteral("DELETE FROM norva.unidade_teste WHERE id = :OLD_ID"));
    db::Query q(*db);
    q.setSql(QStringLiteral("SELECT id, nome FROM norva.unidade_teste ORDER BY id"));
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    q.open();
    // Reads the table itself and not the query's cache, within the unit's transaction, and gives
    // one text such as "1:um,2:dois" to compare.
    auto table = [&] {
        auto t =
            open(QStringLiteral("SELECT id || ':' || nome FROM norva.unidade_teste ORDER BY id"));
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->valueAt(r, 0).toString();
        return out.join(',');
    };
    // One save as a form inside a larger save would do it. The inner scope is not the outermost,
    // so its commit does not commit the transaction. The cache is therefore handed the outer
    // scope, which decides whether the changes are final.
    auto joinedSave = [&](db::SaveScope &outer) {
        db::SaveScope save(*db);
        EXPECT_FALSE(save.isOutermost());
        q.applyUpdates();
        save.commit();
        q.commitUpdatesInUnit(outer);
    };

    // The rolled-back round comes first; at its end it puts the table and the query back to the
    // starting rows, which the committed round relies on.
    for (bool commitAtTheEnd : {false, true}) {
        SCOPED_TRACE(commitAtTheEnd ? "committed" : "rolled back");
        db::SaveScope outer(*db);
        // The first save of the unit carries one changed row (1) and one new row (3); the second,
        // further down, deletes row 2 and changes row 3 again.
        q.locate(QStringLiteral("id"), 1.0);
        q.edit();
        q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("UM"));
        q.post();
        q.append();
        q.fieldByName(QStringLiteral("id")).setAsFloat(3);
        q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("tres"));
        q.post();
        joinedSave(outer);
        EXPECT_FALSE(q.updatesPending()) << "written for the unit";
        // a second save of the unit writes only what changed since the first
        q.locate(QStringLiteral("id"), 2.0);
        q.deleteRecord();
        // Row 3 was inserted by the first save of this same unit, so now it has to be written as
        // an UPDATE; a second INSERT would meet its own key.
        q.locate(QStringLiteral("id"), 3.0);
        q.edit();
        q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("TRES"));
        q.post();
        joinedSave(outer);
        EXPECT_EQ(table(), "1:UM,3:TRES");
        if (commitAtTheEnd) {
            outer.commit();
            EXPECT_FALSE(q.updatesPending());
            EXPECT_EQ(valueInOtherSession(
                          QStringLiteral("SELECT string_agg(id || ':' || nome, ',' ORDER BY id) "
                                         "FROM norva.unidade_teste"))
                          .toString(),
                      "1:UM,3:TRES");
        } else {
            outer.rollback();
            EXPECT_EQ(table(), "1:um,2:dois");
            // Nothing the two saves wrote is left, so the cache must offer it again. If it kept
            // saying nothing was pending, the next save would write nothing.
            EXPECT_TRUE(q.updatesPending()) << "the rows look saved and are not";
            // The cache keeps the user's view, rows 1 and 3 with row 2 deleted, though the table
            // again holds rows 1 and 2.
            EXPECT_EQ(q.recordCount(), 2);
            // saved again, alone: every change of the unit is written
            db::SaveScope again(*db);
            // Row 3 was inserted and then changed, but after the rollback it does not exist on the
            // server. It must go as one INSERT with the name "TRES", since an UPDATE would match
            // no row. Row 1's change and row 2's deletion are written again as well.
            q.applyUpdates();
            again.commit();
            q.commitUpdates();
            EXPECT_EQ(table(), "1:UM,3:TRES");
            // back to the first state for the committed round
            db->exec(QStringLiteral("DELETE FROM norva.unidade_teste"));
            db->exec(QStringLiteral(
                "INSERT INTO norva.unidade_teste (id, nome) VALUES (1, 'um'), (2, 'dois')"));
            // Closing and opening reads the restored rows, so the next round's cache starts from
            // "um" and "dois" and not from the values just saved.
            q.close();
            q.open();
        }
    }
}

// Three losses in turn: with nothing open, inside a unit, and inside a plain transaction. The
// layer may connect again by itself only where no work would be cut in two by it.
TEST_F(SaveUnit, OwnLostConnectionSaysSoAndIsMadeAgainOnTheNextUse)
{
    int afterConnectRuns = 0;
    // The hook already in place is copied into the lambda before the assignment replaces it, so
    // calling enable runs the earlier hook and not this one again. Dropping it would leave the new
    // session without whatever it sets up.
    db->afterConnect = [&, enable = db->afterConnect](db::Database &d) {
        if (enable)
            enable(d);
        ++afterConnectRuns;
    };
    const int first = backend();
    terminate(first);
    // The first use after the loss reports it and does not retry on a new session; the use after
    // that one connects.
    try {
        (void)backend();
        ADD_FAILURE() << "no error";
    } catch (const db::ConnectionError &e) {
        EXPECT_EQ(e.message(), kLost);
        EXPECT_EQ(e.sqlState(), "08006");
    }
    EXPECT_FALSE(db->isConnected());
    EXPECT_NE(backend(), first) << "made again on the next use";
    EXPECT_TRUE(db->isConnected());
    // The session was open before the hook was wrapped, so the single run counted here is that of
    // the new session.
    EXPECT_EQ(afterConnectRuns, 1);

    // lost inside a unit: no new session under it; the unit fails, then the next use reconnects
    {
        db::SaveScope scope(*db);
        insert(1);
        terminate(backend());
        try {
            insert(2);
            ADD_FAILURE() << "no error";
        } catch (const db::ConnectionError &e) {
            EXPECT_EQ(e.message(), kLost);
        }
        // A new session here would run insert(3) on its own, without insert(1), which went with
        // the old session. So the unit goes on throwing up to and including its commit.
        EXPECT_THROW(insert(3), db::ConnectionError);
        EXPECT_THROW(scope.commit(), db::ConnectionError);
    }
    insert(4);
    // Row 4 alone: row 1 was uncommitted when its session ended, and rows 2 and 3 were refused.
    EXPECT_EQ(committed(), 1);
    EXPECT_EQ(mine(), 1);

    // a plain transaction lost: its commit fails, once
    db->startTransaction();
    insert(5);
    terminate(backend());
    EXPECT_THROW(insert(6), db::ConnectionError);
    // The commit must throw, or the caller would take row 5 as saved. It also ends the lost
    // transaction, which is why the very next insert works on a new session.
    EXPECT_THROW(db->commit(), db::ConnectionError);
    insert(7);
    // Rows 4 and 7; rows 5 and 6 belonged to the lost transaction.
    EXPECT_EQ(committed(), 2);
}

// A connection opened by the host and lent to a Database is the host's to restore: the layer
// reports the loss each time it is used and neither replaces nor closes the handle.
TEST_F(SaveUnit, AdoptedLostConnectionIsLeftToTheHost)
{
    const QByteArray dbname = tests::DbEnvironment::databaseName().toUtf8();
    // Opened with libpq alone, as a host would. Both arrays end in a null pointer, which is how
    // PQconnectdbParams finds their end, and the temporary arrays live until the call has
    // returned.
    PGconn *host =
        PQconnectdbParams(std::array<const char *, 2>{"dbname", nullptr}.data(),
                          std::array<const char *, 2>{dbname.constData(), nullptr}.data(), 0);
    ASSERT_EQ(PQstatus(host), CONNECTION_OK);
    db::Database adopted;
    adopted.attachHandle(host);
    const int pid = adopted.value(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    terminate(pid);
    // The second pass starts from a connection already known to be lost, the point at which the
    // layer's own connection would be made again. Here it must fail the same way as the first.
    for (int action = 0; action < 2; ++action) {
        try {
            (void)adopted.value(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << "no error";
        } catch (const db::ConnectionError &e) {
            EXPECT_EQ(e.message(), kLost);
        }
        EXPECT_FALSE(adopted.isConnected());
    }
    EXPECT_EQ(adopted.handle(), host);
    // PQreset makes a new server session inside the same PGconn, so the pointer adopted holds
    // stays valid and need not be attached again.
    PQreset(host); // the host restores its session
    EXPECT_TRUE(adopted.isConnected());
    EXPECT_EQ(adopted.value(QStringLiteral("SELECT 1")).toInt(), 1);
    // The handle is given back before PQfinish frees it, since adopted lives to the end of the
    // test and would otherwise hold a pointer to freed memory.
    adopted.detachHandle();
    PQfinish(host);
}

// An UPDATE that matches no row is a conflict with another user, to be told as such. It must not
// look like a connection failure, which would send the caller down a different path.
TEST_F(SaveUnit, RowNotFoundForTheCacheIsADatabaseErrorNotALostConnection)
{
    db->exec(QStringLiteral("INSERT INTO norva.unidade_teste (id, nome) VALUES (1, 'um')"));
    db::UpdateSql update;
    update.setModifySql(
        QStringLiteral("UPDATE norva.unidade_teste SET nome = :NOME WHERE id = :OLD_ID"));
    db::Query q(*db);
    q.setObjectName(QStringLiteral("Q_Teste"));
    q.setSql(QStringLiteral("SELECT id, nome FROM norva.unidade_teste"));
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("outro"));
    q.post();
    // Removes the row through another session, after the query read it and before the save, so the
    // modify statement finds nothing with that :OLD_ID.
    tests::adminExec(QStringLiteral("DELETE FROM norva.unidade_teste"));
    try {
        q.applyUpdates();
        ADD_FAILURE() << "no error";
    } catch (const db::Error &e) {
        // The catch clause would also take a class derived from db::Error, such as the one for
        // lost connections; comparing the types demands exactly db::Error.
        EXPECT_EQ(typeid(e), typeid(db::Error));
        // a row someone removed is a row someone changed
        EXPECT_EQ(e.message(), QStringLiteral("O registro foi alterado por outro usuário. "
                                              "Atualize os dados e tente novamente."));
    }
    // The failed save leaves the edit in the cache, so the user's change can still be saved or
    // cancelled.
    EXPECT_TRUE(q.updatesPending());
    EXPECT_TRUE(db->isConnected());
}

// Values are checked when they are set on the field, long before the save. Each case adds a row,
// tries one value and posts the row either way, and the text read back at the end shows which
// values were kept.
TEST_F(SaveUnit, TypedValuesTheColumnsCannotHoldAreRefusedByCaptionAndNothingIsWritten)
{
    db::UpdateSql update;
    update.setInsertSql(QStringLiteral("INSERT INTO norva.unidade_teste (id, nome, valor, "
                                       "quantidade) VALUES (:ID, :NOME, :VALOR, :QUANTIDADE)"));
    db::Query q(*db);
    q.setSql(QStringLiteral("SELECT id, nome, valor, quantidade FROM norva.unidade_teste"));
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    q.open();
    // The labels differ from the column names on purpose, "Categoria" for quantidade most of all,
    // so a message that named the column could not pass for one that names the caption.
    q.fieldByName(QStringLiteral("nome")).setDisplayLabel(QStringLiteral("Descrição"));
    q.fieldByName(QStringLiteral("valor")).setDisplayLabel(QStringLiteral("Valor Total"));
    q.fieldByName(QStringLiteral("quantidade")).setDisplayLabel(QStringLiteral("Categoria"));
    // The accepted and refused numbers sit on either side of the limits: 13 digits before the
    // comma fit numeric(15,2) and 10000000000000 has 14; 2147483647 is the largest 32-bit integer
    // and 2147483648 is one more. Typed texts use the decimal comma.
    const struct
    {
        const char *field;
        QVariant typed;      // a text as typed, or a value of the field's own type
        const char *refusal; // nullptr = accepted; else part of the message
    } cases[] = {
        {"valor", QStringLiteral("9999999999999,99"), nullptr},
        {"valor", QStringLiteral("-9999999999999,99"), nullptr},
        {"valor", QStringLiteral("99999999999999999999"), "grande demais para o campo Valor Total"},
        {"valor", QStringLiteral("10000000000000"), "grande demais para o campo Valor Total"},
        {"valor", QStringLiteral("-99999999999999"), "grande demais para o campo Valor Total"},
        {"valor", QStringLiteral("abc"), "para o campo Valor Total"},
        {"quantidade", QStringLiteral("2147483647"), nullptr},
        {"quantidade", QStringLiteral("2147483648"), "fora do limite do campo Categoria"},
        {"quantidade", QStringLiteral("x1"), "para o campo Categoria"},
        {"nome", QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
         "campo Descrição contém o caractere nulo"},
        // half of a UTF-16 pair, as a paste cut between the halves of an emoji leaves it
        {"nome", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"),
         "campo Descrição contém o caractere inválido (código 55357)"},
        {"nome", QStringLiteral("a") + QChar(0xDE00),
         "campo Descrição contém o caractere inválido"},
        {"nome", QStringLiteral("a\U0001F600b"), nullptr}, // a whole pair is a character
        // numbers given as numbers are checked as typed ones are
        {"valor", 10000000000000.0, "grande demais para o campo Valor Total"},
        {"valor", std::numeric_limits<double>::quiet_NaN(), "para o campo Valor Total"},
        {"valor", -9999999999999.5, nullptr},
        {"quantidade", 2147483648.0, "fora do limite do campo Categoria"},
        {"quantidade", 42, nullptr},
    };
    int id = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toString().toStdString());
        q.append();
        q.fieldByName(QStringLiteral("id")).setAsInteger(++id);
        try {
            q.fieldByName(QString::fromLatin1(c.field)).setValue(c.typed);
            EXPECT_EQ(c.refusal, nullptr) << "accepted";
        } catch (const db::UsageError &e) {
            // An ASSERT and not an EXPECT, because the next line builds a text from this pointer
            // to search the message for; with a null there, the failure reported would say nothing
            // of the value refused.
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal))) << e.what();
            // The comparison minds letter case, so "campo Valor Total" does not count as
            // containing "campo valor".
            EXPECT_FALSE(e.message().contains(QStringLiteral("campo ") + QLatin1String(c.field)))
                << "named by the column";
        }
        // After a refusal the row is still posted, with its id alone. It shows as "-" in the final
        // text, which proves the refused value did not stay in the field.
        q.post();
    }
    {
        db::SaveScope scope(*db);
        q.applyUpdates();
        scope.commit();
        q.commitUpdates();
    }
    // For each row coalesce gives the first column that is not null, or "-". Rows 1, 2 and 16 show
    // valor, 7 and 18 quantidade, 13 nome, and the twelve refused ones a dash.
    EXPECT_EQ(
        valueInOtherSession(QStringLiteral("SELECT string_agg(id || '=' || coalesce(valor::text, "
                                           "quantidade::text, nome, '-'), ' ' ORDER BY id) "
                                           "FROM norva.unidade_teste"))
            .toString(),
        "1=9999999999999.99 2=-9999999999999.99 3=- 4=- 5=- 6=- 7=2147483647 8=- 9=- 10=- 11=- "
        "12=- 13=a\U0001F600b 14=- 15=- 16=-9999999999999.50 17=- 18=42");
}

// The calendar the columns hold runs from 01/01/0001 to 31/12/9999: a date beyond it, set on a
// field or bound to a statement, is refused in Portuguese before the server sees it (which would
// write "10000-..." and read it back as no date, or answer in English for a year before 1).
TEST_F(SaveUnit, DatesOutsideTheColumnsCalendarAreRefusedByCaption)
{
    db::UpdateSql update;
    update.setInsertSql(
        QStringLiteral("INSERT INTO norva.unidade_teste (id, dia) VALUES (:ID, :DIA)"));
    db::Query q(*db);
    q.setSql(QStringLiteral("SELECT id, dia FROM norva.unidade_teste"));
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    q.open();
    q.fieldByName(QStringLiteral("dia")).setDisplayLabel(QStringLiteral("Emissão"));
    // The common end of the messages. Each refused case puts its own date in front, and the whole
    // text is compared, so the date's format is checked too.
    const QString range = QStringLiteral("está fora do intervalo aceito pelo campo Emissão (de "
                                         "01/01/0001 a 31/12/9999); nada foi gravado.");
    // The last day and the first one beyond it are given both as a date with time and as a date
    // alone, and the last day as typed text too. Qt has no year 0, so 31/12/-0001 is the day just
    // before 01/01/0001.
    const struct
    {
        QVariant value;
        QString refusal; // empty = accepted
    } cases[] = {
        {QDateTime(QDate(1, 1, 1), QTime(0, 0)), {}},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), {}},
        {QDate(9999, 12, 31), {}},
        {QDateTime(QDate(10000, 1, 1), QTime(0, 0)), QStringLiteral("A data 01/01/10000 ") + range},
        {QDate(10000, 1, 1), QStringLiteral("A data 01/01/10000 ") + range},
        {QDateTime(QDate(-1, 12, 31), QTime(0, 0)), QStringLiteral("A data 31/12/-0001 ") + range},
        {QStringLiteral("31/12/9999"), {}},
    };
    int id = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        q.append();
        q.fieldByName(QStringLiteral("id")).setAsInteger(++id);
        try {
            q.fieldByName(QStringLiteral("dia")).setValue(c.value);
            EXPECT_TRUE(c.refusal.isEmpty()) << "accepted";
        } catch (const db::UsageError &e) {
            EXPECT_EQ(e.message(), c.refusal);
        }
        // A refused date must leave the field null, not hold the date or some value made from it.
        EXPECT_TRUE(c.refusal.isEmpty() || q.fieldByName(QStringLiteral("dia")).isNull());
        q.post();
    }
    {
        db::SaveScope scope(*db);
        q.applyUpdates();
        scope.commit();
        q.commitUpdates();
    }
    // A date without a time is stored as midnight, in row 3 and in the typed row 7, while row 2
    // keeps its 23:59:59. Rows 4 to 6 are the refused dates.
    EXPECT_EQ(valueInOtherSession(
                  QStringLiteral("SELECT string_agg(id || '=' || coalesce(dia::text, '-'), ' ' "
                                 "ORDER BY id) FROM norva.unidade_teste"))
                  .toString(),
              "1=0001-01-01 00:00:00 2=9999-12-31 23:59:59 3=9999-12-31 00:00:00 4=- 5=- 6=- "
              "7=9999-12-31 00:00:00");

    // Bound to a statement: refused the same way, nothing written.
    for (const QDateTime &beyond :
         {QDateTime(QDate(10000, 1, 1), QTime(0, 0)), QDateTime(QDate(-1, 12, 31), QTime(0, 0))}) {
        SCOPED_TRACE(beyond.toString().toStdString());
        db::Query ins(*db);
        ins.setSql(QStringLiteral("INSERT INTO norva.unidade_teste (id, dia) VALUES (99, :dia)"));
        // Setting the parameter is outside the try block: a bound date is refused when the
        // statement runs, unlike a field's, which is refused when it is set.
        ins.paramByName(QStringLiteral("dia")).setAsDateTime(beyond);
        try {
            ins.execSql();
            ADD_FAILURE() << "no error";
        } catch (const db::UsageError &e) {
            // A parameter has no caption, so the sentence lacks "pelo campo ..." and only its end
            // is compared.
            EXPECT_TRUE(e.message().endsWith(
                QStringLiteral("está fora do intervalo aceito (de 01/01/0001 a 31/12/9999); "
                               "nada foi gravado.")))
                << e.what();
        }
    }
    // The seven rows of the cache above; neither attempt added id 99.
    EXPECT_EQ(committed(), 7);
}

// Two properties of what is sent: a double arrives with its exact digits whatever its size, and a
// text the server could not store as given stops the statement before it is sent.
TEST_F(SaveUnit, LargeAndSmallNumbersAreStoredExactlyAndTextsWithANulAreRefused)
{
    db->exec(QStringLiteral("INSERT INTO norva.unidade_teste (id, livre) VALUES (1, :n), (2, :m)"),
             {{"n", 1e20}, {"m", 1.5e-7}});
    // livre has no fixed scale, so a rounded or missing digit would be seen here: 1e20 comes back
    // with its twenty zeros and 1.5e-7 with all its decimal places.
    EXPECT_EQ(
        db->value(QStringLiteral(
                      "SELECT string_agg(livre::text, ' ' ORDER BY id) FROM norva.unidade_teste"))
            .toString(),
        "100000000000000000000 0.00000015");
    // whole numbers near the limits of their short path, signs and zeros
    db->exec(QStringLiteral("INSERT INTO norva.unidade_teste (id, livre) VALUES (11, :a), "
                            "(12, :b), (13, :c), (14, :d), (15, :e), (16, :f)"),
             {{"a", 999999999999999.0},
              {"b", 1e15},
              {"c", -1102.0},
              {"d", 0.0},
              {"e", -0.0},
              {"f", -2.5}});
    // The filter leaves out the two rows of the first insert. Negative zero reads back as plain 0,
    // since numeric has no signed zero.
    EXPECT_EQ(db->value(QStringLiteral("SELECT string_agg(livre::text, ' ' ORDER BY id) FROM "
                                       "norva.unidade_teste WHERE id > 10"))
                  .toString(),
              "999999999999999 1000000000000000 -1102 0 0 -2.5");

    // A text parameter goes to libpq as a C string, which ends at the first NUL, so "a", NUL, "b"
    // would be stored as "a" with no error.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_THROW(
        db->exec(QStringLiteral("INSERT INTO norva.unidade_teste (id, nome) VALUES (3, :t)"),
                 {{"t", nul}}),
        db::UsageError);
    db::Query q(*db);
    // The same text by the other routes: a Query's parameter here, and below it the text of the
    // statement itself.
    q.setSql(QStringLiteral("UPDATE norva.unidade_teste SET nome = :t"));
    q.paramByName(QStringLiteral("t")).setAsString(nul);
    EXPECT_THROW(q.execSql(), db::UsageError);
    EXPECT_THROW(db->exec(QStringLiteral("UPDATE norva.unidade_teste SET nome = 'a") + QChar(0) +
                          QStringLiteral("'")),
                 db::UsageError);
    // Half of a UTF-16 pair would reach the server as "?": refused as the NUL is, in a bound
    // text and in a statement's own text.
    const QString half = QStringLiteral("a") + QChar(0xD83D);
    try {
        db->exec(QStringLiteral("INSERT INTO norva.unidade_teste (id, nome) VALUES (3, :t)"),
                 {{"t", half}});
        ADD_FAILURE() << "no error";
    } catch (const db::UsageError &e) {
        // 55357 is 0xD83D in decimal, the first half of a UTF-16 pair standing without its second.
        EXPECT_EQ(e.message(), QStringLiteral("O texto contém o caractere inválido (código 55357), "
                                              "que o banco de dados não grava; nada foi gravado."));
    }
    EXPECT_THROW(db->exec(QStringLiteral("UPDATE norva.unidade_teste SET nome = '") + half +
                          QStringLiteral("'")),
                 db::UsageError);
    // The rows inserted earlier have a null nome, so one query covers both dangers: a new row 3,
    // or an UPDATE that ran and filled nome.
    EXPECT_EQ(valueInOtherSession(
                  QStringLiteral(
                      "SELECT count(*) FROM norva.unidade_teste WHERE id = 3 OR nome IS NOT NULL"))
                  .toInt(),
              0);
}

// A selected parameter has no name of its own on the server, which would call the cast "int4" and
// the bare one "?column?". The layer names such a column after the parameter, with its colon, so
// that it can be found.
TEST_F(SaveUnit, EchoedBindVariableHasItsOwnColumnName)
{
    db::Query q(*db);
    q.setSql(
        QStringLiteral("SELECT 1 um, CAST(:ELIMINAR_FILTRO_DATA AS INTEGER), :CHAVE FROM dual"));
    q.paramByName(QStringLiteral("ELIMINAR_FILTRO_DATA")).setAsInteger(1);
    q.paramByName(QStringLiteral("CHAVE")).setAsFloat(0);
    q.open();
    EXPECT_EQ(q.fieldNames(), QStringList({"um", ":ELIMINAR_FILTRO_DATA", ":CHAVE"}));
    // Asked for in lower case though the statement spells it in capitals: the lookup by name
    // ignores case.
    EXPECT_EQ(q.fieldByName(QStringLiteral(":eliminar_filtro_data")).asInteger(), 1);
}

} // namespace

// Rows written by one subtransaction each carry an xmin of their own; without savepoints the
// whole unit writes under one.
TEST_F(SaveUnit, AllOrNothingWritesWithoutSavepointsAndItsFirstFailureFailsTheWholeUnit)
{
    db::UpdateSql update;
    update.setInsertSql(
        QStringLiteral("INSERT INTO norva.unidade_teste (id, nome) VALUES (:ID, :NOME)"));
    db::Query q(*db);
    q.setSql(QStringLiteral("SELECT id, nome FROM norva.unidade_teste"));
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    q.open();
    // Tells how many (sub)transactions wrote the rows now in the table, which shows savepoints
    // without asking the layer about them.
    auto xmins = [&] {
        return db
            ->value(QStringLiteral("SELECT count(DISTINCT xmin::text) FROM "
                                   "norva.unidade_teste"))
            .toInt();
    };
    // Writes one row through the cached query, the second route by which a unit writes, so the
    // guard is tried on both.
    auto appendRow = [&](int id) {
        q.append();
        q.fieldByName(QStringLiteral("id")).setAsInteger(id);
        q.post();
        q.applyUpdates();
        q.commitUpdates();
    };
    {
        db::SaveScope scope(*db);
        // Declared after the scope and so destroyed before it; the guard ends while its unit still
        // exists.
        db::AllOrNothing whole(*db);
        insert(1);
        insert(2);
        appendRow(3);
        appendRow(4);
        // a text parameter of unknown type still runs (again, typed) under its savepoint
        EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM norva.unidade_teste "
                                           "WHERE :nome IS NULL"),
                            {{"nome", QStringLiteral("x")}})
                      .toInt(),
                  0);
        // Four rows, two from exec() and two from the cache, and one xmin: they were written under
        // the unit's own transaction.
        EXPECT_EQ(xmins(), 1);
        scope.commit();
    }
    EXPECT_EQ(committed(), 4);
    {
        db::SaveScope scope(*db);
        insert(5);
        insert(6);
        // One xmin for the four rows already there, plus one each for rows 5 and 6.
        EXPECT_EQ(xmins(), 3) << "each statement outside the guard has its savepoint";
        scope.rollback();
    }

    // Later statements get this general sentence, while the commit repeats the first failure's own
    // message, so the cause is not lost on a caller that swallowed it.
    const QString kFailed =
        QStringLiteral("Um comando desta gravação falhou; nada mais será gravado.");
    // Rows 1 to 4 are committed by now, so both entries meet a duplicate key: one by a direct
    // insert, one while the cache is being applied.
    const struct
    {
        const char *name;
        std::function<void()> fail;
    } failures[] = {
        {"statement", [&] { insert(1); }},
        {"apply", [&] { appendRow(2); }},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        {
            db::SaveScope scope(*db);
            db::AllOrNothing whole(*db);
            insert(10);
            QString why;
            try {
                f.fail(); // a duplicate key
                ADD_FAILURE() << "no error";
            } catch (const db::Error &e) {
                why = e.message();
                EXPECT_EQ(e.sqlState(), "23505");
            }
            // a caller that swallows it and goes on is refused, whatever it sends
            try {
                insert(11);
                ADD_FAILURE() << "a later statement ran";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.message(), kFailed);
            }
            try {
                scope.commit();
                ADD_FAILURE() << "the unit reported success";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.message(), why) << "the commit names the first failure";
            }
        }
        // The row the "apply" case could not write is still in the cache. Without dropping it, it
        // would remain pending after the unit it belonged to has ended.
        q.cancelUpdates();
        EXPECT_EQ(committed(), 4);
        EXPECT_FALSE(db->inTransaction());
        insert(12); // usable again once the unit ended
        db->exec(QStringLiteral("DELETE FROM norva.unidade_teste WHERE id = 12"));
    }

    // outside a unit it changes nothing: each statement commits on its own
    db::AllOrNothing whole(*db);
    // Without a SaveScope there is no unit to fail: the second insert(20) fails alone and 21 still
    // runs, so rows 1 to 4, 20 and 21 make six.
    insert(20);
    EXPECT_THROW(insert(20), db::Error);
    insert(21);
    EXPECT_EQ(committed(), 6);
}

// A text value goes untyped (the server types it from the statement); once the statement is
// prepared the server has typed it, so a repeated statement needs no savepoint after that.
TEST_F(SaveUnit, AllOrNothingGuardsAnUntypedTextOnlyUntilItsStatementIsPrepared)
{
    db::SaveScope scope(*db);
    db::AllOrNothing whole(*db);
    for (int id = 31; id <= 34; ++id)
        db->exec(QStringLiteral("INSERT INTO norva.unidade_teste (id, nome) /* untyped */ "
                                "VALUES (:id, :nome)"),
                 {{"id", id}, {"nome", QStringLiteral("nome %1").arg(id)}});
    // Row 31 has one xmin, row 32 another, and rows 33 and 34 share the unit's: three in all.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(DISTINCT xmin::text) FROM "
                                       "norva.unidade_teste WHERE id BETWEEN 31 AND 34"))
                  .toInt(),
              3)
        << "the first run (sent as it is) and the second (prepared) each under its savepoint, "
           "the others under the unit's own";
    EXPECT_EQ(mine(), 4);
    scope.rollback();
}

// Statements sent together: each one's answer by its position, in the order run; the first that
// fails leaves nothing of the batch, nothing after it runs, and its own error (text, SQLSTATE,
// statement) is what the caller gets; the transaction or unit around goes on as a failed
// statement alone would leave it.
TEST_F(SaveUnit, ABatchRunsInOrderAndAFailureInTheMiddleLeavesNothingOfIt)
{
    const QString kInsert = QStringLiteral("INSERT INTO norva.unidade_teste (id, quantidade) "
                                           "VALUES (:id, :quantidade)");
    const QString kDuplicate = QStringLiteral("INSERT INTO norva.unidade_teste (id) VALUES (1)");
    insert(1);
    // the error the duplicate gives when it runs alone
    QString alone;
    // Kept as the model for the batch: whatever position the failing statement has, the caller
    // must see the very text it gives when run by itself.
    try {
        db->exec(kDuplicate);
    } catch (const db::Error &e) {
        alone = e.message();
    }
    ASSERT_FALSE(alone.isEmpty());
    const QString kFailed =
        QStringLiteral("Um comando desta gravação falhou; nada mais será gravado.");

    enum class Around { Nothing, Unit, AllOrNothing };
    const struct
    {
        const char *name;
        Around around;
        bool failing; // the duplicate in the middle
        bool ahead;   // sent first, the answers read after other work
    } cases[] = {
        {"alone, every statement runs", Around::Nothing, false, false},
        {"alone, a failure", Around::Nothing, true, false},
        {"in a unit, every statement runs", Around::Unit, false, false},
        {"in a unit, a failure", Around::Unit, true, false},
        {"all or nothing, every statement runs", Around::AllOrNothing, false, false},
        {"all or nothing, a failure", Around::AllOrNothing, true, false},
        {"sent ahead alone, every statement runs", Around::Nothing, false, true},
        {"sent ahead alone, a failure", Around::Nothing, true, true},
        {"sent ahead in a unit, every statement runs", Around::Unit, false, true},
        {"sent ahead in a unit, a failure", Around::Unit, true, true},
        {"sent ahead all or nothing, a failure", Around::AllOrNothing, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM norva.unidade_teste WHERE id <> 1"));
        // Optionals, because the surroundings differ by case. The guard is declared second, so it
        // is also the first to go if the test leaves early.
        std::optional<db::SaveScope> scope;
        std::optional<db::AllOrNothing> whole;
        if (c.around != Around::Nothing) {
            scope.emplace(*db);
            insert(2); // before the batch, in the unit
        }
        if (c.around == Around::AllOrNothing)
            whole.emplace(*db);
        // three rounds: sent as they are, prepared, then prepared already
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            // the server forgets what it prepared: the batch prepares it again and runs once more
            if (round == 2 && c.around != Around::AllOrNothing)
                db->exec(QStringLiteral("DEALLOCATE ALL"));
            db::Batch batch(*db);
            // Ids 10, 11, 12 and 20, 21, 22 over the three rounds keep the rows apart, and
            // quantidade tells the insert before the count (1) from the one after it (2).
            batch.add(kInsert, {{"id", 10 + round}, {"quantidade", 1}});
            const int count = batch.add(QStringLiteral("SELECT count(*) FROM norva.unidade_teste "
                                                       "WHERE quantidade = :quantidade"),
                                        {{"quantidade", 1}});
            if (c.failing)
                batch.add(kDuplicate);
            batch.add(kInsert, {{"id", 20 + round}, {"quantidade", 2}});
            // a text the server cannot type from its context is sent again as text (under the
            // batch's savepoint, which an all-or-nothing unit has only for such a text)
            const int untyped = c.around == Around::AllOrNothing
                                    ? -1
                                    : batch.add(QStringLiteral("SELECT :nome IS NULL"),
                                                {{"nome", QStringLiteral("x")}});
            if (c.ahead) {
                batch.send();
                EXPECT_TRUE(batch.isPending());
                // A batch sent ahead has its answers still on the way, so asking for one is a
                // usage error; run() below reads them instead of sending again.
                EXPECT_THROW(batch.value(count), db::UsageError) << "no answer before it is read";
            }
            if (!c.failing) {
                batch.run();
                // The count gives round + 1: this round's first insert and those of earlier
                // rounds, but not the insert that follows it. That shows the order the statements
                // ran in.
                EXPECT_EQ(batch.value(count).toInt(), round + 1) << "the insert before it ran";
                if (untyped >= 0) {
                    EXPECT_FALSE(batch.value(untyped).toBool());
                }
                continue;
            }
            try {
                batch.run();
                ADD_FAILURE() << "no error";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.message(), alone);
                EXPECT_EQ(e.sqlState(), "23505");
                EXPECT_EQ(e.sql(), kDuplicate);
            }
            if (c.around == Around::AllOrNothing)
                break; // the unit has failed
            // Row 1, and in a unit row 2 written before the batch. The insert ahead of the
            // duplicate is undone too, and the unit still takes this query.
            EXPECT_EQ(mine(), c.around == Around::Unit ? 2 : 1) << "nothing of the batch";
        }
        if (c.around == Around::Nothing) {
            // Three rounds of two inserts and row 1 make 7.
            EXPECT_EQ(committed(), c.failing ? 1 : 7);
            continue;
        }
        if (c.failing && c.around == Around::AllOrNothing) {
            try {
                insert(30);
                ADD_FAILURE() << "a later statement ran";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.message(), kFailed);
            }
            // Ending the guard does not heal the unit: its commit still throws, and letting go of
            // the scope then rolls everything back to row 1.
            whole.reset();
            EXPECT_THROW(scope->commit(), db::Error);
            scope.reset();
            EXPECT_EQ(committed(), 1);
            continue;
        }
        insert(30); // the unit goes on
        whole.reset();
        scope->commit();
        scope.reset();
        // With no failure, rows 1, 2 and 30 and the batches' six make 9; with one, the batches
        // leave nothing and 3 remain.
        EXPECT_EQ(committed(), c.failing ? 3 : 9);
    }
}

// A batch sent whose answers nobody asks for (the caller left by an exception) is read when it
// goes: its writes stay when every statement ran, a failure leaves nothing of it, and the session
// takes the next statement (in a unit, the unit goes on).
TEST_F(SaveUnit, ABatchSentAndNeverReadIsReadAndUndoneWhenItGoes)
{
    const QString kInsert = QStringLiteral("INSERT INTO norva.unidade_teste (id, quantidade) "
                                           "VALUES (:id, :quantidade)");
    insert(1);
    const struct
    {
        const char *name;
        bool unit, failing;
        // Row 1, plus the batch's two rows if it ran whole, plus rows 2 and 30 in a unit: 3 and 1
        // alone, 5 and 3 in a unit.
        int committed;
    } cases[] = {
        {"alone, every statement runs", false, false, 3},
        {"alone, a failure", false, true, 1},
        {"in a unit, every statement runs", true, false, 5},
        {"in a unit, a failure", true, true, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM norva.unidade_teste WHERE id <> 1"));
        std::optional<db::SaveScope> scope;
        if (c.unit) {
            scope.emplace(*db);
            insert(2);
        }
        {
            db::Batch batch(*db);
            batch.add(kInsert, {{"id", 10}, {"quantidade", 1}});
            if (c.failing)
                batch.add(QStringLiteral("INSERT INTO norva.unidade_teste (id) VALUES (1)"));
            batch.add(kInsert, {{"id", 11}, {"quantidade", 1}});
            // Sent and not read. The closing brace destroys the batch, which has to take the
            // answers off the connection before the next statement can use it.
            batch.send();
        }
        EXPECT_EQ(mine(), (c.unit ? 2 : 1) + (c.failing ? 0 : 2));
        if (c.unit) {
            insert(30);
            scope->commit();
            scope.reset();
        }
        EXPECT_EQ(committed(), c.committed);
    }
}

// A block's statements join the batch as runBlock reads them: its COMMIT is the unit's owner's;
// a block that would end or split the transaction is refused before anything is sent.
TEST_F(SaveUnit, ABatchTakesABlockAndRefusesOneThatControlsTheTransaction)
{
    db::SaveScope scope(*db);
    db::Batch batch(*db);
    batch.addBlock(block(41, QStringLiteral("COMMIT;")));
    EXPECT_THROW(batch.addBlock(block(42, QStringLiteral("ROLLBACK;"))), db::UsageError);
    // The one statement is the insert of row 41. The first block's COMMIT was not added either,
    // and the refusal left the batch as it was, ready to run.
    EXPECT_EQ(batch.size(), 1) << "nothing of the refused block";
    batch.run();
    EXPECT_TRUE(db->inTransaction());
    EXPECT_EQ(mine(), 1);
    EXPECT_EQ(committed(), 0);
    scope.commit();
    EXPECT_EQ(committed(), 1);
}

// A value is found by its name however the statement spells it; one spelt as given is taken
// before one that matches only in another case.
TEST_F(SaveUnit, ABatchFindsEachValueByItsNameInAnyCase)
{
    db::Batch batch(*db);
    // :Primeiro has only "primeiro" to match, in another case. For :terceiro there are two
    // candidates and the exact spelling wins, so the sum is 1 + 20 + 4000 = 4021; taking TERCEIRO
    // would give 321.
    const int soma =
        batch.add(QStringLiteral("SELECT CAST(:Primeiro AS INTEGER) + "
                                 "CAST(:SEGUNDO AS INTEGER) + CAST(:terceiro AS INTEGER)"),
                  {{QStringLiteral("primeiro"), 1},
                   {QStringLiteral("SEGUNDO"), 20},
                   {QStringLiteral("TERCEIRO"), 300},
                   {QStringLiteral("terceiro"), 4000}});
    batch.run();
    EXPECT_EQ(batch.value(soma).toInt(), 4021);
    // A missing value is refused by add(), before anything is sent, and the message gives the name
    // as the statement spells it.
    try {
        batch.add(QStringLiteral("SELECT :ausente"), {{QStringLiteral("primeiro"), 1}});
        ADD_FAILURE() << "a name without a value was taken";
    } catch (const db::UsageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parâmetro 'ausente' sem valor"));
    }
}

// A unit whose BEGIN waits for its first statement: that statement and every one after it are
// the unit's, whether a batch carries the BEGIN or a statement alone sends it first; a batch
// failing, a kept statement gone stale in it, or the session lost before it leaves nothing.
TEST_F(SaveUnit, AUnitBegunWithItsFirstStatementHoldsItAndAFailureLeavesNothing)
{
    const QString kInsert =
        QStringLiteral("INSERT INTO norva.unidade_teste (id, quantidade) VALUES (:id, 1)");
    const QString kDuplicate = QStringLiteral("INSERT INTO norva.unidade_teste (id) VALUES (1)");
    insert(1);
    enum class First { Batch, Alone, StaleBatch, FailingBatch, LostBatch, Nothing };
    // The counts include row 1. A batch writes 10 and 11 and the unit then adds 20, which makes 4;
    // a statement alone writes 10 and 20, which makes 3; a failure leaves row 1.
    const struct
    {
        const char *name;
        First first;
        int committedAfter;
    } cases[] = {
        {"a batch", First::Batch, 4},
        {"a statement alone", First::Alone, 3},
        {"a batch with a kept statement the server forgot", First::StaleBatch, 4},
        {"a batch failing after its first write", First::FailingBatch, 1},
        {"a batch on a lost session", First::LostBatch, 1},
        {"no statement at all", First::Nothing, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM norva.unidade_teste WHERE id <> 1"));
        if (c.first == First::StaleBatch) {
            // kept prepared by two runs, then forgotten by the server
            for (int id : {40, 41}) {
                db::Batch before(*db);
                before.add(kInsert, {{"id", id}});
                before.run();
            }
            db->exec(QStringLiteral("DELETE FROM norva.unidade_teste WHERE id <> 1"));
            db->exec(QStringLiteral("DEALLOCATE ALL"));
        }
        // Read before the scope opens, because backend() is itself a statement and inside the unit
        // would have carried the BEGIN in place of the case being tried.
        const int pid = backend();
        bool failed = false;
        {
            db::SaveScope scope(*db, db::SaveScope::Begin::WithFirstStatement);
            // The unit counts as a transaction from its start, though the server has not been told
            // of it yet.
            EXPECT_TRUE(db->inTransaction());
            if (c.first == First::LostBatch)
                terminate(pid);
            try {
                if (c.first == First::Alone) {
                    insert(10);
                } else if (c.first != First::Nothing) {
                    db::Batch batch(*db);
                    batch.add(kInsert, {{"id", 10}});
                    if (c.first == First::FailingBatch)
                        batch.add(kDuplicate);
                    batch.add(kInsert, {{"id", 11}});
                    batch.run();
                }
            } catch (const db::Error &e) {
                failed = true;
                if (c.first == First::FailingBatch) {
                    EXPECT_EQ(e.sqlState(), "23505");
                    EXPECT_EQ(e.sql(), kDuplicate);
                } else {
                    EXPECT_EQ(e.message(), kLost);
                }
            }
            EXPECT_EQ(failed, c.first == First::FailingBatch || c.first == First::LostBatch);
            if (!failed && c.first != First::Nothing) {
                // Asks libpq for the state the server last reported, since inTransaction() was
                // true even before the BEGIN went out. This proves the BEGIN really went with the
                // first statement.
                EXPECT_EQ(PQtransactionStatus(db->handle()), PQTRANS_INTRANS);
                EXPECT_EQ(committed(), 1) << "nothing seen outside the unit before its commit";
                // Comes after the first statement, so it must join the same transaction; the final
                // count shows whether it did.
                insert(20);
            }
            if (!failed)
                scope.commit();
        } // a failed unit rolls back here
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(committed(), c.committedAfter);
    }
    EXPECT_EQ(mine(), 1) << "the session is usable again";
}

// A unit ended with its last batch, the COMMIT in the batch's round trip: what the unit wrote is
// committed together, or nothing is. A statement of the batch failing leaves the unit to its
// owner's rollback; a COMMIT the server refuses (a deferred check) is the failure reported, with
// nothing left; the unit's hooks learn how it ended.
TEST_F(SaveUnit, AUnitEndedWithItsLastBatchCommitsWithItOrLeavesNothing)
{
    // The trigger is deferred, so a quantity of -1 passes its INSERT and is refused when the
    // transaction commits. Dropping the table takes the trigger along but not the function, hence
    // the OR REPLACE on a second run.
    tests::adminExec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION norva.unidade_teste_confere() RETURNS trigger LANGUAGE plpgsql"
        " AS $$ BEGIN IF NEW.quantidade = -1 THEN RAISE EXCEPTION 'recusada ao confirmar' USING"
        " ERRCODE = '23514'; END IF; RETURN NULL; END $$;"
        "CREATE CONSTRAINT TRIGGER unidade_teste_confere AFTER INSERT ON norva.unidade_teste"
        " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION"
        " norva.unidade_teste_confere()"));
    // quantity -1 is refused at the commit; id 1, there before, by its key at once
    const QString kInsert =
        QStringLiteral("INSERT INTO norva.unidade_teste (id, quantidade) VALUES (:id, :q)");
    enum class Last { Commits, FirstOfItsUnit, StatementFails, Unguarded, CommitRefused, Failed };
    insert(1);
    // Rows 1, 10, 11 and 12 make 4 when the unit wrote before its last batch, 3 when the batch is
    // all it has. An empty sqlState differs from a null one: the unit's failure is thrown, but it
    // is not the server's and has no code.
    const struct
    {
        const char *name;
        Last last;
        int committedAfter;
        const char *sqlState; // of the failure thrown; null: none
        const char *hook;
    } cases[] = {
        {"its statements and the COMMIT", Last::Commits, 4, nullptr, "committed"},
        {"the unit's only statements, its BEGIN with them", Last::FirstOfItsUnit, 3, nullptr,
         "committed"},
        {"a statement of it failing", Last::StatementFails, 1, "23505", "rolled back"},
        {"a statement failing inside all or nothing", Last::Unguarded, 1, "23505", "rolled back"},
        {"the COMMIT refused by a deferred check", Last::CommitRefused, 1, "23514", "rolled back"},
        {"a unit failed before it", Last::Failed, 1, "", "rolled back"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM norva.unidade_teste WHERE id <> 1"));
        // Declared outside the try block, because the hooks write to it and one may run while the
        // scope is being destroyed by an exception on its way to the catch.
        QString hook;
        QString sqlState, sql;
        bool thrown = false;
        try {
            db::SaveScope scope(*db, c.last == Last::FirstOfItsUnit
                                         ? db::SaveScope::Begin::WithFirstStatement
                                         : db::SaveScope::Begin::Now);
            scope.whenUnitEnds([&hook] { hook = QStringLiteral("committed"); },
                               [&hook] { hook = QStringLiteral("rolled back"); });
            if (c.last != Last::FirstOfItsUnit)
                db->exec(kInsert, {{"id", 10}, {"q", 1}});
            if (c.last == Last::Failed) {
                db::SaveScope nested(*db);
            } // given up: the unit failed
            std::optional<db::AllOrNothing> whole;
            if (c.last == Last::Unguarded)
                whole.emplace(*db);
            db::Batch last(*db);
            // Only the deferred check objects to -1, so in that case each statement of the batch
            // succeeds and the failure comes from the COMMIT sent with them.
            last.add(kInsert, {{"id", 11}, {"q", c.last == Last::CommitRefused ? -1 : 1}});
            if (c.last == Last::StatementFails || c.last == Last::Unguarded)
                last.add(kInsert, {{"id", 1}, {"q", 1}});
            last.add(kInsert, {{"id", 12}, {"q", 1}});
            scope.commitWith(last);
            // Reached only if commitWith() did not throw; the scope is still alive here, but its
            // transaction has ended.
            EXPECT_FALSE(db->inTransaction());
        } catch (const db::Error &e) {
            thrown = true;
            sqlState = e.sqlState();
            sql = e.sql();
        }
        EXPECT_EQ(thrown, c.sqlState != nullptr);
        if (c.sqlState) {
            EXPECT_EQ(sqlState, QString::fromLatin1(c.sqlState));
        }
        if (c.last == Last::StatementFails) {
            EXPECT_EQ(sql, kInsert);
        }
        if (c.last == Last::CommitRefused) {
            // The error names COMMIT as its statement, not the insert that caused it, which the
            // server had already accepted.
            EXPECT_EQ(sql, QStringLiteral("COMMIT"));
        }
        // Looked at after the scope is gone, so a rollback made by its destructor has also been
        // reported.
        EXPECT_EQ(hook, QString::fromLatin1(c.hook));
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(committed(), c.committedAfter);
        EXPECT_EQ(mine(), c.committedAfter) << "the session is usable again";
    }
}

// Cached updates through an update object, and rows written at once.

#include "dbtest.h"

#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>

#include <functional>

namespace {

// Fixture over a three-row temp table. The table is visible only to the connection that made it,
// so both the dataset under test and the checks run on db. q is the cached dataset and update
// holds the statements that write its rows back.
class CacheTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below already use db.
        DbTest::SetUp();
        (void)db->exec(QStringLiteral("CREATE TEMP TABLE item (id numeric PRIMARY KEY, nome "
                                      "varchar(20) NOT NULL, valor numeric(12,2))"));
        (void)db->exec(QStringLiteral(
            "INSERT INTO item VALUES (1, 'um', 1.5), (2, 'dois', 2), (3, 'tres', NULL)"));
        update.setInsertSql(
            QStringLiteral("INSERT INTO item (id, nome, valor) VALUES (:ID, :NOME, :VALOR)"));
        // :ID is the value typed and :OLD_ID the key as read. When id 2 becomes 20, the statement
        // sets id = 20 where id = 2; with :ID in the WHERE it would match no row.
        update.setModifySql(QStringLiteral(
            "UPDATE item SET id = :ID, nome = :NOME, valor = :VALOR WHERE id = :OLD_ID"));
        update.setDeleteSql(QStringLiteral("DELETE FROM item WHERE id = :OLD_ID"));
        q = std::make_unique<db::Query>(*db);
        q->setObjectName(QStringLiteral("Q_Item"));
        q->setSql(QStringLiteral("SELECT id, nome, valor FROM item ORDER BY id"));
        q->setCachedUpdates(true);
        q->setUpdateObject(&update);
        q->open();
    }
    void TearDown() override
    {
        // The query was built on the fixture's database, so it is released before the base class
        // tears down.
        q.reset();
        DbTest::TearDown();
    }
    // The table as "id:nome:valor" rows.
    QString table()
    {
        // A fresh query shows what the database holds, while rows(*q) shows the cache; the tests
        // compare the two to tell a pending change from a written one. A NULL comes out as empty
        // text, as in "3:tres:".
        auto t = open(QStringLiteral("SELECT id, nome, valor FROM item ORDER BY id"));
        return rows(*t);
    }
    static QString rows(db::Query &t)
    {
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r)
            out << t.valueAt(r, 0).toString() + ":" + t.valueAt(r, 1).toString() + ":" +
                       t.valueAt(r, 2).toString();
        return out.join(',');
    }
    // Leaves one pending change of each kind: row 2 modified along with its key, row 3 deleted,
    // row 4 inserted. Nothing is applied here, so the caller decides how the unit ends.
    void changeAll()
    {
        q->locate(QStringLiteral("id"), 2.0);
        q->edit();
        q->fieldByName(QStringLiteral("ID")).setAsFloat(20);
        q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("vinte"));
        q->post();
        q->locate(QStringLiteral("id"), 3.0);
        q->deleteRecord();
        q->append();
        q->fieldByName(QStringLiteral("id")).setAsFloat(4);
        q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("quatro"));
        q->fieldByName(QStringLiteral("valor")).setAsFloat(4.25);
        q->post();
    }

    // Declared before q, which holds a pointer to it: members are destroyed in reverse order, so
    // the query goes first.
    db::UpdateSql update;
    std::unique_ptr<db::Query> q;
};

TEST_F(CacheTest, ApplyWritesInsertModifyAndDeleteWithOldKeys)
{
    changeAll();
    EXPECT_TRUE(q->updatesPending());
    // The cache keeps the changed row in its place and the new one at the end, giving 1, 20, 4.
    // The table check after the apply is ordered by id and gives 1, 4, 20.
    EXPECT_EQ(rows(*q), "1:um:1.5,20:vinte:2,4:quatro:4.25");
    EXPECT_EQ(table(), "1:um:1.5,2:dois:2,3:tres:") << "nothing written before the apply";
    {
        // The cache is accepted only after the database has committed. In the other order a failed
        // commit would leave changes marked as saved that the database doesn't hold.
        db::SaveScope scope(*db);
        q->applyUpdates();
        scope.commit();
        q->commitUpdates();
    }
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(table(), "1:um:1.5,4:quatro:4.25,20:vinte:2");
    // After commitUpdates the new rows are the baseline, so cancelling has nothing to take back.
    q->cancelUpdates();
    EXPECT_EQ(rows(*q), "1:um:1.5,20:vinte:2,4:quatro:4.25")
        << "committed rows are the new rows as fetched";
}

TEST_F(CacheTest, FailedApplyLeavesDatabaseAsBeforeAndCachePending)
{
    changeAll();
    // This row is appended last, so the valid changes from changeAll are part of the same failing
    // apply and have to be undone with it.
    q->append();
    q->fieldByName(QStringLiteral("id")).setAsFloat(1); // duplicate key
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("repetido"));
    q->post();
    // The caller opens the transaction and writes row 9 in it, so the test can tell the apply's
    // own writes, which must go, from the caller's earlier work, which must stay.
    db->startTransaction();
    (void)db->exec(QStringLiteral("INSERT INTO item VALUES (9, 'antes', 0)"));
    try {
        q->applyUpdates();
        FAIL() << "duplicate key applied";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
        EXPECT_TRUE(e.sql().startsWith(QStringLiteral("INSERT INTO item")))
            << e.sql().toStdString();
    }
    EXPECT_TRUE(db->inTransaction()) << "the caller's transaction goes on";
    EXPECT_EQ(table(), "1:um:1.5,2:dois:2,3:tres:,9:antes:0");
    EXPECT_TRUE(q->updatesPending());
    // Takes row 9 away as well, which is why the next table check expects just the three starting
    // rows.
    db->rollback();

    // outside a transaction the apply is one transaction of its own
    EXPECT_THROW(q->applyUpdates(), db::IntegrityError);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(table(), "1:um:1.5,2:dois:2,3:tres:");

    q->cancelUpdates();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(rows(*q), "1:um:1.5,2:dois:2,3:tres:") << "deleted rows come back, inserted ones go";
}

// The form's usual save with a failure in it: after the error the user must be back in edit with
// the typed value, here a NULL, still in the field.
TEST_F(CacheTest, SaveCycleKeepsTypedValuesWhenTheSaveFails)
{
    update.setModifySql(QStringLiteral("UPDATE item SET nome = :NOME WHERE id = :OLD_ID"));
    q->edit();
    q->fieldByName(QStringLiteral("nome")).clear(); // NOT NULL column
    try {
        // The scope lives inside the try block, so an exception destroys it uncommitted before the
        // handler runs. That is why no transaction is open when the test checks.
        db::SaveScope scope(*db);
        q->post();
        q->applyUpdates();
        scope.commit();
        q->commitUpdates();
        FAIL();
    } catch (const db::Error &) {
        q->edit();
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    EXPECT_TRUE(q->fieldByName(QStringLiteral("nome")).isNull());
    EXPECT_TRUE(q->updatesPending());
    EXPECT_EQ(table(), "1:um:1.5,2:dois:2,3:tres:");
}

// An update object may hold only a comment for a kind of change that needs no write. Apply and
// commit then succeed and the table stays as it was, although the row was changed and deleted in
// the cache.
TEST_F(CacheTest, CommentOnlyStatementIsANoOp)
{
    update.setModifySql(QStringLiteral("/* nada a gravar */"));
    update.setDeleteSql(QStringLiteral("-- nada\n"));
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("outro"));
    q->post();
    q->deleteRecord();
    q->applyUpdates();
    q->commitUpdates();
    EXPECT_EQ(table(), "1:um:1.5,2:dois:2,3:tres:");
}

TEST_F(CacheTest, WithoutCachedUpdatesRowsAreWrittenAtOnce)
{
    // The dataset is closed before the mode changes and opened again, so no row fetched for cached
    // updates carries over.
    q->close();
    q->setCachedUpdates(false);
    q->open();
    q->edit();
    q->fieldByName(QStringLiteral("valor")).setAsFloat(7);
    q->post();
    EXPECT_EQ(table(), "1:um:7,2:dois:2,3:tres:");
    q->deleteRecord();
    EXPECT_EQ(table(), "2:dois:2,3:tres:");
    EXPECT_EQ(q->recordCount(), 2);

    (void)db->exec(QStringLiteral("DELETE FROM item WHERE id = 2"));
    // Deleting row 1 left the cursor on row 2, which the statement above removed behind the
    // dataset's back. The update therefore matches no row, and the post must report that.
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("sumiu"));
    EXPECT_THROW(q->post(), db::Error) << "a row changed by nobody is no success";
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    q->cancel();

    // Without an update object there is no statement to write the row with, so the post is refused
    // as a usage error, not as a database error.
    q->setUpdateObject(nullptr);
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("x"));
    EXPECT_THROW(q->post(), db::UsageError);
}

// A modify statement's reads of the fields are found again when the dataset's fields change
// (the same text over the columns in another order), for rows applied later and written at once.
TEST_F(CacheTest, AModifyAppliedAgainOverOtherFieldsWritesEachValueToItsColumn)
{
    // Changes one field of the current row and sees it written: post alone is enough when rows are
    // written at once, while cached mode also needs the apply and the acceptance.
    const auto write = [&](const char *field, const QVariant &value, bool cached) {
        q->edit();
        q->fieldByName(QString::fromLatin1(field)).setValue(value);
        q->post();
        if (cached) {
            q->applyUpdates();
            q->commitUpdates();
        }
    };
    for (const bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "cached updates" : "written at once");
        (void)db->exec(QStringLiteral("UPDATE item SET nome = 'um', valor = 1.5 WHERE id = 1"));
        q->close();
        q->setCachedUpdates(cached);
        q->setSql(QStringLiteral("SELECT id, nome, valor FROM item ORDER BY id"));
        q->open();
        write("valor", 7.0, cached);
        EXPECT_EQ(table(), "1:um:7,2:dois:2,3:tres:");
        q->close();
        // The same modify text now meets the columns reversed: id moves from position 0 to 2 and
        // valor from 2 to 0. Positions remembered from the first select would read the 7 in valor
        // as the id.
        q->setSql(QStringLiteral("SELECT valor, nome, id FROM item ORDER BY id"));
        q->open();
        write("nome", QStringLiteral("primeiro"), cached);
        EXPECT_EQ(table(), "1:primeiro:7,2:dois:2,3:tres:");
        write("valor", 8.0, cached);
        EXPECT_EQ(table(), "1:primeiro:8,2:dois:2,3:tres:");
    }
}

TEST_F(CacheTest, OpenedEmptyRowsLiveInTheCache)
{
    db::Query e(*db);
    e.setSql(QStringLiteral("SELECT id, nome, valor FROM item WHERE id = :id"));
    e.setCachedUpdates(true);
    e.setUpdateObject(&update);
    // Gives the fields without fetching a row, so the :id parameter is left unset. The column's
    // size is still known, 20 for nome.
    e.openEmpty();
    EXPECT_EQ(e.recordCount(), 0);
    EXPECT_EQ(e.fieldByName(QStringLiteral("nome")).size(), 20);
    e.append();
    e.fieldByName(QStringLiteral("id")).setAsFloat(8);
    e.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("oito"));
    e.post();
    e.applyUpdates();
    e.commitUpdates();
    EXPECT_EQ(table(), "1:um:1.5,2:dois:2,3:tres:,8:oito:");
}

TEST_F(CacheTest, RefreshOfOneRowKeepsOtherPendingRows)
{
    q->locate(QStringLiteral("id"), 3.0);
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("pendente"));
    q->post();
    // Back to row 1, because refreshRecord works on the current row; the pending change stays on
    // row 3.
    q->first();
    (void)db->exec(QStringLiteral("UPDATE item SET valor = 99 WHERE id = 1"));
    auto fresh =
        open(QStringLiteral("SELECT * FROM ( SELECT id, nome, valor FROM item ) x WHERE id = 1"));
    q->refreshRecord(*fresh);
    EXPECT_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 99);
    EXPECT_EQ(q->updateStatus(), db::UpdateStatus::Unmodified);
    // Index 2 is the third row, id 3, whose edit must survive the refresh of its neighbour.
    EXPECT_EQ(q->updateStatusAt(2), db::UpdateStatus::Modified);
    EXPECT_TRUE(q->updatesPending());
    // The refreshed values became row 1's baseline, so cancelling keeps the 99 and only turns
    // "pendente" back into "tres".
    q->cancelUpdates();
    EXPECT_EQ(rows(*q), "1:um:99,2:dois:2,3:tres:");
}

// Two users on the same rows: each save writes only the columns it changed, and only while they
// still hold the values it read.
class TwoUsers : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A real table, since a temp table would be hidden from the second connection. It is
        // dropped at the start of each set-up, so one left by an earlier test does no harm.
        tests::adminExec(QStringLiteral(
            "DROP TABLE IF EXISTS norva.edicao_teste;"
            "CREATE TABLE norva.edicao_teste (id numeric PRIMARY KEY, placa varchar(10),"
            " peso numeric(15,3), livre numeric, total numeric(15,2), data timestamp(0));"
            "GRANT ALL ON norva.edicao_teste TO norva_user;"
            "INSERT INTO norva.edicao_teste VALUES (1, 'AAA1111', 10.5,"
            " 0.12345678901234567890123, 7, '2026-03-01 08:00:00')"));
        other = tests::openDatabase();
        a = user(*db, updateA);
        b = user(*other, updateB);
    }
    void TearDown() override
    {
        a.reset();
        b.reset();
        other.reset();
        DbTest::TearDown();
    }
    // The document's way of writing a row: every column by key, some through an expression.
    static std::unique_ptr<db::Query> user(db::Database &database, db::UpdateSql &update)
    {
        update.setInsertSql(QStringLiteral(
            "INSERT INTO norva.edicao_teste (id, placa, peso, livre, total, data)\n"
            "VALUES (:ID, :PLACA, :PESO, :LIVRE, NVL(CAST(:TOTAL AS NUMERIC), 0), :DATA)"));
        update.setModifySql(QStringLiteral(
            "UPDATE norva.edicao_teste SET\n  placa = :PLACA,\n  peso = :PESO,\n"
            "  livre = :LIVRE,\n  total = NVL(CAST(:TOTAL AS NUMERIC), 0),\n  data = :DATA\n"
            "WHERE id = :OLD_ID"));
        auto q = std::make_unique<db::Query>(database);
        q->setObjectName(QStringLiteral("Q_Edicao"));
        q->setSql(QStringLiteral(
            "SELECT id, placa, peso, livre, total, data FROM norva.edicao_teste ORDER BY id"));
        // It has no column in the table, so a change to it must neither reach the UPDATE nor cause
        // a refusal.
        q->addCalculatedField(QStringLiteral("DESCRICAO"), db::FieldKind::String, 30);
        q->setCachedUpdates(true);
        q->setUpdateObject(&update);
        q->open();
        return q;
    }
    // One save: post, apply, commit, accept.
    static void save(db::Query &q)
    {
        db::SaveScope scope(q.database());
        q.post();
        q.applyUpdates();
        scope.commit();
        q.commitUpdates();
    }
    // Leaves the row in edit; save does the post.
    static void set(db::Query &q, const char *field, const QVariant &value)
    {
        q.edit();
        q.fieldByName(QString::fromLatin1(field)).setValue(value);
    }
    // Reads row 1 from another session, so only committed data shows. The cast to text keeps the
    // column's scale: 12.25 in peso reads "12.250".
    QString stored(const char *column)
    {
        return tests::valueInOtherSession(
                   QStringLiteral("SELECT CAST(%1 AS VARCHAR) FROM norva.edicao_teste WHERE id = 1")
                       .arg(QLatin1String(column)))
            .toString();
    }

    std::unique_ptr<db::Database> other;
    db::UpdateSql updateA, updateB;
    std::unique_ptr<db::Query> a, b;
};

const QString kChanged = QStringLiteral(
    "O registro foi alterado por outro usuário. Atualize os dados e tente novamente.");

TEST_F(TwoUsers, EachKeepsTheColumnItChangedAndTheSameColumnIsRefusedToTheSecondSaver)
{
    set(*b, "placa", QStringLiteral("BBB2222"));
    save(*b);
    set(*a, "peso", 12.25);
    // A still holds the plate AAA1111 it read earlier. Its save names only peso, so B's BBB2222
    // isn't overwritten.
    save(*a);
    EXPECT_EQ(stored("placa"), "BBB2222") << "the other user's change stays";
    EXPECT_EQ(stored("peso"), "12.250");

    // the plate B changed, changed by A too: A saves second and is refused, nothing of its
    // unit written
    set(*a, "placa", QStringLiteral("CCC3333"));
    // A second row in the same unit as the refused one. Its absence from the table afterwards
    // shows that the whole save was undone, not just the conflicting update.
    a->append();
    a->fieldByName(QStringLiteral("id")).setAsFloat(2);
    a->post();
    a->first();
    try {
        save(*a);
        ADD_FAILURE() << "the other user's change was overwritten";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), kChanged);
    }
    EXPECT_EQ(stored("placa"), "BBB2222");
    EXPECT_EQ(tests::valueInOtherSession(
                  QStringLiteral("SELECT count(*) FROM norva.edicao_teste WHERE id = 2"))
                  .toInt(),
              0);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(a->updatesPending()) << "the typed values wait for a retry";
    EXPECT_EQ(a->fieldByName(QStringLiteral("placa")).asString(), "CCC3333");

    // once the row is read again the save goes through
    auto fresh = open(QStringLiteral("SELECT id, placa, peso, livre, total, data FROM "
                                     "norva.edicao_teste WHERE id = 1"));
    // The refresh makes BBB2222 the value A has read and drops the typed plate, so the plate is
    // set again before the retry.
    a->refreshRecord(*fresh);
    set(*a, "placa", QStringLiteral("CCC3333"));
    save(*a);
    EXPECT_EQ(stored("placa"), "CCC3333");
    EXPECT_EQ(stored("peso"), "12.250");
}

TEST_F(TwoUsers, ADatasetDeclaredToWriteWholeRowsWritesEveryColumn)
{
    // With the key alone deciding the match, all columns are written from A's copy, so the plate
    // goes back to the AAA1111 it had read and B's change is lost without a refusal.
    updateA.setUpdateMode(db::UpdateMode::WhereKey);
    set(*b, "placa", QStringLiteral("BBB2222"));
    save(*b);
    set(*a, "peso", 12.25);
    save(*a);
    EXPECT_EQ(stored("placa"), "AAA1111") << "the whole row as this user read it";
    EXPECT_EQ(stored("peso"), "12.250");
}

// Rows that hold what was read are written, however their values travel: a number no double
// holds, a value the column rounds, a value an expression stores, a date the column cuts to the
// second, a NULL, a row changed twice in one unit, a row inserted then changed.
TEST_F(TwoUsers, ARowThatHoldsWhatWasReadIsNeverRefused)
{
    struct Case
    {
        const char *name;
        // Leaves its last change unsaved; the loop below saves it. Earlier saves inside the
        // function give the dataset values that may differ from what the column stored.
        std::function<void(db::Query &)> change;
        const char *column;
        const char *expected;
    };
    // The 600 milliseconds matter: timestamp(0) stores 09:30:15.600 as 09:30:16. The second change
    // must still recognise the row, and moving it one day on gives 2026-03-03 09:30:16.
    const QDateTime typed(QDate(2026, 3, 2), QTime(9, 30, 15, 600));
    const std::vector<Case> cases = {
        {"a number beyond a double, not written back", [](db::Query &q) { set(q, "placa", "X1"); },
         "livre", "0.12345678901234567890123"},
        {"the number itself changed", [](db::Query &q) { set(q, "livre", 0.5); }, "livre", "0.5"},
        {"rounded by the column, then changed again in the unit",
         [](db::Query &q) {
             // Both updates share one transaction. numeric(15,3) stores 1.23456 as 1.235, and
             // commitUpdatesInUnit accepts the first write before the commit, so the second update
             // must match the rounded value and not the typed one.
             db::SaveScope scope(q.database());
             set(q, "peso", 1.23456);
             q.post();
             q.applyUpdates();
             q.commitUpdatesInUnit(scope);
             set(q, "peso", 2.5);
             set(q, "placa", "Y2");
             q.post();
             q.applyUpdates();
             scope.commit();
             q.commitUpdates();
         },
         "peso", "2.500"},
        {"a NULL stored as 0 by the statement, then a value",
         [](db::Query &q) {
             set(q, "total", QVariant());
             // The NVL in the statement stores 0 for the NULL, so the next change has to be
             // checked against 0 although NULL was typed.
             save(q);
             set(q, "total", 5.0);
         },
         "total", "5.00"},
        {"a date cut to the second, then changed again",
         [typed](db::Query &q) {
             set(q, "data", typed);
             save(q);
             set(q, "data", typed.addDays(1));
         },
         "data", "2026-03-03 09:30:16"},
        {"a NULL the other user left alone",
         [](db::Query &q) {
             set(q, "placa", QVariant());
             // The plate is now NULL on both sides. In SQL a comparison with = NULL is not true,
             // so the check for an unchanged row needs to treat two NULLs as equal.
             save(q);
             set(q, "placa", "Z3");
         },
         "placa", "Z3"},
        {"only a calculated field", [](db::Query &q) { set(q, "descricao", "nada"); }, "peso",
         "10.500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral(
            "UPDATE norva.edicao_teste SET placa = 'AAA1111', peso = 10.5, livre = "
            "0.12345678901234567890123, total = 7, data = '2026-03-01 08:00:00' WHERE id = 1"));
        // A new dataset for each case, because the previous one still holds the values from before
        // the reset above.
        a = user(*db, updateA);
        ASSERT_NO_THROW({
            c.change(*a);
            save(*a);
        });
        EXPECT_EQ(stored(c.column), QString::fromLatin1(c.expected));
        EXPECT_FALSE(a->updatesPending());
    }
    // a row inserted and changed before the apply is one insert
    a->append();
    a->fieldByName(QStringLiteral("id")).setAsFloat(3);
    a->post();
    set(*a, "peso", 3.0);
    // The insert carries the peso set after the first post. Its NULL total is stored as 0, and the
    // following change to 4 must accept that, giving "3.000/4.00".
    save(*a);
    set(*a, "total", 4.0);
    save(*a);
    EXPECT_EQ(
        tests::valueInOtherSession(
            QStringLiteral("SELECT peso || '/' || total FROM norva.edicao_teste WHERE id = 3"))
            .toString(),
        "3.000/4.00");
}

TEST_F(TwoUsers, ANullChangedByTheOtherUserIsAChange)
{
    tests::adminExec(QStringLiteral("UPDATE norva.edicao_teste SET placa = NULL"));
    // Both users read again after the plate was emptied, so each starts from NULL. B then fills
    // it, and A's save must see NULL against BBB2222 as a difference.
    a = user(*db, updateA);
    b = user(*other, updateB);
    set(*b, "placa", QStringLiteral("BBB2222"));
    save(*b);
    set(*a, "placa", QStringLiteral("AAA3333"));
    try {
        save(*a);
        ADD_FAILURE() << "the other user's plate was overwritten";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), kChanged);
    }
    EXPECT_EQ(stored("placa"), "BBB2222");
}

TEST_F(TwoUsers, AStatementThatCannotBeNarrowedIsSentWhole)
{
    // an UPDATE ... FROM names another table: sent as written
    updateA.setModifySql(
        QStringLiteral("UPDATE norva.edicao_teste e SET placa = :PLACA, peso = :PESO "
                       "FROM (SELECT 1 AS um) x WHERE e.id = :OLD_ID AND x.um = 1"));
    set(*b, "placa", QStringLiteral("BBB2222"));
    save(*b);
    set(*a, "peso", 12.25);
    save(*a);
    // Sent whole, the statement writes every column it names, so A's old plate replaces B's and no
    // conflict is reported.
    EXPECT_EQ(stored("placa"), "AAA1111");
    EXPECT_EQ(stored("peso"), "12.250");
}

} // namespace

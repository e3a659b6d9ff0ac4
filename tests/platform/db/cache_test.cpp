// Cached updates through an update object, and rows written at once.

#include "dbtest.h"

#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>

namespace {

class CacheTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        (void)db->exec(QStringLiteral("CREATE TEMP TABLE item (id numeric PRIMARY KEY, nome "
                                      "varchar(20) NOT NULL, valor numeric(12,2))"));
        (void)db->exec(QStringLiteral(
            "INSERT INTO item VALUES (1, 'um', 1.5), (2, 'dois', 2), (3, 'tres', NULL)"));
        update.setInsertSql(
            QStringLiteral("INSERT INTO item (id, nome, valor) VALUES (:ID, :NOME, :VALOR)"));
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
        q.reset();
        DbTest::TearDown();
    }
    // The table as "id:nome:valor" rows.
    QString table()
    {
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

    db::UpdateSql update;
    std::unique_ptr<db::Query> q;
};

TEST_F(CacheTest, ApplyWritesInsertModifyAndDeleteWithOldKeys)
{
    changeAll();
    EXPECT_TRUE(q->updatesPending());
    EXPECT_EQ(rows(*q), "1:um:1.5,20:vinte:2,4:quatro:4.25");
    EXPECT_EQ(table(), "1:um:1.5,2:dois:2,3:tres:") << "nothing written before the apply";
    {
        db::SaveScope scope(*db);
        q->applyUpdates();
        scope.commit();
        q->commitUpdates();
    }
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(table(), "1:um:1.5,4:quatro:4.25,20:vinte:2");
    q->cancelUpdates();
    EXPECT_EQ(rows(*q), "1:um:1.5,20:vinte:2,4:quatro:4.25")
        << "committed rows are the new rows as fetched";
}

TEST_F(CacheTest, FailedApplyLeavesDatabaseAsBeforeAndCachePending)
{
    changeAll();
    q->append();
    q->fieldByName(QStringLiteral("id")).setAsFloat(1); // duplicate key
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("repetido"));
    q->post();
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
    db->rollback();

    // outside a transaction the apply is one transaction of its own
    EXPECT_THROW(q->applyUpdates(), db::IntegrityError);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(table(), "1:um:1.5,2:dois:2,3:tres:");

    q->cancelUpdates();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(rows(*q), "1:um:1.5,2:dois:2,3:tres:") << "deleted rows come back, inserted ones go";
}

TEST_F(CacheTest, SaveCycleKeepsTypedValuesWhenTheSaveFails)
{
    update.setModifySql(QStringLiteral("UPDATE item SET nome = :NOME WHERE id = :OLD_ID"));
    q->edit();
    q->fieldByName(QStringLiteral("nome")).clear(); // NOT NULL column
    try {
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
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("sumiu"));
    EXPECT_THROW(q->post(), db::Error) << "a row changed by nobody is no success";
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    q->cancel();

    q->setUpdateObject(nullptr);
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("x"));
    EXPECT_THROW(q->post(), db::UsageError);
}

TEST_F(CacheTest, OpenedEmptyRowsLiveInTheCache)
{
    db::Query e(*db);
    e.setSql(QStringLiteral("SELECT id, nome, valor FROM item WHERE id = :id"));
    e.setCachedUpdates(true);
    e.setUpdateObject(&update);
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
    q->first();
    (void)db->exec(QStringLiteral("UPDATE item SET valor = 99 WHERE id = 1"));
    auto fresh =
        open(QStringLiteral("SELECT * FROM ( SELECT id, nome, valor FROM item ) x WHERE id = 1"));
    q->refreshRecord(*fresh);
    EXPECT_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 99);
    EXPECT_EQ(q->updateStatus(), db::UpdateStatus::Unmodified);
    EXPECT_EQ(q->updateStatusAt(2), db::UpdateStatus::Modified);
    EXPECT_TRUE(q->updatesPending());
    q->cancelUpdates();
    EXPECT_EQ(rows(*q), "1:um:99,2:dois:2,3:tres:");
}

} // namespace

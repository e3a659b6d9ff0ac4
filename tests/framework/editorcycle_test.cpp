// The record save cycle in its unit of work, alone and joined to an outer unit.

#include <framework/forms/editorcycle.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>

#include <tests/support/db_environment.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tests::valueInOtherSession;

db::Database *g_db = nullptr;
int g_hookRuns = 0;

// A commit hook that runs a block with the module's tagged COMMIT, then fails.
void blockThenFail(bool)
{
    ++g_hookRuns;
    // The comment between COMMIT and its semicolon is part of the case: a tagged COMMIT has to be
    // held back by the surrounding save just like a bare one.
    g_db->runBlock(QStringLiteral(
        "INSERT INTO norva.ciclo_teste (id, nome) VALUES (99, 'gancho');\nCOMMIT /*PRG#1*/;"));
    throw db::Error(QStringLiteral("falha do gancho"));
}

// Calls framework::saveRecord without any form, on a cached-update query over two committed rows,
// and compares what another session sees with what the query still holds as pending.
class EditorCycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tests::adminExec(QStringLiteral(
            "DROP TABLE IF EXISTS norva.ciclo_teste;"
            "CREATE TABLE norva.ciclo_teste (id numeric PRIMARY KEY, nome varchar(20));"
            "INSERT INTO norva.ciclo_teste VALUES (1, 'um'), (2, 'dois');"
            "GRANT ALL ON norva.ciclo_teste TO norva_user"));
        db = tests::openDatabase();
        g_db = db.get();
        g_hookRuns = 0;
        update.setInsertSql(
            QStringLiteral("INSERT INTO norva.ciclo_teste (id, nome) VALUES (:ID, :NOME)"));
        update.setModifySql(
            QStringLiteral("UPDATE norva.ciclo_teste SET nome = :NOME WHERE id = :OLD_ID"));
        update.setDeleteSql(QStringLiteral("DELETE FROM norva.ciclo_teste WHERE id = :OLD_ID"));
        table = std::make_unique<db::Query>(*db);
        table->setObjectName(QStringLiteral("Q_Ciclo"));
        table->setSql(QStringLiteral("SELECT id, nome FROM norva.ciclo_teste ORDER BY id"));
        table->setCachedUpdates(true);
        table->setUpdateObject(&update);
        table->open();
    }
    void TearDown() override
    {
        // The query was built on the database, so it is destroyed first.
        table.reset();
        g_db = nullptr;
        db.reset();
    }
    static QString committed()
    {
        return valueInOtherSession(QStringLiteral("SELECT string_agg(id || ':' || nome, ',' ORDER "
                                                  "BY id) FROM norva.ciclo_teste"))
            .toString();
    }
    // Leaves the row in Edit without posting it; the save that follows has to do that.
    void rename(double id, const QString &name)
    {
        table->locate(QStringLiteral("id"), id);
        table->edit();
        table->fieldByName(QStringLiteral("nome")).setAsString(name);
    }
    // The callback counts how often saveRecord hands the record back for editing, so 0 means that
    // no save failed by itself.
    void save(framework::CommitHook hook = nullptr)
    {
        framework::saveRecord(*table, hook, [this] { backToEdit++; });
    }

    std::unique_ptr<db::Database> db;
    db::UpdateSql update;
    std::unique_ptr<db::Query> table;
    int backToEdit = 0;
};

TEST_F(EditorCycle, JoinedSaveRolledBackWithItsUnitCanBeSavedAgain)
{
    {
        // Outer unit of work that the saves below join. Leaving the block without commit() rolls
        // it back, and the joined saves with it.
        db::SaveScope import(*db);
        rename(1, QStringLiteral("UM"));
        save();
        table->append();
        table->fieldByName(QStringLiteral("id")).setAsFloat(3);
        table->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("tres"));
        save();
        EXPECT_EQ(committed(), "1:um,2:dois") << "committed before the unit";
        // the unit fails later and is rolled back
    }
    EXPECT_EQ(committed(), "1:um,2:dois");
    // Both saves succeeded when they were made, yet the rollback undid them, so the changed row 1
    // and the new row 3 must count as pending again.
    EXPECT_TRUE(table->updatesPending()) << "the rows must not look saved";
    EXPECT_EQ(table->rowCount(), 3);

    // Only row 2 is touched here, but the save sends the whole cache, so UM and tres are written
    // along with DOIS.
    rename(2, QStringLiteral("DOIS"));
    save();
    EXPECT_EQ(committed(), "1:UM,2:DOIS,3:tres");
    EXPECT_FALSE(table->updatesPending());
    EXPECT_EQ(backToEdit, 0);

    // a unit that commits accepts its joined saves once, at its end
    {
        db::SaveScope import(*db);
        rename(3, QStringLiteral("TRES"));
        save();
        import.commit();
    }
    EXPECT_EQ(committed(), "1:UM,2:DOIS,3:TRES");
    EXPECT_FALSE(table->updatesPending());
}

TEST_F(EditorCycle, HookWhoseBlockCommitsAndThenFailsLeavesNothingWritten)
{
    rename(1, QStringLiteral("UM"));
    // The hook writes row 99, runs its COMMIT and only then throws. Had that COMMIT taken effect,
    // both the hook's row and UM would be visible to the other session.
    EXPECT_THROW(save(&blockThenFail), db::Error);
    EXPECT_EQ(g_hookRuns, 1);
    EXPECT_EQ(backToEdit, 1);
    EXPECT_EQ(committed(), "1:um,2:dois") << "neither the edited row nor the hook's row";
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(table->updatesPending());
    // The pending change is saved again without the hook, so only UM is added and row 99 stays
    // absent.
    save();
    EXPECT_EQ(committed(), "1:UM,2:dois");
}

} // namespace

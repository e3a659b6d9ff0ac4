// Every SQL text of the item editor's lifecycle and of its batch page is accepted by the server
// against the template.
#include <tests/db/preparedtexts.h>

#include <invoice/items/itemeditorsql.h>
#include <invoice/items/itemlotesql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ItemEditorSqlTest, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::editorsql::allTexts());
}

TEST(ItemEditorSqlTest, everyBatchTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::lotesql::allTexts());
}

} // namespace

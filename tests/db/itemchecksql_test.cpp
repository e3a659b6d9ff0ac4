// Every SQL text of the header's item save checks, and of the item editor's queries they read,
// is accepted by the server against the template.
#include "preparedtexts.h"

#include <invoice/header/items/itemchecksql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ItemCheckSqlTest, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::itemchecksql::allTexts());
}

} // namespace

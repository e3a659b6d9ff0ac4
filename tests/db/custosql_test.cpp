// The SQL texts of the title editor's cost distribution, as the database layer sends them, are
// accepted by the server against the template.
#include "preparedtexts.h"

#include <payables/custosql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CustoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               payables::custosql::allTexts());
}

} // namespace

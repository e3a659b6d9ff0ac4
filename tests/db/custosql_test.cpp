// The SQL texts of the cost distribution of a document on the unified header, as the database layer
// sends them, are accepted by the server against the template.
#include "preparedtexts.h"

#include <invoice/header/distribution/custosql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CustoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::custosql::allTexts());
}

} // namespace

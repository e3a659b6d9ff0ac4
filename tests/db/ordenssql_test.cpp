// Every SQL text of the header's orders is accepted by the server against the template.
#include "preparedtexts.h"

#include <invoice/header/orders/ordenssql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OrdensSqlTest, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::ordenssql::allTexts());
}

} // namespace

// The SQL texts of the expense-contract and commission-closing links of a document on the unified
// header, as the database layer sends them, are accepted by the server against the template.
#include "preparedtexts.h"

#include <invoice/header/contracts/contratossql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ContratosSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::contratossql::allTexts());
}

} // namespace

// The SQL texts of the header's tax tab and of its nature and distribution-table fields, as the
// database layer sends them, are accepted by the server against the template.
#include "preparedtexts.h"

#include <invoice/header/nature/naturezasql.h>
#include <invoice/header/taxation/tributacaosql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TributacaoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::tributacaosql::allTexts());
}

TEST(NaturezaSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::naturezasql::allTexts());
}

} // namespace

// The SQL texts of a mapping row's material completion and of the import's unit and warehouse
// checks, as the database layer sends them, are accepted by the server against the template.
#include "preparedtexts.h"

#include <xmlimport/resolucaomaterialsql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ResolucaoMaterialSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               xmlimport::resolucaomaterialsql::allTexts());
}

} // namespace

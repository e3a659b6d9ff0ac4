// The SQL texts of the discharge of divergences, its workflow and analysis, as the database layer
// sends them, are accepted by the server against the template.
#include "preparedtexts.h"

#include <invoice/header/divergences/divergenciassql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DivergenciasSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::divergenciassql::allTexts());
}

} // namespace

// The SQL texts of an import's payables, as the database layer sends them, are accepted by the
// server against the template.
#include "preparedtexts.h"

#include <xmlimport/titulosimportacaosql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TitulosImportacaoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               xmlimport::titulosimportacaosql::allTexts());
}

} // namespace

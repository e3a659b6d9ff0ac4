// The SQL texts of the import's item rows, as the database layer sends them, are accepted by the
// server against the template.
#include "preparedtexts.h"

#include <xmlimport/itensimportacaosql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ItensImportacaoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               xmlimport::itensimportacaosql::allTexts());
}

} // namespace

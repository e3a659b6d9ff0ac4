// The SQL texts of what an import learns, as the database layer sends them, are accepted by the
// server against the template.
#include "preparedtexts.h"

#include <xmlimport/aprendizadoimportacaosql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(AprendizadoImportacaoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               xmlimport::aprendizadoimportacaosql::allTexts());
}

} // namespace

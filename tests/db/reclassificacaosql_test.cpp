// The reclassification webhook's two queries, as the database layer sends them, are accepted by the
// server against the template: every branch's tables and columns exist and the union's types
// settle.
#include "preparedtexts.h"

#include <integrations/webhooks/reclassificacaosql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

namespace {

TEST(ReclassificacaoSql, everyTextPreparesAgainstTheTemplate)
{
    const std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               webhooks::reclassificacaosql::allTexts());
}

} // namespace

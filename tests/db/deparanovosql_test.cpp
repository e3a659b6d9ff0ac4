// The unified form's own SQL texts are accepted by the server against the template.
#include "preparedtexts.h"

#include <xmlimport/deparanovosql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

namespace {

TEST(DeParaNovoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               xmlimport::deparanovosql::allTexts());
}

} // namespace

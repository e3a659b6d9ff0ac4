// The SQL texts of the unified mapping form's save routines (order checks, card-paid report, the
// ratio queries), as the database layer sends them, are accepted by the server against the
// template.
#include "preparedtexts.h"

#include <xmlimport/rotinasv3novosql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RotinasV3NovoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               xmlimport::rotinasv3novosql::allTexts());
}

} // namespace

// Every SQL text of a title's payment-modality rows in the title editor is accepted by the
// server against the template.
#include "preparedtexts.h"

#include <payables/modalidadesql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ModalidadeSqlTest, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               payables::modalidadesql::allTexts());
}

} // namespace

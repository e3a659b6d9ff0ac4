// Every SQL text of the payables host form and its title editor is accepted by the server
// against the template: a wrong table or column, a missing package routine or a type the server
// cannot settle fails here instead of on the screen.
#include <payables/titulopagardetalhesql.h>
#include <payables/titulopagarsql.h>

#include <tests/db/preparedtexts.h>
#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

namespace {

TEST(PayablesSql, everyTextPreparesAgainstTheTemplate)
{
    const std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               payables::sql::allTexts());
}

TEST(PayablesSql, theTitleEditorsTextsPrepareAgainstTheTemplate)
{
    const std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               payables::detalhesql::allTexts());
}

} // namespace

// The SQL texts of the header's tax-authority checks are accepted by the server against the
// template.
#include <invoice/header/context/headersql.h>
#include <invoice/header/taxauthority/sefazsql.h>

#include <tests/db/preparedtexts.h>
#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Joins the tax-authority texts with one query picked by name from the header's general list, and
// has the combined list prepared over one database connection.
TEST(SefazSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    std::vector<header::sql::Text> texts = header::sefazsql::allTexts();
    const auto &all = header::sql::allTexts();
    std::copy_if(all.begin(), all.end(), std::back_inserter(texts), [](const header::sql::Text &t) {
        return QLatin1String(t.name) == QLatin1String("Q_ParametrosEDoc");
    });
    // copy_if reports nothing when no name matches, so the count demands exactly one match: a
    // renamed query (+0) or a duplicated name (+2) stops the test before anything is prepared.
    ASSERT_EQ(texts.size(), header::sefazsql::allTexts().size() + 1);
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()), texts);
}

} // namespace

// Rows of a dataset as the outside receivers read them: each field kind of the database layer by
// its rule, pairs in column order named in lower case, an array of every row from the first.
#include <integrations/webhooks/datasetjson.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <shell/error.h>

#include <tests/support/db_environment.h>

#include <gtest/gtest.h>

namespace {

// Each test gets one table of two rows and an open query over it. Row 1 pairs a filled column with
// a NULL one for every kind, and row 2 holds the edge values: empty texts, a negative integer,
// false and zero bytes.
class DataSetJson : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A temporary table is visible only to the session that created it, so the query must run
        // on this same connection. The table disappears when the connection closes, which keeps
        // the tests independent of each other.
        database = tests::openDatabase();
        (void)database->exec(QStringLiteral(R"SQL(
CREATE TEMP TABLE linha (n numeric(3), "TEXTO" varchar(20), texto_nulo varchar(20), memo clob,
    memo_nulo clob, inteiro integer, inteiro_nulo integer, numero numeric(15, 3), numero_nulo numeric,
    data timestamp(0), data_nula timestamp(0), logico boolean, logico_nulo boolean, bytes bytea,
    bytes_nulos bytea)
)SQL"));
        (void)database->exec(QStringLiteral(R"SQL(
INSERT INTO linha VALUES
  (1, 'Traseiro "A"', NULL, 'linha 1
linha 2', NULL, 7, NULL, 12.5, NULL, '2026-01-09 08:05:03', NULL, true, NULL, '\x00ff41', NULL),
  (2, '', NULL, '', NULL, -3, NULL, 0.125, NULL, '2026-12-31 23:59:59', NULL, false, NULL, '', NULL)
)SQL"));
        query = std::make_unique<db::Query>(*database);
        query->setSql(QStringLiteral("SELECT * FROM linha ORDER BY n"));
        query->open();
    }
    // Declared before the query because members are destroyed in reverse order: the query goes
    // while its database still exists.
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Query> query;
};

TEST_F(DataSetJson, EveryKindOfTheCurrentRowByItsRule)
{
    // Makes sure the clob column really arrives as a memo; otherwise the line break below would
    // only prove the rule for plain text.
    ASSERT_EQ(query->fieldByName(QStringLiteral("memo")).kind(), db::FieldKind::Memo);
    query->first();
    // NULL does not have one common form: texts and memos give "", numbers 0, booleans false and
    // bytes [], while only the date gives null. Bytes become an array of their values, so \x00ff41
    // reads [0,255,65].
    EXPECT_EQ(
        webhooks::rowToJson(*query).toJson(),
        QByteArray(R"({"n":1,"texto":"Traseiro \"A\"","texto_nulo":"","memo":"linha 1\nlinha 2",)"
                   R"("memo_nulo":"","inteiro":7,"inteiro_nulo":0,"numero":12.5,)"
                   R"("numero_nulo":0,"data":"2026-01-09 08:05:03","data_nula":null,)"
                   R"("logico":true,"logico_nulo":false,"bytes":[0,255,65],"bytes_nulos":[]})"));
    // With booleanAsNumber true becomes 1, and NULL follows false to 0.
    webhooks::DataSetJsonOptions numbers;
    numbers.booleanAsNumber = true;
    net::JsonArray logicos;
    logicos.append(webhooks::fieldToJson(query->fieldByName(QStringLiteral("logico")), numbers));
    logicos.append(
        webhooks::fieldToJson(query->fieldByName(QStringLiteral("logico_nulo")), numbers));
    EXPECT_EQ(logicos.toJson(), QByteArray("[1,0]"));
}

// The array starts at the first row wherever the dataset stood.
TEST_F(DataSetJson, EveryRowFromTheFirst)
{
    query->close();
    // The column was created with a quoted upper-case name, yet its pair must still be called
    // "texto".
    query->setSql(QStringLiteral("SELECT n, \"TEXTO\", data FROM linha ORDER BY n"));
    query->open();
    // Standing on row 2 proves the rewind: a conversion from the current row would lose n = 1.
    query->last();
    EXPECT_EQ(webhooks::rowsToJson(*query).toJson(),
              QByteArray(R"([{"n":1,"texto":"Traseiro \"A\"","data":"2026-01-09 08:05:03"},)"
                         R"({"n":2,"texto":"","data":"2026-12-31 23:59:59"}])"));
    // The conversion moves the dataset itself and leaves it past the last row, so a caller cannot
    // count on its old position.
    EXPECT_TRUE(query->eof());

    query->close();
    query->setSql(QStringLiteral("SELECT n FROM linha WHERE n > 2"));
    query->open();
    EXPECT_EQ(webhooks::rowsToJson(*query).toJson(), QByteArray("[]"));
}

} // namespace

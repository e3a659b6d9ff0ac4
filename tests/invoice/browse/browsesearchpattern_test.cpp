// The search panel's LIKE finds what was typed: a backslash is a plain character, '%' and '_'
// stay wildcards, a quote is searched as typed.
#include <invoice/browse/browsesearch.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <gtest/gtest.h>

namespace {

using namespace browse;

// Builds the import tab's condition on the issuer name, applies it to a statement over a small
// inline list of names, and compares the sorted matches. The list takes the alias and column name
// that the condition refers to, so no fixture is needed.
TEST(BrowseSearchPattern, TypedBackslashesWildcardsAndQuotes)
{
    auto db = tests::openDatabase();
    const QString sql =
        QStringLiteral("SELECT MDE.NOME_EMITENTE FROM (VALUES ('A\\B'), ('AB'), ('50%'), ('50 "
                       "reais'), ('a_b'), ('axb'),"
                       " ('D''Ávila'), ('fim\\')) MDE (NOME_EMITENTE) WHERE 1 = 1 /*FILTRO*/");
    struct Case
    {
        SearchOperator op;
        const char *typed;
        const char *found; // sorted, or the error
    };
    // Backslashes are doubled for C++ only. Typed \% finds both names holding a backslash; as an
    // escape it would find 50% instead. Typed _b skips AB, so case counts.
    const Case cases[] = {
        {SearchOperator::Contendo, "A\\B", "A\\B"},
        {SearchOperator::Contendo, "\\", "A\\B,fim\\"},
        {SearchOperator::Finalizado, "fim\\", "fim\\"},
        {SearchOperator::Contendo, "\\%", "A\\B,fim\\"},
        {SearchOperator::Contendo, "_b", "a_b,axb"},
        {SearchOperator::Iniciado, "50%", "50 reais,50%"},
        {SearchOperator::Contendo, "D'Á", "D'Ávila"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const SearchCondition condition = buildSearchCondition(
            SearchTab::ImportacaoXml, SearchField::NomeEmitente, c.op, QString::fromUtf8(c.typed));
        ASSERT_TRUE(condition.valid);
        db::Query q(*db);
        applySearchCondition(q, sql, condition);
        QStringList found;
        try {
            q.open();
            for (; !q.eof(); q.next())
                found << q.field(0).asString();
        } catch (const db::Error &e) {
            // The message takes the place of the rows, so a failing statement shows up as a
            // mismatch of its own case and the remaining cases still run.
            found << e.message();
        }
        found.sort();
        EXPECT_EQ(found.join(QLatin1Char(',')).toStdString(), c.found);
    }
}

} // namespace

// The SQL texts the framework writes for filters, title sorts and lookup searches.

#include <framework/filters/sqlrewrite.h>

#include <gtest/gtest.h>

using namespace framework;

namespace {

// Joining with a newline lets a whole list be compared as one text, so a wrong line, a changed
// order or an extra empty entry after a line shows up in one comparison. {"a", ""} becomes "a\n",
// which differs from {"a"}.
QString lines(const QStringList &l)
{
    return l.join(QLatin1Char('\n'));
}

// Covers three rewrites that take a whole statement as one text. Their results differ on purpose:
// sortByColumnSql writes no direction, toggleTitleSortSql adds ASC or DESC with a trailing comment
// that repeats it, and toggleColumnOrderSql edits the statement in place without wrapping it or
// adding the marker.
TEST(SqlRewrite, TitleSortsOnTexts)
{
    struct Case
    {
        const char *name;
        // The rewrites share this signature of SQL first and bare column name second, which is
        // what allows one table and one loop. The column is passed unquoted; the rewrite adds the
        // quotes.
        QString (*rewrite)(const QString &, const QString &);
        QString sql;
        QString campo;
        QString expected;
    };
    // A text without the sort marker becomes a sub-select named X; one that has it is cut at the
    // marker and gets a new ORDER BY, so it isn't wrapped twice. A quote inside a name is doubled:
    // x"y becomes "x""y". The spacing is part of the expectation: the lower-case rewrite leaves
    // two spaces before where, and the text whose plain ORDER BY names exactly the clicked column
    // loses that clause but keeps one trailing space.
    const Case cases[] = {
        {"sort without marker wraps", sortByColumnSql, "SELECT a FROM t", "a",
         "SELECT * FROM (SELECT a FROM t) X\n/* Clausula ORDER BY */\nORDER BY \"a\""},
        {"sort with marker cuts there", sortByColumnSql,
         "SELECT * FROM (SELECT a FROM t) X\n/* Clausula ORDER BY */\nORDER BY \"a\"", "Código",
         "SELECT * FROM (SELECT a FROM t) X\n/* Clausula ORDER BY */\nORDER BY \"Código\""},
        {"sort after a free-text filter's inline marker", sortByColumnSql,
         "SELECT * FROM ( b) X where (c)/* Clausula ORDER BY */ order by \"a\"", "a",
         "SELECT * FROM ( b) X where (c)\n/* Clausula ORDER BY */\nORDER BY \"a\""},
        {"quotes inside a name are doubled", sortByColumnSql, "SELECT 1 \"x\"\"y\"", "x\"y",
         "SELECT * FROM (SELECT 1 \"x\"\"y\") X\n/* Clausula ORDER BY */\nORDER BY \"x\"\"y\""},
        {"first click ascending", toggleTitleSortSql, "SELECT a FROM t", "a",
         "SELECT * FROM (SELECT a FROM t) X\n/* Clausula ORDER BY */\nORDER BY \"a\" ASC /* ORDER "
         "ASC */"},
        {"a click on another column is ascending", toggleTitleSortSql,
         "SELECT * FROM (q) X\n/* Clausula ORDER BY */\nORDER BY \"a\" ASC /* ORDER ASC */", "b",
         "SELECT * FROM (q) X\n/* Clausula ORDER BY */\nORDER BY \"b\" ASC /* ORDER ASC */"},
        {"lower-case rewrite keeps the condition", toggleColumnOrderSql,
         "select a from t where a > :p", "a",
         "select a from t  where a > :p order by \"a\" ASC /* ORDER ASC */"},
        {"lower-case rewrite toggles", toggleColumnOrderSql,
         "select a from t where a > 1 order by \"a\" ASC /* ORDER ASC */", "a",
         "select a from t  where a > 1 order by \"a\" DESC /* ORDER DESC */"},
        {"lower-case rewrite drops an order by exactly the column", toggleColumnOrderSql,
         "select a from t ORDER BY \"a\"", "a", "select a from t "},
        {"lower-case rewrite without where", toggleColumnOrderSql, "select a from t", "a",
         "select a from t order by \"a\" ASC /* ORDER ASC */"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is exact, so a change in spaces, line breaks or letter case in a rewrite
        // fails here even when the SQL would mean the same.
        EXPECT_EQ(c.rewrite(c.sql, c.campo), c.expected);
    }
}

// Feeds each result into the next call, as successive clicks would. The rewrite has no memory
// besides the text, so the direction has to be readable from what the previous click wrote.
TEST(SqlRewrite, RepeatedTitleClicksToggle)
{
    QString sql = QStringLiteral("SELECT a, b FROM t");
    QStringList directions;
    for (int i = 0; i < 3; ++i) {
        sql = toggleTitleSortSql(sql, QStringLiteral("a"));
        // Section -1 is the text after the last newline. It holds the complete sort because the
        // rewrite puts ORDER BY, the direction and its comment on one line after the marker.
        directions << sql.section(QLatin1Char('\n'), -1);
    }
    EXPECT_EQ(directions.join(QLatin1Char('|')),
              "ORDER BY \"a\" ASC /* ORDER ASC */|ORDER BY \"a\" DESC /* ORDER DESC */|ORDER BY "
              "\"a\" ASC /* ORDER ASC */");
    // After three clicks one marker and one wrapping sub-select must remain. Higher counts would
    // mean the statement grows with the number of clicks.
    EXPECT_EQ(sql.count(kClausulaOrderBy), 1);
    EXPECT_EQ(sql.count(QStringLiteral("SELECT * FROM (")), 1);
}

// These rewrites work on a list of lines, where the marker comments stand on lines of their own
// and divide the statement into base, filter and sort. A title sort replaces the sort part and
// leaves the other two as they were.
TEST(SqlRewrite, TitleSortsOnLines)
{
    const QStringList plain{"SELECT a FROM t"};
    const QStringList sorted{"SELECT a FROM t", "/* Clausula WHERE */", "WHERE x = 1",
                             "/* Clausula ORDER BY */", "ORDER BY \"b\""};
    // A sort without a filter marker is the input on which the entry grid and detail rewrites part
    // ways, as the expectations below show.
    const QStringList sortedNoWhere{"SELECT a FROM t", "/* Clausula ORDER BY */", "ORDER BY \"b\""};
    // With no markers at all, the filter marker is added as well as the sort marker, though no
    // WHERE follows it. It holds the place where a later filter belongs, ahead of the sort.
    EXPECT_EQ(lines(sortEntryGrid5ByTitleSql(plain, "a")),
              "SELECT a FROM t\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"a\"");
    // The third argument is the direction, appended after the quoted name. When it is left out,
    // nothing follows the name and the database's default ascending order applies.
    EXPECT_EQ(lines(sortEntryGrid5ByTitleSql(sorted, "a", "DESC")),
              "SELECT a FROM t\n/* Clausula WHERE */\nWHERE x = 1\n/* Clausula ORDER BY */\nORDER "
              "BY \"a\" DESC");
    // The entry grid rewrite puts the missing filter marker in front of an existing sort marker,
    // so its result has both whatever the input had.
    EXPECT_EQ(lines(sortEntryGrid5ByTitleSql(sortedNoWhere, "a")),
              "SELECT a FROM t\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"a\"");
    EXPECT_EQ(lines(sortDetailByTitleSql(plain, "a")),
              "SELECT a FROM t\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"a\"");
    // The detail rewrite adds the filter marker just when there is no sort marker yet. Here a sort
    // marker exists, so the sort is replaced and no filter marker appears.
    EXPECT_EQ(lines(sortDetailByTitleSql(sortedNoWhere, "a")),
              "SELECT a FROM t\n/* Clausula ORDER BY */\nORDER BY \"a\"");
    EXPECT_EQ(lines(sortLookupByTitleSql(sorted, "Descrição")),
              "SELECT a FROM t\n/* Clausula WHERE */\nWHERE x = 1\n/* Clausula ORDER BY */\nORDER "
              "BY \"Descrição\"");
    // repeated clicks never stack markers
    QStringList twice = sortEntryGrid5ByTitleSql(sortEntryGrid5ByTitleSql(plain, "a"), "b");
    // The second call finds both markers from the first, so it swaps "a" for "b" and adds no
    // lines.
    EXPECT_EQ(lines(twice),
              "SELECT a FROM t\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"b\"");
}

// literalSql turns a typed value into the SQL text for its kind or refuses it. Text is trimmed and
// its quotes are doubled, so it can hold anything; dates and numbers must be readable as such,
// because a number goes into the SQL without quotes.
TEST(SqlRewrite, Literals)
{
    struct Case
    {
        const char *name;
        ValueKind tipo;
        QString typed;
        // No value means the input was refused. That is different from an empty text, and callers
        // have to check for it before building a condition.
        std::optional<QString> sql;
    };
    // Numbers follow Brazilian typing: in "1.234.567,8" the dots group thousands and the comma is
    // the decimal sign, giving 1234567.8, while the single dot of "1.5" stays a decimal point.
    // ",5" gains a leading zero. Dates are padded, so 5/3/2024 becomes 05/03/2024, and must exist
    // in the calendar, which 31/02/2024 does not.
    const Case cases[] = {
        {"text with a quote", ValueKind::Text, " D'Ávila ", "'D''Ávila'"},
        {"text that tries to close the literal", ValueKind::Text, "x' OR '1'='1",
         "'x'' OR ''1''=''1'"},
        {"date", ValueKind::Date, "5/3/2024", "TO_DATE('05/03/2024', 'DD-MM-YYYY')"},
        {"unreadable date", ValueKind::Date, "31/02/2024", std::nullopt},
        {"date with SQL", ValueKind::Date, "01/01/2024') OR (1=1", std::nullopt},
        {"integer", ValueKind::Number, "42", "42"},
        {"decimal comma", ValueKind::Number, "-1,50", "-1.50"},
        {"decimal point", ValueKind::Number, "1.5", "1.5"},
        {"thousand dots", ValueKind::Number, "1.234.567,8", "1234567.8"},
        {"leading decimal", ValueKind::Number, ",5", "0.5"},
        {"not a number", ValueKind::Number, "12abc", std::nullopt},
        {"a condition for a number", ValueKind::Number, "1 OR 1=1", std::nullopt},
        {"exponent", ValueKind::Number, "1e5", std::nullopt},
        {"empty number", ValueKind::Number, "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(literalSql(c.tipo, c.typed), c.sql);
    }
}

// The scan has to know where literals and quoted names begin and end, since a semicolon inside
// either is plain text. A doubled quote keeps a literal open, and in an E'' literal a backslash
// does so too.
TEST(SqlRewrite, TypedConditionsWithSeparatorsOrComments)
{
    struct Case
    {
        const char *name;
        QString condicao;
        // Zero-based index of the first offending character, or -1 if there is none. For a literal
        // that is not closed it is the index of its opening quote.
        int position;
    };
    // In the escape string case E is at 6 and its opening quote at 7. The backslash at 8 covers
    // the quote at 9, the quote at 10 closes the literal, and the semicolon at 12 is therefore
    // outside it. Reading the backslash as an ordinary character would pair the quotes wrongly and
    // miss that semicolon.
    const Case cases[] = {
        {"plain condition", "\"a\" = 'x;y' AND \"b\" > 1", -1},
        {"quoted name with a semicolon", "\"a;b\" = 1", -1},
        {"doubled quote inside a literal", "\"a\" = 'it''s; fine'", -1},
        {"separator", "1 = 1; DELETE FROM t", 5},
        {"line comment", "1 = 1 -- x", 6},
        {"block comment", "1 = 1 /* x */", 6},
        {"dollar quote", "\"a\" = $$x$$", 6},
        {"escape string hides a quote", "\"a\" = E'\\'' ; DELETE FROM t", 12},
        {"open literal", "\"a\" = 'x", 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(separatorOrCommentPosition(c.condicao), c.position);
    }
}

// refuseTypedCondition gives the message for the first rule broken, or no value when the condition
// may be used. The whole message is compared, so rewording one in the framework means changing it
// here too.
TEST(SqlRewrite, TypedConditionsThatCannotStandAsOneCondition)
{
    const QString separador =
        QStringLiteral("O critério não pode conter \";\", \"$\" nem comentários.");
    const QString parenteses =
        QStringLiteral("Os parênteses do critério não se fecham corretamente.");
    const QString palavras =
        QStringLiteral("O critério não pode conter UNION, INTERSECT, EXCEPT, INTO nem SELECT "
                       "fora de uma subconsulta entre parênteses.");
    struct Case
    {
        const char *name;
        QString condicao;
        std::optional<QString> recusa;
    };
    // Separators are checked before parentheses: "1 = 1); DELETE FROM t" breaks both rules and
    // reports the separator. In "1=1) OR (1=1" the counts match, but the depth drops below zero at
    // the first parenthesis, so a final count is not enough. SELECT is accepted directly after an
    // opening parenthesis; after a literal or a closing parenthesis it is refused even inside a
    // pair. Words match whole, so reunion and except_ pass, yet the end of a literal also ends a
    // word, as in 'x'union.
    const Case cases[] = {
        {"plain", "\"a\" = 1 AND (b < 2 OR c > 3)", std::nullopt},
        {"sub-select", "id IN ( SELECT id FROM t WHERE x IN (SELECT 1))", std::nullopt},
        {"exists", "EXISTS(select 1 from dual)", std::nullopt},
        {"words inside literals", "a = 'x) UNION SELECT (' AND b = E'\\' union'", std::nullopt},
        {"words in quoted names", "\"union\" = 1 AND \"(\" = 2", std::nullopt},
        {"words that only hold them", "reunion = 1 AND selected = 2 AND intox = 3 AND except_ = 4",
         std::nullopt},
        {"separator first", "1 = 1); DELETE FROM t", separador},
        {"closing too early", "1=1) OR (1=1", parenteses},
        {"left open", "(1=1", parenteses},
        {"closed in a literal only", "(a = ')'", parenteses},
        {"union", "1=0 UNION SELECT 1", palavras},
        {"union in lower case inside", "id in (select 1 union select 2)", palavras},
        {"intersect", "id IN (SELECT 1 INTERSECT SELECT 1)", palavras},
        {"except", "id IN (SELECT 1 EXCEPT SELECT 2)", palavras},
        {"into", "id IN (SELECT 1 INTO x)", palavras},
        {"top-level select", "1 = 1 AND SELECT 1", palavras},
        {"select after a literal", "id IN ('x' SELECT 1)", palavras},
        {"select after a closing parenthesis", "id IN (WITH a AS (SELECT 1) SELECT * FROM a)",
         palavras},
        {"union glued to a literal", "a = 'x'union select 'y'", palavras},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refuseTypedCondition(c.condicao), c.recusa);
    }
}

TEST(SqlRewrite, CommaTextRoundTrip)
{
    const QStringList items{"VALOR desc", "NOME", "A,B", "x\"y"};
    // Quotes go around entries that contain a space, a comma or a quote; NOME needs none. Without
    // them "A,B" would come back as two entries.
    EXPECT_EQ(commaText(items), "\"VALOR desc\",NOME,\"A,B\",\"x\"\"y\"");
    EXPECT_EQ(fromCommaText(commaText(items)), items);
    EXPECT_EQ(fromCommaText(QStringLiteral("\"a\"")), QStringList{"a"});
    // An empty text has to give an empty list, not a list with one empty entry, which a sort built
    // from it would take for a column.
    EXPECT_TRUE(fromCommaText(QString()).isEmpty());
}

// freeFilterSql returns two statements: the one to run and a test version with 1 = 0 added, which
// the database can check without returning rows.
TEST(SqlRewrite, FreeTextFilter)
{
    struct Case
    {
        const char *name;
        QString memo, extra;
        QStringList ordem;
        QString resultado, teste;
    };
    // The extra 1 = 0 is joined with "and" when there is a condition and with "where" when there
    // is none, and it comes before the sort marker, because a condition after ORDER BY is invalid
    // SQL. Memo and extra are trimmed and put in parentheses separately, so an OR inside one can't
    // change the other. In "VALOR desc" just the name is quoted; the direction stays outside.
    const Case cases[] = {
        {"nothing", "", "", {}, "SELECT * FROM ( B) X", "SELECT * FROM ( B) X where 1 = 0"},
        {"memo only",
         " \"a\" = 1 ",
         "",
         {},
         "SELECT * FROM ( B) X where (\"a\" = 1)",
         "SELECT * FROM ( B) X where (\"a\" = 1) and 1 = 0"},
        {"extra only",
         "",
         " x = 2 ",
         {},
         "SELECT * FROM ( B) X where (x = 2)",
         "SELECT * FROM ( B) X where (x = 2) and 1 = 0"},
        {"both",
         "\"a\" = 1",
         "x = 2",
         {},
         "SELECT * FROM ( B) X where (\"a\" = 1) AND (x = 2)",
         "SELECT * FROM ( B) X where (\"a\" = 1) AND (x = 2) and 1 = 0"},
        {"descending then ascending",
         "",
         "",
         {"VALOR desc", "Nome"},
         "SELECT * FROM ( B) X/* Clausula ORDER BY */ order by \"VALOR\" desc,\"Nome\"",
         "SELECT * FROM ( B) X where 1 = 0/* Clausula ORDER BY */ order by \"VALOR\" "
         "desc,\"Nome\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = freeFilterSql(QStringLiteral("B"), c.memo, c.extra, c.ordem);
        EXPECT_EQ(f.resultado, c.resultado);
        EXPECT_EQ(f.teste, c.teste);
    }
}

// Stands in for a screen's column list: criterionSql calls it to learn how to write a field's
// value. No value means the field is unknown, which makes the row fail.
std::optional<ValueKind> tipos(const QString &campo)
{
    if (campo == QLatin1String("NOME"))
        return ValueKind::Text;
    if (campo == QLatin1String("DATA"))
        return ValueKind::Date;
    if (campo == QLatin1String("VALOR"))
        return ValueKind::Number;
    return std::nullopt;
}

TEST(SqlRewrite, CriteriaRowsForEachOperatorAndKind)
{
    struct Case
    {
        const char *name;
        // Filled in the order connector, field, operator, first value, second value. The second
        // value matters for ENTRE; the other operators here leave it empty.
        Criterion criterio;
        QString line;
    };
    // The pattern operators cast the column to VARCHAR, so CONTENDO also works on a number column,
    // where the typed 12 becomes the text '%12%'. DENTRO splits its value at the commas and
    // converts the parts by the column's kind: A,B gives ('A','B') and "1, 2" gives (1,2). NULO
    // uses no value.
    const Case cases[] = {
        {"equal text with a quote",
         {"E ", "NOME", "IGUAL", "D'Ávila", ""},
         "  \"NOME\" = 'D''Ávila'"},
        {"different number", {"E", "VALOR", "DIFERENTE", "1,5", ""}, "  \"VALOR\" <> 1.5"},
        {"greater date",
         {"E", "DATA", "MAIOR", "01/02/2024", ""},
         "  \"DATA\" > TO_DATE('01/02/2024', 'DD-MM-YYYY')"},
        {"greater or equal", {"E", "VALOR", "MAIOR IGUAL", "3", ""}, "  \"VALOR\" >= 3"},
        {"less", {"E", "VALOR", "MENOR", "3", ""}, "  \"VALOR\" < 3"},
        {"less or equal", {"E", "VALOR", "MENOR IGUAL", "3", ""}, "  \"VALOR\" <= 3"},
        {"between dates",
         {"E", "DATA", "ENTRE", "01/01/2024", "31/01/2024"},
         "  \"DATA\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('31/01/2024', "
         "'DD-MM-YYYY')"},
        {"starting",
         {"E", "NOME", "INICIADO", " ab ", ""},
         "  CAST(\"NOME\" AS VARCHAR) LIKE 'ab%' ESCAPE ''"},
        {"ending",
         {"E", "NOME", "FINALIZADO", "ab", ""},
         "  CAST(\"NOME\" AS VARCHAR) LIKE '%ab' ESCAPE ''"},
        {"containing on a number column",
         {"E", "VALOR", "CONTENDO", "12", ""},
         "  CAST(\"VALOR\" AS VARCHAR) LIKE '%12%' ESCAPE ''"},
        {"inside a list of texts", {"E", "NOME", "DENTRO", "A,B", ""}, "  \"NOME\" IN ('A','B')"},
        {"inside a list of numbers", {"E", "VALOR", "DENTRO", "1, 2", ""}, "  \"VALOR\" IN (1,2)"},
        {"null", {"E", "NOME", "NULO", "", ""}, "  \"NOME\" IS NULL "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = criterionSql({"SELECT 1"}, {c.criterio}, tipos);
        // ASSERT leaves the test at the first row that fails, because the checks after it read
        // lines that a failed result need not have.
        ASSERT_TRUE(r.ok());
        // The first row has no connector in the output, even though the criterion carries one.
        // WHERE stands on its own line, so conditions can follow one per line.
        EXPECT_EQ(lines(r.linhas), "SELECT 1\n/* Clausula WHERE */\nWHERE \n" + c.line);
        EXPECT_EQ(r.teste.last(), "AND 1 = 0");
    }
}

// Applies new criteria to a statement that was already filtered and sorted. The old filter is
// thrown away, while the sort is returned separately in ordem for the caller to put back after the
// new filter.
TEST(SqlRewrite, CriteriaConnectorsMarkersAndFailures)
{
    const QStringList previous{
        "SELECT * FROM (q) X", "/* Clausula WHERE */",    "WHERE ",
        "  \"NOME\" = 'z'",    "/* Clausula ORDER BY */", "ORDER BY \"NOME\""};
    const auto r = criterionSql(previous,
                                {{"OU", "NOME", "IGUAL", "a", ""},
                                 {"OU", "VALOR", "MAIOR", "1", ""},
                                 {"X", "VALOR", "MENOR", "9", ""}},
                                tipos);
    ASSERT_TRUE(r.ok());
    // The leading OU is dropped because nothing precedes the first row. The second OU becomes OR,
    // and the unknown connector X falls back to AND.
    EXPECT_EQ(lines(r.linhas), "SELECT * FROM (q) X\n/* Clausula WHERE */\nWHERE \n  \"NOME\" = "
                               "'a'\nOR  \"VALOR\" > 1\nAND  \"VALOR\" < 9");
    EXPECT_EQ(lines(r.ordem), "/* Clausula ORDER BY */\nORDER BY \"NOME\"");

    const auto none = criterionSql(previous, {}, tipos);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(lines(none.linhas), "SELECT * FROM (q) X");
    // Without criteria there is no WHERE to extend, so the test text opens its own with 1 = 0
    // where the filtered one appends AND 1 = 0.
    EXPECT_EQ(lines(none.teste), "SELECT * FROM (q) X\nWHERE 1 = 0");
    EXPECT_EQ(lines(none.ordem), "/* Clausula ORDER BY */\nORDER BY \"NOME\"");

    // a marker on the first line belongs to the screen's text
    const auto first = criterionSql({"/* Clausula WHERE */ SELECT 1"}, {}, tipos);
    EXPECT_EQ(lines(first.linhas), "/* Clausula WHERE */ SELECT 1");

    struct Failure
    {
        const char *name;
        Criterion criterio;
        CriterionFailure falha;
    };
    // One bad part fails the whole row: the x in "1,x", or the second date of an ENTRE whose first
    // date is fine. A field that tipos doesn't know reports InvalidValue, like an unreadable
    // number.
    const Failure failures[] = {
        {"not a number", {"E", "VALOR", "IGUAL", "1 OR 1=1", ""}, CriterionFailure::InvalidValue},
        {"not a number in a list",
         {"E", "VALOR", "DENTRO", "1,x", ""},
         CriterionFailure::InvalidValue},
        {"not a date",
         {"E", "DATA", "ENTRE", "01/01/2024", "amanhã"},
         CriterionFailure::InvalidDate},
        {"unknown field", {"E", "OUTRO", "IGUAL", "1", ""}, CriterionFailure::InvalidValue},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(criterionSql({"SELECT 1"}, {f.criterio}, tipos).falha, f.falha);
    }
}

// The letter case is applied to both sides of the comparison: with Upper the column is wrapped in
// Upper() and the typed text is converted too, accents included, so d'ávila becomes D''ÁVILA. A
// comparison such as >= takes the bare column and a quoted value, with no cast and no wildcards.
TEST(SqlRewrite, WordSearch)
{
    struct Case
    {
        const char *name;
        LetterCase caixa;
        QString operador, texto, condicao;
    };
    const Case cases[] = {
        {"capitals containing", LetterCase::Upper, "Contendo", " d'ávila ",
         "WHERE Upper(CAST(\"Nome\" AS VARCHAR)) LIKE '%D''ÁVILA%' ESCAPE '' "},
        {"lower starting", LetterCase::Lower, "Iniciado", "AB",
         "WHERE Lower(CAST(\"Nome\" AS VARCHAR)) LIKE 'ab%' ESCAPE '' "},
        {"identical ending", LetterCase::AsTyped, "Finalizado", "Ab",
         "WHERE CAST(\"Nome\" AS VARCHAR) LIKE '%Ab' ESCAPE '' "},
        {"identical comparison", LetterCase::AsTyped, ">=", "10", "WHERE \"Nome\" >= '10' "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lookupCondition(c.caixa, QStringLiteral("Nome"), c.operador, c.texto),
                  c.condicao);
    }
    const QStringList base{"SELECT * FROM (",      "q",         ")",
                           "/* Clausula WHERE */", "WHERE old", "/* Clausula ORDER BY */",
                           "ORDER BY \"a\""};
    // The new condition replaces whatever stood between the two markers, and the extra lines
    // follow it unchanged, so they must bring their own AND. The sort after the second marker is
    // kept.
    EXPECT_EQ(lines(insertLookupCondition(base, "WHERE new", {" AND ATIVO = 1 "})),
              "SELECT * FROM (\nq\n)\n/* Clausula WHERE */\nWHERE new\n AND ATIVO = 1 \n/* "
              "Clausula ORDER BY */\nORDER BY \"a\"");
}

} // namespace

/*
 * Checks how SQL text is taken apart and rewritten: finding parameters, splitting statements,
 * naming echoed binds, narrowing updates, reading insert columns and editing a text by lines. Most
 * tests walk a table of literal statements, pass each to one function and compare the result,
 * flattened to a single string, with the expected text. The queries here are built without a
 * connection and never opened, so no server is needed. SCOPED_TRACE names the table row in a
 * failure, since the assertions themselves are shared by all rows.
 */
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/db/sqlparser.h>
#include <platform/db/updatesql.h>

#include <gtest/gtest.h>

namespace {

// The expected names pin order and spelling as well as presence: a repeated name keeps the
// spelling of its first use, so :Chave followed by :CHAVE gives just Chave. An empty params means
// that no parameter may be found.
struct ParseCase
{
    const char *name;
    const char *sql;
    const char *params; // names separated by ','
    const char *sent;   // text sent to the server (nullptr = not checked)
};

// The backslashes are C++ escapes: E'a\\':b' reaches the parser as E'a\':b', where the quote after
// the backslash does not end the literal. The inactive block is one long comment, so nothing in it
// counts. The active one is two short comments with live SQL between them, so its :p is found.
const ParseCase kParseCases[] = {
    {"named", "SELECT * FROM t WHERE a = :a AND b = :B", "a,B",
     "SELECT * FROM t WHERE a = $1 AND b = $2"},
    {"repeated name is one parameter, letter case ignored", "WHERE a = :Chave OR b = :CHAVE",
     "Chave", "WHERE a = $1 OR b = $1"},
    {"repeated name with accents, letter case ignored", "WHERE a = :Situação OR b = :SITUAÇÃO",
     "Situação", "WHERE a = $1 OR b = $1"},
    {"positional", "select norva.pkg_erro.mensagem_erro(:1) mensagem from dual", "1",
     "select norva.pkg_erro.mensagem_erro($1) mensagem from dual"},
    {"inside a string literal", "WHERE a = ':x' AND b = 'it''s :y' AND c = :z", "z", nullptr},
    {"inside a quoted identifier", "SELECT \"a:b\" FROM t WHERE c = :c", "c", nullptr},
    {"line comment", "SELECT 1 -- :nope\nFROM t WHERE a = :yes", "yes", nullptr},
    {"block comment", "SELECT /* :nope */ 1 FROM t WHERE a = :yes", "yes", nullptr},
    {"doubled colon passes unchanged", "SELECT a::p, :q FROM t", "q", "SELECT a::p, $1 FROM t"},
    {"inactive named block", "SELECT 1 FROM t WHERE 1=1 /*DATA(R) AND x = ::p DATA(R)*/", "",
     "SELECT 1 FROM t WHERE 1=1 /*DATA(R) AND x = ::p DATA(R)*/"},
    {"active named block", "WHERE 1=1 /*DATA(I)*/ AND x = :p /*DATA(F)*/", "p", nullptr},
    {"dollar-quoted body", "DO $$ BEGIN x := :a; END $$", "", nullptr},
    {"names with underscore and digits", "VALUES (:OLD_CODIGO_1, :p_valorImposto)",
     "OLD_CODIGO_1,p_valorImposto", nullptr},
    {"a lone colon", "SELECT ':' || : FROM t", "", nullptr},
    {"escaped quote inside an E-string", "SELECT E'a\\':b' || :c FROM t", "c",
     "SELECT E'a\\':b' || $1 FROM t"},
    {"escaped backslash ends an E-string", "SELECT e'\\\\' || :a", "a", "SELECT e'\\\\' || $1"},
    {"backslash is plain in a standard literal", "SELECT 'a\\' || :b", "b", "SELECT 'a\\' || $1"},
    {"a name ending in e before a literal", "SELECT name'x' || :b", "b", nullptr},
    {"nested block comment", "SELECT /* a /* b */ :x */ :y FROM t", "y",
     "SELECT /* a /* b */ :x */ $1 FROM t"},
};

TEST(SqlParameters, FoundOutsideQuotesAndComments)
{
    for (const ParseCase &c : kParseCases) {
        SCOPED_TRACE(c.name);
        // The texts hold accented names, so they must be decoded as UTF-8 for Ç and ç to be
        // matched as one letter in two cases.
        const db::ParsedSql p = db::parseSql(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.names.join(QLatin1Char(',')).toStdString(), c.params);
        // Comparing a std::string with a null pointer is undefined, so rows without an expected
        // text must skip this check.
        if (c.sent) {
            EXPECT_EQ(p.sql.toStdString(), c.sent);
        }
    }
}

// Parameters are matched by name without regard to case when the text changes. Here a keeps its
// type and value although the new text writes :A, b goes away with its value, and c arrives as
// NULL.
TEST(SqlParameters, ChangingTheSqlKeepsValuesOfParametersThatStay)
{
    db::Query q;
    q.sql().add(QStringLiteral("SELECT * FROM t WHERE a = :a AND b = :b"));
    q.paramByName(QStringLiteral("A")).setDataType(db::DataType::Float);
    q.paramByName(QStringLiteral("a")).setValue(10.5);
    q.paramByName(QStringLiteral("b")).setValue(QStringLiteral("x"));
    q.sql().replace(0, QStringLiteral("SELECT * FROM t WHERE a = :A AND c = :c"));
    // An assertion that stops the test, because the lines below index the list up to 1.
    ASSERT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.params()[0].dataType(), db::DataType::Float);
    EXPECT_EQ(q.params()[0].value().toDouble(), 10.5);
    EXPECT_TRUE(q.params()[1].isNull());
    EXPECT_THROW(q.paramByName(QStringLiteral("b")), db::UsageError);
}

TEST(SqlParameters, StatementsAndCommentOnlyTexts)
{
    // The semicolon within the line comment does not split, and the comment stays with the
    // statement after it. Pieces come back trimmed, and the blank left after the last semicolon
    // makes no third piece.
    EXPECT_EQ(db::splitStatements(QStringLiteral("CALL a(:x); -- c;\n COMMIT; ")),
              QStringList({QStringLiteral("CALL a(:x)"), QStringLiteral("-- c;\n COMMIT")}));
    // Of the four semicolons, two lie in the dollar-quoted body and one in a literal. Just the one
    // after the closing $$ separates statements.
    EXPECT_EQ(db::splitStatements(QStringLiteral("DO $$ BEGIN a; b; END $$; SELECT ';'")).size(),
              2);
    EXPECT_TRUE(db::isOnlyComments(QStringLiteral(" /* nada */\n-- nada\n")));
    EXPECT_TRUE(db::isOnlyComments(QString()));
    EXPECT_FALSE(db::isOnlyComments(QStringLiteral("/* x */ UPDATE t SET a = 1")));
}

// Words come back in capitals, and comments, nested ones too, count as blanks. A parenthesis ends
// the list, so CALL x(:a) gives CALL and X. A text of comments alone gives an empty list.
TEST(SqlStatements, LeadingWordsSkipCommentsAndBlanks)
{
    const struct
    {
        const char *sql;
        const char *words;
    } cases[] = {
        {"COMMIT /*PRG#1*/", "COMMIT"},
        {"/* x */ commit -- fim", "COMMIT"},
        {"\n  End /* a /* b */ c */ Transaction", "END TRANSACTION"},
        {"commit and no chain", "COMMIT AND NO CHAIN"},
        {"CALL x(:a)", "CALL X"},
        {"-- só comentário", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(
            db::leadingWords(QString::fromUtf8(c.sql), 6).join(QLatin1Char(' ')).toStdString(),
            c.words);
    }
}

// A select item that is just a bind, or a cast of one, gets its own name in capitals, colon
// included, as alias. The alias is quoted because a colon cannot stand in a bare identifier. Items
// with an alias, larger expressions, conditions and function arguments must come back untouched.
TEST(SqlStatements, EchoedBindVariablesAreNamedAfterThemselves)
{
    const struct
    {
        const char *name;
        const char *sql;
        const char *named; // nullptr = unchanged
    } cases[] = {
        {"bare bind", "SELECT a, :ELIMINAR_FILTRO_DATA FROM t",
         "SELECT a, :ELIMINAR_FILTRO_DATA AS \":ELIMINAR_FILTRO_DATA\" FROM t"},
        {"cast of a bind, name in capitals", "SELECT a,\n CAST(:eliminar AS INTEGER)\nFROM t",
         "SELECT a,\n CAST(:eliminar AS INTEGER) AS \":ELIMINAR\"\nFROM t"},
        {"server cast", "SELECT :x::numeric(15, 2) FROM t",
         "SELECT :x::numeric(15, 2) AS \":X\" FROM t"},
        {"last item of a text without FROM", "SELECT 1, :x", "SELECT 1, :x AS \":X\""},
        {"comment after the item", "SELECT :x /* c */ FROM t",
         "SELECT :x /* c */ AS \":X\" FROM t"},
        {"inner select of a wrapped list", "SELECT * FROM (SELECT a, :x FROM t) X",
         "SELECT * FROM (SELECT a, :x AS \":X\" FROM t) X"},
        {"aliased", "SELECT :CHAVE WP_CHAVE, :d AS wp_d FROM t", nullptr},
        {"an expression", "SELECT :x + 1, NVL(:y, 0) FROM t", nullptr},
        {"a condition", "SELECT a FROM t WHERE a = :x OR (:e = 1)", nullptr},
        {"inside a literal or comment", "SELECT ':x', /* :y, */ b FROM t", nullptr},
        {"function argument list", "SELECT f(:x, :y) FROM t", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(db::nameBindColumns(sql).toStdString(), c.named ? c.named : c.sql);
    }
}

// The modify statements that are narrowed to their changed columns, in parts, and those sent
// whole.
TEST(SqlStatements, ModifyStatementsSplitIntoTheirAssignments)
{
    // In the first row, C takes its value from a CASE that reads :K and then :C, hence C<-K,C,
    // while D = SYSDATE reads no parameter and leaves D<- empty. Commas and equals signs inside
    // parentheses or literals do not start a new assignment. A table prefix is dropped from the
    // column, so t.x becomes x, and a closing semicolon is not part of the condition.
    const struct
    {
        const char *sql;
        const char *assignments; // "column<-params" separated by '|'; nullptr: sent whole
        const char *condition;
    } cases[] = {
        {"UPDATE /*x*/ T SET A = :A, B = NVL(CAST(:B AS NUMERIC), 0),\n  C = CASE WHEN :K = 0 "
         "AND NVL(C, 0) <> 1 THEN :C ELSE C END, D = SYSDATE WHERE ID = :OLD_ID",
         "A<-A|B<-B|C<-K,C|D<-", "ID = :OLD_ID"},
        {"update t set \"Nome\" = :NOME, t.x = f(:a, 'x, y = 1') where id = :OLD_ID or id = 2;",
         "Nome<-NOME|x<-a", "id = :OLD_ID or id = 2"},
        {"UPDATE T SET A = :A FROM U WHERE T.ID = U.ID", nullptr, nullptr},
        {"UPDATE T SET (A, B) = (:A, :B) WHERE ID = :OLD_ID", nullptr, nullptr},
        {"UPDATE T SET A = :A WHERE ID = :OLD_ID RETURNING A", nullptr, nullptr},
        {"UPDATE T SET A = :A", nullptr, nullptr},
        {"UPDATE T SET A = :A WHERE ID = :OLD_ID; UPDATE U SET B = 1 WHERE ID = 2", nullptr,
         nullptr},
        {"CALL p(:A)", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const db::ModifyParts parts = db::splitModify(QString::fromUtf8(c.sql));
        ASSERT_EQ(parts.narrowable, c.assignments != nullptr);
        // Rows sent whole carry no expected condition either, so there is nothing more to compare.
        if (!c.assignments)
            continue;
        QStringList got;
        for (const auto &a : parts.assignments)
            got << a.column + QStringLiteral("<-") + a.params.join(QLatin1Char(','));
        EXPECT_EQ(got.join(QLatin1Char('|')), QString::fromUtf8(c.assignments));
        EXPECT_EQ(parts.condition, QString::fromUtf8(c.condition));
    }
    // The condition has an OR on purpose, to show how the extra check is joined to it.
    const db::ModifyParts parts = db::splitModify(
        QStringLiteral("UPDATE T SET A = :A, B = :B, C = 1 WHERE ID = :OLD_ID OR ID = 0"));
    // Indexes 1 and 2 keep B and C and drop A. The old condition must be put in parentheses: AND
    // binds tighter than OR, so without them the check on B would apply to ID = 0 alone, and the
    // row of :OLD_ID would be updated whatever its B holds. IS NOT DISTINCT FROM lets a NULL match
    // a NULL, which = would not.
    EXPECT_EQ(db::narrowedModify(parts, {1, 2}, {QStringLiteral("B IS NOT DISTINCT FROM :OLD_B")},
                                 {QStringLiteral("B")}),
              QStringLiteral("UPDATE T SET\n  B = :B,\n  C = 1\nWHERE (ID = :OLD_ID OR ID = 0)\n"
                             "  AND B IS NOT DISTINCT FROM :OLD_B\nRETURNING B"));
}

TEST(SqlStatements, InsertColumnsWithTheirPlainValues)
{
    // Flattens the result to column=param pairs. An empty string therefore means no columns at
    // all, while a column whose value is not a plain bind still shows, as in B=.
    const auto columns = [](const char *sql) {
        QStringList out;
        for (const db::InsertColumn &c : db::insertColumns(QString::fromUtf8(sql)))
            out << c.column + QLatin1Char('=') + c.plainParam;
        return out.join(QLatin1Char('|'));
    };
    // NVL(:B, 0) and f(:C, 1) use a bind but may store something else, so B and C get no plain
    // parameter. The quoted column name loses its quotes.
    EXPECT_EQ(columns("INSERT /*x*/ INTO T (A, \"B\", C)\nVALUES (:A, NVL(:B, 0), f(:C, 1))"),
              "A=A|B=|C=");
    // With a SELECT as source the columns are still listed, but even its bare binds do not count
    // as plain values.
    EXPECT_EQ(columns("INSERT INTO T (A, B) SELECT :A, :B FROM DUAL"), "A=|B=");
    // No columns are reported without a column list, with a RETURNING clause or for a text that is
    // no INSERT.
    EXPECT_EQ(columns("INSERT INTO T VALUES (:A)"), "");
    EXPECT_EQ(columns("INSERT INTO T (A) VALUES (:A) RETURNING A"), "");
    EXPECT_EQ(columns("BEGIN p(:A); END;"), "");
}

TEST(SqlLines, FindReplaceInsertAndCutAtMarkers)
{
    db::Query q;
    q.sql().setText(
        QStringLiteral("SELECT *\nFROM t\n/* Clausula WHERE */\nWHERE a = :a\nORDER BY 1"));
    EXPECT_EQ(q.sql().text(),
              QStringLiteral("SELECT *\nFROM t\n/* Clausula WHERE */\nWHERE a = :a\nORDER BY 1"));
    // Part of a line is enough for this search, whereas indexOf below is given the whole line and
    // ignores letter case: it finds ORDER BY 1 from order by 1.
    const int marker = q.sql().indexOfContaining(QStringLiteral("/* Clausula WHERE */"));
    ASSERT_EQ(marker, 2);
    // Goes in at index 3, right below the marker, and pushes the WHERE line down to 4.
    q.sql().insert(marker + 1, QStringLiteral("AND b = :b"));
    q.sql().removeAt(q.sql().indexOf(QStringLiteral("order by 1")));
    EXPECT_EQ(q.sql().text(),
              QStringLiteral("SELECT *\nFROM t\n/* Clausula WHERE */\nAND b = :b\nWHERE a = :a"));
    // Parameters follow their order in the text, so b now comes before a, though a was there
    // first.
    EXPECT_EQ(q.params().names(), QStringList({QStringLiteral("b"), QStringLiteral("a")}));

    // each change shows in the text at once, also inside an update
    q.sql().beginUpdate();
    q.sql().replace(0, QStringLiteral("SELECT a"));
    // Reading between two changes of the same update would expose a joined text kept from before
    // the replace.
    EXPECT_EQ(q.sql().text(),
              QStringLiteral("SELECT a\nFROM t\n/* Clausula WHERE */\nAND b = :b\nWHERE a = :a"));
    q.sql().add(QStringLiteral("AND c = :c"));
    q.sql().endUpdate();
    EXPECT_TRUE(q.sql().text().endsWith(QStringLiteral("WHERE a = :a\nAND c = :c")));
    EXPECT_EQ(q.params().names(),
              QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    q.sql().clear();
    EXPECT_EQ(q.sql().text(), QString());
}

// A text set whole gives the same lines and text as typed line by line, whatever is read or
// changed first.
TEST(SqlLines, TextSetWholeReadsAsItsLines)
{
    // A line break ends a line and does not open another, so one final break vanishes from the
    // joined text and a text of two final breaks keeps one. A lone break is one empty line, unlike
    // the empty text, which has no lines. CR LF counts as one break and is joined again as LF.
    const struct
    {
        const char *text;
        QStringList lines;
        const char *joined;
    } cases[] = {
        {"", {}, ""},
        {"SELECT 1", {"SELECT 1"}, "SELECT 1"},
        {"SELECT 1\r\nFROM t", {"SELECT 1", "FROM t"}, "SELECT 1\nFROM t"},
        {"SELECT 1\nFROM t\n", {"SELECT 1", "FROM t"}, "SELECT 1\nFROM t"},
        {"SELECT 1\n\n", {"SELECT 1", ""}, "SELECT 1\n"},
        {"\n", {""}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Two objects take the same text in different orders: this one is read as text before its
        // lines, the other is counted and extended before its text is read.
        db::SqlLines byText;
        byText.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(byText.text(), QString::fromUtf8(c.joined));
        EXPECT_EQ(byText.lines(), c.lines);
        db::SqlLines linesFirst;
        linesFirst.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(linesFirst.count(), c.lines.size());
        // For the empty text the added line must stand alone, with no blank line before it. For
        // the lone break it follows the empty line, giving a text that starts with a break.
        linesFirst.add(QStringLiteral("ORDER BY 1"));
        EXPECT_EQ(linesFirst.text(),
                  QStringList(c.lines + QStringList{QStringLiteral("ORDER BY 1")})
                      .join(QLatin1Char('\n')));
        // a text set again after its lines were changed
        linesFirst.setText(QStringLiteral("SELECT 2"));
        // The new text must replace the earlier lines, the added ORDER BY 1 among them, rather
        // than join them.
        EXPECT_EQ(linesFirst.lines(), QStringList{QStringLiteral("SELECT 2")});
    }
}

} // namespace

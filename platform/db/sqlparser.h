#pragma once

#include <QString>
#include <QStringList>

namespace db {

/// An SQL text with its `:name` parameters replaced by `$n`.
struct ParsedSql
{
    QString sql;       ///< the text sent to the server
    QStringList names; ///< parameter names in order of first use; $n is names[n-1]
};

/// Finds the parameters of an SQL text: `:name` and `:1`, letter case ignored (a name used twice
/// is one parameter), skipping string literals (E'' ones with backslash escapes), quoted
/// identifiers, dollar-quoted bodies, `--` and nested `/* */` comments; `::` is no parameter and is
/// passed through unchanged.
ParsedSql parseSql(const QString &text);

/// parseSql(text), or parseSql(nameBindColumns(text)) when namingBindColumns, remembered for the
/// last texts of each kind: a search rebuilds the same long text each time, a list reopens it, a
/// routine runs the same lookup again, and reading the text again costs more than its run.
ParsedSql parsedSql(const QString &text, bool namingBindColumns);

/// Splits a block of statements at top-level semicolons (the same lexical rules as parseSql).
/// Empty statements are dropped.
QStringList splitStatements(const QString &text);
/// splitStatements(text), remembered for the last blocks (a routine runs the same block again).
QStringList blockStatements(const QString &text);

/// The length of the literal, quoted identifier, comment or dollar-quoted body that starts at
/// text[i] (the lexical rules of parseSql); 0 when none starts there.
int quotedLength(const QString &text, int i, bool *comment = nullptr);

/// True when the text holds nothing but white space and comments (a no-op update statement).
bool isOnlyComments(const QString &text);

/// The first count words of a statement in capitals, comments and blanks skipped; stops at the
/// first token that is no word ("COMMIT /*x*/ WORK" -> COMMIT, WORK).
QStringList leadingWords(const QString &statement, int count);

/// The text with every unaliased select-list item that is only a bind variable (`:x`,
/// `CAST(:x AS t)`, `:x::t`) named after it, `AS ":X"`, as the suite's database names such a
/// column (the server would call it "?column?" or after the type).
QString nameBindColumns(const QString &text);

} // namespace db

/*
 * Takes UPDATE and INSERT statements apart by the words, commas and equal signs at their top
 * level, so that a modify can be sent with only some of its assignments and an insert's columns
 * can be matched to the parameters that fill them. topLevel does the reading; splitModify and
 * insertColumns cut the text at the positions it gives. A shape they do not recognise yields
 * narrowable false or an empty list, not an error. narrowedModify puts chosen parts together again
 * and ends through withReturning. modifyParts and keptInsertColumns answer from process-wide
 * caches, so their results are shared and read-only.
 */
#include "updatesql.h"

#include "sqlparser.h"
#include "textcache.h"

namespace db {

namespace {

// One rule serves keywords, parameter names and unquoted column names. Digits count, so a bare
// number also becomes a word mark.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('#');
}

// What stands at the top level of a statement (outside literals, comments and parentheses):
// its words and its commas and equal signs, with their positions.
struct TopLevel
{
    struct Mark
    {
        // Counted from the start of the whole text, even when only a part of it is read.
        int at;
        int length;
        QString word; // in capitals; empty for a comma or an equal sign
        QChar sign;
    };
    std::vector<Mark> marks;
    bool balanced = true;
};

// The top level of text[from, to); equal signs only alone (not in <=, >=, <>, !=).
TopLevel topLevel(const QString &text, int from, int to)
{
    TopLevel out;
    int depth = 0;
    int i = from;
    while (i < to) {
        if (const int len = quotedLength(text, i)) {
            i += len;
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // Once below zero the text stays unbalanced, even if a later "(" brings the depth back
            // to 0.
            if (--depth < 0)
                out.balanced = false;
        } else if (c == QLatin1Char(':') && i + 1 < to && isWordChar(text[i + 1])) {
            // Skipped whole, so a parameter named :SET or :WHERE cannot pass for the keyword. The
            // type of a cast goes the same way: in "x::date" the second colon starts the run.
            int j = i + 1; // a parameter is no word
            while (j < to && isWordChar(text[j]))
                ++j;
            i = j;
            continue;
        } else if (isWordChar(c)) {
            int j = i;
            while (j < to && isWordChar(text[j]))
                ++j;
            if (depth == 0)
                out.marks.push_back({i, j - i, text.mid(i, j - i).toUpper(), QChar()});
            i = j;
            continue;
        } else if (depth == 0 && c == QLatin1Char(',')) {
            out.marks.push_back({i, 1, QString(), c});
        } else if (depth == 0 && c == QLatin1Char('=')) {
            const QChar before = i > from ? text[i - 1] : QChar();
            const QChar after = i + 1 < to ? text[i + 1] : QChar();
            if (before != QLatin1Char('<') && before != QLatin1Char('>') &&
                before != QLatin1Char('!') && after != QLatin1Char('>'))
                out.marks.push_back({i, 1, QString(), c});
        }
        ++i;
    }
    if (depth != 0)
        out.balanced = false;
    return out;
}

// A column as written ("T.COL", "\"Col\"") as the server names it.
QString columnName(const QString &written)
{
    QString s = written.trimmed();
    const int dot = s.lastIndexOf(QLatin1Char('.'));
    // T.COL gives COL. A name ending in a quote is cut only at a dot standing before a quote, so
    // T."Col" gives "Col" while "a.b" keeps its dot.
    if (dot >= 0 && !s.endsWith(QLatin1Char('"')))
        s = s.mid(dot + 1);
    else if (dot >= 0 && s.lastIndexOf(QLatin1String(".\"")) >= 0)
        s = s.mid(s.lastIndexOf(QLatin1String(".\"")) + 1);
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        return s.mid(1, s.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    // Anything else left in the name, such as the parentheses of "(a, b)" or a comment, makes it
    // empty, which callers take as a refusal.
    for (QChar c : s)
        if (!isWordChar(c))
            return QString();
    return s;
}

// The parameter a value is made of alone (":NAME"), else empty.
QString plainParam(const QString &value)
{
    // ":A" gives "A"; ":A + 1" and ":A::int" give an empty string, since each character after the
    // colon must belong to the name.
    const QString bare = value.trimmed();
    if (bare.size() < 2 || bare[0] != QLatin1Char(':'))
        return QString();
    for (int i = 1; i < bare.size(); ++i)
        if (!isWordChar(bare[i]))
            return QString();
    return bare.mid(1);
}

bool singleStatement(const QString &sql, const QString &firstWord)
{
    return splitStatements(sql).size() == 1 && leadingWords(sql, 1) == QStringList{firstWord};
}

} // namespace

// narrowable is set only at the very end, so a caller must check it before using the other parts.
ModifyParts splitModify(const QString &sql)
{
    ModifyParts out;
    if (!singleStatement(sql, QStringLiteral("UPDATE")))
        return out;
    // the text up to a trailing semicolon
    QString text = sql;
    const TopLevel top = topLevel(text, 0, int(text.size()));
    if (!top.balanced)
        return out;
    int set = -1, where = -1;
    for (size_t k = 0; k < top.marks.size(); ++k) {
        const TopLevel::Mark &m = top.marks[k];
        // The first SET counts, and WHERE only after it. Words inside a subquery's parentheses are
        // not marked, so its FROM or WHERE does not disturb the search.
        if (m.word == QLatin1String("SET") && set < 0)
            set = int(k);
        else if (m.word == QLatin1String("WHERE") && set >= 0 && where < 0)
            where = int(k);
        else if ((m.word == QLatin1String("FROM") || m.word == QLatin1String("RETURNING")) &&
                 set >= 0)
            return out;
        else if (m.word == QLatin1String("OR") && where >= 0)
            out.conditionHasOr = true;
    }
    if (set < 0 || where < 0)
        return out;
    const int setEnd = top.marks[size_t(set)].at + top.marks[size_t(set)].length;
    const int whereAt = top.marks[size_t(where)].at;
    out.head = text.left(setEnd);
    out.condition = text.mid(whereAt + top.marks[size_t(where)].length).trimmed();
    if (out.condition.endsWith(QLatin1Char(';')))
        out.condition.chop(1);
    // the assignments: split at the top-level commas between SET and WHERE
    int start = setEnd;
    int equal = -1;
    auto close = [&](int end) {
        // No equal sign since the last comma: this is no assignment, and the whole split fails.
        if (equal < 0)
            return false;
        ModifyParts::Assignment a;
        a.text = text.mid(start, end - start).trimmed();
        a.target = text.mid(start, equal - start).trimmed();
        a.column = columnName(a.target);
        const QString value = text.mid(equal + 1, end - equal - 1);
        a.params = parseSql(value).names;
        a.plainParam = plainParam(value);
        if (a.column.isEmpty())
            return false;
        out.assignments.push_back(a);
        return true;
    };
    for (int k = set + 1; k < where; ++k) {
        const TopLevel::Mark &m = top.marks[size_t(k)];
        // Only the first equal sign divides target from value; in "a = b = c" the second belongs
        // to the value.
        if (m.sign == QLatin1Char('=') && equal < 0) {
            equal = m.at;
        } else if (m.sign == QLatin1Char(',')) {
            // A fresh object drops the head and the assignments gathered so far.
            if (!close(m.at))
                return ModifyParts();
            start = m.at + 1;
            equal = -1;
        }
    }
    if (!close(whereAt))
        return ModifyParts();
    out.narrowable = !out.assignments.empty() && !out.condition.isEmpty();
    return out;
}

// kept must name at least one valid index: the indexes are not checked, and none would leave SET
// without an assignment.
QString narrowedModify(const ModifyParts &parts, const std::vector<int> &kept,
                       const QStringList &checks, const QStringList &returning)
{
    QStringList sets;
    for (int k : kept)
        sets << parts.assignments[size_t(k)].text;
    // AND binds tighter than OR: without parentheses, "a = 1 OR b = 2" followed by a check would
    // apply the check to b = 2 alone.
    QString out = parts.head + QStringLiteral("\n  ") + sets.join(QStringLiteral(",\n  ")) +
                  QStringLiteral("\nWHERE ") +
                  (parts.conditionHasOr ? QLatin1Char('(') + parts.condition + QLatin1Char(')')
                                        : parts.condition);
    for (const QString &check : checks)
        out += QStringLiteral("\n  AND ") + check;
    return withReturning(out, returning);
}

std::vector<InsertColumn> insertColumns(const QString &sql)
{
    if (!singleStatement(sql, QStringLiteral("INSERT")))
        return {};
    // the parenthesised lists at the top level: [open, close) of each
    const int n = int(sql.size());
    std::vector<std::pair<int, int>> lists;
    int depth = 0, open = -1;
    for (int i = 0; i < n; ++i) {
        if (const int len = quotedLength(sql, i)) {
            // One less than the length, because the loop's own step adds the last one.
            i += len - 1;
            continue;
        }
        // Each parenthesis moves the depth, but only the outermost pair makes a list: "(1, f(2,
        // 3))" is one.
        if (sql[i] == QLatin1Char('(') && depth++ == 0)
            open = i + 1;
        else if (sql[i] == QLatin1Char(')') && --depth == 0)
            lists.emplace_back(open, i);
    }
    if (lists.empty() || depth != 0)
        return {};
    // Stops before the "(", and needs at least INSERT, INTO and a table name.
    const TopLevel before = topLevel(sql, 0, lists[0].first - 1);
    if (before.marks.size() < 3 || before.marks[1].word != QLatin1String("INTO"))
        return {};
    // In "INSERT INTO t VALUES (1)" the first list holds the values, nothing follows it, and the
    // statement is refused here.
    const TopLevel after = topLevel(sql, lists[0].second + 1, n);
    if (after.marks.empty())
        return {};
    const bool values = after.marks.front().word == QLatin1String("VALUES");
    if (!values && after.marks.front().word != QLatin1String("SELECT"))
        return {};
    for (const TopLevel::Mark &m : after.marks)
        if (m.word == QLatin1String("RETURNING") || m.word == QLatin1String("CONFLICT"))
            return {};
    // the items of a list, split at its commas
    auto items = [&](std::pair<int, int> range) {
        QStringList out;
        const QString list = sql.mid(range.first, range.second - range.first);
        int start = 0;
        // Positions here are relative to the list, and nested commas are not marked: "1, f(2, 3)"
        // has two items.
        for (const TopLevel::Mark &m : topLevel(list, 0, int(list.size())).marks)
            if (m.sign == QLatin1Char(',')) {
                out << list.mid(start, m.at - start);
                start = m.at + 1;
            }
        out << list.mid(start);
        return out;
    };
    const QStringList names = items(lists[0]);
    // Exactly two lists means a single row of values. With several rows, or a SELECT, no one value
    // belongs to a column, so plainParam stays empty.
    const QStringList valueList = values && lists.size() == 2 ? items(lists[1]) : QStringList();
    std::vector<InsertColumn> columns;
    for (int i = 0; i < names.size(); ++i) {
        InsertColumn c;
        c.target = names[i].trimmed();
        c.column = columnName(c.target);
        if (c.column.isEmpty())
            return {};
        if (valueList.size() == names.size())
            c.plainParam = plainParam(valueList[i]);
        columns.push_back(c);
    }
    return columns;
}

std::shared_ptr<const ModifyParts> modifyParts(const QString &sql)
{
    // Statements that cannot be narrowed are remembered too, so they are not split again while
    // kept.
    static detail::KeptByText<ModifyParts> kept(256);
    return kept.get(sql, splitModify);
}

std::shared_ptr<const std::vector<InsertColumn>> keptInsertColumns(const QString &sql)
{
    static detail::KeptByText<std::vector<InsertColumn>> kept(256);
    return kept.get(sql, insertColumns);
}

QString withReturning(const QString &sql, const QStringList &columns)
{
    if (columns.isEmpty())
        return sql;
    QString out = sql.trimmed();
    if (out.endsWith(QLatin1Char(';')))
        out.chop(1);
    // The line break also ends a "--" comment closing the statement, which would otherwise swallow
    // RETURNING.
    return out + QStringLiteral("\nRETURNING ") + columns.join(QStringLiteral(", "));
}

} // namespace db

/*
 * Reads SQL texts without a full grammar: it finds the parameters, splits blocks into statements,
 * picks out leading words and names select-list items that only echo a parameter. The scanners
 * walk the text by index and ask skippedLength at each token start whether a quoted part or
 * comment begins there, so they agree on what is hidden from them. For a query, nameBindColumns
 * must run before parseSql, because it looks for the `:name` forms that parseSql turns into `$n`.
 * The functions at the end keep finished results by text, so a repeated text is not scanned again.
 */
#include "sqlparser.h"

#include "statementtext.h"
#include "textcache.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace db {

namespace {

// Besides delimiting names, this decides what may stand before a token: a `$` or an E prefix that
// continues a name opens no dollar quote and no escape literal.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('#');
}

// Length of the token that starts at i when it is a literal, a quoted identifier, a comment or a
// dollar-quoted body; 0 otherwise. *comment tells whether it was a comment.
int skippedLength(const QString &s, int i, bool *comment = nullptr)
{
    // i must lie inside the text, since s[i] is read before any check. A token left open runs to
    // the end of the text, so callers can add the length to i without passing the end.
    const int n = int(s.size());
    const QChar c = s[i];
    if (comment)
        *comment = false;
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // E'...' takes backslash escapes; a plain literal only doubled quotes
        const bool escapes = c == QLatin1Char('\'') && i > 0 &&
                             (s[i - 1] == QLatin1Char('E') || s[i - 1] == QLatin1Char('e')) &&
                             !(i > 1 && isNameChar(s[i - 2]));
        int j = i + 1;
        while (j < n) {
            if (escapes && s[j] == QLatin1Char('\\')) {
                j += 2;
                continue;
            }
            // A doubled quote stays inside the token: 'it''s' is one token of length 7.
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return n - i;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        // The line feed is not part of the comment, so parseSql copies it as an ordinary character
        // and the comment still ends there in the text sent.
        int j = s.indexOf(QLatin1Char('\n'), i);
        if (comment)
            *comment = true;
        return (j < 0 ? n : j) - i;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        // block comments nest, as the server reads them
        int depth = 1;
        int j = i + 2;
        while (j < n && depth > 0) {
            if (s[j] == QLatin1Char('/') && j + 1 < n && s[j + 1] == QLatin1Char('*')) {
                ++depth;
                j += 2;
            } else if (s[j] == QLatin1Char('*') && j + 1 < n && s[j + 1] == QLatin1Char('/')) {
                --depth;
                j += 2;
            } else {
                ++j;
            }
        }
        if (comment)
            *comment = true;
        return j - i;
    }
    if (c == QLatin1Char('$')) {
        // $tag$ ... $tag$ (tag empty or an identifier not starting with a digit)
        int j = i + 1;
        while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
            ++j;
        // `$1` fails here for want of a second `$`, and `$1$` because a tag may not start with a
        // digit. `$fn$ x $fn$` gives the tag `$fn$` and the length 11.
        if (j < n && s[j] == QLatin1Char('$') && !(j > i + 1 && s[i + 1].isDigit()) &&
            !(i > 0 && isNameChar(s[i - 1]))) {
            const QString tag = s.mid(i, j - i + 1);
            int end = s.indexOf(tag, j + 1);
            return (end < 0 ? n : end + int(tag.size())) - i;
        }
    }
    return 0;
}

} // namespace

// Gives other files the scanner used here; i must be a position inside text.
int quotedLength(const QString &text, int i, bool *comment)
{
    return skippedLength(text, i, comment);
}

// `a = :Id OR b = :x OR c = :ID` becomes `a = $1 OR b = $2 OR c = $1` with the names Id and x: the
// first spelling is kept. Numeric names are names too, so `:2, :1` becomes `$1, $2` with the names
// 2 and 1.
ParsedSql parseSql(const QString &text)
{
    ParsedSql out;
    QHash<QString, int> indexes; // by the name folded to one case
    out.sql.reserve(text.size() + 16);
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        if (int len = skippedLength(text, i)) {
            out.sql += QStringView(text).mid(i, len);
            i += len;
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char(':')) {
            // Both colons are taken at once; otherwise the second one in `x::text` would start a
            // parameter named text.
            if (i + 1 < n && text[i + 1] == QLatin1Char(':')) {
                out.sql += QLatin1String("::");
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && isNameChar(text[j]))
                ++j;
            // A colon with no name behind it, as in `:=`, falls through and is copied as it is.
            if (j > i + 1) {
                const QString name = text.mid(i + 1, j - i - 1);
                // a name used again found by its folded spelling, not against every earlier one
                const QString folded = name.toCaseFolded();
                auto at = indexes.constFind(folded);
                if (at == indexes.constEnd()) {
                    // The size before the append is the new name's index from 0; the number
                    // written is one higher.
                    at = indexes.insert(folded, int(out.names.size()));
                    out.names << name;
                }
                const int index = *at;
                out.sql += QLatin1Char('$') + QString::number(index + 1);
                i = j;
                continue;
            }
        }
        out.sql += c;
        ++i;
    }
    return out;
}

QStringList splitStatements(const QString &text)
{
    QStringList out;
    const int n = int(text.size());
    int start = 0;
    int i = 0;
    // A comment before a statement stays part of it; a piece holding nothing but comments is
    // dropped, like an empty one.
    auto push = [&](int end) {
        const QString stmt = text.mid(start, end - start).trimmed();
        if (!stmt.isEmpty() && !isOnlyComments(stmt))
            out << stmt;
    };
    while (i < n) {
        if (int len = skippedLength(text, i)) {
            i += len;
            continue;
        }
        if (text[i] == QLatin1Char(';')) {
            push(i);
            start = i + 1;
        }
        ++i;
    }
    // The last statement needs no semicolon after it.
    push(n);
    return out;
}

// An empty text counts as only comments. A literal or quoted identifier also has a length, so the
// comment flag must be checked as well.
bool isOnlyComments(const QString &text)
{
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        bool comment = false;
        int len = skippedLength(text, i, &comment);
        if (len == 0 || !comment)
            return false;
        i += len;
    }
    return true;
}

QStringList leadingWords(const QString &statement, int count)
{
    QStringList words;
    const int n = int(statement.size());
    int i = 0;
    while (i < n && words.size() < count) {
        if (statement[i].isSpace()) {
            ++i;
            continue;
        }
        bool comment = false;
        if (int len = skippedLength(statement, i, &comment); len > 0 && comment) {
            i += len;
            continue;
        }
        // Quoted identifiers, literals, digits and brackets all end the search here, so "(SELECT
        // 1)" yields no words.
        if (!statement[i].isLetter())
            break;
        int j = i;
        while (j < n && isNameChar(statement[j]))
            ++j;
        words << statement.mid(i, j - i).toUpper();
        i = j;
    }
    return words;
}

namespace {

// The text without its comments, trimmed.
QString withoutComments(const QString &s)
{
    QString out;
    const int n = int(s.size());
    for (int i = 0; i < n;) {
        bool comment = false;
        if (int len = skippedLength(s, i, &comment)) {
            if (comment)
                out += QLatin1Char(' ');
            else
                out += QStringView(s).mid(i, len);
            i += len;
            continue;
        }
        out += s[i++];
    }
    return out.trimmed();
}

// The bind variable a select-list item consists of (":x", "CAST(:x AS t)", ":x::t"), or nothing.
QString echoedBind(const QString &item)
{
    // Anchored at both ends, so `:x + 1` and the already named `:x AS y` do not match. The three
    // groups stand for the bare, the CAST and the `::` form.
    static const QRegularExpression re(
        QStringLiteral("^(?:DISTINCT\\s+|ALL\\s+)?(?:"
                       ":([\\w$#]+)"
                       "|CAST\\s*\\(\\s*:([\\w$#]+)\\s+AS\\s+[\\w\\s.]+(?:\\([\\d\\s,]*\\))?\\s*\\)"
                       "|:([\\w$#]+)\\s*::\\s*[\\w.]+(?:\\s*\\([\\d\\s,]*\\))?"
                       ")$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = re.match(withoutComments(item));
    if (!m.hasMatch())
        return QString();
    // Only the alternative that matched has a captured name; the other groups have length 0.
    for (int g = 1; g <= 3; ++g)
        if (m.capturedLength(g) > 0)
            return m.captured(g);
    return QString();
}

// The caller asks this only at the list's own bracket depth, so the FROM in `EXTRACT(YEAR FROM d)`
// ends nothing.
bool endsSelectList(const QString &word)
{
    static const char *const words[] = {"FROM",  "INTO",   "WHERE",     "GROUP",  "HAVING",
                                        "ORDER", "UNION",  "INTERSECT", "EXCEPT", "MINUS",
                                        "LIMIT", "OFFSET", "FETCH",     "FOR",    "WINDOW"};
    for (const char *w : words)
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString nameBindColumns(const QString &text)
{
    if (!text.contains(QLatin1Char(':')))
        return text;
    // One open select list: the bracket depth at its SELECT and where its current item begins.
    // Lists form a stack because an item may hold a subquery with a list of its own.
    struct List
    {
        int depth;
        int itemStart;
    };
    std::vector<List> lists;
    std::vector<std::pair<int, QString>> inserts; // position, alias
    const int n = int(text.size());
    int depth = 0;
    auto closeItem = [&](int end) {
        const List &l = lists.back();
        const QString item = text.mid(l.itemStart, end - l.itemStart);
        const QString bind = echoedBind(item);
        if (bind.isEmpty())
            return;
        // right after the item's last significant character
        int pos = end;
        while (pos > l.itemStart && text[pos - 1].isSpace())
            --pos;
        // `SELECT :x FROM t` becomes `SELECT :x AS ":X" FROM t`. The alias is a quoted identifier,
        // so parseSql later skips it and finds no second parameter in it.
        inserts.emplace_back(pos, QStringLiteral(" AS \":%1\"").arg(bind.toUpper()));
    };
    int i = 0;
    while (i < n) {
        bool comment = false;
        if (int len = skippedLength(text, i, &comment)) {
            i += len;
            continue;
        }
        const QChar c = text[i];
        // Commas and closing words count only at the depth of the innermost list; those in `f(a,
        // b)` lie one level deeper.
        const bool inList = !lists.empty() && lists.back().depth == depth;
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(';')) {
            // A bracket closing at the list's own depth ends the subquery, so its last item is
            // closed before the depth drops.
            if (inList) {
                closeItem(i);
                lists.pop_back();
            }
            if (c == QLatin1Char(')'))
                depth = std::max(0, depth - 1);
        } else if (c == QLatin1Char(',') && inList) {
            closeItem(i);
            lists.back().itemStart = i + 1;
        } else if (c.isLetter() && !(i > 0 && isNameChar(text[i - 1]))) {
            int j = i;
            while (j < n && isNameChar(text[j]))
                ++j;
            const QString word = text.mid(i, j - i);
            // Tested before SELECT below: in `SELECT :a UNION SELECT :b`, UNION closes the first
            // list and the next word opens another.
            if (inList && endsSelectList(word)) {
                closeItem(i);
                lists.pop_back();
            }
            if (word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0)
                lists.push_back(List{depth, j});
            i = j;
            continue;
        }
        ++i;
    }
    while (!lists.empty()) {
        // A list without FROM, as in `SELECT :x`, is still open here and its last item ends with
        // the text. Lists at another depth, left by unbalanced brackets, are dropped.
        if (lists.back().depth == depth)
            closeItem(n);
        lists.pop_back();
    }
    if (inserts.empty())
        return text;
    QString out = text;
    // Inserted from the back so that earlier positions stay right. In `SELECT :a, :b` the aliases
    // go to 13 and then 9; the other way round, the first would shift the second by 8.
    std::sort(inserts.begin(), inserts.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[pos, alias] : inserts)
        out.insert(pos, alias);
    return out;
}

ParsedSql parsedSql(const QString &text, bool namingBindColumns)
{
    // The text alone is the key, so each kind needs its own store; in a shared one, a text first
    // read without naming would come back unnamed.
    static detail::KeptByText<ParsedSql> kinds[2] = {detail::KeptByText<ParsedSql>(64),
                                                     detail::KeptByText<ParsedSql>(64)};
    return *kinds[namingBindColumns ? 1 : 0].get(text, [&](const QString &t) {
        return parseSql(namingBindColumns ? nameBindColumns(t) : t);
    });
}

QStringList blockStatements(const QString &text)
{
    static detail::KeptByText<QStringList> kept(256);
    // The caller gets its own list and may change it without touching the kept one.
    return *kept.get(text, splitStatements);
}

namespace detail {

std::shared_ptr<const ParsedStatement> parsedStatement(const QString &text)
{
    // an update object's statements, their narrowed forms and a block's: many more texts than
    // a session's queries, each written again at every row
    static KeptByText<ParsedStatement> kept(512);
    // Bind columns are not named here, unlike in parsedQuery. `sent` is built from p.sql, so the
    // parse must come first.
    return kept.get(text, [](const QString &t) {
        ParsedStatement p;
        static_cast<ParsedSql &>(p) = parseSql(t);
        p.sent = StatementText(p.sql);
        return p;
    });
}

std::shared_ptr<const ParsedStatement> parsedQuery(const QString &text)
{
    // a session's query texts: a screen's own and the batches its reads make, set again each
    // time the screen is made
    static KeptByText<ParsedStatement> kept(512);
    // Goes through parsedSql, so a text not kept here may still be found parsed there.
    return kept.get(text, [](const QString &t) {
        ParsedStatement p;
        static_cast<ParsedSql &>(p) = parsedSql(t, true);
        p.sent = StatementText(p.sql);
        return p;
    });
}

} // namespace detail

} // namespace db

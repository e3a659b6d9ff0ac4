#include "sqlparser.h"

namespace db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Length of the token that starts at i when it is a literal, a quoted identifier, a comment or a
// dollar-quoted body; 0 otherwise. *comment tells whether it was a comment.
int skippedLength(const QString &s, int i, bool *comment = nullptr)
{
    const int n = int(s.size());
    const QChar c = s[i];
    if (comment)
        *comment = false;
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1;
        while (j < n) {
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
        int j = s.indexOf(QLatin1Char('\n'), i);
        if (comment)
            *comment = true;
        return (j < 0 ? n : j) - i;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        int j = s.indexOf(QLatin1String("*/"), i + 2);
        if (comment)
            *comment = true;
        return (j < 0 ? n : j + 2) - i;
    }
    if (c == QLatin1Char('$')) {
        // $tag$ ... $tag$ (tag empty or an identifier not starting with a digit)
        int j = i + 1;
        while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
            ++j;
        if (j < n && s[j] == QLatin1Char('$') && !(j > i + 1 && s[i + 1].isDigit())
            && !(i > 0 && isNameChar(s[i - 1]))) {
            const QString tag = s.mid(i, j - i + 1);
            int end = s.indexOf(tag, j + 1);
            return (end < 0 ? n : end + int(tag.size())) - i;
        }
    }
    return 0;
}

} // namespace

ParsedSql parseSql(const QString &text)
{
    ParsedSql out;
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
            if (i + 1 < n && text[i + 1] == QLatin1Char(':')) {
                out.sql += QLatin1String("::");
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && isNameChar(text[j]))
                ++j;
            if (j > i + 1) {
                const QString name = text.mid(i + 1, j - i - 1);
                int index = -1;
                for (int k = 0; k < out.names.size(); ++k)
                    if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) {
                        index = k;
                        break;
                    }
                if (index < 0) {
                    out.names << name;
                    index = int(out.names.size()) - 1;
                }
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
    push(n);
    return out;
}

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

} // namespace db

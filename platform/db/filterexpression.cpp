/*
 * Turns a filter text into a tree of conditions and tests rows against it. Parser splits the whole
 * text into tokens, then descends through OR, AND and NOT to single comparisons, building Logical
 * nodes that own the conditions below them. matches walks the tree and asks the valueOf callback
 * for the fields it meets, so the tree holds no row data and one parse can serve many rows. Text
 * that doesn't fit the grammar throws a UsageError quoting the whole filter, and no partial tree
 * gets out.
 */
#include "filterexpression.h"

#include "error.h"

#include <QDateTime>

#include <vector>

namespace db {

namespace {

struct Token
{
    enum Kind { Name, Text, Number, Op, Open, Close, End } kind;
    QString text;
};

// Ends the list with an End token, so the parser can look at the current token with no bounds
// check.
std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    int i = 0;
    const int n = int(s.size());
    auto bad = [&] { return UsageError(QStringLiteral("Filtro inválido: %1").arg(s)); };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString t;
            ++i;
            while (true) {
                if (i >= n)
                    throw bad();
                if (s[i] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text: 'D''Oeste' gives
                    // D'Oeste. A text left open throws.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        t += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t += s[i++];
            }
            out.push_back({Token::Text, t});
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            int j = s.indexOf(close, i + 1);
            if (j < 0)
                throw bad();
            out.push_back({Token::Name, s.mid(i + 1, j - i - 1)});
            i = j + 1;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n &&
                                   s[i + 1].isDigit())) {
            // A sign touching its digits belongs to the number, so -5 is one token; the grammar
            // has no subtraction to confuse it with.
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            out.push_back({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') ||
                             s[j] == QLatin1Char('.')))
                ++j;
            out.push_back({Token::Name, s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('(')) {
            out.push_back({Token::Open, {}});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.push_back({Token::Close, {}});
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            QString op(c);
            if (i + 1 < n && (s[i + 1] == QLatin1Char('=') ||
                              (c == QLatin1Char('<') && s[i + 1] == QLatin1Char('>'))))
                op += s[++i];
            out.push_back({Token::Op, op});
            ++i;
        } else {
            throw bad();
        }
    }
    out.push_back({Token::End, {}});
    return out;
}

struct Operand
{
    enum Kind { Field, Text, Number, Null } kind;
    QString text;
};

class Comparison : public FilterExpression
{
public:
    Comparison(Operand l, QString op, Operand r)
        : m_l(std::move(l)), m_op(std::move(op)), m_r(std::move(r))
    {}

    bool matches(const ValueOf &valueOf) const override
    {
        // Stays String unless an operand is a field, whose kind then decides how both sides are
        // compared. With two fields the right one counts, being read last; two literals compare as
        // texts.
        FieldKind kind = FieldKind::String;
        QVariant a = value(m_l, valueOf, kind), b = value(m_r, valueOf, kind);
        // Unlike in SQL, null takes part: = holds when both sides are null, <> when exactly one
        // is, and the ordering operators give false. So campo <> 'A' also matches a null campo.
        if (a.isNull() || b.isNull()) {
            const bool both = a.isNull() && b.isNull();
            return m_op == QLatin1String("=") ? both : m_op == QLatin1String("<>") ? !both : false;
        }
        int cmp = 0;
        if (kind == FieldKind::Float || kind == FieldKind::Integer) {
            double x = a.toDouble(), y = b.toDouble();
            cmp = x < y ? -1 : x > y ? 1 : 0;
        } else if (kind == FieldKind::DateTime) {
            QDateTime x = toDateTime(a), y = toDateTime(b);
            cmp = x < y ? -1 : x > y ? 1 : 0;
        } else {
            QString x = a.toString(), y = b.toString();
            // A right-hand literal ending in * makes = a prefix test: 'Jo*' is cut to Jo, which
            // matches João. A star inside a field's own value means nothing special.
            if (m_r.kind == Operand::Text && y.endsWith(QLatin1Char('*')) &&
                m_op.endsWith(QLatin1Char('>')) == false &&
                (m_op == QLatin1String("=") || m_op == QLatin1String("<>"))) {
                const bool prefix = x.startsWith(y.left(y.size() - 1));
                return m_op == QLatin1String("=") ? prefix : !prefix;
            }
            // Case-sensitive and by character code, not by locale: "Z" sorts before "a".
            cmp = x.compare(y);
        }
        if (m_op == QLatin1String("="))
            return cmp == 0;
        if (m_op == QLatin1String("<>"))
            return cmp != 0;
        if (m_op == QLatin1String("<"))
            return cmp < 0;
        if (m_op == QLatin1String(">"))
            return cmp > 0;
        if (m_op == QLatin1String("<="))
            return cmp <= 0;
        return cmp >= 0;
    }

private:
    static QDateTime toDateTime(const QVariant &v)
    {
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime();
        const QString s = v.toString();
        // The first format that fits the whole text wins. A text with no time means midnight, so
        // data <= '05/03/2024' leaves out 05/03/2024 10:00.
        for (const char *f :
             {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            QDateTime d = QDateTime::fromString(s, QLatin1String(f));
            if (d.isValid())
                return d;
        }
        return QDateTime();
    }

    static QVariant value(const Operand &o, const ValueOf &valueOf, FieldKind &kind)
    {
        switch (o.kind) {
        case Operand::Field: {
            auto [v, k] = valueOf(o.text);
            kind = k;
            return v;
        }
        case Operand::Text:
            return o.text;
        case Operand::Number:
            return o.text.toDouble();
        case Operand::Null:
            return QVariant();
        }
        return QVariant();
    }

    Operand m_l;
    QString m_op;
    Operand m_r;
};

class Logical : public FilterExpression
{
public:
    enum Kind { And, Or, Not };
    Logical(Kind k, std::unique_ptr<FilterExpression> a, std::unique_ptr<FilterExpression> b = {})
        : m_kind(k), m_a(std::move(a)), m_b(std::move(b))
    {}
    bool matches(const ValueOf &v) const override
    {
        switch (m_kind) {
        case And:
            // Stops at the first answer that settles it: the right side isn't evaluated when the
            // left is false (for Or, when it is true).
            return m_a->matches(v) && m_b->matches(v);
        case Or:
            return m_a->matches(v) || m_b->matches(v);
        case Not:
            return !m_a->matches(v);
        }
        return false;
    }

private:
    Kind m_kind;
    // m_b is null for Not, which uses only m_a.
    std::unique_ptr<FilterExpression> m_a, m_b;
};

// Recursive descent over the tokens, for one parse. Each level starts at token m_i and leaves it
// just past what it read; OR binds loosest, then AND, then NOT.
class Parser
{
public:
    Parser(const QString &text) : m_text(text), m_t(tokenize(text)) {}

    std::unique_ptr<FilterExpression> parse()
    {
        auto e = orExpr();
        // Tokens left over, as in a = 1 b, refuse the filter. An empty text has already thrown by
        // here, since an operand is expected.
        if (m_t[m_i].kind != Token::End)
            throw bad();
        return e;
    }

private:
    UsageError bad() const { return UsageError(QStringLiteral("Filtro inválido: %1").arg(m_text)); }
    bool keyword(const char *k) const
    {
        return m_t[m_i].kind == Token::Name &&
               m_t[m_i].text.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    }
    std::unique_ptr<FilterExpression> orExpr()
    {
        auto e = andExpr();
        // Chains group to the left: a OR b OR c becomes (a OR b) OR c.
        while (keyword("OR")) {
            ++m_i;
            e = std::make_unique<Logical>(Logical::Or, std::move(e), andExpr());
        }
        return e;
    }
    std::unique_ptr<FilterExpression> andExpr()
    {
        auto e = notExpr();
        while (keyword("AND")) {
            ++m_i;
            e = std::make_unique<Logical>(Logical::And, std::move(e), notExpr());
        }
        return e;
    }
    std::unique_ptr<FilterExpression> notExpr()
    {
        // NOT takes just the next condition: NOT a = 1 AND b = 2 means (NOT a = 1) AND b = 2.
        if (keyword("NOT")) {
            ++m_i;
            return std::make_unique<Logical>(Logical::Not, notExpr());
        }
        if (m_t[m_i].kind == Token::Open) {
            ++m_i;
            auto e = orExpr();
            if (m_t[m_i].kind != Token::Close)
                throw bad();
            ++m_i;
            return e;
        }
        Operand l = operand();
        if (keyword("IS")) {
            ++m_i;
            bool negate = false;
            if (keyword("NOT")) {
                negate = true;
                ++m_i;
            }
            if (!keyword("NULL"))
                throw bad();
            ++m_i;
            // IS NULL needs no node of its own, because Comparison gives = and <> a meaning for
            // null.
            return std::make_unique<Comparison>(
                l, negate ? QStringLiteral("<>") : QStringLiteral("="), Operand{Operand::Null, {}});
        }
        if (m_t[m_i].kind != Token::Op)
            throw bad();
        QString op = m_t[m_i++].text;
        Operand r = operand();
        // Puts the field on the left, leaving the literal on the right where matches looks for the
        // *, and mirrors the operator: 10 <= valor becomes valor >= 10. = and <> read the same
        // both ways.
        if (l.kind != Operand::Field && r.kind == Operand::Field) {
            std::swap(l, r);
            if (op.startsWith(QLatin1Char('<')) && op != QLatin1String("<>"))
                op.replace(0, 1, QLatin1Char('>'));
            else if (op.startsWith(QLatin1Char('>')))
                op.replace(0, 1, QLatin1Char('<'));
        }
        return std::make_unique<Comparison>(l, op, r);
    }
    Operand operand()
    {
        const Token &t = m_t[m_i];
        switch (t.kind) {
        case Token::Name:
            ++m_i;
            if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
                return {Operand::Null, {}};
            return {Operand::Field, t.text};
        case Token::Text:
            ++m_i;
            return {Operand::Text, t.text};
        case Token::Number:
            ++m_i;
            return {Operand::Number, t.text};
        default:
            throw bad();
        }
    }

    QString m_text;
    std::vector<Token> m_t;
    size_t m_i = 0;
};

} // namespace

std::unique_ptr<FilterExpression> FilterExpression::parse(const QString &text)
{
    // The tree keeps its own copies of names and literals, so it outlives this temporary Parser.
    return Parser(text).parse();
}

} // namespace db

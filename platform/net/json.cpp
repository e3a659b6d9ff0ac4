/*
 * Builds JSON text from a tree of values. Objects and arrays gather their members through calls
 * that can be chained, and both toJson() methods wrap a copy of themselves in a value so that one
 * recursive writer produces the text. The writer appends to a single buffer and picks the form by
 * the type that the value holds.
 */
#include "json.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace net {

JsonObject &JsonObject::add(const QString &name, JsonValue value)
{
    m_pairs.emplace_back(name, std::move(value));
    return *this;
}

QByteArray JsonObject::toJson() const
{
    QByteArray out;
    JsonValue(*this).write(out);
    return out;
}

JsonArray &JsonArray::append(JsonValue value)
{
    m_values.push_back(std::move(value));
    return *this;
}

QByteArray JsonArray::toJson() const
{
    QByteArray out;
    JsonValue(*this).write(out);
    return out;
}

// Checking here lets write() copy the text as it stands. " 12.50 " is stored as "12.50" with its
// final zero, while "007", "+1" and ".5" throw.
JsonValue::JsonValue(NumberText n)
{
    static const QRegularExpression number(
        QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    n.text = n.text.trimmed();
    if (!number.match(QString::fromLatin1(n.text)).hasMatch())
        throw std::invalid_argument("not a JSON number: " + n.text.toStdString());
    m_value = std::move(n);
}

QByteArray jsonNumber(double d)
{
    if (!std::isfinite(d))
        return "null";
    // Below 1e15 a whole double is exact and fits a qint64, so 3.0 gives "3". Larger ones take the
    // shortest form: 1e15 gives "1e+15".
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QByteArray::number(qint64(d));
    return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

// A null QString gives an empty literal, not null.
QByteArray jsonString(const QString &s)
{
    QByteArray out;
    out.reserve(s.size() + 2);
    out += '"';
    for (char c : s.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xf];
                out += hex[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

// Arrays and objects call write() again for their members on the same buffer, with a comma before
// each member but the first. An empty one gives just its brackets.
void JsonValue::write(QByteArray &out) const
{
    struct Writer
    {
        QByteArray &out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(qint64 n) const { out += QByteArray::number(n); }
        void operator()(double d) const { out += jsonNumber(d); }
        void operator()(const QString &s) const { out += jsonString(s); }
        void operator()(const NumberText &n) const { out += n.text; }
        void operator()(const std::shared_ptr<JsonArray> &a) const
        {
            out += '[';
            bool first = true;
            for (const JsonValue &v : a->values()) {
                if (!first)
                    out += ',';
                first = false;
                v.write(out);
            }
            out += ']';
        }
        void operator()(const std::shared_ptr<JsonObject> &o) const
        {
            out += '{';
            bool first = true;
            for (const auto &[name, v] : o->pairs()) {
                if (!first)
                    out += ',';
                first = false;
                out += jsonString(name);
                out += ':';
                v.write(out);
            }
            out += '}';
        }
    };
    std::visit(Writer{out}, m_value);
}

} // namespace net

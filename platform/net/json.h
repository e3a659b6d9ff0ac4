#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace net {

class JsonValue;

/// A JSON object that keeps its pairs in the order they were added (receivers of the suite read
/// documents whose pairs come in a fixed order; QJsonObject sorts its keys).
class JsonObject
{
public:
    /// Appends a pair; a name already present is appended again, as the suite's writer does.
    JsonObject &add(const QString &name, JsonValue value);
    const std::vector<std::pair<QString, JsonValue>> &pairs() const { return m_pairs; }
    bool isEmpty() const { return m_pairs.empty(); }

    /// Compact UTF-8 text.
    QByteArray toJson() const;

private:
    std::vector<std::pair<QString, JsonValue>> m_pairs;
};

class JsonArray
{
public:
    JsonArray &append(JsonValue value);
    const std::vector<JsonValue> &values() const { return m_values; }
    QByteArray toJson() const;

private:
    std::vector<JsonValue> m_values;
};

/// Null, true/false, a number, a string, an array or an object.
class JsonValue
{
public:
    /// A number written as the given text (digits, sign, point, exponent), as a caller's key
    /// travels. @throw std::invalid_argument when the text is not a JSON number.
    struct NumberText
    {
        QByteArray text;
    };

    JsonValue() = default; ///< null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : m_value(b) {}
    JsonValue(int n) : m_value(double(n)) {}
    JsonValue(qint64 n) : m_value(n) {}
    JsonValue(double d) : m_value(d) {}
    JsonValue(const QString &s) : m_value(s) {}
    JsonValue(const char *s) : m_value(QString::fromUtf8(s)) {}
    JsonValue(NumberText n);
    JsonValue(JsonArray a) : m_value(std::make_shared<JsonArray>(std::move(a))) {}
    JsonValue(JsonObject o) : m_value(std::make_shared<JsonObject>(std::move(o))) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    void write(QByteArray &out) const;

private:
    std::variant<std::monostate, bool, qint64, double, QString, NumberText,
                 std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>>
        m_value;
};

/// The JSON text of a number: integral values without a fraction, others in their shortest
/// exact form; NaN and infinities (no JSON form) are written as null.
QByteArray jsonNumber(double d);
/// A JSON string literal (quotes, escapes of control characters, UTF-8 otherwise).
QByteArray jsonString(const QString &s);

} // namespace net

#pragma once

#include "types.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

/// One parameter of an SQL text (`:name` or `:1`). The value is a QVariant (null = SQL NULL);
/// an explicit DataType set before the value decides how it is bound.
class Param
{
public:
    Param() = default;
    explicit Param(QString name, DataType type = DataType::Unknown,
                   ParamDirection direction = ParamDirection::Input, QVariant value = {})
        : m_name(std::move(name)), m_type(type), m_direction(direction), m_value(std::move(value))
    {}

    const QString &name() const { return m_name; }
    DataType dataType() const { return m_type; }
    void setDataType(DataType type) { m_type = type; }
    ParamDirection direction() const { return m_direction; }
    void setDirection(ParamDirection direction) { m_direction = direction; }

    const QVariant &value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    bool isNull() const { return m_value.isNull(); }
    void clear() { m_value = QVariant(); }

    // Typed setters also set the DataType, as Delphi's AsX setters do.
    void setAsString(const QString &v)
    {
        m_type = DataType::String;
        m_value = v;
    }
    void setAsFloat(double v)
    {
        m_type = DataType::Float;
        m_value = v;
    }
    void setAsInteger(qint64 v)
    {
        m_type = DataType::Integer;
        m_value = v;
    }
    void setAsDateTime(const QDateTime &v)
    {
        m_type = DataType::DateTime;
        m_value = v;
    }
    void setAsBlob(const QByteArray &v)
    {
        m_type = DataType::Blob;
        m_value = v;
    }
    void setAsBoolean(bool v)
    {
        m_type = DataType::Boolean;
        m_value = v;
    }

    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDateTime asDateTime() const;

private:
    QString m_name;
    DataType m_type = DataType::Unknown;
    ParamDirection m_direction = ParamDirection::Input;
    QVariant m_value;
};

} // namespace db

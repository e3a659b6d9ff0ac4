/*
 * Reads a parameter's QVariant back as plain types; what cannot be converted becomes zero or an
 * invalid date.
 */
#include "param.h"

namespace db {

QString Param::asString() const
{
    return m_value.isNull() ? QString() : m_value.toString();
}

double Param::asFloat() const
{
    return m_value.toDouble();
}

qint64 Param::asInteger() const
{
    return m_value.toLongLong();
}

QDateTime Param::asDateTime() const
{
    return m_value.toDateTime();
}

} // namespace db

#include "fieldtext.h"

#include <platform/ui/formats.h>

#include <platform/db/error.h>
#include <platform/db/field.h>

namespace ui {

QString fieldText(const db::Field &field, const QVariant &value, bool display)
{
    if (value.isNull())
        return {};
    const bool formatted = display && !field.displayFormat().isEmpty();
    switch (field.kind()) {
    case db::FieldKind::Float:
        return formatFloat(formatted ? field.displayFormat() : QString(), value.toDouble());
    case db::FieldKind::Integer:
        return formatted ? formatFloat(field.displayFormat(), value.toDouble())
                         : QString::number(value.toLongLong());
    case db::FieldKind::DateTime:
        return formatDateTime(formatted ? field.displayFormat() : QStringLiteral("c"),
                              value.toDateTime());
    default:
        return field.format(value, display);
    }
}

QString fieldText(const db::Field &field, bool display)
{
    return fieldText(field, field.value(), display);
}

void setFieldText(db::Field &field, const QString &text)
{
    switch (field.kind()) {
    case db::FieldKind::Float:
    case db::FieldKind::Integer: {
        if (text.trimmed().isEmpty()) {
            field.clear();
            return;
        }
        const std::optional<double> v = parseFloat(text);
        if (!v)
            throw db::UsageError(
                QStringLiteral("'%1' não é um valor numérico válido para o campo %2")
                    .arg(text, field.fieldName()));
        field.setAsFloat(*v);
        return;
    }
    case db::FieldKind::DateTime: {
        if (text.trimmed().isEmpty()) {
            field.clear();
            return;
        }
        const std::optional<QDateTime> d = parseDateTime(text);
        if (!d)
            throw db::UsageError(QStringLiteral("'%1' não é uma data válida para o campo %2")
                                     .arg(text.trimmed(), field.fieldName()));
        field.setAsDateTime(*d);
        return;
    }
    default:
        field.setAsString(text);
        return;
    }
}

} // namespace ui

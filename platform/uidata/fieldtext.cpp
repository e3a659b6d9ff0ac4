/*
 * Converts between field values and the text shown or typed for them, choosing the conversion by
 * the field's kind. Numbers and date-times use the shared formatting and parsing helpers, other
 * kinds the field's own format() and setAsString(). On the way in, blank text clears a number or
 * date, and text that does not parse throws before the field is touched.
 */
#include "fieldtext.h"

#include <platform/ui/formats.h>

#include <platform/db/displayformat.h>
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
        // Goes through double only when a display format applies; otherwise the digits come
        // straight from the 64-bit integer, with no rounding of large values.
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

namespace {

// A typed date whose only fault is its year (0000, or more than four digits): outside the calendar
// the columns hold rather than no date at all.
bool yearOutsideTheCalendar(const QString &t)
{
    // With "/" as the separator, "31/12/20245" yields the year "20245"; with 2000 in its place the
    // rest parses, so only the year was at fault. "31/02/20245" still fails and counts as no date.
    // 2000 is a leap year, so 29/02 passes too.
    const qsizetype last = t.lastIndexOf(formatSettings().dateSeparator);
    if (last < 0)
        return false;
    qsizetype end = last + 1;
    while (end < t.size() && t[end].isDigit())
        ++end;
    const QString year = t.mid(last + 1, end - last - 1);
    if (year.size() < 4 || (year.size() == 4 && year.toInt() != 0))
        return false;
    return parseDateTime(t.left(last + 1) + QStringLiteral("2000") + t.mid(end)).has_value();
}

} // namespace

void setFieldDateText(db::Field &field, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        field.clear();
        return;
    }
    const std::optional<QDateTime> d = parseDateTime(t);
    if (!d) {
        if (yearOutsideTheCalendar(t))
            db::throwDateOutOfRange(t, field.displayLabel());
        throw db::UsageError(QStringLiteral("'%1' não é uma data válida para o campo %2")
                                 .arg(t, field.displayLabel()));
    }
    // Checked before the write, so a date that parses but is out of range leaves the field as it
    // was.
    db::checkDateRange(*d, field.displayLabel(), t);
    field.setAsDateTime(*d);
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
                    .arg(text.trimmed(), field.displayLabel()));
        field.setAsFloat(*v);
        return;
    }
    case db::FieldKind::DateTime:
        setFieldDateText(field, text);
        return;
    default:
        field.setAsString(text);
        return;
    }
}

} // namespace ui

#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Field;
}

namespace ui {

/// The text of a value of field on screen, by the layer's format settings (ui::formatSettings,
/// whatever the process locale), as the original's field texts follow the global
/// DecimalSeparator and ShortDateFormat.
///  - display (grids, labels, edits out of focus): the field's DisplayFormat when it has one;
///  - otherwise, and always when editing: a number in general form ("1234,5"), a whole number as
///    digits, a date-time as the short date, with the time when it is not midnight;
///  - other kinds as the field gives them. NULL gives the empty text.
QString fieldText(const db::Field &field, const QVariant &value, bool display);
/// The same for the field's current value.
QString fieldText(const db::Field &field, bool display);

/// Writes a text the user typed to field: a number with the settings' separators (thousand
/// separators only between groups of three digits), a date (and time) as day/month/year, the
/// empty text as NULL for numbers and dates; other kinds take the text as it stands.
/// @throw db::UsageError (Portuguese, naming the field by its caption) for text that is no valid
///        value, or a date outside the calendar the columns hold (01/01/0001 to 31/12/9999).
void setFieldText(db::Field &field, const QString &text);
/// Writes a date (and time) typed as day/month/year to field, as setFieldText does for a date
/// field; the empty text is NULL.
void setFieldDateText(db::Field &field, const QString &text);

} // namespace ui

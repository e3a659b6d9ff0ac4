#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

/// FloatToStr: up to 15 significant digits, the default QLocale's decimal separator, no groups.
QString floatToString(double value);
/// DateTimeToStr: the default QLocale's short date, then the time when it is not midnight.
QString dateTimeToString(const QDateTime &value);
/// FormatFloat with a Delphi format ("#,##0.00", "0.000", sections separated by ';').
QString formatFloat(const QString &format, double value);
/// FormatDateTime with a Delphi format ("dd/mm/yyyy hh:nn:ss").
QString formatDateTime(const QString &format, const QDateTime &value);
/// A typed text as a number (default QLocale, then C); empty = NULL.
/// @throw UsageError "'x' não é um valor numérico válido" naming field.
QVariant coerceNumber(const QString &text, const QString &field);
/// A typed text as a date-time (dd/MM/yyyy [hh:mm[:ss]] or ISO); empty = NULL.
/// @throw UsageError "'x' não é uma data válida".
QVariant coerceDateTime(const QString &text, const QString &field);

} // namespace db

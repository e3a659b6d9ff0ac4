#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

#include <optional>

// The one implementation of the suite's display formats, below the database layer: fields, grids,
// controls, listings and reports all render through it, so a value shows alike everywhere. The
// separators come from FormatSettings (pt_BR), never from the process locale.

namespace text {

/// Separators and names used by the display formats; pt_BR unless changed.
struct FormatSettings
{
    QChar thousandSeparator = QLatin1Char('.');
    QChar decimalSeparator = QLatin1Char(',');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

/// The settings every formatting function uses by default.
const FormatSettings &formatSettings();
void setFormatSettings(const FormatSettings &settings);

/// Renders value with a float display format of the original ("###,###,##0.00", ",0.00",
/// "Total:,0", "0%", "#,##0.00;(#,##0.00);Zero"):
///  - `0` digit, `#` optional digit, the first `.` places the decimal separator, a `,` anywhere
///    before it groups thousands; quoted text ('..' or "..") and other characters are literal;
///  - up to three sections "positive;negative;zero": with a negative section the value is
///    written without sign, otherwise a leading "-"; a value that rounds to zero uses the zero
///    section when there is one and never shows a sign;
///  - rounding is half away from zero at the format's decimals, on the value's first 15
///    significant digits (what the user typed, not the binary noise);
///  - an empty format writes the value in general form ("1234,5").
QString formatFloat(const QString &format, double value,
                    const FormatSettings &settings = formatSettings());

/// Renders a date-time with a display format of the original: d dd ddd dddd ddddd, m mm mmm
/// mmmm (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, am/pm, a/p, "/" and ":"
/// as the separators, quoted literals, c (short date, then the time when not midnight).
/// An invalid date-time gives the empty text.
QString formatDateTime(const QString &format, const QDateTime &value,
                       const FormatSettings &settings = formatSettings());

/// The short date as date edits show and take it: day and month of two digits, the year of
/// four when the short date has more than two ("dd/mm/yyyy").
QString editDateFormat(const FormatSettings &settings = formatSettings());
/// The edit mask of date edits for that format ("!99/99/9999;1;_"), literals kept.
QString dateEditMask(const FormatSettings &settings = formatSettings());

/// Reads a number typed by the user: optional sign, thousand separators between groups of three
/// digits ("1.234.567,8"), the decimal separator of the settings. Nothing for text that is not a
/// number (or is empty), also for a thousand separator out of place ("1234.56", "1.5").
std::optional<double> parseFloat(const QString &text,
                                 const FormatSettings &settings = formatSettings());

/// Reads a date (and optional time) typed as day/month/year [hh:nn[:ss]]; two-digit years
/// fall in 1950..2049. Nothing for text that is not a valid date.
std::optional<QDateTime> parseDateTime(const QString &text,
                                       const FormatSettings &settings = formatSettings());

} // namespace text

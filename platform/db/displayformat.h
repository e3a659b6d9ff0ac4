#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

/// A typed text as a number, read as the controls read it (`text::parseFloat`, pt_BR, whatever
/// the process locale), else as code writes one ("1234.5"); empty = NULL.
/// @throw UsageError "'x' não é um valor numérico válido" naming field.
QVariant coerceNumber(const QString &text, const QString &field);
/// A typed text as a date-time (dd/MM/yyyy [hh:mm[:ss]] or ISO); empty = NULL.
/// @throw UsageError "'x' não é uma data válida".
QVariant coerceDateTime(const QString &text, const QString &field);
/// Refuses a date outside the calendar the columns hold, 01/01/0001 to 31/12/9999 (the server
/// would write a year 10000 as "10000-..." and read it back as no date, and refuse a year before
/// 1 in English). An invalid date-time passes (it is no date at all).
/// @throw UsageError naming field (a caption; none: the value alone) and shown (the value as
///        typed; empty: the date as dd/mm/yyyy).
void checkDateRange(const QDateTime &value, const QString &field = {}, const QString &shown = {});
/// The refusal of checkDateRange for a date shown as shown (as typed).
[[noreturn]] void throwDateOutOfRange(const QString &shown, const QString &field = {});

} // namespace db

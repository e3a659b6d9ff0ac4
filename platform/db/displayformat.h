#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

/// A typed text as a number (default QLocale, then C); empty = NULL.
/// @throw UsageError "'x' não é um valor numérico válido" naming field.
QVariant coerceNumber(const QString &text, const QString &field);
/// A typed text as a date-time (dd/MM/yyyy [hh:mm[:ss]] or ISO); empty = NULL.
/// @throw UsageError "'x' não é uma data válida".
QVariant coerceDateTime(const QString &text, const QString &field);

} // namespace db

#include "displayformat.h"

#include "error.h"

#include <platform/text/formats.h>

#include <QLocale>

#include <cmath>

namespace db {

QVariant coerceNumber(const QString &text, const QString &field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    // As the controls read typed numbers (pt_BR, never the process locale); a text written by
    // code or the server ("1234.5") is read as written.
    if (const std::optional<double> typed = text::parseFloat(t))
        return QVariant(*typed);
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        throw UsageError(
            QStringLiteral("'%1' não é um valor numérico válido para o campo %2").arg(text, field));
    return QVariant(d);
}

QVariant coerceDateTime(const QString &text, const QString &field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    for (const char *f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy",
                          "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd", "dd/MM/yy"}) {
        QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            if (QLatin1String(f) == QLatin1String("dd/MM/yy") && d.date().year() < 1950)
                d = d.addYears(100);
            return QVariant(d);
        }
    }
    throw UsageError(QStringLiteral("'%1' não é uma data válida para o campo %2").arg(text, field));
}

void checkDateRange(const QDateTime &value, const QString &field, const QString &shown)
{
    if (!value.isValid())
        return;
    const QDate d = value.date();
    if (d >= QDate(1, 1, 1) && d <= QDate(9999, 12, 31))
        return;
    throwDateOutOfRange(shown.isEmpty() ? d.toString(QStringLiteral("dd/MM/yyyy")) : shown, field);
}

void throwDateOutOfRange(const QString &shown, const QString &field)
{
    if (field.isEmpty())
        throw UsageError(QStringLiteral("A data %1 está fora do intervalo aceito (de 01/01/0001 a "
                                        "31/12/9999); nada foi gravado.")
                             .arg(shown));
    throw UsageError(QStringLiteral("A data %1 está fora do intervalo aceito pelo campo %2 (de "
                                    "01/01/0001 a 31/12/9999); nada foi gravado.")
                         .arg(shown, field));
}

} // namespace db

#include "displayformat.h"

#include "error.h"

#include <QLocale>

#include <cmath>

namespace db {

QVariant coerceNumber(const QString &text, const QString &field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    QLocale loc;
    double d = loc.toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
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

} // namespace db

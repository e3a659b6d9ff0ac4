#include "displayformat.h"

#include "error.h"

#include <platform/text/formats.h>

#include <QLocale>

#include <charconv>
#include <cmath>
#include <optional>

namespace db {

namespace {

// Digits with at most one decimal separator between digits and a leading minus, the plain
// form a control or code hands over most of the time: read straight, as text::parseFloat reads
// it. Nothing for any other text (thousand separators, blanks, a plus): parseFloat reads it.
std::optional<double> plainNumber(const QString &t)
{
    const text::FormatSettings &settings = text::formatSettings();
    const char16_t decimal = settings.decimalSeparator.unicode();
    if ((decimal >= u'0' && decimal <= u'9') || decimal == u'-' ||
        decimal == settings.thousandSeparator.unicode())
        return std::nullopt;
    constexpr qsizetype kRoom = 64;
    const qsizetype n = t.size();
    if (n == 0 || n > kRoom)
        return std::nullopt;
    const char16_t *p = reinterpret_cast<const char16_t *>(t.constData());
    char digits[kRoom];
    qsizetype i = 0, point = -1;
    if (p[0] == u'-')
        digits[i++] = '-';
    const qsizetype first = i;
    for (; i < n; ++i) {
        if (p[i] >= u'0' && p[i] <= u'9')
            digits[i] = char(p[i]);
        else if (p[i] == decimal && point < 0)
            digits[point = i] = '.';
        else
            return std::nullopt;
    }
    if (i == first || point == first || point == n - 1)
        return std::nullopt;
    double d = 0;
    const auto read = std::from_chars(digits, digits + n, d);
    if (read.ec != std::errc() || read.ptr != digits + n)
        return std::nullopt;
    return d;
}

// n digits of t from position at; -1 when one of them is no digit.
int digitsAt(const char16_t *t, qsizetype at, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = t[at + i];
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// dd/MM/yyyy [HH:mm[:ss]] and yyyy-MM-dd[( |T)HH:mm:ss] with every digit written, read
// straight. Nothing for any other text, an invalid date or time, or a clock reading the zone
// skips: QDateTime::fromString decides those.
std::optional<QDateTime> plainDateTime(const QString &t)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(t.constData());
    const qsizetype n = t.size();
    int y = -1, mo = -1, d = -1, h = 0, mi = 0, s = 0;
    if ((n == 10 || n == 16 || n == 19) && p[2] == u'/' && p[5] == u'/') {
        d = digitsAt(p, 0, 2);
        mo = digitsAt(p, 3, 2);
        y = digitsAt(p, 6, 4);
        if (n > 10) {
            if (p[10] != u' ' || p[13] != u':' || (n == 19 && p[16] != u':'))
                return std::nullopt;
            h = digitsAt(p, 11, 2);
            mi = digitsAt(p, 14, 2);
            s = n == 19 ? digitsAt(p, 17, 2) : 0;
        }
    } else if ((n == 10 || n == 19) && p[4] == u'-' && p[7] == u'-') {
        y = digitsAt(p, 0, 4);
        mo = digitsAt(p, 5, 2);
        d = digitsAt(p, 8, 2);
        if (n == 19) {
            if ((p[10] != u' ' && p[10] != u'T') || p[13] != u':' || p[16] != u':')
                return std::nullopt;
            h = digitsAt(p, 11, 2);
            mi = digitsAt(p, 14, 2);
            s = digitsAt(p, 17, 2);
        }
    } else {
        return std::nullopt;
    }
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime value(date, time);
    if (!value.isValid() || value.date() != date || value.time() != time)
        return std::nullopt;
    return value;
}

} // namespace

QVariant coerceNumber(const QString &text, const QString &field)
{
    if (const std::optional<double> plain = plainNumber(text))
        return QVariant(*plain);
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
    if (std::optional<QDateTime> plain = plainDateTime(text))
        return QVariant(std::move(*plain));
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
    static const QDate first(1, 1, 1), last(9999, 12, 31);
    const QDate d = value.date();
    if (d >= first && d <= last)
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

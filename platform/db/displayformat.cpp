#include "displayformat.h"

#include "error.h"

#include <QLocale>

#include <cmath>

namespace db {

QString floatToString(double value)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(value, 'g', 15);
}

QString dateTimeToString(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    QString text = value.date().toString(dateFormat);
    if (value.time() != QTime(0, 0))
        text += value.time().toString(QStringLiteral(" HH:mm:ss"));
    return text;
}

QString formatFloat(const QString &format, double value)
{
    QStringList sections = format.split(QLatin1Char(';'));
    QString section = sections.value(0);
    bool negative = value < 0;
    if (negative && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        value = -value;
        negative = false;
    } else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    // literal text before the first and after the last placeholder
    auto isPlaceholder = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i)
        if (isPlaceholder(section[i]) && section[i] != QLatin1Char('.') && section[i] != QLatin1Char(',')) {
            if (first < 0)
                first = i;
            last = i;
        }
    auto literal = [](QString s) {
        s.remove(QLatin1Char('"'));
        s.remove(QLatin1Char('\''));
        return s;
    };
    if (first < 0)
        return literal(section);
    // decimal point may sit after the last digit placeholder ("0.")
    int pointAt = section.indexOf(QLatin1Char('.'), first);
    const QString body = section.mid(first, last - first + 1);
    const QString prefix = literal(section.left(first));
    const QString suffix = literal(section.mid(last + 1));
    const int point = body.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? body : body.left(point);
    const QString decPart = point < 0 ? QString() : body.mid(point + 1);
    const bool groups = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minDec = int(decPart.count(QLatin1Char('0')));
    const int maxDec = minDec + int(decPart.count(QLatin1Char('#')));
    (void)pointAt;

    QString digits = QString::number(std::fabs(value), 'f', maxDec);
    QString ip = digits, dp;
    int dot = digits.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        ip = digits.left(dot);
        dp = digits.mid(dot + 1);
    }
    while (dp.size() > minDec && dp.endsWith(QLatin1Char('0')))
        dp.chop(1);
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    const QLocale loc;
    if (groups) {
        QString g;
        for (int i = 0; i < ip.size(); ++i) {
            if (i > 0 && (ip.size() - i) % 3 == 0)
                g += loc.groupSeparator();
            g += ip[i];
        }
        ip = g;
    }
    QString out = ip;
    if (!dp.isEmpty())
        out += loc.decimalPoint() + dp;
    if (out.isEmpty())
        out = QStringLiteral("0");
    const bool isZero = QString(ip + dp).count(QLatin1Char('0')) == QString(ip + dp).size() - ip.count(loc.groupSeparator());
    if (negative && !isZero)
        out.prepend(QLatin1Char('-'));
    return prefix + out + suffix;
}

QString formatDateTime(const QString &format, const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const QLocale loc;
    QString out;
    const QString f = format;
    const int n = int(f.size());
    bool lastWasHour = false;
    for (int i = 0; i < n;) {
        const QChar c = f[i].toLower();
        int run = 1;
        while (i + run < n && f[i + run].toLower() == c)
            ++run;
        if (f[i] == QLatin1Char('"') || f[i] == QLatin1Char('\'')) {
            int j = f.indexOf(f[i], i + 1);
            if (j < 0)
                j = n;
            out += f.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        switch (c.unicode()) {
        case 'y':
            out += run <= 2 ? value.date().toString(QStringLiteral("yy")) : value.date().toString(QStringLiteral("yyyy"));
            break;
        case 'm':
            if (lastWasHour && run <= 2)
                out += value.time().toString(run == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
            else
                out += run == 1   ? QString::number(value.date().month())
                       : run == 2 ? value.date().toString(QStringLiteral("MM"))
                       : run == 3 ? loc.monthName(value.date().month(), QLocale::ShortFormat)
                                  : loc.monthName(value.date().month(), QLocale::LongFormat);
            break;
        case 'd':
            out += run == 1   ? QString::number(value.date().day())
                   : run == 2 ? value.date().toString(QStringLiteral("dd"))
                   : run == 3 ? loc.dayName(value.date().dayOfWeek(), QLocale::ShortFormat)
                              : loc.dayName(value.date().dayOfWeek(), QLocale::LongFormat);
            break;
        case 'h':
            out += value.time().toString(run == 1 ? QStringLiteral("H") : QStringLiteral("HH"));
            break;
        case 'n':
            out += value.time().toString(run == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
            break;
        case 's':
            out += value.time().toString(run == 1 ? QStringLiteral("s") : QStringLiteral("ss"));
            break;
        case 'z':
            out += value.time().toString(run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z"));
            break;
        default:
            out += f.mid(i, run);
            break;
        }
        if (c != QLatin1Char(' ') && c != QLatin1Char(':'))
            lastWasHour = c == QLatin1Char('h');
        i += run;
    }
    return out;
}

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
        throw UsageError(QStringLiteral("'%1' não é um valor numérico válido para o campo %2").arg(text, field));
    return QVariant(d);
}

QVariant coerceDateTime(const QString &text, const QString &field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    for (const char *f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss",
                          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd", "dd/MM/yy"}) {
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

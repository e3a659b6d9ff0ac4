/*
 * Converts numbers, dates and times to text by display masks, and typed text back to values, with
 * the separators and default formats of a FormatSettings. formatFloat picks a section of the
 * parsed mask, roundedDigits turns the value into decimal digits, and renderSection fits those
 * digits into the placeholders. formatDateTime walks its mask token by token and renders nested
 * formats the same way. parseFloat and parseDateTime give no value for text they do not recognise.
 * The current settings are one shared object, while the parsed number masks are cached per thread.
 */
#include "formats.h"

#include <QHash>
#include <QVarLengthArray>

#include <QLocale>
#include <QRegularExpression>

#include <mutex>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace text {

namespace {

FormatSettings &settingsInstance()
{
    static FormatSettings settings;
    return settings;
}

// ---- float display formats ----------------------------------------------------------------

struct Item
{
    enum Kind { Digit, OptionalDigit, DecimalPoint, Literal } kind;
    QString text;
};

// One section of a number mask, ready for rendering: the items in mask order and the counts that
// renderSection needs before it writes the first digit.
struct Section
{
    std::vector<Item> items;
    bool grouping = false;
    int integerPlaces = 0;
    // Digits written at least, padded with zeros on the left: 1 for "#,##0", 3 for "000".
    int minimumInteger = 0;
    int decimalPlaces = 0;
    // Decimals kept even when zero: for "0.0#" it is 1 while decimalPlaces is 2.
    int minimumDecimals = 0;
    qsizetype literalLength = 0; // of all literals together
};

// Cuts a mask at the semicolons outside quotes. The quotes stay in the sections, since
// parseSection still needs them to tell literals from placeholders. There is always at least one
// section, an empty one for an empty mask.
QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// Reads one section from left to right into items and counts. For "#,##0.00" it gives four integer
// places, grouping, a decimal point and two decimal places, both required. The comma leaves no
// item, because renderSection places the separators by digit count and not by where the comma
// stood.
Section parseSection(const QString &text)
{
    Section s;
    bool afterPoint = false;
    auto literal = [&s](const QString &t) {
        if (!s.items.empty() && s.items.back().kind == Item::Literal)
            s.items.back().text += t;
        else
            s.items.push_back({Item::Literal, t});
        s.literalLength += t.size();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = text.indexOf(c, i + 1);
            const int stop = end < 0 ? text.size() : end;
            literal(text.mid(i + 1, stop - i - 1));
            // The loop's own step then skips the closing quote. A quote that is never closed takes
            // the rest of the section as literal.
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool required = c == QLatin1Char('0');
            s.items.push_back({required ? Item::Digit : Item::OptionalDigit, {}});
            if (afterPoint) {
                ++s.decimalPlaces;
                // The last '0' after the point sets the minimum, so a '#' before it counts as
                // required too.
                if (required)
                    s.minimumDecimals = s.decimalPlaces;
            } else {
                ++s.integerPlaces;
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            s.items.push_back({Item::DecimalPoint, {}});
        } else if (c == QLatin1Char(',') && !afterPoint) {
            s.grouping = true;
        } else {
            literal(QString(c));
        }
    }
    // Required integer digits run from the first '0' to the decimal point.
    int place = 0;
    for (const Item &item : s.items) {
        if (item.kind == Item::DecimalPoint)
            break;
        if (item.kind == Item::Digit || item.kind == Item::OptionalDigit) {
            if (item.kind == Item::Digit && s.minimumInteger == 0)
                s.minimumInteger = s.integerPlaces - place;
            ++place;
        }
    }
    return s;
}

// Digits as characters, in place up to a size no money or quantity reaches.
using DigitText = QVarLengthArray<char, 48>;

struct Digits
{
    DigitText integer;  // no leading zeros; empty for zero
    DigitText fraction; // exactly the requested decimals
    bool zero = true;
};

void appendChars(DigitText &to, const char *from, qsizetype count)
{
    to.append(from, count);
}

void appendZeros(DigitText &to, qsizetype count)
{
    to.resize(to.size() + count, '0');
}

// Pads with zeros on the left to minimumDigits: 5 with two digits becomes "05", which keeps a
// fraction's leading zeros.
void appendNumber(DigitText &to, std::uint64_t n, int minimumDigits)
{
    char digits[24];
    char *end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    appendZeros(to, std::max<qsizetype>(0, minimumDigits - (end - digits)));
    appendChars(to, digits, end - digits);
}

// roundedDigits for a value of few decimal places, without its decimal text: when |value| x 10^k
// comes out a whole number N below 10^15, the first 15 significant digits of |value| are N's (the
// product's one rounding moves it by far less than half a unit of the 15th digit). False, out
// untouched, when no k up to two past the decimals gives one.
bool fewPlacesDigits(double value, int decimals, Digits &out)
{
    constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr std::uint64_t kWholePowers[] = {1,
                                              10,
                                              100,
                                              1000,
                                              10000,
                                              100000,
                                              1000000,
                                              10000000,
                                              100000000,
                                              1000000000,
                                              10000000000,
                                              100000000000,
                                              1000000000000,
                                              10000000000000,
                                              100000000000000,
                                              1000000000000000};
    constexpr int kMostPlaces = 15;
    const double a = std::fabs(value);
    // Tries the fewest places first, so 12.5 is found at k = 1 as 125.
    for (int k = 0; k <= std::min(decimals + 2, kMostPlaces); ++k) {
        const double scaled = a * kPowers[k];
        if (!(scaled < 1e15))
            return false;
        if (scaled != std::floor(scaled))
            continue;
        std::uint64_t n = std::uint64_t(scaled);
        int places = k;
        // 2.675 at two decimals is found at k = 3 as 2675: kept is 267, the first dropped digit is
        // 5, so n becomes 268 and is split below into 2 and 68.
        if (k > decimals) {
            // Half away from zero on the first digit dropped.
            const std::uint64_t kept = n / kWholePowers[k - decimals];
            const std::uint64_t firstDropped = n / kWholePowers[k - decimals - 1] % 10;
            n = kept + (firstDropped >= 5 ? 1 : 0);
            places = decimals;
        }
        const std::uint64_t whole = n / kWholePowers[places];
        if (whole > 0)
            appendNumber(out.integer, whole, 0);
        if (places > 0)
            appendNumber(out.fraction, n % kWholePowers[places], places);
        appendZeros(out.fraction, decimals - places);
        out.zero = n == 0;
        return true;
    }
    return false;
}

// Rounds |value| half away from zero at `decimals`, on its first 15 significant digits, into
// out (empty).
void roundedDigits(double value, int decimals, Digits &out)
{
    // What follows is for values with more places than that, or of 10^15 and above.
    if (fewPlacesDigits(value, decimals, out))
        return;
    char buffer[64];
    // the text of printf's "%.14e", without printf's cost
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, 14);
    const char *e = std::find(buffer, written.ptr, 'e');
    DigitText d; // value = 0.d * 10^point
    for (const char *c = buffer; c != e; ++c) {
        if (*c != '.')
            d.append(*c);
    }
    const char *exponent = e + 1;
    if (exponent != written.ptr && *exponent == '+')
        ++exponent;
    int point = 0;
    std::from_chars(exponent, written.ptr, point);
    ++point;
    if (std::all_of(d.cbegin(), d.cend(), [](char c) { return c == '0'; })) {
        d.clear();
        point = 0;
    }
    // Digits kept, counted from the start of d: 123.456789 has point 3, so two decimals keep 5 of
    // them.
    const int keep = point + decimals;
    // Even the first digit lies beyond the rounding place, as for 0.0001234567 at two decimals
    // (point -3, keep -1), so the result is zero. out.zero keeps its initial true.
    if (keep < 0) {
        appendZeros(out.fraction, decimals);
        return;
    }
    if (keep < int(d.size())) {
        const bool up = d[keep] >= '5';
        d.resize(keep);
        if (up) {
            // The carry runs left through the nines: 0.999999 at two decimals keeps "99", which
            // becomes "00" and then "100" with point moved from 0 to 1, giving 1 and "00". With
            // nothing kept, i starts at -1 and the digit 1 is inserted directly.
            int i = keep - 1;
            while (i >= 0 && d[i] == '9')
                d[i--] = '0';
            if (i < 0) {
                d.insert(d.begin(), '1');
                ++point;
            } else {
                ++d[i];
            }
        }
    } else {
        appendZeros(d, keep - d.size());
    }
    if (point > 0) {
        qsizetype first = 0; // the integer part without its leading zeros
        while (first < point && d[first] == '0')
            ++first;
        appendChars(out.integer, d.data() + first, point - first);
        appendChars(out.fraction, d.data() + point, d.size() - point);
    } else {
        // 0.0123456 has point -1, so its fraction starts with one zero before the digits.
        appendZeros(out.fraction, -point);
        appendChars(out.fraction, d.data(), d.size());
    }
    out.zero = std::all_of(d.cbegin(), d.cend(), [](char c) { return c == '0'; });
}

// Walks the mask's items and fits the digits into them. The integer and the fraction get their
// final lengths before the buffer is sized, so that its size is an upper bound of what is written.
// The minus sign is written only when the caller asks, in front of everything, literals included.
QString renderSection(const Section &s, const Digits &digits, const FormatSettings &settings,
                      bool minus = false)
{
    DigitText integer;
    if (digits.integer.size() < s.minimumInteger)
        appendZeros(integer, s.minimumInteger - digits.integer.size());
    appendChars(integer, digits.integer.data(), digits.integer.size());
    qsizetype fractionSize = digits.fraction.size();
    // Optional zeros at the end are dropped: 2.50 in "0.0#" shows one decimal, and 3 in "0.##"
    // shows none and no decimal separator either.
    while (fractionSize > s.minimumDecimals && digits.fraction[fractionSize - 1] == '0')
        --fractionSize;

    const int width = int(integer.size());
    const int places = s.integerPlaces;
    // Written in place: the sign, the digits with their separators, the decimal separator, the
    // literals.
    QVarLengthArray<char16_t, 64> buffer(1 + width + width / 3 + 1 + fractionSize +
                                         s.literalLength);
    char16_t *out = buffer.data();
    if (minus)
        *out++ = u'-';
    const char16_t thousands = settings.thousandSeparator.unicode();
    int placeIndex = 0;                              // integer placeholder being written
    int written = 0;                                 // integer digits written
    int decimalIndex = 0;                            // decimal placeholder being written
    // For 7 digits the first separator comes after 1, for 6 after 3. Padding zeros count as digits
    // here.
    int untilGroup = width % 3 == 0 ? 3 : width % 3; // digits before the next separator
    bool afterPoint = false;
    auto writeDigits = [&](int count) {
        for (int i = 0; i < count; ++i) {
            *out++ = char16_t(integer[written++]);
            if (--untilGroup == 0) {
                untilGroup = 3;
                if (s.grouping && written < width)
                    *out++ = thousands;
            }
        }
    };
    for (const Item &item : s.items) {
        switch (item.kind) {
        // "###-####" prints 5551234 as 555-1234, but 1234 without the hyphen.
        case Item::Literal:
            // A literal between integer places shows once a digit stands before it.
            if (afterPoint || placeIndex == 0 || written > 0 || placeIndex >= places)
                out = std::copy_n(reinterpret_cast<const char16_t *>(item.text.utf16()),
                                  item.text.size(), out);
            break;
        case Item::DecimalPoint:
            afterPoint = true;
            // Digits are left here when the section has no integer placeholder, as in ".00"; they
            // are written now so that none is lost.
            if (written < width)
                writeDigits(width - written);
            if (fractionSize > 0)
                *out++ = settings.decimalSeparator.unicode();
            break;
        case Item::Digit:
        case Item::OptionalDigit:
            if (afterPoint) {
                if (decimalIndex < fractionSize)
                    *out++ = char16_t(digits.fraction[decimalIndex]);
                ++decimalIndex;
            } else {
                // The first placeholder takes the digits that exceed the places: 1234567 in
                // "#,##0" writes 4 digits there, then one at each of the other three. With fewer
                // digits than places the leading placeholders write nothing: for 42 only the last
                // two of the four write.
                const int count = placeIndex == 0 ? std::max(0, width - places + 1)
                                                  : (placeIndex >= places - width ? 1 : 0);
                writeDigits(count);
                ++placeIndex;
            }
            break;
        }
    }
    return QString(reinterpret_cast<const QChar *>(buffer.constData()), out - buffer.data());
}

// Up to 15 significant digits, with an exponent for very large or small values as %G gives: 1e20
// becomes "1E+20".
QString generalFormat(double value, const FormatSettings &settings)
{
    QString text = QString::asprintf("%.15G", value);
    text.replace(QLatin1Char('.'), settings.decimalSeparator);
    return text;
}

// ---- date-time display formats ------------------------------------------------------------

const char *const kShortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                    "jul", "ago", "set", "out", "nov", "dez"};
const char *const kLongMonths[] = {"janeiro",  "fevereiro", "março",    "abril",
                                   "maio",     "junho",     "julho",    "agosto",
                                   "setembro", "outubro",   "novembro", "dezembro"};
const char *const kShortDays[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
const char *const kLongDays[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                 "sexta-feira",   "sábado",      "domingo"};

int runLength(const QString &f, int i, QChar c)
{
    int n = 0;
    while (i + n < f.size() && f.at(i + n).toLower() == c)
        ++n;
    return n;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString renderDateTime(const QString &f, const QDateTime &value, const FormatSettings &settings,
                       int depth);

// Takes the format one token at a time: quoted text, an am/pm mark, or a run of one repeated
// character whose length picks the form. Characters without a meaning here are copied. Formats
// within the format go back through renderDateTime, which counts the depth. The value has to be
// valid, as its weekday and month index the name tables directly.
QString renderDateTimeImpl(const QString &f, const QDateTime &value, const FormatSettings &settings,
                           int depth)
{
    const QDate date = value.date();
    const QTime time = value.time();
    // Looked up in the whole format beforehand, because the mark can stand after the hour it
    // changes.
    const bool twelveHour = f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            f.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                            f.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < f.size();) {
        const QChar c = f.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = f.indexOf(c, i + 1);
            const int stop = end < 0 ? f.size() : end;
            out += f.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The marks are tested before the letter runs; otherwise the m in them would be read as a
        // month or minute.
        if (f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM");
            i += 5;
            continue;
        }
        if (f.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QLatin1Char('A') : QLatin1Char('P');
            i += 3;
            continue;
        }
        if (f.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM");
            i += 4;
            continue;
        }
        const int n = runLength(f, i, lower);
        bool hourToken = false;
        if (lower == QLatin1Char('d')) {
            const int dow = date.dayOfWeek() - 1;
            switch (n) {
            case 1:
                out += QString::number(date.day());
                break;
            case 2:
                out += twoDigits(date.day());
                break;
            case 3:
                out += QString::fromUtf8(kShortDays[dow]);
                break;
            case 4:
                out += QString::fromUtf8(kLongDays[dow]);
                break;
            case 5:
                out += renderDateTime(settings.shortDateFormat, value, settings, depth);
                break;
            default:
                out += renderDateTime(QStringLiteral("dddd, d 'de' mmmm 'de' yyyy"), value,
                                      settings, depth);
                break;
            }
        } else if (lower == QLatin1Char('m')) {
            // In "hh:mm" this gives minutes, in "dd/mm" the month; three or more letters always
            // mean the month name.
            if (lastWasHour && n <= 2)
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += twoDigits(date.month());
            else if (n == 3)
                out += QString::fromUtf8(kShortMonths[date.month() - 1]);
            else
                out += QString::fromUtf8(kLongMonths[date.month() - 1]);
        } else if (lower == QLatin1Char('y')) {
            out += n <= 2 ? twoDigits(date.year() % 100)
                          : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        } else if (lower == QLatin1Char('h')) {
            int hour = time.hour();
            if (twelveHour) {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : twoDigits(hour);
            hourToken = true;
        } else if (lower == QLatin1Char('n')) {
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        } else if (lower == QLatin1Char('s')) {
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
        } else if (lower == QLatin1Char('z')) {
            out += n >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'))
                          : QString::number(time.msec());
        } else if (lower == QLatin1Char('t')) {
            out += renderDateTime(n == 1 ? QStringLiteral("hh:nn") : settings.longTimeFormat, value,
                                  settings, depth);
        } else if (lower == QLatin1Char('c') && n == 1) {
            out += renderDateTime(settings.shortDateFormat, value, settings, depth);
            // Midnight counts as a date without a time, so the time part is left out.
            if (time != QTime(0, 0))
                out += QLatin1Char(' ') +
                       renderDateTime(settings.longTimeFormat, value, settings, depth);
        } else if (c == QLatin1Char('/')) {
            // The '/' stands for the settings' date separator, not for itself; a literal slash has
            // to be quoted.
            out += QString(n, settings.dateSeparator);
        } else if (c == QLatin1Char(':')) {
            out += QString(n, settings.timeSeparator);
        } else {
            out += f.mid(i, n);
        }
        // A minute "m" may follow the hour across separators ("hh:mm").
        if (hourToken)
            lastWasHour = true;
        else if (lower.isLetter())
            lastWasHour = false;
        i += n;
    }
    return out;
}

QString renderDateTime(const QString &f, const QDateTime &value, const FormatSettings &settings,
                       int depth)
{
    // Nested formats (c, ddddd, t) come from the settings; the bound stops a format that
    // names itself.
    if (depth > 4)
        return {};
    // formatDateTime starts at 0 and each nesting adds 1, so five levels are rendered and a sixth
    // gives an empty text.
    return renderDateTimeImpl(f, value, settings, depth + 1);
}

} // namespace

// The reference stays valid after setFormatSettings, which assigns to the same object, so its
// holder sees the new values.
const FormatSettings &formatSettings()
{
    return settingsInstance();
}

void setFormatSettings(const FormatSettings &settings)
{
    settingsInstance() = settings;
}

namespace {

// A format's sections, parsed once: screens format the same few masks at every field write.
struct ParsedFormat
{
    std::vector<Section> sections;
    // Marks sections with no text at all; formatFloat passes over an empty second or third
    // section.
    std::vector<bool> empty;
};

// The returned reference lasts until the next call on the same thread with an uncached format,
// which may clear or rearrange the cache. formatFloat is done with it before that can happen.
const ParsedFormat &parsedFormat(const QString &format)
{
    // Never destroyed, as a library unloaded before its threads end may not run the destructor.
    thread_local auto *cache = new QHash<QString, ParsedFormat>;
    QHash<QString, ParsedFormat> &parsed = *cache;
    auto it = parsed.constFind(format);
    if (it == parsed.cend()) {
        // Keeps the cache bounded when many different formats are used: at 257 entries it starts
        // afresh.
        if (parsed.size() > 256)
            parsed.clear();
        ParsedFormat f;
        for (const QString &section : splitSections(format)) {
            f.sections.push_back(parseSection(section));
            f.empty.push_back(section.isEmpty());
        }
        it = parsed.insert(format, std::move(f));
    }
    return *it;
}

} // namespace

// Sections are for positive, negative and zero values, in that order. The section is chosen by the
// sign first, since its decimals decide how the value is rounded, and chosen again when the
// rounded result is zero.
QString formatFloat(const QString &format, double value, const FormatSettings &settings)
{
    if (std::isnan(value) || std::isinf(value))
        return std::isnan(value) ? QStringLiteral("NAN")
                                 : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    if (format.isEmpty())
        return generalFormat(value, settings);
    const ParsedFormat &sections = parsedFormat(format);
    const bool negative = value < 0;
    size_t chosen = 0;
    // An empty or absent second section leaves negatives to the first one, which then gets a minus
    // sign.
    if (negative && sections.sections.size() >= 2 && !sections.empty[1])
        chosen = 1;
    Digits digits;
    roundedDigits(value, sections.sections[chosen].decimalPlaces, digits);
    if (digits.zero) {
        if (sections.sections.size() >= 3 && !sections.empty[2]) {
            const Section &zero = sections.sections[2];
            Digits zeroDigits;
            roundedDigits(0, zero.decimalPlaces, zeroDigits);
            return renderSection(zero, zeroDigits, settings);
        }
        // A negative that rounds to zero goes back to the first section and is rounded again by
        // its decimals: -0.004 in "0.000;(0.00)" is zero in the second section but prints with a
        // minus and three decimals in the first, while -0.0004 prints as zero without a sign.
        if (chosen == 1) {
            chosen = 0;
            digits = {};
            roundedDigits(value, sections.sections[0].decimalPlaces, digits);
        }
    }
    // The second section gets no minus, as showing the sign is left to its own literals; nor does
    // a rounded zero.
    return renderSection(sections.sections[chosen], digits, settings,
                         negative && chosen == 0 && !digits.zero);
}

// An invalid date and time gives an empty text, and an empty format means "c", the short date
// followed by the time unless it is midnight.
QString formatDateTime(const QString &format, const QDateTime &value,
                       const FormatSettings &settings)
{
    if (!value.isValid())
        return {};
    return renderDateTime(format.isEmpty() ? QStringLiteral("c") : format, value, settings, 0);
}

namespace {

// An optional sign, one to three digits, then groups of a separator and three digits (checked by
// hand: fields read many numbers given as text, a pattern built per call costs more than the read).
bool groupedByThousands(QStringView t, QChar separator)
{
    const auto digit = [&t](qsizetype i) { return t[i] >= u'0' && t[i] <= u'9'; };
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    const qsizetype first = i;
    while (i < t.size() && digit(i))
        ++i;
    if (i == first || i - first > 3)
        return false;
    bool grouped = false;
    while (i < t.size()) {
        // The separator needs three characters after it: "1.234" passes this test, "12.34" does
        // not.
        if (t[i] != separator || i + 3 >= t.size())
            return false;
        for (qsizetype k = i + 1; k <= i + 3; ++k)
            if (!digit(k))
                return false;
        i += 4;
        grouped = true;
    }
    return grouped;
}

} // namespace

// Reads a number typed with the settings' separators. With a decimal comma and a point for
// thousands, "1.234,56" first loses the point, then has its comma turned into a point, and
// "1234.56" is converted. Empty text gives no value.
std::optional<double> parseFloat(const QString &text, const FormatSettings &settings)
{
    QString t = text.trimmed();
    // Thousand separators only between groups of three: "1234.56" typed with a point where
    // the decimal comma belongs is no number, never 123456.
    const int decimal = int(t.indexOf(settings.decimalSeparator));
    const QString integral = decimal < 0 ? t : t.left(decimal);
    if (integral.contains(settings.thousandSeparator)) {
        if (!groupedByThousands(integral, settings.thousandSeparator))
            return std::nullopt;
        t = QString(integral).remove(settings.thousandSeparator) +
            (decimal < 0 ? QString() : t.mid(decimal));
    }
    t.replace(settings.decimalSeparator, QLatin1Char('.'));
    // Accepts "5." and ".5" but no exponent, so "1e3" is no number here although QLocale alone
    // would take it.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Makes a format with fixed-width parts for typing from the short date format: "d/m/yyyy" becomes
// "dd/mm/yyyy" with the settings' separator in place of the slashes. One or two y give two digits,
// more give four.
QString editDateFormat(const FormatSettings &settings)
{
    QString out;
    const QString &f = settings.shortDateFormat;
    for (int i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        int run = 1;
        while (i + run < f.size() && f[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('d') || c == QLatin1Char('m'))
            out += QString(2, c);
        else if (c == QLatin1Char('y'))
            out += run > 2 ? QStringLiteral("yyyy") : QStringLiteral("yy");
        else if (c == QLatin1Char('/'))
            out += QString(run, settings.dateSeparator);
        else
            out += f.mid(i, run);
        i += run;
    }
    return out;
}

// Builds the input mask for the same format, with a 9 for each digit: "dd/mm/yyyy" with a '-'
// separator gives "!99-99-9999;1;_". The letters compared are lower case because editDateFormat
// writes them so.
QString dateEditMask(const FormatSettings &settings)
{
    QString mask = QStringLiteral("!");
    for (const QChar c : editDateFormat(settings)) {
        if (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y'))
            mask += QLatin1Char('9');
        else if (c.isLetterOrNumber() || QStringLiteral("\\_!<>#;").contains(c))
            mask += QLatin1Char('\\') + QString(c);
        else
            mask += c;
    }
    return mask + QStringLiteral(";1;_");
}

namespace {

/// The pattern of a typed date and time for the settings' separators, compiled once for the
/// separators last used (a date box reads its text at every change). Shared, not per thread: the
/// module is unloaded while the host's threads live on.
QRegularExpression dateTimePattern(const FormatSettings &settings)
{
    static std::mutex mutex;
    static QString separators;
    static QRegularExpression re;
    const QString wanted = QString(settings.dateSeparator) + QString(settings.timeSeparator);
    std::lock_guard lock(mutex);
    if (re.pattern().isEmpty() || wanted != separators) {
        // Escaped because a separator such as '.' would otherwise match other characters too.
        const QString sep = QRegularExpression::escape(QString(settings.dateSeparator));
        const QString tsep = QRegularExpression::escape(QString(settings.timeSeparator));
        re = QRegularExpression(QStringLiteral("^(\\d{1,2})%1(\\d{1,2})%1(\\d{4}|\\d{2})"
                                               "(?:\\s+(\\d{1,2})%2(\\d{2})(?:%2(\\d{2}))?)?$")
                                    .arg(sep, tsep));
        separators = wanted;
    }
    // Returned by value while the lock is held, so a later change by another thread does not touch
    // the caller's copy.
    return re;
}

} // namespace

// Reads day, month and year in that order whatever the short date format says, then an optional
// time with optional seconds.
std::optional<QDateTime> parseDateTime(const QString &text, const FormatSettings &settings)
{
    const QRegularExpressionMatch m = dateTimePattern(settings).match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // "49" becomes 2049 and "50" becomes 1950.
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    QTime time(0, 0);
    // Without seconds the sixth capture is empty and converts to 0.
    if (m.capturedLength(4) > 0)
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only the shape; this turns down a date such as 31/02 or a time such as
    // 25:00.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace text

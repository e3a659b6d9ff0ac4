/*
 * Turns an amount into Portuguese words. amountInWords has formatFloat round the absolute value to
 * two decimals and then works on the written digits, so no further floating-point arithmetic can
 * change them. integerInWords cuts the whole part into groups of three digits, groupInWords words
 * each group, and the scale names and joining words go between them. The centavos pass through
 * groupInWords as well.
 */
#include "amountinwords.h"

#include "formats.h"

#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace text {

namespace {

// Indexed by the number itself, 0 to 19; the numbers from 10 to 19 have words of their own, so
// groupInWords looks them up here whole.
const char *const kUnits[] = {"",       "um",        "dois",      "três",    "quatro",
                              "cinco",  "seis",      "sete",      "oito",    "nove",
                              "dez",    "onze",      "doze",      "treze",   "quatorze",
                              "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char *const kTens[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                             "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char *const kHundreds[] = {
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// Groups of three digits from the thousands up: singular and plural.
struct Scale
{
    const char *one;
    const char *many;
};
// Entry k - 1 belongs to group k, counted from the units as group 0: group 2, the millions, uses
// kScales[1].
const Scale kScales[] = {
    {"mil", "mil"},          {"milhão", "milhões"},         {"bilhão", "bilhões"},
    {"trilhão", "trilhões"}, {"quatrilhão", "quatrilhões"}, {"quintilhão", "quintilhões"}};
// Seven groups of three: the units and the six scales above. A further group would index past
// kScales.
constexpr int kMaxDigits = 21;

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// 1 to 999.
QString groupInWords(int n)
{
    if (n == 100)
        return QStringLiteral("cem");
    QStringList parts;
    if (n >= 100)
        parts << u8(kHundreds[n / 100]);
    const int rest = n % 100;
    if (rest >= 20) {
        parts << u8(kTens[rest / 10]);
        if (rest % 10)
            parts << u8(kUnits[rest % 10]);
    } else if (rest > 0) {
        parts << u8(kUnits[rest]);
    }
    return parts.join(QStringLiteral(" e "));
}

// The whole part as digits, without grouping: the groups of three from the right.
QString integerInWords(const QString &digits, bool &wholeMillions)
{
    QList<int> groups; // groups[0] the units
    // "1234567" gives 567, 234 and 1; the leftmost group may have fewer than three digits.
    for (qsizetype end = digits.size(); end > 0; end -= 3) {
        const qsizetype start = std::max<qsizetype>(0, end - 3);
        groups << digits.mid(start, end - start).toInt();
    }
    QStringList phrases;
    int lastGroup = 0;
    for (qsizetype k = groups.size() - 1; k >= 0; --k) {
        const int g = groups.at(k);
        if (g == 0)
            continue;
        lastGroup = g;
        if (k == 0)
            phrases << groupInWords(g);
        else if (k == 1)
            // "mil", never "um mil".
            phrases << (g == 1 ? u8(kScales[0].one) : groupInWords(g) + u8(" mil"));
        else
            phrases << groupInWords(g) + u' ' +
                           u8(g == 1 ? kScales[k - 1].one : kScales[k - 1].many);
    }
    // With no thousands or units the currency takes "de": 2000000 is "dois milhões de reais", but
    // 2000001 is "dois milhões e um reais".
    wholeMillions = groups.size() > 2 && groups.at(0) == 0 && groups.at(1) == 0;
    if (phrases.size() < 2)
        return phrases.join(QString());
    // The last group joins with "e" when it is below a hundred or whole hundreds.
    const QString last = phrases.takeLast();
    // 1100 gives "mil e cem" and 1021 "mil e vinte e um", but 1121 gives "mil cento e vinte e um".
    const bool joinsWithE = lastGroup < 100 || lastGroup % 100 == 0;
    return phrases.join(u' ') + (joinsWithE ? QStringLiteral(" e ") : QStringLiteral(" ")) + last;
}

} // namespace

QString amountInWords(double value)
{
    if (!std::isfinite(value) || std::abs(value) >= 1e21)
        throw std::invalid_argument("Valor grande demais para ser escrito por extenso.");
    // The rounding of the display formats: half away from zero, on the amount as typed.
    const FormatSettings settings;
    // The local default settings give both the text and the separator searched for below, so the
    // split does not depend on the program's current settings.
    const QString written = formatFloat(QStringLiteral("0.00"), std::abs(value), settings);
    const qsizetype comma = written.indexOf(settings.decimalSeparator);
    const QString digits = written.left(comma);
    const int cents = written.mid(comma + 1).toInt();
    // Rounding to 15 digits can carry a value just below 10^21 up to 22 digits, which the first
    // check lets through.
    if (digits.size() > kMaxDigits)
        throw std::invalid_argument("Valor grande demais para ser escrito por extenso.");

    bool wholeMillions = false;
    const QString whole =
        digits == QStringLiteral("0") ? QString() : integerInWords(digits, wholeMillions);
    QStringList parts;
    if (!whole.isEmpty()) {
        if (digits == QStringLiteral("1"))
            parts << whole + QStringLiteral(" real");
        else
            parts << whole +
                         (wholeMillions ? QStringLiteral(" de reais") : QStringLiteral(" reais"));
    }
    // 0.05 gives only "cinco centavos": the part in reais is empty and left out.
    if (cents > 0)
        parts << groupInWords(cents) +
                     (cents == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    return parts.join(QStringLiteral(" e "));
}

} // namespace text

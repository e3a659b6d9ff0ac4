// Check digits of barcodes, typed lines, utility bills, bank numbers and access keys.

#include "Rotinas.h"
#include "error.h"

namespace {

// The digit at 1-based position `position`, read as the system reads one character.
int digitAt(const QString &text, qsizetype position)
{
    const QChar c = text.at(position - 1);
    if (c < u'0' || c > u'9')
        throw shell::ConversionError::notAnInteger(QString(c));
    return c.unicode() - u'0';
}

// Modulus 10 of a typed-line field: weights 2, 1, ... from the right; a product above 9 counts
// as the sum of its digits.
int fieldDigitModulo10(const QString &line, qsizetype first, qsizetype last)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype position = last; position >= first; --position) {
        const int product = digitAt(line, position) * weight;
        sum += product / 10 + product % 10;
        weight = weight == 2 ? 1 : 2;
    }
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

} // namespace

bool ValidaCodigoBarras(const QString &codigo)
{
    if (codigo.size() != 44)
        return false;
    int sum = 0;
    int weight = 2;
    for (qsizetype position = 44; position >= 1; --position) {
        if (position == 5)
            continue;
        sum += digitAt(codigo, position) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int remainder = sum % 11;
    const int checkDigit =
        (remainder == 0 || remainder == 1 || remainder == 10) ? 1 : 11 - remainder;
    return digitAt(codigo, 5) == checkDigit;
}

bool ValidaLinhaDigitavel(const QString &linha)
{
    if (linha.size() != 47)
        return false;
    return fieldDigitModulo10(linha, 1, 9) == digitAt(linha, 10) &&
           fieldDigitModulo10(linha, 11, 20) == digitAt(linha, 21) &&
           fieldDigitModulo10(linha, 22, 31) == digitAt(linha, 32);
}

int DigitoFebraban(const QString &texto, int modulo)
{
    if (modulo != 10 && modulo != 11)
        return 0;
    int sum = 0;
    int weight = 2;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        const QChar c = texto.at(i);
        if (c < u'0' || c > u'9')
            continue;
        const int product = (c.unicode() - u'0') * weight;
        if (modulo == 10) {
            sum += product / 10 + product % 10;
            weight = weight == 2 ? 1 : 2;
        } else {
            sum += product;
            weight = weight == 9 ? 2 : weight + 1;
        }
    }
    const int remainder = sum % modulo;
    if (remainder == 0)
        return 0;
    if (modulo == 10)
        return 10 - remainder;
    return remainder == 1 ? 0 : 11 - remainder;
}

QString DigitoAgenciaConta(const QString &numero)
{
    // The weights cover exactly 7 positions; a number that does not pad to 7 has no digit here.
    const QString padded = AlinhaDireitaZeros(numero, 7);
    if (padded.size() != 7)
        throw shell::ConversionError::notAnInteger(numero);
    static constexpr int kWeights[7] = {2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (qsizetype position = 1; position <= 7; ++position)
        sum += digitAt(padded, position) * kWeights[position - 1];
    const int remainder = sum % 11;
    return QString::number(remainder <= 1 ? 0 : 11 - remainder);
}

QString DigitoModulo11(const QString &texto, int maiorPeso, bool somenteResto)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype position = texto.size(); position >= 1; --position) {
        sum += digitAt(texto, position) * weight;
        weight = weight >= maiorPeso ? 2 : weight + 1;
    }
    const int remainder = sum % 11;
    if (somenteResto)
        return QString::number(remainder);
    return QString::number(remainder <= 1 ? 0 : 11 - remainder);
}

namespace {

// The digits of a tax id typed with or without its mask; empty when another character is in it.
QString taxIdDigits(const QString &text, bool slashAllowed)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (!(c == u'.' || c == u'-' || c.isSpace() || (slashAllowed && c == u'/')))
            return {};
    }
    return digits;
}

// The modulus-11 digit of the first `count` digits under `weights` (a remainder below 2 gives 0).
int taxIdCheckDigit(const QString &digits, const int *weights, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += (digits.at(i).unicode() - u'0') * weights[i];
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

bool taxIdValid(const QString &digits, qsizetype length, const int *first, const int *second)
{
    if (digits.size() != length || digits.count(digits.at(0)) == length)
        return false;
    const int n = int(length);
    return taxIdCheckDigit(digits, first, n - 2) == digits.at(n - 2).unicode() - u'0' &&
           taxIdCheckDigit(digits, second, n - 1) == digits.at(n - 1).unicode() - u'0';
}

} // namespace

bool ValidaCPF(const QString &cpf)
{
    static constexpr int kFirst[9] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int kSecond[10] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return taxIdValid(taxIdDigits(cpf, false), 11, kFirst, kSecond);
}

bool ValidaCNPJ(const QString &cnpj)
{
    static constexpr int kFirst[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int kSecond[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return taxIdValid(taxIdDigits(cnpj, true), 14, kFirst, kSecond);
}

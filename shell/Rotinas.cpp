/*
 * Text, number and hash helpers at global scope, built as small functions that return new values
 * and share no mutable state. Padding goes through padLeft, which combines the repeating and
 * trimming routines; accent removal and rounding likewise rest on private helpers above their
 * public callers. Bad input is absorbed rather than thrown: a useless position, width or number
 * gives the text unchanged, an empty string or the caller's default. The check-digit routines
 * declared in the same header build on the zero padding done here.
 */
#include "Rotinas.h"

#include <QCryptographicHash>
#include <QLocale>

#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The filler count uses the length before trimming, so " 7 " padded with zeros to width 5 gives
// "007", not "00007". DigitoAgenciaConta depends on this: it rejects a padded result that is not 7
// long.
QString padLeft(const QString &texto, int largura, QChar filler)
{
    return RepeteCaractere(filler, largura - int(texto.size())) + AparaEspacos(texto);
}

// Rows of the accent table: every character of the first text becomes the second.
constexpr std::pair<const char16_t *, char16_t> kAccentRows[] = {
    {u"\"'£¤©¬±¶¼½¾¿Þ÷þ\u201D\u2020\u2021", u' '},
    {u"¡ÌÍÎÏ", u'I'},
    {u"¢ç", u'c'},
    {u"¥ýÿ", u'y'},
    {u"¦ªàáâãäåæ", u'a'},
    {u"§°ºòóôõöø", u'o'},
    {u"²", u'2'},
    {u"³", u'3'},
    {u"µùúû", u'u'},
    {u"ÀÁÂÃÄÅÆ", u'A'},
    {u"Ç", u'C'},
    {u"ÈÉÊË", u'E'},
    {u"Ð", u'D'},
    {u"Ñ", u'N'},
    {u"ÒÓÔÕÖØ", u'O'},
    {u"ÙÚÛ", u'U'},
    {u"ÝŸ", u'Y'},
    {u"ß", u'b'},
    {u"èéêë", u'e'},
    {u"ìíîï", u'i'},
    {u"ñ", u'n'},
    {u"Œ", u'R'},
    {u"œŠ", u'S'},
    {u"Ž", u'Z'},
    {u"ž", u'z'},
    {u"ƒ", u'f'},
};

// Rows are searched in order and the first match wins; a character found in no row comes back
// unchanged.
char16_t plainCharacter(char16_t c)
{
    for (const auto &[characters, replacement] : kAccentRows) {
        for (const char16_t *p = characters; *p; ++p) {
            if (*p == c)
                return replacement;
        }
    }
    return c;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. Because floor rounds downwards, the
// fraction is never negative and the same tests serve negative values: -2.5 has floor -3, which is
// odd, so the result is -2.
double roundHalfEven(double x)
{
    const double floor = std::floor(x);
    const double fraction = x - floor;
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    // floor is a whole number: halving it is exact, and whole again when it is even
    const double half = floor * 0.5;
    return std::floor(half) == half ? floor : floor + 1;
}

} // namespace

QString SomenteNumeros(const QString &texto)
{
    QString digits;
    digits.reserve(texto.size());
    for (QChar c : texto) {
        // Only ASCII digits pass; QChar::isDigit would also let through digits of other scripts.
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QString NumeroQuinzeDigitos(const QString &texto)
{
    // Read as a number: leading zeros go, then at least 15 digits come back.
    QString digits = SomenteNumeros(texto);
    qsizetype firstSignificant = 0;
    while (firstSignificant < digits.size() && digits.at(firstSignificant) == u'0')
        ++firstSignificant;
    digits.remove(0, firstSignificant);
    // rightJustified does not truncate, so more than 15 significant digits come back whole; a text
    // without digits gives fifteen zeros.
    return digits.rightJustified(15, u'0');
}

QString AparaEspacosDireita(const QString &texto)
{
    qsizetype end = texto.size();
    while (end > 0 && texto.at(end - 1) == u' ')
        --end;
    return texto.left(end);
}

QString AparaEspacosEsquerda(const QString &texto)
{
    qsizetype start = 0;
    while (start < texto.size() && texto.at(start) == u' ')
        ++start;
    return texto.mid(start);
}

QString AparaEspacos(const QString &texto)
{
    return AparaEspacosEsquerda(AparaEspacosDireita(texto));
}

QString RepeteCaractere(QChar caractere, int quantidade)
{
    // padLeft passes a negative count when the text is longer than the width.
    return quantidade > 0 ? QString(quantidade, caractere) : QString();
}

QString AlinhaDireitaEspacos(const QString &texto, int largura)
{
    return padLeft(texto, largura, u' ');
}

QString AlinhaDireitaZeros(const QString &texto, int largura)
{
    return padLeft(texto, largura, u'0');
}

QString TrocaCaractere(const QString &texto, QChar antigo, QChar novo)
{
    QString result = texto;
    return result.replace(antigo, novo);
}

QString ApagaTrecho(const QString &texto, int inicio, int quantidade)
{
    // The lower bound matters: start 0 would become index -1, which QString::remove counts from
    // the end. With "ABCDE", start 2 and count 3 the result is "AE".
    if (inicio < 1 || inicio > texto.size() || quantidade <= 0)
        return texto;
    QString result = texto;
    return result.remove(inicio - 1, quantidade);
}

QString RemoveAcentos(const QString &texto)
{
    QString result = texto;
    for (QChar &c : result)
        c = QChar(plainCharacter(c.unicode()));
    return result;
}

shell::DateTimeParts DecompoeDataHora(const QDateTime &valor)
{
    const QDate date = valor.date();
    const QTime time = valor.time();
    return {quint16(date.year()), quint16(date.month()),  quint16(date.day()),
            quint16(time.hour()), quint16(time.minute()), quint16(time.second()),
            quint16(time.msec())};
}

double TextoParaNumero(const QString &texto, double padrao)
{
    const QLocale workstation;
    // With a decimal point, dropping the dots below would turn "1.5" into 15, so such a locale
    // gets the default. With a comma, "1.234,56" becomes "1234,56" and reads as 1234.56.
    if (workstation.decimalPoint() != QStringLiteral(","))
        return padrao;
    QString withoutThousands = texto;
    withoutThousands.remove(u'.');
    bool ok = false;
    const double value = workstation.toDouble(withoutThousands, &ok);
    return ok ? value : padrao;
}

double ArredondaDecimais(quint8 decimais, double valor)
{
    // the usual places from a table: 10^0 to 10^22 are exact doubles, as pow gives them
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double factor =
        decimais < std::size(kPotencias) ? kPotencias[decimais] : std::pow(10.0, decimais);
    const double scaled = valor * factor;
    // So many decimals that the scaled value overflows: nothing left to round.
    if (!std::isfinite(scaled))
        return valor;
    // For example 0.125 with 2 decimals scales to 12.5, rounds to the even 12 and gives 0.12.
    return roundHalfEven(scaled) / factor;
}

QVariant Nvl(const QVariant &valor, const QVariant &padrao)
{
    return valor.isNull() ? padrao : valor;
}

QByteArray HashSHA1(const QString &texto)
{
    return QCryptographicHash::hash(texto.toLatin1(), QCryptographicHash::Sha1);
}

QString DigestParaHexa(const QByteArray &digest)
{
    return QString::fromLatin1(digest.toHex());
}

// Bytes enter the accumulator from the right and leave as 6-bit groups from the left, so three
// bytes make four characters. "A" is 65: its top six bits give 16, "G"; the remaining bits 01 are
// shifted to 16, again "G", so the result is "GG".
QString Codifica64(const QString &texto)
{
    static constexpr char kAlphabet[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
    QString encoded;
    encoded.reserve(texto.size() * 4 / 3 + 1);
    quint32 accumulator = 0;
    int bits = 0;
    for (char byte : texto.toLatin1()) {
        accumulator = (accumulator << 8) | quint8(byte);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            encoded += QLatin1Char(kAlphabet[accumulator >> bits]);
            // Clears the bits already written; left in place, they would push the next index past
            // the 64-character alphabet.
            accumulator &= (1u << bits) - 1;
        }
    }
    // One or two bytes past a multiple of three leave 2 or 4 bits, filled with zeros on the right.
    if (bits > 0)
        encoded += QLatin1Char(kAlphabet[accumulator << (6 - bits)]);
    return encoded;
}

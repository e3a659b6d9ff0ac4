/*
 * Checks the general routines: text padding and cleaning, accent removal, number parsing and
 * rounding, null replacement, date splitting and the hash with its encodings. The tests are tables
 * of inputs and exact results, so they also pin behaviour that is easy to change by accident, such
 * as 1-based positions, halves going to the even neighbour and the dependence on the default
 * locale. Strings are compared as std::string, which lets gtest print them readably. Only the
 * locale test changes global state, and its fixture restores it.
 */
#include <shell/Rotinas.h>

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <optional>

namespace {

// actual is computed while the table is being built, so the loops only compare. An exception from
// a routine therefore ends the test before any case is traced.
struct TextCase
{
    const char *name;
    QString actual;
    QString expected;
};

TEST(RotinasTexto, PaddingTrimmingAndDigits)
{
    // AlinhaDireitaEspacos measures the text before trimming it: " 12 " has 4 characters, so width
    // 6 adds 2 fillers, and the result "  12" is shorter than the width. ApagaTrecho counts from
    // 1: start 2 and count 3 take bcd out of abcdef and leave aef.
    const TextCase cases[] = {
        {"spaces: short text gets leading fillers", AlinhaDireitaEspacos("12", 5), "   12"},
        {"spaces: longer text is not cut", AlinhaDireitaEspacos("1234567", 5), "1234567"},
        {"spaces: surrounding blanks counted then removed", AlinhaDireitaEspacos(" 12 ", 6),
         "  12"},
        {"zeros: agency number", AlinhaDireitaZeros("1", 7), "0000001"},
        {"trim: only the space character", AparaEspacos("   ab  "), "ab"},
        {"trim: tab is not a space", AparaEspacos("\tab "), "\tab"},
        {"trim right keeps leading", AparaEspacosDireita("  ab  "), "  ab"},
        {"trim left keeps trailing", AparaEspacosEsquerda("  ab  "), "ab  "},
        {"repeat: none for zero", RepeteCaractere(u'x', 0), ""},
        {"repeat: none for negative", RepeteCaractere(u'x', -3), ""},
        {"digits: only ASCII digits", SomenteNumeros(QString::fromUtf16(u"1a2\u0663 3")), "123"},
        {"fifteen digits: tax id", NumeroQuinzeDigitos("12.345/0001-99"), "000012345000199"},
        {"fifteen digits: none", NumeroQuinzeDigitos("abc"), "000000000000000"},
        {"fifteen digits: leading zeros read as a number",
         NumeroQuinzeDigitos("0000000000000000042"), "000000000000042"},
        {"fifteen digits: more are kept", NumeroQuinzeDigitos("1234567890123456"),
         "1234567890123456"},
        {"replace character", TrocaCaractere("1.234.5", u'.', u','), "1,234,5"},
        {"delete: middle", ApagaTrecho("abcdef", 2, 3), "aef"},
        {"delete: count past the end", ApagaTrecho("abcdef", 3, 99), "ab"},
        {"delete: start 0 deletes nothing", ApagaTrecho("abcdef", 0, 2), "abcdef"},
        {"delete: start past the end", ApagaTrecho("abcdef", 7, 1), "abcdef"},
        {"delete: count 0", ApagaTrecho("abcdef", 2, 0), "abcdef"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual.toStdString(), c.expected.toStdString());
    }
}

TEST(RotinasTexto, RemoveAcentosFollowsTheTable)
{
    struct Row
    {
        const char16_t *characters;
        char16_t replacement;
    };
    // Each character in a row maps to exactly one replacement, so the length of a text never
    // changes: Æ becomes A, not AE, and the signs in the first row become spaces instead of
    // vanishing.
    const Row table[] = {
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
        {u"\u0152", u'R'},
        {u"\u0153Š", u'S'},
        {u"Ž", u'Z'},
        {u"ž", u'z'},
        {u"ƒ", u'f'},
    };
    for (const Row &row : table) {
        const QString characters = QString::fromUtf16(row.characters);
        SCOPED_TRACE(characters.toStdString());
        // The expected text repeats the replacement once per character. This works because every
        // character in the table fits in a single UTF-16 unit.
        EXPECT_EQ(RemoveAcentos(characters).toStdString(),
                  QString(characters.size(), QChar(row.replacement)).toStdString());
    }
    EXPECT_EQ(RemoveAcentos(QString::fromUtf16(u"Ação Ü")).toStdString(),
              QString::fromUtf16(u"Acao Ü").toStdString());
    // The table cannot be extended by analogy: Ü and ü stay although Ù and ù are replaced, and ð
    // and š stay although their capitals are not.
    const QString kept = QString::fromUtf16(u"Üüð×®«»·š plain 123");
    EXPECT_EQ(RemoveAcentos(kept).toStdString(), kept.toStdString());
    EXPECT_TRUE(RemoveAcentos(QString()).isEmpty());
}

// A default-constructed QLocale takes the current default, so m_saved holds the setting from
// before the test. TearDown puts it back, because setDefault acts on the whole process.
class WorkstationLocale : public ::testing::Test
{
protected:
    void TearDown() override { QLocale::setDefault(m_saved); }
    QLocale m_saved;
};

TEST_F(WorkstationLocale, TextoParaNumeroNeedsADecimalComma)
{
    struct Case
    {
        const char *name;
        QLocale locale;
        QString text;
        double expected;
    };
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    // The -1 is the fallback passed in the call. With a decimal point in the locale even "12"
    // yields it, so the locale decides before the text is looked at.
    const Case cases[] = {
        {"comma workstation: thousands dot and decimal comma", ptBR, "1.234,56", 1234.56},
        {"comma workstation: not a number", ptBR, "12a", -1},
        {"comma workstation: empty", ptBR, "", -1},
        {"point workstation: always the default", enUS, "1.234,56", -1},
        {"point workstation: even a plain number", enUS, "12", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the conversion, which takes no locale and depends on the default one.
        QLocale::setDefault(c.locale);
        EXPECT_DOUBLE_EQ(TextoParaNumero(c.text, -1), c.expected);
    }
}

TEST(RotinasNumeros, ArredondaDecimaisHalvesToEven)
{
    struct Case
    {
        const char *name;
        quint8 decimals;
        double value;
        double expected;
    };
    // 0.125 and 0.375 are exact in binary, so they are true halves: 12.5 goes to 12 and 37.5 to
    // 38. With 255 decimals, 1e60 scaled would be 1e315, beyond the range of a double, so the
    // value comes back unchanged.
    const Case cases[] = {
        {"half cent down to even", 2, 0.125, 0.12},
        {"half cent up to even", 2, 0.375, 0.38},
        {"below half", 2, 1.2345, 1.23},
        {"units: 2.5 to 2", 0, 2.5, 2},
        {"units: 3.5 to 4", 0, 3.5, 4},
        {"negative half to even", 0, -2.5, -2},
        {"many decimals: an overflowing scale keeps the value", 255, 1e60, 1e60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(ArredondaDecimais(c.decimals, c.value), c.expected);
    }
}

// The values include halves just below 2^52, such as 4503599627370495.5, the last range in which a
// double can still hold a half.
TEST(RotinasNumeros, ArredondaDecimaisMatchesTheScaleAtEveryPlace)
{
    // every place count, inside and past the exact powers of ten, against the plain rounding
    // to the nearest even of value x 10^places
    const double values[] = {0.125,
                             -0.125,
                             2.5,
                             -3.5,
                             1.005,
                             2.675,
                             0.0625,
                             1234.5,
                             1e-7,
                             3.3e-12,
                             7.15e8,
                             1e15 + 0.5,
                             4503599627370495.5,
                             2251799813685249.5,
                             -2251799813685248.5,
                             0.1 + 0.2,
                             1e300};
    // Powers of ten are exact in a double only up to 10^22, so 40 places go well past that point.
    for (int places = 0; places <= 40; ++places)
        for (double v : values) {
            const double scale = std::pow(10.0, places);
            // An overflowing product means the value is kept: 1e300 still scales at 8 places but
            // not at 9. nearbyint rounds halves to even in the default rounding mode.
            const double expected =
                std::isfinite(v * scale) ? std::nearbyint(v * scale) / scale : v;
            // EXPECT_EQ allows no tolerance, so another way of scaling that differs in the last
            // bit fails here.
            EXPECT_EQ(ArredondaDecimais(quint8(places), v), expected)
                << "places " << places << " value " << v;
        }
}

TEST(RotinasValores, NvlReplacesOnlyNull)
{
    EXPECT_EQ(Nvl(QVariant(), 7).toInt(), 7);
    EXPECT_EQ(Nvl(QVariant(QMetaType::fromType<double>()), 7).toInt(), 7) << "typed SQL null";
    EXPECT_EQ(Nvl(0, 7).toInt(), 0);
    // An empty string is a value, not a null, and so is 0; neither may be replaced.
    EXPECT_EQ(Nvl(QString(""), 7).toString().toStdString(), "");
}

TEST(RotinasValores, DecompoeDataHora)
{
    const shell::DateTimeParts p =
        DecompoeDataHora(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7, 89)));
    // All seven parts are joined into one text, so a failure shows them together. Nothing is
    // padded: 89 milliseconds appear as 89, not 089.
    EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                  .arg(p.year)
                  .arg(p.month)
                  .arg(p.day)
                  .arg(p.hour)
                  .arg(p.minute)
                  .arg(p.second)
                  .arg(p.millisecond)
                  .toStdString(),
              "2024|2|29|13|45|7|89");
}

TEST(RotinasHash, Sha1AndItsEncodings)
{
    struct Case
    {
        const char *name;
        QString text;
        const char *hex;
        const char *sixBit; // of the digest's bytes
    };
    // FIPS 180 vectors, a Latin-1 character (one byte, not UTF-8) and a code + access key.
    const Case cases[] = {
        {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709", nullptr},
        {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "gPa+DaS6WMgwFYLnU532R9pGs9q"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1", nullptr},
        {"latin-1 character is one byte", QString::fromUtf16(u"ç"),
         "132ccf0bbeffce4af8e88c1c38cb67d38432976f", nullptr},
        {"code followed by an access key", "135240112345678000195550010000012341123456785",
         "15409ae1f5ae5470761f335d348a14ab7fb0d859", "5K2QuVMkL71s7pDTD8eKgt+ms5a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray digest = HashSHA1(c.text);
        // The digest is 20 raw bytes, not text; the hexadecimal and six-bit forms are both made
        // from it.
        EXPECT_EQ(digest.size(), 20);
        EXPECT_EQ(DigestParaHexa(digest).toStdString(), c.hex);
        if (c.sixBit) {
            // fromLatin1 turns each byte into one character of the same value, which is how
            // Codifica64 takes bytes. The 160 bits give 26 full groups of six and 4 bits left
            // over, hence 27 characters with no padding sign.
            EXPECT_EQ(Codifica64(QString::fromLatin1(digest)).toStdString(), c.sixBit);
        }
    }
}

TEST(RotinasHash, Codifica64)
{
    // Digits come first in this alphabet, then capitals, so it is not standard Base64. "a" is
    // 01100001: 011000 is 24, written O, and the leftover 01 is filled with zeros to 010000, which
    // is 16, written G. The last row passes its length because it contains a zero byte.
    const TextCase cases[] = {
        {"empty", Codifica64(""), ""},
        {"one byte leaves two bits", Codifica64("a"), "OG"},
        {"two bytes leave four bits", Codifica64("ab"), "OM8"},
        {"three bytes, no remainder", Codifica64("abc"), "OM9Z"},
        {"high bytes", Codifica64(QString::fromLatin1("\xff\x00\x80", 3)), "/m20"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual.toStdString(), c.expected.toStdString());
    }
}

} // namespace

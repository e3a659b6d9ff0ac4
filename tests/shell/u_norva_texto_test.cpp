/*
 * Checks the text helpers against fixed inputs and results: the Embaralha cipher, splitting and
 * joining of text, month names, file names and tax id masks. The cipher tests share a fixture that
 * puts a known key into DeploymentSettings before a test and clears it afterwards; the remaining
 * tests need no settings. The tables are walked under SCOPED_TRACE, so a failure names its row.
 */
#include <shell/U_NORVA_Texto.h>
#include <shell/deploymentsettings.h>
#include <shell/error.h>

#include <gtest/gtest.h>

namespace {

using shell::DeploymentSettings;

// Embaralha demands this length; BadInput cuts one character off to see it refused. Changing a
// character breaks the table rows whose text reaches past the caller's key, since their scrambled
// form depends on it.
const QString kFixedKey = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijk"; // 47

class Scrambler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeploymentSettings::setOverride(DeploymentSettings::chaveEmbaralha, kFixedKey);
    }
    void TearDown() override { DeploymentSettings::clearOverrides(); }
};

TEST_F(Scrambler, UnscramblesKnownTexts)
{
    // Traced for "103EC5" with "ab": the start value is 0x10 = 16. 0x3E xor 'a' (0x61) is 95, less
    // 16 gives 79, 'O'. The previous pair then takes the place of the start value: 0xC5 xor 'b'
    // (0x62) is 167, less 0x3E = 62 gives 105, 'i'. For "F00A", 0x0A xor 'a' is 107, less 240 is
    // negative, so 255 is added: 122, 'z'.
    struct Case
    {
        const char *name;
        QString scrambled;
        // Placed in front of the fixed key. With a two-character caller key the cycle is 49 long,
        // so a text of 66 characters starts over at its 50th.
        QString callerKey;
        QString plain;
    };
    // Worked by hand from the start value in the first pair.
    const Case cases[] = {
        {"caller key first", "103EC5", "ab", "Oi"},
        {"sum past 255 wraps", "F00A", "ab", "z"},
        {"empty caller key: the fixed key alone", "0071", "", "A"},
        {"lower-case pairs", "103ec5", "ab", "Oi"},
        {"66 characters: the key is used cyclically",
         "5AD83B9930A729AD154881CD73E556C5060C0B13232DE35EC2BB76E00D6CCEAD8A52D55FCAA786D26B8422"
         "8E3A45415EB67EC6903D9330A7107590F5117CF065DF5CD0",
         "xy",
         QString::fromUtf16(u"Fingerprint|1.0|CAIXA|104|9|0001|12345-6|ÁÉÍçãõ~^@#|end|0123456789")},
        {"empty text", "", "ab", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Embaralha("D", c.scrambled, c.callerKey).toStdString(), c.plain.toStdString());
    }
}

TEST_F(Scrambler, RoundTripOfEveryCode)
{
    // Sums are taken modulo 255, where 0 and 255 coincide, so the round trip keeps to the codes
    // from 1 to 254.
    QString all;
    for (char16_t code = 1; code <= 254; ++code)
        all += QChar(code);
    for (const QString &callerKey : {QString(), QString("chave-do-chamador")}) {
        const QString scrambled = Embaralha("E", all, callerKey);
        // One pair for the start value and one per character: 2 + 2 * 254 = 510.
        EXPECT_EQ(scrambled.size(), 2 + 2 * all.size());
        EXPECT_EQ(scrambled, scrambled.toUpper());
        EXPECT_EQ(Embaralha("D", scrambled, callerKey), all);
    }
}

TEST_F(Scrambler, OtherModesGiveEmptyText)
{
    DeploymentSettings::clearOverrides(); // not even the key is needed
    EXPECT_TRUE(Embaralha("e", "abc", "k").isEmpty());
    EXPECT_TRUE(Embaralha("X", "abc", "k").isEmpty());
}

TEST_F(Scrambler, BadInput)
{
    // The start value 10 is valid hexadecimal; the pair after it is not.
    EXPECT_THROW(Embaralha("D", "10ZZ", "ab"), shell::ConversionError);

    DeploymentSettings::setOverride(DeploymentSettings::chaveEmbaralha, kFixedKey.left(46));
    // EXPECT_THROW would not give access to the message, which has to be examined here.
    try {
        Embaralha("E", "abc", "");
        ADD_FAILURE() << "a 46-character key was accepted";
    } catch (const shell::Error &e) {
        EXPECT_TRUE(e.message().contains("47 caracteres"));
        EXPECT_FALSE(e.message().contains(kFixedKey.left(10))) << "the key must not be shown";
    }
}

// The brackets make empty pieces visible: a list with one empty piece gives "[]", an empty list
// gives "".
std::string pieces(const QStringList &list)
{
    QString rendered;
    for (const QString &piece : list)
        rendered += u'[' + piece + u']';
    return rendered.toStdString();
}

TEST(TextoDivideTexto, SplitsAtEachDelimiter)
{
    EXPECT_EQ(pieces(DivideTexto("a|b||c", "|")), "[a][b][][c]");
    // A delimiter at the end still opens a last, empty piece.
    EXPECT_EQ(pieces(DivideTexto("a|", "|")), "[a][]");
    // Line breaks are dropped and do not split, so "ab\r\ncd" becomes one piece.
    EXPECT_EQ(pieces(DivideTexto("1.0|ab\r\ncd|\re\n", "|")), "[1.0][abcd][e]");
    // The second argument is a set of single characters, not one delimiter of two.
    EXPECT_EQ(pieces(DivideTexto("a;b,c", ";,")), "[a][b][c]");
    EXPECT_EQ(pieces(DivideTexto("\r\n", "|")), "");
}

TEST(TextoPequenas, NomeMesJuntaLinhasLimpaNomeArquivo)
{
    const struct
    {
        const char *name;
        QString actual;
        QString expected;
    } cases[] = {
        {"January", NomeMes(1), "Janeiro"},
        {"March", NomeMes(3), QString::fromUtf16(u"Março")},
        {"December", NomeMes(12), "Dezembro"},
        {"month 0", NomeMes(0), ""},
        {"month 13", NomeMes(13), ""},
        {"lines trimmed and joined", JuntaLinhas("  Entrega  \r\n\tna doca 3\r\nsem nota \n"),
         "Entrega na doca 3 sem nota"},
        {"empty line keeps its blank", JuntaLinhas("a\r\n\r\nb"), "a  b"},
        {"empty text", JuntaLinhas(""), ""},
        {"file name", LimpaNomeArquivo("a\"b*c/d:e<f>g?h\\i|j.pdf"), "a-b-c-d-e-f-g-h-i-j.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual.toStdString(), c.expected.toStdString());
    }
}

TEST(TextoFormataCNPJ, FormatsAndWritesBack)
{
    const struct
    {
        const char *name;
        QString typed;
        const char *formatted;
    } cases[] = {
        {"14 digits", "12345678000199", "12.345.678/0001-99"},
        {"short number zero-padded", "191", "00.000.000/0001-91"},
        {"already formatted", "12.345.678/0001-99", "12.345.678/0001-99"},
        {"leading zeros beyond 14", "0000012345678000199", "12.345.678/0001-99"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // FormataCNPJ changes its argument, so it gets a copy of the constant row.
        QString cnpj = c.typed;
        EXPECT_EQ(FormataCNPJ(cnpj).toStdString(), c.formatted);
        EXPECT_EQ(cnpj.toStdString(), c.formatted);
    }
    QString none = "abc";
    EXPECT_THROW(FormataCNPJ(none), shell::ConversionError);
    // Fifteen digits without a leading zero: nothing can be dropped to reach 14.
    QString tooLong = "123456780001991";
    EXPECT_THROW(FormataCNPJ(tooLong), shell::ConversionError);
}

// The mask a tax id is read with: by its number of digits, and only where the text is one.
TEST(TextoMascaraCPFCNPJ, MasksByTheNumberOfDigits)
{
    const struct
    {
        const char *given, *shown;
    } cases[] = {
        {"12345678000195", "12.345.678/0001-95"},
        {"12345678909", "123.456.789-09"},
        {"12.345.678/0001-95", "12.345.678/0001-95"},
        {"123.456.789-09", "123.456.789-09"},
        {"1234567890", "1234567890"},
        {"AR20123456789", "AR20123456789"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        // "AR20123456789" holds eleven digits, as many as a CPF, but its letters keep it from
        // being masked.
        EXPECT_EQ(MascaraCPFCNPJ(QString::fromLatin1(c.given)).toStdString(), c.shown);
    }
}

} // namespace

// A material code written in a row, as the engine's rows and the completion read it: digits as
// their number, anything else as the number parser reads it, or no material. An IPI situation code
// as the engine, the learned mappings and the save all read it.
#include <xmlimport/motormapeamento.h>
#include <xmlimport/resolucaomaterial.h>

#include <gtest/gtest.h>

#include <QDate>

#include <limits>

namespace {

TEST(CodigoMaterial, DigitsAndOtherTexts)
{
    const struct
    {
        const char *texto;
        std::optional<double> codigo;
    } casos[] = {
        {"4100", 4100},
        {"0012", 12},
        {"0", 0},
        {"999999999999999", 999999999999999.0},
        {"1234567890123456", 1234567890123456.0},
        {" 950 ", 950},
        {"-3", -3},
        {"1.5", 1.5},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"EP950", std::nullopt},
        {"12a", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(xmlimport::codigoMaterial(QString::fromLatin1(c.texto)), c.codigo) << c.texto;
}

// The NF-e writes two digits, and so does the firm's table: one form for every reader, and one key
// for an item without IPI group, learned and looked up alike.
TEST(CodigoIpi, TwoDigitsAndTheKeyOfAnItemWithoutIpi)
{
    const struct
    {
        const char *texto, *codigo, *chave;
    } casos[] = {
        {"50", "50", "50"},    {"5.0", "50", "50"}, {"050", "50", "50"},  {"2", "02", "02"},
        {"03", "03", "03"},    {"003", "03", "03"}, {" 53 ", "53", "53"}, {"", "", "000"},
        {"00", "00", "00"},    {"000", "00", "00"}, {"0050", "50", "50"}, {"50 ", "50", "50"},
        {"\t50", "50", "50"},  {"5.", "05", "05"},  {".50", "50", "50"},  {"100", "100", "100"},
        {"5 0", "5 0", "5 0"}, {"0", "00", "00"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(xmlimport::codigoIpi(QString::fromLatin1(c.texto)), QLatin1String(c.codigo))
            << c.texto;
        EXPECT_EQ(xmlimport::chaveIpi(QString::fromLatin1(c.texto)), QLatin1String(c.chave))
            << c.texto;
    }
}

// Every "-1" goes, wherever it stands and however many; a code without one stays as it is.
TEST(SemMenosUm, EveryMinusOneTakenOut)
{
    const struct
    {
        const char *texto, *codigo;
    } casos[] = {
        {"00", "00"},   {"", ""},       {"-1", ""}, {"10-1", "10"}, {"-110", "10"},
        {"1-1-1", "1"}, {"--11", "-1"}, {"-", "-"}, {"1-", "1-"},   {"-2", "-2"},
        {"0-1-", "0-"}, {"-1-1", ""},   {"1", "1"}, {"2-1", "2"},   {"-12-1", "2"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(xmlimport::semMenosUm(QString::fromLatin1(c.texto)), QLatin1String(c.codigo))
            << c.texto;
}

// The rows' checks compare and read the values they are given as QVariant does, whatever the
// values' types.
TEST(ValoresDasVerificacoes, AsTheVariantsCompareAndReadThem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QVariant valores[] = {
        QVariant(1.5),
        QVariant(2.5),
        QVariant(nan),
        QVariant(0.0),
        QVariant(-0.0),
        QVariant(7),
        QVariant(8),
        QVariant(7.0),
        QVariant(qlonglong(7)),
        QVariant(qlonglong(8)),
        QVariant(7u),
        QVariant(QStringLiteral("7")),
        QVariant(QString()),
        QVariant(QString("")),
        QVariant(),
        QVariant(true),
        QVariant(QDate(2026, 12, 21)),
    };
    for (const QVariant &a : valores) {
        for (const QVariant &b : valores) {
            // copies: a value never compared with itself alone
            const QVariant x = a, y = b;
            EXPECT_EQ(xmlimport::mesmoValor(x, y), x == y)
                << qPrintable(x.toString()) << " " << x.typeName() << " / "
                << qPrintable(y.toString()) << " " << y.typeName();
        }
        QString convertido;
        const QString &texto = xmlimport::textoDoValor(a, convertido);
        EXPECT_EQ(texto, a.toString()) << a.typeName();
        EXPECT_EQ(texto.isNull(), a.toString().isNull()) << a.typeName();
    }
}

} // namespace

// A material code written in a row, as the engine's rows and the completion read it: digits as
// their number, anything else as the number parser reads it, or no material.
#include <xmlimport/resolucaomaterial.h>

#include <gtest/gtest.h>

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

} // namespace

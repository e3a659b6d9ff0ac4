/*
 * Checks how an amount is spelled out in Portuguese reais and centavos, and which values are
 * refused. One table pairs amounts with their exact text, covering singular and plural, the
 * joining "e", the "de" after whole millions, and rounding to the cent. A second loop expects an
 * exception where no wording exists.
 */
#include <platform/text/amountinwords.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(AmountInWords, writesRealsAndCentavosInPortuguese)
{
    // The double nearest 1.005 lies just below it, so multiplying by 100 and rounding would lose
    // the cent; the last case demands the decimal rounding. Both 0 and 0.004 give an empty text,
    // not "zero reais".
    const struct
    {
        const char *name;
        double value;
        const char *expected;
    } cases[] = {
        {"zero is the empty text", 0, ""},
        {"cents alone", 0.01, "um centavo"},
        {"one real", 1, "um real"},
        {"one real and one cent", 1.01, "um real e um centavo"},
        {"two", 2, "dois reais"},
        {"teens", 15, "quinze reais"},
        {"tens and units", 21, "vinte e um reais"},
        {"a hundred", 100, "cem reais"},
        {"a hundred and more", 101, "cento e um reais"},
        {"three digits", 999, "novecentos e noventa e nove reais"},
        {"a thousand without one", 1000, "mil reais"},
        {"a thousand and one", 1001, "mil e um reais"},
        {"whole hundreds join with e", 2100.50, "dois mil e cem reais e cinquenta centavos"},
        {"hundreds and tens do not join with e", 1250, "mil duzentos e cinquenta reais"},
        {"whole millions take de", 1000000, "um milhão de reais"},
        {"whole millions and cents", 1000000.01, "um milhão de reais e um centavo"},
        {"millions and thousands", 2500000, "dois milhões e quinhentos mil reais"},
        {"every group", 1234567.89,
         "um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete reais e oitenta e "
         "nove centavos"},
        {"billions", 3000000000.0, "três bilhões de reais"},
        {"a negative value as its absolute value", -15.3, "quinze reais e trinta centavos"},
        {"half a cent rounds away from zero", 0.005, "um centavo"},
        {"below half a cent is nothing", 0.004, ""},
        {"the rounding of the amount as typed", 1.005, "um real e um centavo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected texts hold accented letters as UTF-8 bytes, hence fromUtf8.
        EXPECT_EQ(text::amountInWords(c.value), QString::fromUtf8(c.expected));
    }
}

TEST(AmountInWords, refusesWhatHasNoWords)
{
    // Magnitudes too large in either direction are refused like infinity and NaN, by exception and
    // not by an empty text, which already means zero.
    for (const double value : {1e21, -1e22, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(text::amountInWords(value), std::invalid_argument);
    }
}

} // namespace

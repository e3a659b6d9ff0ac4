// Two decimals as the average cost rounds them: the digits a person sees of the value, halves
// away from zero.
#include <shell/rounding.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Rounding, Round2RoundsTheShownDigitsHalvesAwayFromZero)
{
    struct Case
    {
        const char *name;
        double value;
        double expected;
    };
    // The decision falls on the shortest decimal text that identifies the double. 2.675 is stored
    // slightly low but reads as a half, so it gives 2.68; its lower neighbour reads
    // 2.6749999999999994 and gives 2.67.
    const Case cases[] = {
        {"2.675 is stored below its text and still rounds up", 2.675, 2.68},
        {"the double just below 2.675 shows 2.6749999999999994", std::nextafter(2.675, 0.0), 2.67},
        {"half a cent up", 0.125, 0.13},
        {"half a cent down, negative", -0.125, -0.13},
        {"carry into the units", 9.995, 10.0},
        {"below half a hundredth", 0.004, 0},
        {"exactly half a hundredth", 0.005, 0.01},
        {"two decimals already", 1.1, 1.1},
        {"large value", 123456789.125, 123456789.13},
        {"beyond the digits a double keeps", 1e20, 1e20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Exact comparison: the result must be the very double that the two-decimal literal stands
        // for.
        EXPECT_EQ(shell::round2(c.value), c.expected);
    }
    // NaN is unequal even to itself, so it needs its own check outside the table.
    EXPECT_TRUE(std::isnan(shell::round2(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Rounding, Round2ParSendsExactHalvesToTheEvenHundredth)
{
    struct Case
    {
        const char *name;
        double value;
        double expected;
    };
    // Halves are judged on the decimal digits here too, as 100.135 has no exact binary form. Its
    // hundredths digit 3 is odd, so it rises to 100.14, while 100.125 stays at 100.12. Only exact
    // halves differ from round2: 0.005 gives 0 here and 0.01 there.
    const Case cases[] = {
        {"half, even below", 100.125, 100.12},
        {"half, odd below", 100.135, 100.14},
        {"past the half", 100.1251, 100.13},
        {"below the half", 100.1249, 100.12},
        {"half a cent from zero", 0.005, 0},
        {"negative half", -2.665, -2.66},
        {"carry", 9.995, 10.0},
        {"two decimals already", 1.1, 1.1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::round2Par(c.value), c.expected);
    }
}

} // namespace

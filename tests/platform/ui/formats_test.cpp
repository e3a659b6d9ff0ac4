/*
 * Feeds fixed inputs to the number, date, edit mask and colour helpers and compares each result
 * with a written-out value. Number formats, date formats and masks are tables: a loop hands each
 * row to the helper and SCOPED_TRACE adds the row's name to a failure. Mask rows run both ways,
 * from stored value to shown text and back, while rendering and parsing of numbers and dates are
 * checked apart. The tests share only constant tables, so their order does not matter.
 */
#include <platform/ui/editmask.h>
#include <platform/ui/formats.h>
#include <platform/ui/vclcolor.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// In format, comma and point are the pattern's own signs for grouping and decimals, whatever the
// output uses: "#,##0.00" with 1234.5 gives "1.234,50".
struct FloatCase
{
    const char *name;
    // Up to three sections split by semicolons: positive, negative, zero. An empty string asks for
    // the general format, which groups nothing.
    const char *format;
    double value;
    const char *expected;
};

// Rounding goes by the decimal digits as typed: 1.005 lies just below the half in binary yet must
// give "1,01", while 0.0049999999999 must stay "0,00", so adding a small nudge before rounding
// would not do. Only 15 significant digits count, so 123456789012345678 ends in 346.000. The
// section follows the rounded result: -0.004 at two decimals is zero, so it shows "0,00" without
// brackets, or "Zero" where a third section exists.
const FloatCase kFloatCases[] = {
    {"thousands and decimal", "###,###,##0.00", 1234.5, "1.234,50"},
    {"millions", "###,###,##0.00", 1234567.891, "1.234.567,89"},
    {"below one keeps the zero", "###,###,##0.00", 0.5, "0,50"},
    {"zero", "###,###,##0.00", 0, "0,00"},
    {"negative without section", "###,###,##0.00", -1234.5, "-1.234,50"},
    {"negative rounding to zero has no sign", "0.00", -0.001, "0,00"},
    {"short grouping", ",0.00", 1234567.5, "1.234.567,50"},
    {"three decimals", "#,##0.000", 12.3456, "12,346"},
    {"no grouping", "0.00", 1234.5, "1234,50"},
    {"count label", "Total:,0", 12, "Total:12"},
    {"count label grouped", "Total:,0", 12345, "Total:12.345"},
    {"percent is literal", "0%", 12, "12%"},
    {"quoted literal", "\"R$ \"#,##0.00", 5, "R$ 5,00"},
    {"negative section", "#,##0.00;(#,##0.00)", -1234.5, "(1.234,50)"},
    {"zero section", "#,##0.00;-#,##0.00;Zero", 0.001, "Zero"},
    {"optional decimals trimmed", "0.##", 2.5, "2,5"},
    {"optional decimals all gone", "0.##", 2, "2"},
    {"half away from zero", "0.00", 0.125, "0,13"},
    {"half away from zero negative", "0", -2.5, "-3"},
    {"half up integer", "0", 2.5, "3"},
    {"carry into new digit", "#,##0.00", 999.995, "1.000,00"},
    {"typed value not binary noise", "0.00", 1.005, "1,01"},
    {"leading zeros", "000", 7, "007"},
    {"general format", "", 1234.5, "1234,5"},
    {"negative zero", "0.00", -0.0, "0,00"},
    {"negative zero, negative section", "#,##0.00;(#,##0.00)", -0.0, "0,00"},
    {"negative rounding to zero, negative section", "#,##0.00;(#,##0.00)", -0.004, "0,00"},
    {"negative rounding to zero, zero section", "#,##0.00;(#,##0.00);Zero", -0.004, "Zero"},
    {"half of a cent up", "0.00", 0.005, "0,01"},
    {"just under half a cent", "0.00", 0.0049999999999, "0,00"},
    {"typed half, binary below", "0.00", 2.675, "2,68"},
    {"typed half of a thousandth", "0.000", 1.0005, "1,001"},
    {"half at one decimal", "0.0", 0.25, "0,3"},
    {"half to an even integer goes up too", "0", 0.5, "1"},
    {"negative half", "0", -0.5, "-1"},
    {"carry into a new group", "#,##0.00", 999999.995, "1.000.000,00"},
    {"negative carry into a new group", "#,##0.00", -999.995, "-1.000,00"},
    {"largest money of 15 digits", "###,###,##0.00", 9999999999999.995, "9.999.999.999.999,99"},
    {"a quadrillion", "###,###,##0.00", 1e15, "1.000.000.000.000.000,00"},
    {"beyond 15 digits the rest are zeros", "###,###,##0.00", 123456789012345678.0,
     "123.456.789.012.346.000,00"},
    {"more integer digits than places", "0", 1e20, "100000000000000000000"},
    {"grouped beyond places", "#,##0", 1e21, "1.000.000.000.000.000.000.000"},
    {"carried total below", "##,###,##0.00", -1234567.5, "-1.234.567,50"},
    {"many decimals", "0.0000000000", 1.0 / 3, "0,3333333333"},
    {"more decimals than digits", "0.00000000000000000000", 0.1, "0,10000000000000000000"},
    {"optional decimals of a tiny value", "0.##########", 1e-10, "0,0000000001"},
    {"tiny value", "0.00", 1e-300, "0,00"},
    {"smallest double", "0.00", 5e-324, "0,00"},
    {"optional integer of a fraction", "#.##", 0.5, ",5"},
    {"optional everything of zero", "#.##", 0, ""},
    {"optional digit of less than half", "#", 0.4, ""},
    {"quantity", "00#.###", 12.5, "012,5"},
    {"quantity of four digits", "00#.###", 1234.5678, "1234,568"},
    {"rate", "#0.0", 0.05, "0,1"},
    {"document number wider than its places", "000000", 1234567, "1234567"},
    {"literal between digits", "0-0", 123, "12-3"},
    {"literal before the first digit", "0-0", 5, "0-5"},
    {"grouping written mid-pattern", "#,#0.0", 1234567, "1.234.567,0"},
    {"unquoted prefix after the sign", "R$ #,##0.00", -12.345, "-R$ 12,35"},
    {"not a number", "0.00", std::nan(""), "NAN"},
    {"minus infinity", "0.00", -HUGE_VAL, "-INF"},
};

TEST(FormatFloat, RendersDisplayFormatsWithBrazilianSeparators)
{
    for (const FloatCase &c : kFloatCases) {
        SCOPED_TRACE(c.name);
        // With std::string on one side, the texts are compared by content and not by pointer.
        EXPECT_EQ(ui::formatFloat(QString::fromUtf8(c.format), c.value).toStdString(), c.expected);
    }
}

// The settings change the signs written out, while the pattern keeps its comma and point.
TEST(FormatFloat, UsesTheSettingsSeparators)
{
    ui::FormatSettings english;
    english.thousandSeparator = QLatin1Char(',');
    english.decimalSeparator = QLatin1Char('.');
    EXPECT_EQ(ui::formatFloat(QStringLiteral("#,##0.00"), 1234567.891, english),
              QStringLiteral("1,234,567.89"));
    // A no-break space as separator shows that the sign need not be ASCII.
    english.thousandSeparator = QChar(0x00A0);
    EXPECT_EQ(ui::formatFloat(QStringLiteral("#,##0.00 'kg²'"), 1234.5, english),
              QStringLiteral("1\u00A0234.50 kg²"));
}

TEST(FormatDateTime, RendersDateAndTimeFormats)
{
    // Day, month, minute and second have one digit, so padding shows (5 becomes 05), and hour 14
    // tells a 24-hour clock from a 12-hour one.
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Case
    {
        const char *name;
        const char *format;
        QDateTime value;
        const char *expected;
    };
    // The letter m means month unless it follows an hour: "dd/mm" gives 03 here, but "hh:mm" gives
    // 07. The format c leaves the time out at midnight, and a null QDateTime gives an empty text,
    // not a zero date.
    const Case cases[] = {
        {"short date", "dd/mm/yyyy", at, "05/03/2024"},
        {"date and time", "dd/mm/yyyy hh:nn:ss", at, "05/03/2024 14:07:09"},
        {"hour and minute", "hh:nn", at, "14:07"},
        {"m after hour is minutes", "hh:mm", at, "14:07"},
        {"upper-case letters", "DD/MM/YYYY", at, "05/03/2024"},
        {"short year and no padding", "d/m/yy", at, "5/3/24"},
        {"month name", "d 'de' mmmm", at, "5 de março"},
        {"c keeps midnight short", "c", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05/03/2024"},
        {"c with time", "c", at, "05/03/2024 14:07:09"},
        {"null date is empty", "dd/mm/yyyy", QDateTime(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::formatDateTime(QString::fromUtf8(c.format), c.value).toStdString(),
                  c.expected);
    }
}

// Text that is refused comes back as nullopt, so it can't be mistaken for a typed zero.
TEST(ParseTypedValues, ReadsNumbersAndDatesAsTyped)
{
    // The comparison is exact: the parsed text must yield the same double as the literal.
    EXPECT_EQ(ui::parseFloat(QStringLiteral("1.234,56")), 1234.56);
    EXPECT_EQ(ui::parseFloat(QStringLiteral("-0,5")), -0.5);
    // The whole text must be a number; the leading 12 is not taken on its own.
    EXPECT_EQ(ui::parseFloat(QStringLiteral("12a")), std::nullopt);
    EXPECT_EQ(ui::parseFloat(QString()), std::nullopt);
    EXPECT_EQ(ui::parseFloat(QStringLiteral("1.234.567,8")), 1234567.8);
    EXPECT_EQ(ui::parseFloat(QStringLiteral("12.345")), 12345.0);
    EXPECT_EQ(ui::parseFloat(QStringLiteral("1234.56")), std::nullopt)
        << "a point typed for the comma";
    // Neither 1.5 nor 15 is guessed from a point that doesn't separate a group of three.
    EXPECT_EQ(ui::parseFloat(QStringLiteral("1.5")), std::nullopt);
    EXPECT_EQ(ui::parseFloat(QStringLiteral("1,234.5")), std::nullopt);
    // thousand separators only between groups of three
    EXPECT_EQ(ui::parseFloat(QStringLiteral("-1.234")), -1234.0);
    EXPECT_EQ(ui::parseFloat(QStringLiteral("+1.234.567")), 1234567.0);
    // Each text breaks the grouping in its own way: a group of four or two digits, more than three
    // digits before the first point, an empty group, or a point at the start or end.
    for (const char *text : {"1.2345", "1234.567", "1..234", "1.234.", ".234", "1.23", "-.234"})
        EXPECT_EQ(ui::parseFloat(QString::fromLatin1(text)), std::nullopt) << text;
    // A date typed without a time means midnight.
    EXPECT_EQ(ui::parseDateTime(QStringLiteral("31/12/2024")),
              QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    // The two-digit year 24 is read as 2024.
    EXPECT_EQ(ui::parseDateTime(QStringLiteral("05/03/24 14:07")),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    // A day the month lacks is refused, not rolled over into March.
    EXPECT_EQ(ui::parseDateTime(QStringLiteral("31/02/2024")), std::nullopt);
}

// Each row is read in both directions, so value and editText must be exact inverses under the
// mask.
struct MaskCase
{
    const char *name;
    const char *mask;
    const char *value;    // stored
    const char *editText; // shown
};

// After the mask come two fields: 0 stores only the typed characters and 1 stores the literals
// too, then the blank character. Without these fields literals are stored. Blanks are dropped on
// the way back: "12345" shows as "12.345.___/____-__" and returns as "12345". In the escaped row
// the mask itself is \A00, so A is a literal and not a place for a letter.
const MaskCase kMaskCases[] = {
    {"postal code without literals", "00000-000;0;_", "12345678", "12345-678"},
    {"postal code with literals", "00000-000;1;_", "12345-678", "12345-678"},
    {"CNPJ without literals", "99.999.999/9999-99;0;_", "12345678000199", "12.345.678/0001-99"},
    {"partly typed keeps blanks", "99.999.999/9999-99;0;_", "12345", "12.345.___/____-__"},
    {"empty value", "00000-000;0;_", "", "_____-___"},
    {"document number", "000-###-#######;0;_", "0011231234567", "001-123-1234567"},
    {"upper-case letters", ">LLL", "ABC", "ABC"},
    {"literals stored by default", "LLL 0A00", "ABC 1D23", "ABC 1D23"},
    {"other blank character", "00/00;0;*", "1231", "12/31"},
    {"escaped literal", "\\A00;0;_", "12", "A12"},
};

TEST(EditMask, ShowsLiteralsAndStoresPerMask)
{
    for (const MaskCase &c : kMaskCases) {
        SCOPED_TRACE(c.name);
        const ui::EditMask mask(QString::fromUtf8(c.mask));
        EXPECT_EQ(mask.editText(QString::fromUtf8(c.value)).toStdString(), c.editText);
        EXPECT_EQ(mask.value(QString::fromUtf8(c.editText)).toStdString(), c.value);
    }
}

TEST(EditMask, CompleteOnlyWhenRequiredPlacesAreFilled)
{
    // A 0 is a required digit and a 9 an optional one. "12345-___" is therefore complete, while
    // "1234_-678" lacks its fifth required digit.
    const ui::EditMask mask(QStringLiteral("00000-999;0;_"));
    EXPECT_TRUE(mask.isComplete(QStringLiteral("12345-___")));
    EXPECT_FALSE(mask.isComplete(QStringLiteral("1234_-678")));
    // Letters don't fit digit places, so they are left out and the blanks stay.
    EXPECT_EQ(mask.editText(QStringLiteral("abc")).toStdString(), "_____-___");
    // The > turns lower-case input into capitals.
    EXPECT_EQ(ui::EditMask(QStringLiteral(">LLL")).editText(QStringLiteral("abc")).toStdString(),
              "ABC");
}

TEST(VclColor, DecodesTheOriginalColourEncoding)
{
    // The low byte is red and the third byte blue: 6956042 is 0x6A240A, so red is 0x0A = 10, green
    // 0x24 = 36 and blue 0x6A = 106.
    EXPECT_EQ(ui::colorFromVcl(6956042), QColor(10, 36, 106)); // grid selection
    EXPECT_EQ(ui::colorFromVcl(ui::clNavy), QColor(0, 0, 128));
    EXPECT_EQ(ui::colorFromVcl(ui::clRed), QColor(255, 0, 0));
    EXPECT_EQ(ui::colorFromVcl(ui::clWindow), QColor(255, 255, 255));
    // No colour is an invalid QColor, which differs from black.
    EXPECT_FALSE(ui::colorFromVcl(ui::clNone).isValid());
    EXPECT_EQ(ui::vclColorFromName(QStringLiteral("clMaroon")), ui::clMaroon);
    // Names are matched without regard to case.
    EXPECT_EQ(ui::vclColorFromName(QStringLiteral("CLGREEN")), ui::clGreen);
    // A $ starts a hexadecimal value in the same byte order, so FF in the low byte is red.
    EXPECT_EQ(ui::vclColorFromName(QStringLiteral("$000000FF")), ui::clRed);
    EXPECT_EQ(ui::vclColorFromName(QStringLiteral("clNoSuchColour")), std::nullopt);
    EXPECT_EQ(ui::vclColorName(ui::clBtnFace).toStdString(), "clBtnFace");
}

} // namespace

/*
 * Runs the check-digit routines for bank slips, utility bills, account numbers and access keys
 * over tables of known results. Every test walks a local array and traces the case's name, so a
 * failure names its row. The slip cases come from one real slip, changed or cut. Both slip
 * validators answer false for a wrong digit or length, but a letter among the digits raises
 * shell::ConversionError.
 */
#include <shell/Rotinas.h>
#include <shell/error.h>

#include <gtest/gtest.h>

namespace {

// A Banco do Brasil bank-collection slip: barcode and its typed line
// 00190.50095 40144.816069 06809.350314 3 37370000000100.
const QString kBarcode = "00193373700000001000500940144816060680935031";
const QString kTypedLine = "00190500954014481606906809350314337370000000100";

// position counts from 1 and must lie within the text. The text is taken by value, so the shared
// constants stay unchanged.
QString withDigit(QString text, int position, char digit)
{
    text[position - 1] = QLatin1Char(digit);
    return text;
}

TEST(DigitoVerificador, ValidaCodigoBarras)
{
    struct Case
    {
        const char *name;
        QString code;
        bool valid;
    };
    // Changing the last digit moves the weighted remainder; the general digit is then 1 for
    // the remainders 10, 0 and 1.
    const QString head = kBarcode.left(43);
    // With weights 2 to 9 from the right and position 5 left out, the real slip sums to 712; the
    // remainder by 11 is 8, and 11 - 8 gives its digit 3. The last digit has weight 2, so raising
    // it from 1 to 2, 3 or 8 makes the remainder 10, 1 or 0.
    const Case cases[] = {
        {"real slip", kBarcode, true},
        {"wrong general digit", withDigit(kBarcode, 5, '4'), false},
        {"remainder 10 expects 1", withDigit(head + '2', 5, '1'), true},
        {"remainder 10 with digit 0", withDigit(head + '2', 5, '0'), false},
        {"remainder 0 expects 1", withDigit(head + '8', 5, '1'), true},
        {"remainder 1 expects 1", withDigit(head + '3', 5, '1'), true},
        {"43 digits", head, false},
        {"45 digits", kBarcode + '0', false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValidaCodigoBarras(c.code), c.valid);
    }
    // The length is still 44, so a length check cannot answer first.
    EXPECT_THROW(ValidaCodigoBarras(withDigit(kBarcode, 30, 'x')), shell::ConversionError);
}

TEST(DigitoVerificador, ValidaLinhaDigitavel)
{
    struct Case
    {
        const char *name;
        QString line;
        bool valid;
    };
    // The check digits sit at positions 10, 21 and 32. Field 1, 001905009, gives 9 + 5 + 9 + 2 =
    // 25 with weights 2 and 1 from the right (18 counts as 1 + 8), and 30 - 25 is its digit 5.
    const Case cases[] = {
        {"real typed line", kTypedLine, true},
        {"field 1 digit wrong", withDigit(kTypedLine, 10, '6'), false},
        {"field 2 digit wrong", withDigit(kTypedLine, 21, '0'), false},
        {"field 3 digit wrong", withDigit(kTypedLine, 32, '5'), false},
        {"positions 33 to 47 are not checked", kTypedLine.left(32) + "999999999999999", true},
        {"46 digits", kTypedLine.left(46), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValidaLinhaDigitavel(c.line), c.valid);
    }
    EXPECT_THROW(ValidaLinhaDigitavel(withDigit(kTypedLine, 15, 'a')), shell::ConversionError);
}

TEST(DigitoVerificador, DigitoFebraban)
{
    struct Case
    {
        const char *name;
        QString text;
        int modulus;
        int digit;
    };
    // Utility bills 816?0000001234500482024121500012345678901234 (value id 6: modulus 10)
    // and 818?... (value id 8: modulus 11): the general digit over the 43 other positions, then
    // the digit of each 11-digit block of the typed line.
    const Case cases[] = {
        {"modulus 10: products' digits added", "01230067896", 10, 3},
        {"non-digits are skipped", "0123.00678-96", 10, 3},
        {"modulus 10: remainder 1", "5", 10, 9},
        {"modulus 10: sum 0", "000", 10, 0},
        {"modulus 11: remainder 10 gives 1", "5", 11, 1},
        {"modulus 11: remainder 1 gives 0", "6", 11, 0},
        {"modulus 11: plain", "11", 11, 6},
        {"other modulus", "123", 12, 0},
        {"utility mod 10: general digit", "8160000001234500482024121500012345678901234", 10, 6},
        {"utility mod 10: block 1", "81660000001", 10, 1},
        {"utility mod 10: block 2", "23450048202", 10, 6},
        {"utility mod 10: block 3", "41215000123", 10, 5},
        {"utility mod 10: block 4", "45678901234", 10, 5},
        {"utility mod 11: general digit", "8180000001234500482024121500012345678901234", 11, 0},
        {"utility mod 11: block 1", "81800000001", 11, 2},
        {"utility mod 11: block 2", "23450048202", 11, 8},
        {"utility mod 11: block 3", "41215000123", 11, 0},
        {"utility mod 11: block 4", "45678901234", 11, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Modulus 11 turns the remainders 0 and 1 into 0 here, while the slip's general digit
        // becomes 1 for both. Block 3 of the modulus 11 bill sums to 88, remainder 0, digit 0.
        EXPECT_EQ(DigitoFebraban(c.text, c.modulus), c.digit);
    }
}

TEST(DigitoVerificador, DigitoAgenciaConta)
{
    // The expected 4 for 1234567 fits weights 2 to 7 from the right, then 2 again: 14 + 18 + 20 +
    // 20 + 18 + 14 + 2 = 106, remainder 7, and 11 - 7 = 4.
    const struct
    {
        const char *name;
        QString number;
        const char *digit;
    } cases[] = {
        {"1 pads to 0000001", "1", "9"},
        {"seven digits", "1234567", "4"},
        {"remainder 1 gives 0", "6", "0"},
        {"weight 3 at position 6", "10", "8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DigitoAgenciaConta(c.number).toStdString(), c.digit);
    }
    EXPECT_THROW(DigitoAgenciaConta("12345678"), shell::ConversionError) << "8 digits";
    EXPECT_THROW(DigitoAgenciaConta("12a"), shell::ConversionError);
}

TEST(DigitoVerificador, DigitoModulo11)
{
    const struct
    {
        const char *name;
        QString text;
        // The largest weight before the count restarts at 2. For 123, a highest of 3 gives 6 + 6 +
        // 2 = 14, remainder 3, digit 8; a highest of 9 gives 16, remainder 5, digit 6.
        int highest;
        // When true, the result is the remainder itself: 6 for the manual's key, whose digit is 11
        // - 6 = 5.
        bool remainderOnly;
        const char *result;
    } cases[] = {
        // The example key of the NF-e taxpayer manual; its digit is 5.
        {"manual's access key", "5206043300991100250655012000000780026730161", 9, false, "5"},
        {"manual's access key, remainder", "5206043300991100250655012000000780026730161", 9, true,
         "6"},
        {"weights up to 9", "123", 9, false, "6"},
        {"weights restart after 3", "123", 3, false, "8"},
        {"remainder 1 gives 0", "6", 9, false, "0"},
        {"empty text", "", 9, false, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DigitoModulo11(c.text, c.highest, c.remainderOnly).toStdString(), c.result);
    }
    // EXPECT_THROW would check the type alone; the message must also name the offending character,
    // not the whole text.
    try {
        DigitoModulo11("12a", 9, false);
        ADD_FAILURE() << "no conversion error";
    } catch (const shell::ConversionError &e) {
        EXPECT_EQ(e.message().toStdString(), "'a' não é um valor inteiro válido");
    }
}

} // namespace

// The CPF and CNPJ check digits: numbers whose digits the table states, each with one digit
// changed, masks, repeated digits, other characters and other lengths.
#include <shell/Rotinas.h>

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *what;
    const char *number;
    bool valid;
};

// Every digit position changed by one is refused. Not every number has this: remainders 0 and 1
// both give the digit 0, so 12345678909 with its first digit raised is another valid CPF.
void expectEverySingleChangeRefused(bool (*valida)(const QString &), const QString &number)
{
    for (qsizetype i = 0; i < number.size(); ++i) {
        QString changed = number;
        changed[i] = QChar(u'0' + (number.at(i).unicode() - u'0' + 1) % 10);
        EXPECT_FALSE(valida(changed)) << changed.toStdString();
    }
}

TEST(CpfCnpj, ValidaCPF)
{
    // 529982247 gives 2 then 5; 111444777 gives 3, 5; 000000001 gives 9, 1; 123456789 gives 0, 9.
    const Case cases[] = {
        {"digits 25", "52998224725", true},
        {"digits 35", "11144477735", true},
        {"digits 91 behind zeros", "00000000191", true},
        {"first digit 0", "12345678909", true},
        {"one digit from the last, itself valid", "22345678909", true},
        {"masked", "529.982.247-25", true},
        {"blanks around", " 529 982 247 25 ", true},
        {"first check digit wrong", "52998224735", false},
        {"second check digit wrong", "52998224726", false},
        {"digits swapped", "25998224725", false},
        {"all ones (digits pass)", "11111111111", false},
        {"all zeros", "000.000.000-00", false},
        {"a CNPJ", "11222333000181", false},
        {"ten digits", "5299822472", false},
        {"twelve digits", "529982247250", false},
        {"a letter", "52998224X25", false},
        {"a slash", "529982247/25", false},
        {"empty", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaCPF(QString::fromLatin1(c.number)), c.valid) << c.what;
    for (const char *n : {"52998224725", "11144477735"})
        expectEverySingleChangeRefused(&ValidaCPF, QString::fromLatin1(n));
}

TEST(CpfCnpj, ValidaCNPJ)
{
    // 112223330001 gives 8 then 1; 114447770001 gives 6, 1; 607011900001 gives 0, 4.
    const Case cases[] = {
        {"digits 81", "11222333000181", true},
        {"digits 61", "11444777000161", true},
        {"first digit 0", "60701190000104", true},
        {"masked", "11.222.333/0001-81", true},
        {"first check digit wrong", "11222333000191", false},
        {"second check digit wrong", "11222333000182", false},
        {"branch changed", "11222333000281", false},
        {"all sevens", "77777777777777", false},
        {"all zeros masked", "00.000.000/0000-00", false},
        {"a CPF", "52998224725", false},
        {"thirteen digits", "1122233300018", false},
        {"fifteen digits", "112223330001810", false},
        {"a letter", "11222333000I81", false},
        {"a comma", "11,222,333/0001-81", false},
        {"empty", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaCNPJ(QString::fromLatin1(c.number)), c.valid) << c.what;
    for (const char *n : {"11222333000181", "11444777000161", "60701190000104"})
        expectEverySingleChangeRefused(&ValidaCNPJ, QString::fromLatin1(n));
}

} // namespace

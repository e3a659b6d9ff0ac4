/*
 * Compares a 44-digit access key with the fields a user typed for the same document and checks the
 * exact message text. A case starts from values that agree with the key, changes a few of them and
 * goes through messagesOf, which calls ValidaChaveAcesso. The expected texts show the stages: the
 * length comes first, then the check digit, then the field comparison, and a failure in an early
 * stage hides the later ones.
 */
#include <shell/U_NORVA_Texto.h>
#include <shell/error.h>

#include <gtest/gtest.h>

namespace {

// NF-e of São Paulo (35), January 2024, CNPJ 12.345.678/0001-95, model 55, series 1, number 1234.
const QString kKey = "35240112345678000195550010000012341123456785";
// The same issuer on a producer's series (890), number 77.
const QString kProducerKey = "35240112345678000195558900000000771876543210";
// Issued under a CPF (123.456.789-09, zero-padded in the key), Minas Gerais (31), Feb 2024.
const QString kCpfKey = "31240200012345678909550010000000101000000015";

// Matches the issuer of none of the keys above, so by default the second tax id does not excuse a
// differing issuer.
const QString kFirm = "99888777000166";

// The defaults agree with kKey, so a case states just what it changes.
struct Typed
{
    QString key = kKey;
    int uf = 35;
    QString cnpj = "12345678000195";
    QString cnpj2 = kFirm;
    int number = 1234;
    int series = 1;
    int model = 55;
    // The key carries year and month (2401) but no day, so the day has no counterpart to differ
    // from.
    QDate date{2024, 1, 15};
};

std::string messagesOf(const Typed &t)
{
    // Text already there must not survive the call: the agreeing case expects an empty result.
    QString messages = "left over";
    ValidaChaveAcesso(t.key, t.uf, t.cnpj, messages, t.cnpj2, t.number, t.series, t.model, t.date);
    return messages.toStdString();
}

// Head and tail enclose the list of differing fields; the length and check digit messages come
// without them.
const std::string kHead = "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n";
const std::string kTail = "Por Favor Corrija a Informação e Tente Novamente!";

TEST(ValidaChaveAcesso, ComparesKeyAndTypedDocument)
{
    struct Case
    {
        const char *name;
        Typed typed;
        std::string messages;
    };
    // A fresh Typed is made per call, so no change leaks into another case.
    auto with = [](auto change) {
        Typed t;
        change(t);
        return t;
    };
    const Case cases[] = {
        {"everything agrees", Typed{}, ""},
        {"43 characters: only the length", with([](Typed &t) {
             t.key.chop(1);
             // A wrong state as well, to show that the fields are not compared once the length
             // fails.
             t.uf = 41;
         }),
         "Chave de Acesso deve possuir 44 dígitos\r\n"},
        {"45 characters", with([](Typed &t) { t.key += '0'; }),
         "Chave de Acesso deve possuir 44 dígitos\r\n"},
        {"wrong check digit: nothing else", with([](Typed &t) {
             // The weighted sum of the first 43 digits is 633; 633 mod 11 is 6, and 11 - 6 gives
             // the right digit, 5.
             t.key[43] = '6';
             t.number = 1;
         }),
         "Chave de Acesso Inválida!\r\n"},
        {"no tax id: only length and digit", with([](Typed &t) {
             t.cnpj.clear();
             // The wrong state goes unreported because an empty tax id skips the field comparison.
             t.uf = 41;
         }),
         ""},
        {"every field differs, in the system's order", with([](Typed &t) {
             t.uf = 41;
             t.date = QDate(2023, 2, 1);
             t.cnpj = "11222333000181";
             t.model = 65;
             t.series = 2;
             t.number = 99;
         }),
         kHead +
             "   Estado inválido\r\n   Mês Inválido\r\n   Ano Inválido\r\n   CNPJ/CPF inválido\r\n"
             "   Modelo inválido\r\n   Série inválida\r\n   Número inválido\r\n" +
             kTail},
        {"only the year", with([](Typed &t) { t.date = QDate(2025, 1, 15); }),
         kHead + "   Ano Inválido\r\n" + kTail},
        {"key of the firm itself is accepted", with([](Typed &t) {
             t.cnpj = "11222333000181";
             // The issuer in the key is the second tax id here, which is enough for acceptance
             // although the first one differs.
             t.cnpj2 = "12345678000195";
         }),
         ""},
        {"no second tax id: the issuer is not compared", with([](Typed &t) {
             t.cnpj = "11222333000181";
             t.cnpj2.clear();
         }),
         ""},
        {"producer's series: another issuer is accepted", with([](Typed &t) {
             t.key = kProducerKey;
             t.cnpj = "11222333000181";
             t.series = 890;
             t.number = 77;
         }),
         ""},
        {"CPF issuer compared zero-padded", with([](Typed &t) {
             t.key = kCpfKey;
             t.uf = 31;
             // Eleven digits typed against 00012345678909 in the key.
             t.cnpj = "12345678909";
             t.number = 10;
             t.date = QDate(2024, 2, 1);
         }),
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messagesOf(c.typed), c.messages);
    }
}

TEST(ValidaChaveAcesso, NonNumericKeyIsAConversionError)
{
    Typed t;
    // The length stays 44 and the letter falls within the tax id, so this raises an error instead
    // of filling the messages.
    t.key[10] = 'X';
    EXPECT_THROW(messagesOf(t), shell::ConversionError);
}

} // namespace

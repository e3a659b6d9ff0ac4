/*
 * Pins the exact bytes the JSON writer produces: pair order, number and string forms, and the
 * texts accepted as ready-made numbers.
 */
#include "platform/net/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

TEST(Json, PairsKeepTheirOrderAndValuesTheirKind)
{
    net::JsonArray itens;
    // A null QString is written as "", while nullptr, appended next, becomes null.
    itens.append(net::JsonObject().add("z", 1).add("a", QString()));
    itens.append(nullptr);
    net::JsonObject doc;
    // NumberText is written unquoted with its outer spaces dropped, so " 30 " gives 30. The large
    // integer is 2^53 + 1, which a double cannot hold, so it would change if it passed through
    // one.
    doc.add("documento", "Reclassificacao")
        .add("id_integracao", net::JsonValue::NumberText{" 30 "})
        .add("ativo", true)
        .add("peso", 12.5)
        .add("grande", qint64(9007199254740993))
        .add("nulo", net::JsonValue())
        .add("itens", itens)
        .add("vazio", net::JsonObject());
    EXPECT_EQ(doc.toJson(), QByteArray(R"({"documento":"Reclassificacao","id_integracao":30,)"
                                       R"("ativo":true,"peso":12.5,"grande":9007199254740993,)"
                                       R"("nulo":null,"itens":[{"z":1,"a":""},null],"vazio":{}})"));
}

TEST(Json, NumbersAndStringsAsTheReceiverReadsThem)
{
    // 1e14 is written out in full but 1e20 keeps its exponent. JSON has no NaN or infinity, so
    // both become null.
    struct Case
    {
        double value;
        const char *text;
    } numbers[] = {
        {0, "0"},
        {-3, "-3"},
        {1e14, "100000000000000"},
        {0.1, "0.1"},
        {2.675, "2.675"},
        {1e20, "1e+20"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {INFINITY, "null"},
    };
    for (const Case &c : numbers)
        EXPECT_EQ(net::jsonNumber(c.value), QByteArray(c.text)) << c.text;

    EXPECT_EQ(net::jsonString(QStringLiteral("aç\"\\\n\t\x01/")),
              QByteArray("\"a\xc3\xa7\\\"\\\\\\n\\t\\u0001/\""));
}

TEST(Json, ANumberTextMustBeANumber)
{
    // These follow JSON's number grammar: no leading zero or plus sign, and digits are needed
    // after a point or an exponent.
    for (const char *bad : {"", "abc", "1,5", "01", "1.", "+1", "1e", "0x10"})
        EXPECT_THROW(net::JsonValue(net::JsonValue::NumberText{bad}), std::invalid_argument) << bad;
    for (const char *good : {"0", "-12", "3.25", "1e-3", "6E+2"})
        EXPECT_NO_THROW(net::JsonValue(net::JsonValue::NumberText{good})) << good;
}

} // namespace

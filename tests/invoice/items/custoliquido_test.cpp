// The net cost of one item row, by its parts: each credited tax lowers it, the note's expenses,
// the freight, the ST it pays and the DIFAL raise it, and the classic editor starts from the gross
// merchandise value with its share of the note cut to cents.
#include <invoice/items/custoliquido.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using items::ValoresCustoItem;

/// Merchandise 100 of a note of 200 whose discount is 20 (a share of 10).
ValoresCustoItem base()
{
    // The merchandise is 100 / 200 = 50 % of the note, so its discount share is 10 and the
    // untouched base costs 90 in both editors. The cases below start from that 90.
    ValoresCustoItem v;
    v.valorMercadoria = 100;
    v.totalProdutosNota = 200;
    v.descontosNota = 20;
    return v;
}

TEST(CustoLiquido, EachTermWithItsSign)
{
    struct Case
    {
        const char *name;
        // Changes a fresh copy of the base, so no case sees the values of another.
        std::function<void(ValoresCustoItem &)> change;
        double unified;
        double classic;
    };
    const Case cases[] = {
        {"merchandise less its share of the note's discount", [](ValoresCustoItem &) {}, 90, 90},
        {"ICMS credited on the value net of the discount share, base reduced by half",
         [](ValoresCustoItem &v) {
             // 12 % of half of the net 90 is 5.40, and 90 - 5.40 = 84.60.
             v.creditaIcms = 1;
             v.icms = 12;
             v.reducaoIcms = 50;
         },
         84.6, 84.6},
        {"ICMS reduced by 100 %: the base is 0, 12 % of the value net of the share",
         [](ValoresCustoItem &v) {
             // A full reduction does not cancel the credit: 12 % of the whole 90 is 10.80, leaving
             // 79.20.
             v.creditaIcms = 1;
             v.icms = 12;
             v.reducaoIcms = 100;
         },
         79.2, 79.2},
        {"ICMS rate without the credit flag", [](ValoresCustoItem &v) { v.icms = 12; }, 90, 90},
        {"IPI paid, and credited on the merchandise value",
         [](ValoresCustoItem &v) {
             // The 10 paid and the credit of 10 % of 100 cancel out. A credit on the net 90 would
             // be 9 and leave 91.
             v.valorIpi = 10;
             v.ipi = 10;
             v.creditaIpi = 1;
         },
         90, 90},
        {"IPI paid, not credited", [](ValoresCustoItem &v) { v.valorIpi = 10; }, 100, 100},
        {"PIS and COFINS credited",
         [](ValoresCustoItem &v) {
             v.creditaPis = 1;
             v.valorPisNfe = 1.65;
             v.creditaCofins = 1;
             v.valorCofinsNfe = 7.6;
         },
         80.75, 80.75},
        {"PIS and COFINS values without credit",
         [](ValoresCustoItem &v) {
             v.valorPisNfe = 1.65;
             v.valorCofinsNfe = 7.6;
         },
         90, 90},
        {"ICMS ST (+) paid on the note",
         [](ValoresCustoItem &v) {
             // Only the 7 charged is added; the retained 4 is ignored because the note charges ST.
             v.creditaIcmsSt = 1;
             v.valorIcmsSt = 7;
             v.valorIcmsStRetido = 4;
         },
         97, 97},
        {"retained ST counts only where the note charges no ST",
         [](ValoresCustoItem &v) {
             v.creditaIcmsSt = 1;
             v.valorIcmsStRetido = 4;
         },
         94, 94},
        {"ST values without the ST flag",
         [](ValoresCustoItem &v) {
             v.valorIcmsSt = 7;
             v.valorIcmsStRetido = 4;
         },
         90, 90},
        {"DIF (+) raises the cost", [](ValoresCustoItem &v) { v.valorDiferencialAliquota = 3; }, 93,
         93},
        {"share of the note's expenses and the freight in cents",
         [](ValoresCustoItem &v) {
             // Half of the expenses is 15, and 90 + 15 + 2.345 gives 107.35: the half cent is
             // rounded up, not cut.
             v.despesasAcessoriasNota = 30;
             v.valorFrete = 2.345;
         },
         107.35, 107.35},
        {"a note without products total: no share of discount or expenses",
         [](ValoresCustoItem &v) {
             // A zero total must give a share of 0 instead of a division by zero, so the
             // merchandise value stays at 100.
             v.totalProdutosNota = 0;
             v.despesasAcessoriasNota = 30;
         },
         100, 100},
        {"classic: the gross value (merchandise + item discount) in the share and the first term",
         [](ValoresCustoItem &v) {
             // Unified takes 90 / 200 = 45 %, a discount of 9, and gets 81. Classic takes (90 +
             // 10) / 200 = 50 %, a discount of 10 from 100, and gets 90.
             v.valorMercadoria = 90;
             v.valorDescontoItem = 10;
         },
         81, 90},
        {"classic: ICMS on the gross value, IPI credit still on the merchandise value",
         [](ValoresCustoItem &v) {
             v.valorMercadoria = 90;
             v.valorDescontoItem = 10;
             v.creditaIcms = 1;
             v.icms = 10;
             v.creditaIpi = 1;
             v.ipi = 10;
         },
         // unified: share 45 %, discount 9, ICMS 10 % of 81, IPI credit 9
         81 - 8.1 - 9, 90 - 9 - 9},
        {"classic: the share cut to cents (33.33 %) before the discount",
         [](ValoresCustoItem &v) {
             // The exact third of 300 removes the whole 100, while 33.33 % removes only 99.99 and
             // leaves one cent.
             v.totalProdutosNota = 300;
             v.descontosNota = 300;
         },
         0, 0.01},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ValoresCustoItem v = base();
        c.change(v);
        EXPECT_DOUBLE_EQ(items::custoLiquido(v, false), c.unified);
        EXPECT_DOUBLE_EQ(items::custoLiquido(v, true), c.classic);
    }
}

TEST(CustoLiquido, TruncaDuasCasasCutsTheFraction)
{
    EXPECT_DOUBLE_EQ(items::TruncaDuasCasas(33.3333), 33.33);
    EXPECT_DOUBLE_EQ(items::TruncaDuasCasas(0.29), 0.29) << "stored as 0.28999...";
    // Rounding would give 13.00 here.
    EXPECT_DOUBLE_EQ(items::TruncaDuasCasas(12.999), 12.99);
    // The cut goes toward zero; rounding down would give -1.24.
    EXPECT_DOUBLE_EQ(items::TruncaDuasCasas(-1.239), -1.23);
}

} // namespace

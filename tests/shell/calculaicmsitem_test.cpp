/*
 * Runs CalculaICMSItem over one item of a note and compares the shares, base and tax it leaves
 * behind as one joined string. The table cases fill an IcmsItemValues, pass it with a country
 * context and read the results from the same struct, while a separate test goes through the
 * overload with positional arguments. The fixture at the end answers the context's two callbacks
 * from a list in memory, so the rounding remainder of a discount or expense can be followed
 * without a database.
 */
#include <shell/U_NORVA_Texto.h>

#include <gtest/gtest.h>

#include <QList>

#include <functional>
#include <stdexcept>

namespace {

using shell::IcmsItemContext;
using shell::IcmsItemValues;

constexpr int kBrasil = 1058;
constexpr int kParaguai = 5860;

// rate|reduction|base|value|discount share|expenses share
std::string render(const IcmsItemValues &v)
{
    // Fifteen significant digits hide binary noise, so 118.8 prints as such, yet an unrounded
    // result like 40.002 stays distinguishable from 40.
    auto n = [](double x) { return QString::number(x, 'g', 15); };
    return QStringList{n(v.aliquota),  n(v.reducao),      n(v.base),
                       n(v.valorIcms), n(v.descontoItem), n(v.despesasItem)}
        .join(u'|')
        .toStdString();
}

// The two reader callbacks stay unset here, so this context suits only calculations that do not
// ask for the rounding remainder; the last test relies on that.
IcmsItemContext country(int code, bool nationalCurrency = false)
{
    IcmsItemContext c;
    c.codigoPaisEmpresa = code;
    c.notaEmMoedaNacional = nationalCurrency;
    return c;
}

TEST(CalculaICMSItem, BaseAndValue)
{
    struct Case
    {
        const char *name;
        // Fields a row does not name keep the struct's defaults, so each row lists only what
        // matters to its case.
        IcmsItemValues values;
        IcmsItemContext context;
        std::string expected;
    };
    // First row: 1000 + 100 of IPI is 1100, less 10 % gives 990, and 12 % of that is 118.8. In the
    // half cent row the reduction is 50.125, rounded to 50.12, which leaves 50.13. For 5860 the
    // amount already contains the tax: 1000 / 1.1 gives 909.09 and the other 90.91 is tax, or 909
    // and 91 without cents. The transfer row takes 12 % of 500, which is 60, less 33.33 %, giving
    // 40.002.
    const Case cases[] = {
        {"taxed: reduced base and value",
         IcmsItemValues{.aliquota = 12,
                        .reducao = 10,
                        .valorItem = 1000,
                        .totalNota = 1000,
                        .ipi = 100,
                        .tipoTributacao = 1,
                        .calculaValor = 1},
         country(kBrasil), "12|10|990|118.8|0|0"},
        {"taxed: half cent of the reduction goes to even",
         IcmsItemValues{.aliquota = 12,
                        .reducao = 50,
                        .valorItem = 100.25,
                        .totalNota = 100.25,
                        .tipoTributacao = 1,
                        .calculaValor = 1},
         country(kBrasil), "12|50|50.13|6.02|0|0"},
        {"taxed: deferral reduces the value",
         IcmsItemValues{.aliquota = 12,
                        .reducao = 10,
                        .valorItem = 1000,
                        .ipi = 100,
                        .tipoTributacao = 1,
                        .calculaValor = 1,
                        .percentualDiferido = 50},
         country(kBrasil), "12|10|990|59.4|0|0"},
        {"taxed: a base present is kept",
         IcmsItemValues{.aliquota = 12,
                        .base = 800,
                        .valorItem = 1000,
                        .tipoTributacao = 1,
                        .calculaValor = 1},
         country(kBrasil), "12|0|800|96|0|0"},
        {"taxed: a base present is recomputed when asked",
         IcmsItemValues{.aliquota = 12,
                        .base = 800,
                        .valorItem = 1000,
                        .tipoTributacao = 1,
                        .atualizaBase = 1,
                        .calculaValor = 1},
         country(kBrasil), "12|0|1000|120|0|0"},
        {"taxed: no merchandise value, no base",
         IcmsItemValues{.aliquota = 12, .frete = 50, .tipoTributacao = 1, .calculaValor = 1},
         country(kBrasil), "12|0|0|0|0|0"},
        {"taxed: value switch off keeps the value",
         IcmsItemValues{.aliquota = 12,
                        .valorItem = 1000,
                        .tipoTributacao = 1,
                        .valorIcms = 7,
                        .calculaValor = 0},
         country(kBrasil), "12|0|1000|7|0|0"},
        {"5860, national currency: the tax comes out of the base",
         IcmsItemValues{
             .aliquota = 10, .valorItem = 1000, .ipi = 100, .tipoTributacao = 1, .calculaValor = 1},
         country(kParaguai, true), "10|0|1000|100|0|0"},
        {"5860, national currency has no cents",
         IcmsItemValues{.aliquota = 10, .valorItem = 1000, .tipoTributacao = 1, .calculaValor = 1},
         country(kParaguai, true), "10|0|909|91|0|0"},
        {"5860, other currency keeps cents",
         IcmsItemValues{.aliquota = 10, .valorItem = 1000, .tipoTributacao = 1, .calculaValor = 1},
         country(kParaguai, false), "10|0|909.09|90.91|0|0"},
        {"5860, rate 0", IcmsItemValues{.valorItem = 1000, .tipoTributacao = 1, .calculaValor = 1},
         country(kParaguai, true), "0|0|1000|0|0|0"},
        {"not taxed: rate and reduction cleared, base from the gross amount",
         IcmsItemValues{.aliquota = 12,
                        .reducao = 10,
                        .valorItem = 1000,
                        .frete = 50,
                        .ipi = 100,
                        .tipoTributacao = 2,
                        .valorIcms = 55,
                        .calculaValor = 1},
         country(kBrasil), "0|0|1150|0|0|0"},
        {"not taxed: a base present is kept, value switch off keeps the value",
         IcmsItemValues{.aliquota = 12,
                        .base = 700,
                        .valorItem = 1000,
                        .tipoTributacao = 2,
                        .valorIcms = 55,
                        .calculaValor = 0},
         country(kBrasil), "0|0|700|55|0|0"},
        {"transfer: given base and rate, less deferral, not rounded again",
         IcmsItemValues{.aliquota = 12,
                        .base = 500,
                        .valorItem = 1000,
                        .tipoTributacao = 2,
                        .calculaValor = 1,
                        .transferencia = 1,
                        .percentualDiferido = 33.33},
         country(kBrasil), "12|0|500|40.002|0|0"},
        {"discount share leaves the base",
         IcmsItemValues{.aliquota = 10,
                        .descontoNota = 30,
                        .valorItem = 100,
                        .totalNota = 300,
                        .tipoTributacao = 1,
                        .calculaValor = 1},
         country(kBrasil), "10|0|90|9|10|0"},
        {"discount share kept out of the base when ignored",
         IcmsItemValues{.aliquota = 10,
                        .descontoNota = 30,
                        .valorItem = 100,
                        .totalNota = 300,
                        .tipoTributacao = 1,
                        .calculaValor = 1,
                        .naoConsideraDesconto = 1},
         country(kBrasil), "10|0|100|10|10|0"},
        {"expenses share enters the base",
         IcmsItemValues{.aliquota = 10,
                        .valorItem = 100,
                        .totalNota = 300,
                        .despesasNota = 30,
                        .tipoTributacao = 1,
                        .calculaValor = 1},
         country(kBrasil), "10|0|110|11|0|10"},
        {"note total 0: shares 0, no division by zero",
         IcmsItemValues{.aliquota = 10,
                        .descontoNota = 10,
                        .valorItem = 50,
                        .despesasNota = 5,
                        .tipoTributacao = 1,
                        .calculaValor = 1},
         country(kBrasil), "10|0|50|5|0|0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The calculation writes its results into the struct it receives, so each row works on a
        // copy and the table stays const.
        IcmsItemValues v = c.values;
        CalculaICMSItem(v, c.context);
        EXPECT_EQ(render(v), c.expected);
    }
}

TEST(CalculaICMSItem, SystemArgumentOrder)
{
    // The outputs start at -1 and 99, which no expected result contains, so one that the call left
    // unwritten would show in the comparison.
    double aliquota = 12, reducao = 10, base = 0;
    double descontoItem = -1, despesasItem = -1, valorIcms = 99;
    // discount 30 and expenses 60 of a 300 note: shares 10 and 20; base 100 + 7 + 20 + 5 - 10
    // less 10 %; value 13.18 less half deferred.
    CalculaICMSItem(aliquota, reducao, base, 30, 100, 300, 60, 5, 7, 1, 0, descontoItem,
                    despesasItem, valorIcms, 0, 1, 1, 2, 0, 0, 50, country(kBrasil));
    // The call has updated the locals through its reference parameters; gathering them in a struct
    // lets render() serve this overload too.
    IcmsItemValues v{.aliquota = aliquota,
                     .reducao = reducao,
                     .base = base,
                     .descontoItem = descontoItem,
                     .despesasItem = despesasItem,
                     .valorIcms = valorIcms};
    EXPECT_EQ(render(v), "12|10|109.8|6.59|10|20");
}

// The note's items as stored, answering the two apportionment reads as the database would.
class NoteWithThreeItems : public ::testing::Test
{
protected:
    // Holds what an item already has saved. Its descontoNota is the item's own share, unlike the
    // field of that name in IcmsItemValues, which carries the discount of the whole note.
    struct StoredItem
    {
        double key;
        double valorTotal;
        double descontoNota;
        double despesasAcessorias;
    };

    // The callbacks capture this and read m_items when called, so a test may change the items
    // between calculations, but the context must not outlive the fixture.
    IcmsItemContext context()
    {
        IcmsItemContext c = country(kBrasil);
        c.diferencaRateio = [this](const shell::ApportionmentQuery &q)
            -> std::optional<shell::ApportionmentDifference> {
            // Counted before the early return, so a read that finds no other item counts as well.
            ++m_queries;
            double discounts = 0;
            double expenses = 0;
            bool others = false;
            for (const StoredItem &i : m_items) {
                // The stored share of the item being recalculated is out of date; the query brings
                // the new one, which is added after the loop.
                if (i.key == q.sequencialItemEntrada)
                    continue;
                discounts += i.descontoNota;
                expenses += i.despesasAcessorias;
                others = true;
            }
            // Having no other item is reported as no answer rather than as a difference of zero.
            if (!others)
                return std::nullopt;
            // Positive when the shares fall short of the note's amount, negative when they exceed
            // it. For item 1 with a discount of 0.10: 0.10 - (0.06 + 0.03) = 0.01.
            return shell::ApportionmentDifference{q.descontoNota - (discounts + q.valorDesconto),
                                                  q.acrescimoNota - (expenses + q.valorAcrescimo)};
        };
        // The argument is ignored because the fixture holds a single note. On equal totals the
        // strict comparison keeps the earlier item, and an empty list yields no key.
        c.maiorItemDaNota = [this](double) -> std::optional<double> {
            std::optional<double> largest;
            double largestValue = 0;
            for (const StoredItem &i : m_items) {
                if (!largest || i.valorTotal > largestValue) {
                    largest = i.key;
                    largestValue = i.valorTotal;
                }
            }
            return largest;
        };
        return c;
    }

    // discount share|expenses share|base of the item recalculated
    std::string recalculate(double key, double discount, double expenses, double adjust,
                            double total = 300)
    {
        // The result is only returned, never stored back in m_items, so the order in which a test
        // recalculates its items does not affect the outcome.
        IcmsItemValues v;
        for (const StoredItem &i : m_items) {
            if (i.key == key)
                v.valorItem = i.valorTotal;
        }
        v.tipoTributacao = 1;
        // Any note number would do, as neither callback looks at it.
        v.sequencialNota = 7;
        v.sequencialItem = key;
        v.totalNota = total;
        v.descontoNota = discount;
        v.despesasNota = expenses;
        // With 1 the remainder is looked up and may be added to this item; with 0 the shares stay
        // as first rounded.
        v.ajustaRateio = adjust;
        CalculaICMSItem(v, context());
        auto n = [](double x) { return QString::number(x, 'g', 15); };
        return (n(v.descontoItem) + u'|' + n(v.despesasItem) + u'|' + n(v.base)).toStdString();
    }

    // The shares the items hold after a first pass over a discount of 0.10.
    QList<StoredItem> m_items{{1, 101, 0.03, 0}, {2, 100, 0.03, 0}, {3, 99, 0.03, 0}};
    // Counts the difference reads only, not the lookups of the largest item. googletest builds a
    // new fixture for each test, so it starts from 0.
    int m_queries = 0;
};

TEST_F(NoteWithThreeItems, RoundingRemainderGoesToTheLargestItem)
{
    // 0.10 * 101 / 300 is 0.0337, rounded to 0.03. The three items get 0.03 each, 0.09 in all,
    // which leaves 0.01 unassigned.
    EXPECT_EQ(recalculate(1, 0.10, 0, 0), "0.03|0|100.97");
    EXPECT_EQ(recalculate(2, 0.10, 0, 0), "0.03|0|99.97");
    EXPECT_EQ(recalculate(3, 0.10, 0, 0), "0.03|0|98.97");
    EXPECT_EQ(m_queries, 0) << "no remainder asked for";

    EXPECT_EQ(recalculate(1, 0.10, 0, 1), "0.04|0|100.96") << "largest item takes 0.01";
    // The same 0.01 is missing when item 2 is recalculated, but item 1 has the largest total, so
    // item 2 keeps 0.03.
    EXPECT_EQ(recalculate(2, 0.10, 0, 1), "0.03|0|99.97") << "not the largest";

    // 0.20 of expenses gives 0.07 three times: the largest item gives 0.01 back.
    for (StoredItem &i : m_items)
        i.despesasAcessorias = 0.07;
    // The expenses differ by 0.20 - 0.21 = -0.01, so the share drops from 0.07 to 0.06 while the
    // discount still gains 0.01; the base is 101 - 0.04 + 0.06.
    EXPECT_EQ(recalculate(1, 0.10, 0.20, 1), "0.04|0.06|101.02");
}

TEST_F(NoteWithThreeItems, NothingToApportion)
{
    // Although the remainder is requested, neither a note without amounts nor one with total 0 may
    // cause a read, which the counter confirms below.
    EXPECT_EQ(recalculate(1, 0, 0, 1), "0|0|101");
    EXPECT_EQ(recalculate(1, 0.10, 0.20, 1, 0), "0|0|101") << "note total 0";
    EXPECT_EQ(m_queries, 0);

    // The only item makes up the whole note of 101, so its share is already the full 0.10 and the
    // missing answer must leave it unchanged.
    m_items = {{1, 101, 0, 0}};
    EXPECT_EQ(recalculate(1, 0.10, 0, 1, 101), "0.1|0|100.9") << "no other item";
}

TEST(CalculaICMSItemContext, RemainderNeedsItsReaders)
{
    IcmsItemValues v{.descontoNota = 0.10,
                     .valorItem = 100,
                     .totalNota = 300,
                     .tipoTributacao = 1,
                     .ajustaRateio = 1};
    // The discount, the note total and the remainder switch are all set, so the calculation needs
    // the callbacks that country() leaves empty and must throw instead of skipping the adjustment.
    EXPECT_THROW(CalculaICMSItem(v, country(kBrasil)), std::logic_error);
}

} // namespace

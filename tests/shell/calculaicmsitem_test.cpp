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
    auto n = [](double x) { return QString::number(x, 'g', 15); };
    return QStringList{n(v.aliquota), n(v.reducao), n(v.base), n(v.valorIcms), n(v.descontoItem),
                       n(v.despesasItem)}
        .join(u'|')
        .toStdString();
}

IcmsItemValues item(const std::function<void(IcmsItemValues &)> &set)
{
    IcmsItemValues v;
    v.tipoTributacao = 1;
    v.calculaValor = 1;
    set(v);
    return v;
}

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
        IcmsItemValues values;
        IcmsItemContext context;
        std::string expected;
    };
    const Case cases[] = {
        {"taxed: reduced base and value",
         item([](auto &v) { v.valorItem = 1000; v.totalNota = 1000; v.ipi = 100; v.reducao = 10; v.aliquota = 12; }),
         country(kBrasil), "12|10|990|118.8|0|0"},
        {"taxed: half cent of the reduction goes to even",
         item([](auto &v) { v.valorItem = 100.25; v.totalNota = 100.25; v.reducao = 50; v.aliquota = 12; }),
         country(kBrasil), "12|50|50.13|6.02|0|0"},
        {"taxed: deferral reduces the value",
         item([](auto &v) { v.valorItem = 1000; v.ipi = 100; v.reducao = 10; v.aliquota = 12; v.percentualDiferido = 50; }),
         country(kBrasil), "12|10|990|59.4|0|0"},
        {"taxed: a base present is kept",
         item([](auto &v) { v.valorItem = 1000; v.base = 800; v.aliquota = 12; }),
         country(kBrasil), "12|0|800|96|0|0"},
        {"taxed: a base present is recomputed when asked",
         item([](auto &v) { v.valorItem = 1000; v.base = 800; v.atualizaBase = 1; v.aliquota = 12; }),
         country(kBrasil), "12|0|1000|120|0|0"},
        {"taxed: no merchandise value, no base",
         item([](auto &v) { v.frete = 50; v.aliquota = 12; }),
         country(kBrasil), "12|0|0|0|0|0"},
        {"taxed: value switch off keeps the value",
         item([](auto &v) { v.valorItem = 1000; v.aliquota = 12; v.valorIcms = 7; v.calculaValor = 0; }),
         country(kBrasil), "12|0|1000|7|0|0"},
        {"5860, national currency: the tax comes out of the base",
         item([](auto &v) { v.valorItem = 1000; v.ipi = 100; v.aliquota = 10; }),
         country(kParaguai, true), "10|0|1000|100|0|0"},
        {"5860, national currency has no cents",
         item([](auto &v) { v.valorItem = 1000; v.aliquota = 10; }),
         country(kParaguai, true), "10|0|909|91|0|0"},
        {"5860, other currency keeps cents",
         item([](auto &v) { v.valorItem = 1000; v.aliquota = 10; }),
         country(kParaguai, false), "10|0|909.09|90.91|0|0"},
        {"5860, rate 0",
         item([](auto &v) { v.valorItem = 1000; }),
         country(kParaguai, true), "0|0|1000|0|0|0"},
        {"not taxed: rate and reduction cleared, base from the gross amount",
         item([](auto &v) { v.tipoTributacao = 2; v.valorItem = 1000; v.ipi = 100; v.frete = 50; v.aliquota = 12; v.reducao = 10; v.valorIcms = 55; }),
         country(kBrasil), "0|0|1150|0|0|0"},
        {"not taxed: a base present is kept, value switch off keeps the value",
         item([](auto &v) { v.tipoTributacao = 2; v.valorItem = 1000; v.base = 700; v.aliquota = 12; v.valorIcms = 55; v.calculaValor = 0; }),
         country(kBrasil), "0|0|700|55|0|0"},
        {"transfer: given base and rate, less deferral, not rounded again",
         item([](auto &v) { v.tipoTributacao = 2; v.transferencia = 1; v.valorItem = 1000; v.base = 500; v.aliquota = 12; v.percentualDiferido = 33.33; }),
         country(kBrasil), "12|0|500|40.002|0|0"},
        {"discount share leaves the base",
         item([](auto &v) { v.valorItem = 100; v.totalNota = 300; v.descontoNota = 30; v.aliquota = 10; }),
         country(kBrasil), "10|0|90|9|10|0"},
        {"discount share kept out of the base when ignored",
         item([](auto &v) { v.valorItem = 100; v.totalNota = 300; v.descontoNota = 30; v.aliquota = 10; v.naoConsideraDesconto = 1; }),
         country(kBrasil), "10|0|100|10|10|0"},
        {"expenses share enters the base",
         item([](auto &v) { v.valorItem = 100; v.totalNota = 300; v.despesasNota = 30; v.aliquota = 10; }),
         country(kBrasil), "10|0|110|11|0|10"},
        {"note total 0: shares 0, no division by zero",
         item([](auto &v) { v.valorItem = 50; v.descontoNota = 10; v.despesasNota = 5; v.aliquota = 10; }),
         country(kBrasil), "10|0|50|5|0|0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IcmsItemValues v = c.values;
        CalculaICMSItem(v, c.context);
        EXPECT_EQ(render(v), c.expected);
    }
}

// The note's items as stored, answering the two apportionment reads as the database would.
class NoteWithThreeItems : public ::testing::Test
{
protected:
    struct StoredItem
    {
        double key;
        double valorTotal;
        double descontoNota;
        double despesasAcessorias;
    };

    IcmsItemContext context()
    {
        IcmsItemContext c = country(kBrasil);
        c.diferencaRateio = [this](const shell::ApportionmentQuery &q)
            -> std::optional<shell::ApportionmentDifference> {
            ++m_queries;
            double discounts = 0;
            double expenses = 0;
            bool others = false;
            for (const StoredItem &i : m_items) {
                if (i.key == q.sequencialItemEntrada)
                    continue;
                discounts += i.descontoNota;
                expenses += i.despesasAcessorias;
                others = true;
            }
            if (!others)
                return std::nullopt;
            return shell::ApportionmentDifference{q.descontoNota - (discounts + q.valorDesconto),
                                                  q.acrescimoNota - (expenses + q.valorAcrescimo)};
        };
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
        IcmsItemValues v;
        for (const StoredItem &i : m_items) {
            if (i.key == key)
                v.valorItem = i.valorTotal;
        }
        v.tipoTributacao = 1;
        v.sequencialNota = 7;
        v.sequencialItem = key;
        v.totalNota = total;
        v.descontoNota = discount;
        v.despesasNota = expenses;
        v.ajustaRateio = adjust;
        CalculaICMSItem(v, context());
        auto n = [](double x) { return QString::number(x, 'g', 15); };
        return (n(v.descontoItem) + u'|' + n(v.despesasItem) + u'|' + n(v.base)).toStdString();
    }

    // The shares the items hold after a first pass over a discount of 0.10.
    QList<StoredItem> m_items{{1, 101, 0.03, 0}, {2, 100, 0.03, 0}, {3, 99, 0.03, 0}};
    int m_queries = 0;
};

TEST_F(NoteWithThreeItems, RoundingRemainderGoesToTheLargestItem)
{
    EXPECT_EQ(recalculate(1, 0.10, 0, 0), "0.03|0|100.97");
    EXPECT_EQ(recalculate(2, 0.10, 0, 0), "0.03|0|99.97");
    EXPECT_EQ(recalculate(3, 0.10, 0, 0), "0.03|0|98.97");
    EXPECT_EQ(m_queries, 0) << "no remainder asked for";

    EXPECT_EQ(recalculate(1, 0.10, 0, 1), "0.04|0|100.96") << "largest item takes 0.01";
    EXPECT_EQ(recalculate(2, 0.10, 0, 1), "0.03|0|99.97") << "not the largest";

    // 0.20 of expenses gives 0.07 three times: the largest item gives 0.01 back.
    for (StoredItem &i : m_items)
        i.despesasAcessorias = 0.07;
    EXPECT_EQ(recalculate(1, 0.10, 0.20, 1), "0.04|0.06|101.02");
}

TEST_F(NoteWithThreeItems, NothingToApportion)
{
    EXPECT_EQ(recalculate(1, 0, 0, 1), "0|0|101");
    EXPECT_EQ(recalculate(1, 0.10, 0.20, 1, 0), "0|0|101") << "note total 0";
    EXPECT_EQ(m_queries, 0);

    m_items = {{1, 101, 0, 0}};
    EXPECT_EQ(recalculate(1, 0.10, 0, 1, 101), "0.1|0|100.9") << "no other item";
}

TEST(CalculaICMSItemContext, RemainderNeedsItsReaders)
{
    IcmsItemValues v = item([](auto &v) {
        v.valorItem = 100;
        v.totalNota = 300;
        v.descontoNota = 0.10;
        v.ajustaRateio = 1;
    });
    EXPECT_THROW(CalculaICMSItem(v, country(kBrasil)), std::logic_error);
}

} // namespace

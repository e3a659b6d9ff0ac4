/*
 * Computes an item's net cost from plain numbers, with no database access or state. custoLiquido
 * first settles the item's share of the note, then rounds each credit and charge by itself, and
 * finally adds them up; TruncaDuasCasas serves the gross-value variant of that share.
 */
#include "custoliquido.h"

#include <shell/rounding.h>

#include <cmath>

namespace items {

double TruncaDuasCasas(double value)
{
    double whole = 0;
    const double fraction = std::modf(value, &whole);
    // For example, 12.345 splits into 12 and 0.345; 34.5001 is cut to 34 and the result is 12.34.
    return whole + std::trunc(fraction * 100 + 0.0001) / 100;
}

double custoLiquido(const ValoresCustoItem &v, bool porValorBruto)
{
    using shell::round2;
    const double mercadoria =
        porValorBruto ? v.valorMercadoria + v.valorDescontoItem : v.valorMercadoria;
    // A note total of zero gives a share of 0, which avoids the division and leaves the item
    // without note discount or expenses. An item of 50 in a note of 300 has 16.666...%, cut to
    // 16.66 in the gross variant: of a discount of 1000 it takes 166.67 or 166.60.
    double participacao = v.totalProdutosNota != 0 ? mercadoria * 100 / v.totalProdutosNota : 0;
    if (porValorBruto)
        participacao = TruncaDuasCasas(participacao);
    const double desconto = round2(v.descontosNota * participacao / 100);
    const double despesas = round2(v.despesasAcessoriasNota * participacao / 100);
    const double frete = round2(v.valorFrete);

    const double creditoIpi = v.creditaIpi == 1 ? round2(v.ipi * v.valorMercadoria / 100) : 0;
    double creditoIcms = 0;
    if (v.creditaIcms == 1) {
        const double valor = round2(mercadoria) - desconto;
        // With a value of 100 and a rate of 18, a reduction of 40 leaves a base of 60 and a credit
        // of 10.80.
        const double base = round2(valor - valor * round2(v.reducaoIcms) / 100);
        // a base reduced to nothing is credited on the whole value
        creditoIcms =
            base != 0 ? round2(round2(v.icms) * base / 100) : round2(valor * round2(v.icms) / 100);
    }
    const double creditoPis = v.creditaPis == 1 ? round2(v.valorPisNfe) : 0;
    const double creditoCofins = v.creditaCofins == 1 ? round2(v.valorCofinsNfe) : 0;
    const double st = v.creditaIcmsSt == 1 ? round2(v.valorIcmsSt) : 0;
    // the ST withheld earlier counts only where the note charges none of its own
    const double stRetido = v.creditaIcmsSt == 1 && v.valorIcmsStRetido > 0 && v.valorIcmsSt == 0
                                ? round2(v.valorIcmsStRetido)
                                : 0;
    const double difal = round2(v.valorDiferencialAliquota);

    return round2(round2(mercadoria) + round2(v.valorIpi) - creditoIpi - creditoIcms - creditoPis -
                  creditoCofins - desconto + despesas + frete + st + stRetido + difal);
}

} // namespace items

#pragma once

// The net cost of the material in one item row, the term the average unit cost sums over a
// document and its complements: the merchandise and IPI values, less the credited taxes and the
// row's share of the note's discount, plus its share of the note's expenses, its freight, the ST
// it pays and the DIFAL. Every term is rounded to two decimals as the cost has always been
// (shell::round2).

namespace items {

/// What the net cost reads of an item row (null columns read as 0).
struct ValoresCustoItem
{
    double valorMercadoria = 0;   // VALOR_MERCADORIA, net of the item's discount
    double valorDescontoItem = 0; // VALOR_DESCONTO_ITEM
    double valorIpi = 0;          // VALOR_IPI
    double totalProdutosNota = 0; // the note's TOTAL_PRODUTOS
    double descontosNota = 0;     // the note's DESCONTOS
    double despesasAcessoriasNota = 0;
    double valorFrete = 0; // the item's freight
    double ipi = 0;        // IPI rate, %
    double icms = 0;       // ICMS rate, %
    double reducaoIcms = 0;
    double valorPisNfe = 0;
    double valorCofinsNfe = 0;
    double valorIcmsSt = 0;
    double valorIcmsStRetido = 0;
    double valorDiferencialAliquota = 0;
    // the credit flags, 1 = credited
    double creditaIcms = 0;
    double creditaIpi = 0;
    double creditaPis = 0;
    double creditaCofins = 0;
    double creditaIcmsSt = 0;
};

/// The row's net cost. porValorBruto: the gross merchandise value (merchandise plus the item's
/// discount) stands for the merchandise value in the note share, the ICMS credit and the first
/// term, and the share is cut to two decimals; the IPI credit keeps the merchandise value.
double custoLiquido(const ValoresCustoItem &v, bool porValorBruto);

/// value cut (not rounded) to two decimals: its whole part plus the whole part of its fraction
/// x 100 (+ 0.0001, so that 0.29 stored as 0.28999... keeps its 29), divided by 100.
double TruncaDuasCasas(double value);

} // namespace items

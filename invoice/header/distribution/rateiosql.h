#pragma once

// The SQL texts of the items' apportionment and average cost: the distribution sums of an item,
// the remainder of the document's discount and expenses, the cost-object alignment, the unit
// value the discount leaves and whether a document's unit costs are recomputed. Parameters are
// bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::rateiosql {

/// `TOTAL` of the cost-object rows of an item (:SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL,
/// :CODIGO_ALMOXARIFADO).
extern const char *const TotalRateio;
/// `TOTAL` and `QUANTIDADE_OS` (the maintenance service-order quantities) of the same rows.
extern const char *const TotalRateioOrdemServico;
/// The item that takes the remainder: `SEQUENCIAL_ITEM_ENTRADA`, `DIFERENCA_DESCONTO`,
/// `DIFERENCA_DESPESAS_ACESSORIAS` (:descontos, :despesas, :sequencial_nota_entrada); no row
/// when the items do not add up to the document or there is nothing to share.
extern const char *const ItemDiferencaRateio;
/// Block (commits): the remainder added to the item (:diferenca_desconto, :diferenca_acrescimo,
/// :sequencial_item_entrada, :sequencial_nota_entrada).
extern const char *const AjustaItemRateio;
/// `DIFERENCA` between the item's value and its cost objects and the highest
/// `ID_OBJETO_CUSTO_ITEM_ENTRADA` (:sequencial_item_entrada); no row when they match.
extern const char *const DiferencaObjetoCusto;
/// Block (commits): the difference added to one cost-object row (:diferenca,
/// :id_objeto_custo_item_entrada).
extern const char *const AjustaObjetoCusto;
/// The unit value an item gets from the document's discount.
extern const char *const AtualizaValorUnitario;
/// `RECALCULA` 1 when the three situations of an item make its cost depend on a credited tax
/// (:situacao_ipi, :situacao_icms, :situacao_pis_cofins).
extern const char *const RecalculaCustoMedio;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::rateiosql

#pragma once

// The SQL texts of the header's tax tab beyond its two datasets: the other-tax checks, the
// withheld-tax payables check and the reprocessing of the items' discount, expenses and ICMS.
// Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::tributacaosql {

/// The next key of a tax line (`SEQUENCIAL`).
extern const char *const ProximaTributacao;
/// `RETENCAO_FONTE`, `BASE_CALCULO_CUMULATIVA` of a tax type allowed on an incoming document of
/// the country and category (:codigo_tipo_imposto, :codigo_pais, :sequencial_categoria_entrada,
/// :frete); no row when it is not.
extern const char *const TipoImpostoPermitido;
/// `ID_TIPO_RETENCAO_IRRF` of a retention code the tax type permits (:codigo_retencao,
/// :codigo_tipo_imposto).
extern const char *const RetencaoPermitida;
/// Per withheld tax type that makes payables and has no parameters for the document's company:
/// `CODIGO_TIPO_IMPOSTO`, `DESCRICAO`, `IMPOSTO_CREDITADO` (:sequencial_nota_entrada).
extern const char *const ImpostosRetidosSemTitulo;
/// `MAXIMO` hand-changed flag and `QUANTIDADE` of items with the flag filled, and the items'
/// `DESCONTO_ITENS` (:sequencial_nota_entrada).
extern const char *const TributacaoManualItens;
/// The items' values the reprocessing reads, in key order (:sequencial_nota_entrada).
extern const char *const ItensRecalculo;
/// Block (commits): the item's financial distribution moved to its new shares.
extern const char *const AtualizarDistribuicaoFinanc;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::tributacaosql

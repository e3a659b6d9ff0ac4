#pragma once

// The SQL texts of the DIFAL routines of U_NotaEntradaRotinas: the form of calculation over its
// three sources, the rate difference, and the base and value the item-entry package computes.
// Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::difalsql {

/// The form of calculation (DIFAL_FORMA_CALCULO) of the most specific source, no row when none
/// has one: the entry-tax rules of category :categoria from :uf_origem to :uf_destino valid on
/// :data_entrada (only while the configuration has the unified entry and a start date), ordered by
/// how many of nature, framing and classification they fill; then the exception of the
/// classification of material :codigo_material; then supplier :codigo_fornecedor. A rule's
/// qualifiers (:natureza, :enquadramento, :id_classificacao_fiscal, :cfop, :situacao) match when
/// the rule or the argument leaves them empty, or when both are equal.
extern const char *const FormaCalculoDifal;
/// ABS(NVL(:ALIQUOTA_ICMS, 0) - NVL(:ALIQUOTA_ICMS_ORIGEM, 0)) as DIFERENCIAL_ALIQUOTA.
extern const char *const DiferencaAliquota;
/// pkg_item_entrada.calcula_base_dif_aliquota with its seven arguments.
extern const char *const BaseDifAliquota;
/// pkg_item_entrada.calcula_valor_dif_aliquota with its six arguments.
extern const char *const ValorDifAliquota;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::difalsql

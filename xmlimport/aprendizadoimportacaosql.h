#pragma once

// The SQL texts of what an import learns of the user's mapping: each learned pair is one upsert on
// its table's unique key (a new pair inserted with a key from its sequence, a known one given the
// new target), and a unit factor is only ever updated. Every value is bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace xmlimport::aprendizadoimportacaosql {

/// The supplier's codes of firm materials, reduced to their digits, one row per position of the
/// arrays (:CODIGO_FORNECEDOR; :MATERIAIS the firm's codes as text, :DESCRICOES, :CODIGOS the
/// codes as the document writes them). A known pair takes the code unless it already holds that
/// very text.
extern const char *const AprendeMateriaisFornecedor;
/// The factors of units the materials already convert from (:FATORES, :MATERIAIS, :UNIDADES,
/// arrays of one position per pair): the positions whose row was updated; no row, no conversion.
extern const char *const AtualizaConversoes;
/// The learned CFOP of a category (:SEQUENCIAL_CATEGORIA_ENTRADA, :CODIGO_NATUREZA_OPERACAO_DE,
/// :CODIGO_NATUREZA_OPERACAO_PARA).
extern const char *const AprendeNaturezaOperacao;
/// The learned ICMS situation (:SEQUENCIAL_CATEGORIA_ENTRADA, :CODIGO_ST_DE, :CODIGO_ST_PARA).
extern const char *const AprendeSituacaoIcms;
/// The learned IPI situation (:SEQUENCIAL_CATEGORIA_ENTRADA, :CODIGO_SITUACAO_IPI_DE,
/// :CODIGO_SITUACAO_IPI_PARA).
extern const char *const AprendeSituacaoIpi;
/// The learned PIS/COFINS situation (:SEQUENCIAL_CATEGORIA_ENTRADA, :CODIGO_ST_PIS_COFINS_DE,
/// :CODIGO_ST_PIS_COFINS_PARA).
extern const char *const AprendeSituacaoPisCofins;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::aprendizadoimportacaosql

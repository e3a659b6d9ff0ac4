#pragma once

// The SQL texts of what an import learns of the user's mapping: each learned pair is one upsert on
// its table's unique key (a new pair inserted with a key from its sequence, a known one given the
// new target), and a unit factor is only ever updated. Every value is bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace xmlimport::aprendizadoimportacaosql {

/// The supplier's code of a firm material, reduced to its digits (:CODIGO_FORNECEDOR,
/// :CODIGO_MATERIAL the firm's code as text, :DESCRICAO, :CODIGO_MATERIAL_FORNECEDOR the code as
/// the document writes it). A known pair takes the code unless it already holds that very text.
extern const char *const AprendeMaterialFornecedor;
/// `Q_AtualizaConversao`: the factor of a unit the material already converts from
/// (:fator_conversao, :codigo_material, :unidade_medida_conversao); no row, no conversion.
extern const char *const AtualizaConversao;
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

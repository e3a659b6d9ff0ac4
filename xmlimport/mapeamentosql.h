#pragma once

// The SQL texts of the mapping engine's lookups: the learned supplier codes, the learned CFOP and
// tax situations of an entry category, the newest earlier entry of a material and the CT-e
// component parameters. Every value is bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace xmlimport::mapeamentosql {

/// `Q_MaterialFornecedor`: the material learned for a supplier's code, compared by its digits as
/// the save stores it (:CODIGO_MATERIAL_FORNECEDOR, :CGC of the supplier); the oldest learned row
/// first.
extern const char *const MaterialFornecedor;
/// MaterialFornecedor for many codes in one statement (:CODIGOS, a text array; :CGC): each row
/// the position (from 1) of its code, then MaterialFornecedor's columns.
extern const char *const MaterialFornecedorLote;
/// `Q_NatOperacao`: the learned CFOP (:CODIGO_NATUREZA_OPERACAO_DE, :SEQUENCIAL_CATEGORIA_ENTRADA).
extern const char *const NatOperacao;
/// `Q_STIcmsPara`: the learned ICMS situation (:CODIGO_ST_DE, :SEQUENCIAL_CATEGORIA_ENTRADA).
extern const char *const STIcmsPara;
/// `Q_IPIPara`: the learned IPI situation (:CODIGO_SITUACAO_IPI_DE, the three-character key).
extern const char *const IPIPara;
/// `Q_PISCofinsPara`: the learned PIS/COFINS situation with its default rates by the company's
/// incidence (:CODIGO_ST_PIS_COFINS_DE, :SEQUENCIAL_CATEGORIA_ENTRADA, :CODIGO_EMPRESA).
extern const char *const PISCofinsPara;
/// `Q_UltimoLancamento`: the situations of the newest earlier item of the material, CFOP and
/// supplier (:CODIGO_MATERIAL, :CODIGO_NATUREZA_OPERACAO, :CODIGO_FORNECEDOR), by entry date.
extern const char *const UltimoLancamento;
/// `Q_BuscaParametroImport`: a CT-e component's parameter, both names upper-cased
/// (:SEQUENCIAL_CATEGORIA_ENTRADA, :MATERIAL_DESCRICAO_DE).
extern const char *const BuscaParametroImport;
/// `Q_parametros_cte`: the component parameter with its material, the stored name against the
/// name given (:SEQUENCIAL_CATEGORIA_ENTRADA, :MATERIAL_DESCRICAO_DE, upper-cased by the caller).
extern const char *const ParametrosCte;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::mapeamentosql

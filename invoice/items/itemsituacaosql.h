#pragma once

// The SQL texts of the tax-situation application: the three situation rows with the CFOP's
// nature in one read, the category's base rule, the company's PIS/COFINS deductions, the classic
// category's ICMS credit and the supplier's injunction. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::situacaosql {

/// One row whatever the codes: the ICMS situation's taxation type, substitution, reduction type
/// and deferral (:situacao_icms), the IPI situation's taxation type (:situacao_ipi), the
/// PIS/COFINS situation's taxation type and INCIDE_CUSTO_MEDIO (:situacao_pis_cofins), each 0
/// for a code without a row, and the nature of the CFOP (:cfop; null when it has none).
extern const char *const Situacoes;
/// `BuscaBaseICMS`: BUSCA_BASE_ICMS, 0 for a document (:sequencial_nota_entrada) of an import or
/// complement category, 1 otherwise; no row for a document without a row.
extern const char *const BuscaBaseICMS;
/// What the company (:codigo_empresa) deducts from the PIS and COFINS bases, each NVL 0.
extern const char *const DeducoesEmpresa;
/// `CategoriaCreditaICMS`: the category's (:sequencial_categoria_entrada) credita_icms.
extern const char *const CategoriaCreditaICMS;
/// `LiminarExcluirIcmsBasePis`: the supplier's (:codigo_fornecedor) injunction flag, NVL 0.
extern const char *const LiminarExcluirIcmsBasePis;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::situacaosql

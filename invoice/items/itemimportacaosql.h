#pragma once

// The SQL texts of the item's import page and its additions: the lookups of the clearance state,
// the active suppliers (exporter, manufacturer) and the entities (intermediary), the reads their
// exits make, and the writes of an addition row. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::importacaosql {

/// Code ("UF") and name ("Descrição") of every state but "EX", by code.
extern const char *const PesquisaEstado;
/// The active suppliers with "Código", "Razão Social", "CGC" and "Fantasia", by name.
extern const char *const PesquisaFornecedorAtivo;
/// Name and entity of the active supplier of :codigo_fornecedor.
extern const char *const FornecedorAtivo;
/// Key and name of every entity, by name.
extern const char *const PesquisaEntidade;
/// The name of the entity :id_entidade.
extern const char *const Entidade;
/// `Upd_Adiciao`: an addition row inserted, updated and deleted by its key.
extern const char *const InsereAdicao;
extern const char *const ModificaAdicao;
extern const char *const ExcluiAdicao;

/// Every text above with its name, for the check that each one prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::importacaosql

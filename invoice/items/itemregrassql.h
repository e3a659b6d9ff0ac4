#pragma once

// The SQL texts of the automatic entry-tax rules: the document's entity (by its supplier or by its
// customer), the switch's reads and the three rule lookups. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::regrassql {

/// `ID_ENTIDADE` of the supplier (:CODIGO_FORNECEDOR); at most one row.
extern const char *const EntidadeFornecedor;
/// `ID_ENTIDADE` of the customer (:CODIGO_CLIENTE); at most one row.
extern const char *const EntidadeCliente;

/// 1 under the alias imposto_entrada_automatico when the rules' start date is set, else 0.
extern const char *const ImpostoEntradaAutomatico;
/// The rules' start date.
extern const char *const InicioImpostoEntrada;
/// The entry category's return flags (:CODIGO_CATEGORIA); at most one row.
extern const char *const CategoriaRegras;
/// The best rule of each family, in the rule answer's column order; at most one row.
extern const char *const BuscaRegraICMSEntrada;
extern const char *const BuscaRegraIPIEntrada;
extern const char *const BuscaRegraPisCofinsEntrada;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::regrassql

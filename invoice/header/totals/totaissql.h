#pragma once

// The SQL texts of the header's totals and weight: the items' sums the document takes over after
// an item save, and the document's net and gross weight from its items. Parameters are bound by
// name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::totaissql {

/// `VALOR_TOTAL_ICMS_ST`, `VALOR_FRETE`, `VALOR_IMPOSTO_IMPORTACAO`: the sums over the document's
/// items, 0 without items (:sequencial_nota_entrada).
extern const char *const SomaItens;
/// `PESO_LIQUIDO`, `PESO_BRUTO` of the document from its items with a product row; the tare is
/// added once per item (:sequencial_nota_entrada).
extern const char *const PesoNota;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::totaissql

#pragma once

// The SQL texts of the item's remittance note: the issued storage remittances to the document's
// supplier that carry a product of the item's material. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::remessasql {

/// The lookup: number ("Nota Saída") and date ("Data Saída") of the qualifying notes, each pair
/// once, by date (:codigo_fornecedor, :codigo_material).
extern const char *const PesquisaNotaRemessa;
/// The key of the first qualifying note of a number, by date and key (:codigo_fornecedor,
/// :codigo_material, :nota_saida -> SEQUENCIAL_NOTA_SAIDA).
extern const char *const ChaveNotaRemessa;

const std::vector<header::sql::Text> &allTexts();

} // namespace items::remessasql

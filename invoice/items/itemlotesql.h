#pragma once

// The SQL texts of the batch page: the item's batches and their total in the material's unit,
// the batch writes, the product choice of "Adiciona" and the product it reads back. Parameters
// are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::lotesql {

/// The item's batches: its own (leaving out those that also reach it by transfer) and those
/// that reach it by transfer, with the transferred quantity (:SEQUENCIAL_ITEM_ENTRADA).
extern const char *const Q_LoteValidade;
/// The item's batch total in the material's unit, each batch counted once, as the list shows it
/// (:SEQUENCIAL_ITEM_ENTRADA -> QUANTIDADE). The editor's and the header's item save's.
extern const char *const Q_TotalLote;
/// The batch writes by key (:OLD_ID_LOTE_VALIDADE); the update is chosen by the document's
/// origin when the editor is shown.
extern const char *const LoteValidadeInsere;
extern const char *const LoteValidadeExclui;
/// The pairs (product of the material, base product of the material: its unit, box of 1)
/// (:material -> QUANTIDADE).
extern const char *const ContaProdutosBase;
/// The lookups of "Adiciona": every product of the material, or only those not in the
/// material's unit (:material, :WordSearch).
extern const char *const PesquisaProdutos;
extern const char *const PesquisaEmbalagens;
/// The chosen product with its unit's description and the next batch key (:codigo_produto,
/// :material).
extern const char *const ProdutoEscolhido;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::lotesql

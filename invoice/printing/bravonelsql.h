#pragma once

// The Bravonel form's own statements (no program tag): the document with the customer of the
// owner's row and the carrier, and its items.

#include <QString>

namespace printing::bravonelsql {

/// At most one row; parameters :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_CLIENTE and :TRANSPORTADORA
/// (the carrier when the document has none), all numbers.
QString header();
/// The document's items with the material's name, ordered by it, with QTD_ITENS; parameters
/// :SEQUENCIAL_NOTA_ENTRADA and :UF (the customer's state).
QString items();

} // namespace printing::bravonelsql

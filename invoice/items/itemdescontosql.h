#pragma once

// The SQL texts of the item's direct application: the approved purchase items of a material
// delivered on a document and the block that deletes an item's distribution lines. Parameters
// are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::descontosql {

/// How many approved purchase-order items of the material the document delivers
/// (:codigo_material, :sequencial_nota_entrada).
extern const char *const CompraAprovadaMaterial;
/// The item's distribution lines deleted, then the block's own commit (:sequencial_nota,
/// :codigo_material, :codigo_almoxarifado).
extern const char *const ExcluiDistribuicaoItem;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::descontosql

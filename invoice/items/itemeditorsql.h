#pragma once

// The SQL texts of the item editor's lifecycle: the batch proposal and clean-up,
// the category's distribution flag and the warehouse-against-reception check. Parameters are
// bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::editorsql {

/// The database proposes the batches of an item that has none, in a block with its own commit
/// (:sequencial_item, :codigo_material).
extern const char *const GeraLoteValidade;
/// The item's batches of quantity 0 (:sequencial_item_entrada).
extern const char *const ExcluiLotesZerados;
/// `objeto_custo_item_nota_entrada` of a category, 0 when null (:sequencial_categoria_entrada).
extern const char *const ObjetoCustoCategoria;
/// Physical-reception items in the warehouse of a stored item of a document with the company,
/// number, series and supplier given (:CODIGO_EMPRESA, :NOTA_ENTRADA, :SERIE, :ENTIDADE).
extern const char *const Q_ValidaNotaAlmoxarifado;
/// The retained-ST format list: an empty entry, then every format.
extern const char *const Q_FormatoICMSSTRetido;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::editorsql

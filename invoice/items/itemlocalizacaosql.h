#pragma once

// The SQL texts of the asset page's series-and-plates grid and location history: the update
// objects of both grids, the item's assets, the active cost objects of the lookup and the
// hand-out of the assets to the locations at the editor's close. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::localizacaosql {

/// `UPD_SeriePlaca`: one series-and-plates row written by its old key; the insert and delete
/// statements are never reached (the grid refuses both).
extern const char *const SeriePlacaModifica;
extern const char *const SeriePlacaInsere;
extern const char *const SeriePlacaExclui;
/// `Upd_Localizacao_Bem`: a location row inserted, its cost object and quantity written, or the
/// row deleted, by its old key.
extern const char *const LocalizacaoInsere;
extern const char *const LocalizacaoModifica;
extern const char *const LocalizacaoExclui;
/// `Q_Bens`: the item's assets (:sequencial_item_entrada), in key order.
extern const char *const Q_Bens;
/// The lookup of the location's cost object: the active ones, "Objeto Custo", "Código".
extern const char *const PesquisaObjetoCusto;
/// The hand-out (:sequencial_item_entrada): each location row in key order whose cost object
/// exists gives it to the next QUANTIDADE assets of the item in key order, continuing where the
/// previous row stopped; a row of 0 gives none, assets beyond the total keep theirs.
extern const char *const EntregaBens;

const std::vector<header::sql::Text> &allTexts();

} // namespace items::localizacaosql

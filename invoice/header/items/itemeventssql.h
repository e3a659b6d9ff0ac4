#pragma once

// The SQL texts of the unified header's item events: the automatic tax lines around an item's
// save, the rows an item's delete takes with it and the document's DIFAL payables. Parameters are
// bound by name; the rows of one item and its delete belong to one save unit, so none of these
// texts commits.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::itemeventssql {

/// The document's automatic tax lines (origin "A" or none); lines typed by hand stay
/// (:SEQUENCIAL_NOTA_ENTRADA).
extern const char *const ApagaTributacaoAutomatica;
/// Physical-reception stock adjustments of the item's material in the document
/// (:codigo_material, :sequencial_nota_entrada).
extern const char *const AjustesRecepcaoFisica;
/// The item's import additions, assets, asset locations and CIAP instalments
/// (:SEQUENCIAL_ITEM_ENTRADA).
extern const char *const ExcluiAdicoes;
extern const char *const ExcluiBens;
extern const char *const ExcluiLocalizacoes;
extern const char *const ExcluiCiapItem;
/// 1 when the company's payables of DIFAL are generated (:codigo_empresa).
extern const char *const GeraTituloPagarDifal;
/// The document's payables of its DIFAL tax lines (:sequencial_nota_entrada).
extern const char *const ExcluiTitulosDifal;

/// The classic header's item writes: the core's, the modify too taking the ICMS situation from
/// the situation's code, and neither writing the ICMS relief, which the classic item does not
/// have. Made once from the core's texts (a core text without a piece it replaces throws).
const header::sql::UpdateTexts &Upd_Item_EntradaClassico();

/// Every text above, for the check that each prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::itemeventssql

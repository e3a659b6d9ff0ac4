#pragma once

// The SQL texts of the item's quantities and values: the purchase unit's conversion factor, the
// database's rounding, the complement notes the average cost walks and the fuel-family test.
// Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::valoressql {

/// Stock units in one purchase unit (:cod_material as an integer, :unidade).
extern const char *const FatorConversao;
/// `Redonda`: the database's rounding of :valor to :casas_decimais places (both bound as
/// floating-point numbers).
extern const char *const Redonda;
/// `Q_NF_Complementar`: the notes that complement note :sequencial_nota_entrada of company
/// :empresa and whose party (the supplier for :devolucao 0, else the customer) is :cli_for.
extern const char *const Q_NF_Complementar;
/// `Q_NF_Origem`: the note that note :sequencial_nota_entrada of company :empresa complements,
/// with the same party condition.
extern const char *const Q_NF_Origem;
/// `Q_NF_Item`: the items of material :codigo_material on note :sequencial_nota_entrada, with
/// the note's totals.
extern const char *const Q_NF_Item;
/// A row when the material (:codigo_material) is of the fuel group and family of the company
/// (:codigo_empresa).
extern const char *const MaterialFamiliaCombustivel;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::valoressql

#pragma once

// The SQL texts of the PIS/COFINS rate lookup of an item row: its two reads. Parameters are
// bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::tributossql {

/// The presumed PIS/COFINS credit (percent) of material :codigo_material: its product's
/// classification, else its own.
extern const char *const CreditoPresumidoMaterial;
/// The configured rate (percent) of tax type :codigo_tipo_imposto on CFOP :cfop for company
/// :codigo_empresa (a row without company serves every company).
extern const char *const AliquotaObservacaoImposto;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::tributossql

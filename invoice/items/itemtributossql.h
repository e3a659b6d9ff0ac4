#pragma once

// The SQL texts of the item's IPI, PIS/COFINS and ISS pages: the four lookups, the PIS/COFINS
// situation's row for the document's company and the PIS/COFINS rate lookup's two reads.
// Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::tributossql {

/// `SpeedButton11`'s list: the entry IPI situations, "Descrição" and "Código", by description.
extern const char *const PesquisaSituacaoIPI;
/// `b_base_credito`'s list: "Código" and "Descrição" of the credit bases CFOP :cfop allows.
extern const char *const PesquisaBaseCredito;
/// `b_tipo_credito`'s list: the same for the credit types.
extern const char *const PesquisaTipoCredito;
/// `b_sit_pis_cofins`'s list: the entry PIS/COFINS situations, "Código" and "Descrição", by code.
extern const char *const PesquisaSituacaoPisCofins;
/// The PIS/COFINS situation :codigo (compared as a number) for company :codigo_empresa: its
/// taxation type, average-cost incidence, the default rates of the company's regime and the base
/// deductions.
extern const char *const SituacaoPisCofinsEmpresa;
/// The presumed PIS/COFINS credit (percent) of material :codigo_material: its product's
/// classification, else its own.
extern const char *const CreditoPresumidoMaterial;
/// The configured rate (percent) of tax type :codigo_tipo_imposto on CFOP :cfop for company
/// :codigo_empresa (a row without company serves every company).
extern const char *const AliquotaObservacaoImposto;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::tributossql

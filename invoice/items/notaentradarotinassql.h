#pragma once

// The SQL texts of the item's tax checks (U_NotaEntradaRotinas): one short read per check.
// Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::rotinassql {

/// The ICMS situation :situacao (taxation type, deferral) with the ST refund flag of category
/// :categoria (0 when the category has no row).
extern const char *const SituacaoICMS;
/// The IPI situation :situacao (operation, taxation type, zero rate).
extern const char *const SituacaoIPI;
/// The PIS/COFINS situation :situacao (operation, taxation type, zero rate).
extern const char *const SituacaoPisCofins;
/// The operation of CFOP :cfop.
extern const char *const CFOPEntrada;
/// Credit base :codigo among those CFOP :cfop allows, with its description.
extern const char *const BaseCreditoCFOP;
/// Credit type :codigo among those CFOP :cfop allows, with its description.
extern const char *const TipoCreditoCFOP;
/// The entity type of supplier :fornecedor and whether PIS/COFINS situation :situacao permits a
/// natural person (no row when either is missing).
extern const char *const PisCofinsPessoaFisica;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::rotinassql

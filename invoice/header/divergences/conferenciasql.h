#pragma once

// The SQL texts of the conference tab: the divergences of a document as the note, the purchasing
// console and its resolutions show them, and its physical reception per material with the
// components of its composed products. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::conferenciasql {

/// The divergence rows of a document with `Situacao` "R" or "P" (:sequencial_nota_entrada,
/// :console); with the console on, the rows still handled there are left out.
extern const char *const Q_Compra;
/// The divergences the console holds in an unresolved occurrence (:sequencial_nota_entrada).
extern const char *const Q_DivergenciaCompra;
/// The occurrence items of the document's divergences whose occurrence is resolved
/// (:sequencial_nota_entrada).
extern const char *const Q_ItensOcorencias;
/// The document's physical-reception divergence rows (:sequencial_nota_entrada).
extern const char *const Q_Divergencias;
/// The reception per material of the document (:p_sequencial_nota_entrada).
extern const char *const Q_DivergenciaRecepcaoFisica;
/// The components of the document's composed products, keyed by `CODIGO_MATERIAL_PAI`
/// (:p_sequencial_nota).
extern const char *const Q_DivergenciaRecepcaoFisicaDet;
/// `UTILIZA_CONSOLE_DIVERGENCIA` of a company (:codigo_empresa); no row without parameters.
extern const char *const UtilizaConsole;
/// `EXISTE` 1 when an item of the document is a composed product (:sequencial_nota_entrada).
extern const char *const ItensCompostos;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::conferenciasql

#pragma once

// The SQL texts of a mapping row's material completion (material, purchase unit and factor,
// warehouse and direct application), of the material and unit buttons and of the import save's
// unit and warehouse checks. Every value a user or a document gives is bound by name; a list of
// orders is one bound value per order (deparasql::comOrdens).

#include <invoice/header/context/headersql.h>

#include <vector>

namespace xmlimport::resolucaomaterialsql {

/// The active material :codigo_material (`NOME`, its main unit `UNIDADE_MEDIDA_PRINCIPAL`) and
/// the purchase unit `CODIGO_UNIDADE_MEDIDA`: :unidade when the material converts from it and the
/// unit is registered, else the main unit.
extern const char *const Material;
/// `FATOR_CONVERSAO` of the material :codigo_material for the unit :unidade.
extern const char *const FatorConversao;
/// `APLICACAO_DIRETA` of the material :codigo_material.
extern const char *const AplicacaoDireta;

/// Warehouse and direct application of the material :codigo_material (`APLICACAO_DIRETA`,
/// `CODIGO_ALMOXARIFADO`) with the listed orders direct ones: by the order item's kind of
/// application, the material's warehouse required to be of the company :codigo_empresa.
extern const char *const DestinoOrdensDiretas;
/// ... with the listed orders not direct: by the item's purchase request; the material's own
/// when it is on none of the listed orders.
extern const char *const DestinoOrdens;
/// ... without orders: the material's own when its warehouse is of the company :codigo_empresa,
/// else the company's lowest warehouse with stock of it (a warehouse without company counts as
/// the company's), else the material's own.
extern const char *const DestinoSemOrdens;

/// One row when the material :codigo_material converts from the unit :unidade.
extern const char *const ConversaoUnidade;
/// One row when a listed order of the supplier :codigo_fornecedor comes from a purchase process
/// whose request for the material :codigo_material is of direct application.
extern const char *const SolicitacaoDireta;
/// `FATOR`: the purchase factor of the material :codigo_material for the unit :unidade
/// (`NORVA_MAT.F_FATOR_CONVERSAO_COMPRA`).
extern const char *const FatorCompra;
/// One row when the unit :unidade is registered.
extern const char *const UnidadeCadastrada;
/// One row when the warehouse :codigo_almoxarifado keeps the material :codigo_material.
extern const char *const EstoqueAlmoxarifado;
/// The pairs of :ALMOXARIFADOS and :MATERIAIS (arrays, one position per pair) with a stock row.
extern const char *const EstoquesAlmoxarifados;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::resolucaomaterialsql

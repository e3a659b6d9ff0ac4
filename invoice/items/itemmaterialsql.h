#pragma once

// The SQL texts of the item's material, supplier code and warehouse: the material's checks and
// data, its purchase unit and unit list, the default warehouse and cost discount, and the two
// lookups. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::materialsql {

/// One row when the material exists (:P_CODIGO_MATERIAL, the code as text).
extern const char *const ExisteMaterial;
/// The material's `SITUACAO` (:codigo_material).
extern const char *const SituacaoMaterial;
/// Name, stock unit, fiscal classification and NCM, composition flag and the two descriptions
/// of the document's return occurrence reports (:codigo_material, :V_SEQ_NOTA_ENTRADA).
extern const char *const DadosMaterial;
/// The material's IVA data, only when all five are there (:codigo_material).
extern const char *const IvaMaterial;
/// `F_UNIDADE_COMPRA`: the purchase unit of the document's item (:SEQUENCIAL_NOTA_ENTRADA,
/// :CODIGO_MATERIAL).
extern const char *const F_UNIDADE_COMPRA;
/// `Q_Unidade`: the units the material converts from (:material).
extern const char *const Q_Unidade;
/// The material's own warehouse when it belongs to the company (:codigo_material,
/// :codigo_empresa).
extern const char *const AlmoxarifadoMaterial;
/// The lowest active stock warehouse of the company (or of none), else the material's own
/// (:codigo_material, :codigo_empresa).
extern const char *const AlmoxarifadoEstoque;
/// The product's PIS/COFINS substitution with the company's automatic cost discount
/// (:codigo_material, :codigo_empresa).
extern const char *const DescontoAutomatico;
/// Batch flag, material type and direct application (:codigo_material).
extern const char *const LoteTipoMaterial;
/// The material of a supplier's product code (:codigo_fornecedor,
/// :codigo_material_fornecedor).
extern const char *const MaterialFornecedor;
/// The supplier code exit's warehouse: the material's own (:codigo_material).
extern const char *const AlmoxarifadoCadastro;
/// The material lookup with the supplier's codes (:codigo_fornecedor), and without them; both
/// keep only materials of return occurrence reports while :somente_boletim is 1.
extern const char *const PesquisaMaterialFornecedor;
extern const char *const PesquisaMaterial;
/// The company's warehouses where the material has an active stock record (:empresa,
/// :codigo_material).
extern const char *const PesquisaAlmoxarifado;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::materialsql

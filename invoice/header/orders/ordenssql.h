#pragma once

// The SQL texts of a document's orders on the unified header: the purchase order a typed number
// finds in the supplier's family, the cattle and supply orders offered and linked, and the
// order-item history. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::ordenssql {

/// The document's items (:sequencial_nota_entrada); a row when it has any.
extern const char *const ItensDaNota;
/// `PERMITE_VARIAS_ORDENS_COMPRA` of the company's document parameters (:codigo_empresa).
extern const char *const PermiteVariasOrdens;
/// The order whose own number, trimmed, is the typed one (:numero_ordem) of a supplier of the
/// family of the tax id (:fornecedor): its key, commitment, emission and payment term.
extern const char *const OrdemDoFornecedor;
/// Cattle orders with a value not linked to the document (:sequencial_nota_entrada), newest
/// first: "Número", "Valor", "Código", "Pecuarista", "Propriedade".
extern const char *const PesquisaOrdemGado;
/// Open supply orders of the supplier (:codigo_fornecedor): "Abastecimento", "Viagem",
/// "Data Emissão".
extern const char *const PesquisaOrdemAbastecimento;
/// Links a supply order (:CODIGO_ORDEM_ABASTECIMENTO) to the document (:SEQUENCIAL_NOTA_ENTRADA).
extern const char *const VinculaOrdemAbastecimento;
/// Unlinks a supply order (:ID_CTE_VIAGEM_ABASTECIMENTO).
extern const char *const DesvinculaOrdemAbastecimento;
/// A row when the material (:codigo_material) is an item of an order of the document
/// (:sequencial_nota_entrada).
extern const char *const MaterialDasOrdens;
/// The documents that delivered the order item (:ANO_ORDEM_COMPRA, :NUMERO_ORDEM_COMPRA,
/// :CODIGO_MATERIAL): number, series, entry date, quantity and value.
extern const char *const Q_Notas;
/// The order :ano_ordem_compra / :numero_ordem_compra: its key, commitment and payment term.
extern const char *const OrdemPorAnoNumero;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::ordenssql

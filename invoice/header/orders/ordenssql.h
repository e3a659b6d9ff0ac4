#pragma once

// The SQL texts of a document's orders on the unified header: the purchase order a typed number
// finds in the supplier's family, the cattle and supply orders offered and linked, and the
// order-item history. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <QVariant>

#include <vector>

namespace db {
class Query;
}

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

// ---- the order-link editor ----
/// The open-order lookup of the document's company (:codigo_empresa) and supplier family
/// (:fornecedor), the values converted by the index on the document's emission (:data_emissao),
/// orders linked to a document not closed left out; one row per order.
extern const char *const PesquisaOrdemCompra;
/// The first open order of the family (:fornecedor) whose own number, trimmed, is :numero_ordem:
/// "Data", its key, "Processo Compra" and "Valor" converted on :data_emissao.
extern const char *const ConfereOrdemCompra;
/// What one linked order (:ano, :ordem) gives the document: DESCONTO, VALOR_IPI, ACRESCIMO and
/// the products' and services' VALOR_TOTAL and VALOR_SERVICO; no row without its company's
/// materials parameters.
extern const char *const ValoresOrdemCompra;
/// The items of one order (:sequencial_nota, :ano, :ordem) into the document; its COMMIT is the
/// save unit's.
extern const char *const GeraItemEntradaOrdem;
/// The tax id whose supplier family the document's orders belong to: the head office's when
/// the document names one, else the supplier's.
QVariant fornecedorDaFamilia(db::Query &documento);
// ---- end of the order-link editor ----

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::ordenssql

#pragma once

// The statements of the cost-line editor. The company (:codigo_empresa), the document
// (:sequencial_nota_entrada) and the header's referenced kind (:referenciada) are bound by name;
// the user is the session's.

#include <QString>

namespace subforms::custosql {

/// The commitment lookup ("Descrição", then "Conta Contábil" in the unified form or "Código
/// Empenho"); with `porCodigo` restricted to :codigo_empenho (the commitment's exit).
QString empenhos(bool formaUnificada, bool porCodigo);
/// The cost-object lookup ("Descrição", "Código") among the user's active objects; the unified
/// form limited to the account :codigo_conta_contabil when `daConta`, the commitment form to
/// the objects of :codigo_empenho for the company. With `porCodigo` the exit's check of
/// :codigo_objeto_custo: active or not, with its ATIVO.
QString objetos(bool formaUnificada, bool daConta, bool porCodigo);
/// The account derived from :codigo_empenho for the company and :codigo_objeto_custo (conta,
/// codigo_conta_contabil, descricao): its own account, else its account for the company and
/// object, and the account numbered as the commitment; in that order, then by account key.
QString contaDerivada();
/// The same rows kept by the referenced-document restriction of :referenciada 1 or 2.
QString contaDerivadaReferenciada();
/// The account lookup ("Conta", "Classificação", "Descrição"): active leaf accounts of the
/// company under the referenced-document restriction, by classification.
QString contas();
/// The account line's check of :conta: active leaf account of the company (the head company's
/// own first), codigo_conta_contabil and descricao.
QString conta();

} // namespace subforms::custosql

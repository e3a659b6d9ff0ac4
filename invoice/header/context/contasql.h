#pragma once

// Pieces of the statements that choose ledger accounts and cost objects, shared by the cost-line
// editors of the header and of the item: each is written here once. An account is the row `cc` of
// norva_fis.conta_contabil; the company (:codigo_empresa), the document
// (:sequencial_nota_entrada), the header's referenced kind (:referenciada) and, for an item, its
// material (:codigo_material) are bound by name.

#include <QString>

namespace header::contasql {

/// The account cc belongs to the company or to the company it is a branch of.
QString empresaDaConta();
/// No account sums into cc (a posting account).
QString contaFolha();
/// What the referenced kind asks of an account: 1, that `relacionada` carries a cost line of a
/// document this one relates to; 2, that `estoque` is the stock-expense account of the material
/// group of an item of the document (with `doMaterial`, of the item :codigo_material); any other
/// kind asks nothing. Each list is read once for the statement (IN), not once per account.
QString restricaoReferenciada(const QString &relacionada, const QString &estoque, bool doMaterial);
/// The cost objects the session's user may post to, as the derived table C.
QString objetosDoUsuario();
/// The cost objects of the user ("Descrição", "Código"): with `doEmpenho` only those linked to
/// :codigo_empenho for the company, with `daConta` only those listed for the account
/// :codigo_conta_contabil, with `soAtivos` only active ones; with `porCodigo` the one
/// :codigo_objeto_custo, with its "Ativo".
QString objetosCusto(bool doEmpenho, bool daConta, bool soAtivos, bool porCodigo);

} // namespace header::contasql

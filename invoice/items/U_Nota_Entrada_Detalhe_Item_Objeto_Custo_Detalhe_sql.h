#pragma once

// The statements of the item's distribution line editor. Values are bound by name: the company
// (:codigo_empresa), the document (:sequencial_nota_entrada), the header's referenced kind
// (:referenciada), the item's material (:codigo_material), the line's commitment (:empenho,
// :codigo_empenho), cost object, account, asset code (:codigo_bem) and orders (:numero); the
// lookups' typed text is :wordsearch.

#include <invoice/header/context/headersql.h>

#include <QString>

#include <vector>

namespace items::linhasql {

/// The flags of the document's category: INFORMAR_EQUIPAMENTO (0 when null),
/// EXIGE_OS_MNT_APLICACAO_DIRETA, TIPO_OS_APLICACAO_DIRETA.
extern const char *const Q_INFORMAR_EQUIPAMENTO; // :SEQUENCIAL_NOTA_ENTRADA
/// The cost object of the asset :ID_BEM.
extern const char *const Q_ObjCusto;
/// The header's account facts of a commitment, kept to commitments registered in NORVA_GER.EMPENHO.
QString Q_ContaContabil();
/// The plant-maintenance orders of the purchase requests behind the orders delivered on
/// :sequencial_nota_entrada; :sequencial_ordem_servico 0 means every order.
extern const char *const Q_VerificaOrdemServicoIndustrial;

/// Which commitments a line may take.
enum class Empenhos {
    AplicacaoDireta, // those the item's material allows
    PlanoUnificado,  // financial ones with a posting account of the company
    DoUsuario,       // financial ones linked to a cost object the user may use
};
/// The commitment lookup ("Descrição", then the code), or with `porCodigo` the check of :empenho.
QString empenhos(Empenhos quais, bool porCodigo);
/// The cost-object lookup ("Descrição", "Código") of the user's active objects; with `doEmpenho`
/// those of the line's commitment, with `daConta` those listed for its account; with
/// `porCodigo` the check of :codigo_objeto_custo.
QString objetos(bool doEmpenho, bool daConta, bool porCodigo);

/// The asset lookup: active fleet equipment and plant objects of every company ("Descrição",
/// "Código", "Placa").
extern const char *const PesquisaBem;
/// The assets of code :codigo_bem of the company's group (ID_BEM, DESCRICAO, ATIVO 'A' or not).
extern const char *const BemDoCodigo;
/// The open plant orders ("Ordem Serviço", "Descrição", "Data Abertura"), newest first.
extern const char *const PesquisaOrdemIndustrial;
/// The plant order :numero, open or closed (DESCRICAO_ORDEM_SERVICO).
extern const char *const OrdemIndustrial;
/// The open fleet orders of the asset :codigo_bem's equipment ("Ordem Serviço", "Data Abertura").
extern const char *const PesquisaOrdemFrotas;
/// The open fleet order :numero of the asset :codigo_bem's equipment (DATA_ABERTURA as text).
extern const char *const OrdemFrotas;

/// Every text above, each variant of the built ones named apart.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::linhasql

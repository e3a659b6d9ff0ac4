#pragma once

// The SQL texts of a title's cost distribution: the rows and their totals, the permission, the
// rules before a row is posted (classic and unified chart of accounts), the regeneration and the
// distribution table, and the line editor's lookups and checks. Parameters bound by name; the user
// always as :USUARIO.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace payables::custosql {

using header::sql::Text;

/// The title's rows (:SEQUENCIAL_TITULO_PAGAR) with the descriptions of their object,
/// commitment (inner join) and history, by cost object.
extern const char *const Q_Custo_Titulo_Pagar;
/// Upd_Custo_Titulo_Pagar: the six written columns by the key; ORIGEM is never written.
extern const header::sql::UpdateTexts Upd_Custo_Titulo_Pagar;
/// VALOR_DISTRIBUIDO and A_DISTRIBUIR of a title with stored rows; no row without them.
extern const char *const Q_Total_Custo;

/// PERMITE_EXCLUIR_DISTRIB_FIN and ALTERAR_DISTRIBUICAO of the user's employee row.
extern const char *const permissaoFuncionario;
/// ORIGEM and DATA_ENTRADA of the title's invoice (:SEQUENCIAL_NOTA_ENTRADA).
extern const char *const notaDoTitulo;
/// The stored rows' SUM(VALOR) TOTAL, 0 without rows.
extern const char *const totalRateio;

// Rules before post; each counts what passes (0: refused).
/// Classic: an object of the user's list listed for the commitment and company.
extern const char *const empenhoDoUsuarioClassico;
/// Unified: an active object of the user's list linked to an account of the commitment.
extern const char *const empenhoDoUsuarioUnificado;
/// Classic: the object in the user's list and listed for the commitment and company.
extern const char *const objetoDoUsuarioClassico;
/// Unified: the object active, in the user's list, linked to an account of the
/// commitment.
extern const char *const objetoDoUsuarioUnificado;
/// Classic: the commitment, company and object (empty as 0) listed; the commitment active and
/// financial.
extern const char *const empenhoObjetoClassico;
/// Unified: the object (empty as 0) linked to an account of the commitment.
extern const char *const empenhoObjetoUnificado;
/// The commitment's group of type "D" or "I".
extern const char *const grupoEmpenho;
/// The smallest commitment minimum of the stored title's company (-1 without one).
extern const char *const prazoMinimoEmpenho;
/// The object active and linked to the account :CODIGO_CONTA_CONTABIL.
extern const char *const objetoDaConta;

// The line editor's lookups (for TF_PesquisaGlobal2) and their exits' checks.
/// Unified: the posting accounts' commitments of the company ("Descrição", "Conta Contábil").
extern const char *const pesquisaEmpenhoUnificado;
/// Classic: the commitments of the company and the user's objects ("Descrição", "Código Empenho").
extern const char *const pesquisaEmpenhoClassico;
/// The unified lookup restricted to :CODIGO_EMPENHO (also rule 6d).
extern const char *const empenhoUnificado;
/// The classic lookup restricted to :CODIGO_EMPENHO.
extern const char *const empenhoClassico;
/// Unified: the active objects of the user's list ("Descrição", "Código").
extern const char *const pesquisaObjetoUnificado;
/// Unified, the account taking several objects: only those linked to :codigo_conta.
extern const char *const pesquisaObjetoDaConta;
/// Classic: the active objects of the user's list listed for the commitment and company.
extern const char *const pesquisaObjetoClassico;
/// The exits' checks of a typed object (:CODIGO_OBJETO_CUSTO), its plain DESCRICAO.
extern const char *const objetoUnificado;
extern const char *const objetoDaContaUnificado;
extern const char *const objetoClassico;
/// "CONTA - DESCRICAO" of the account PROCURA_CONTA_EMPENHO gives for the commitment, company and
/// object.
extern const char *const contaDoEmpenho;
/// The same for a row whose commitment is taken from an EMPENHO_CONTA row of the company.
extern const char *const contaDoEmpenhoOrigemA;
/// The histories ("Código", "Descrição") by description.
extern const char *const pesquisaHistorico;
/// valor_n of p$_visualiza_historico_titulo_pagar.
extern const char *const visualizaHistorico;

/// The distribution tables ("Tabela", "Descrição") for TF_PesquisaGlobal5.
extern const char *const pesquisaTabelaRateio;

// Blocks ending with their own commit: inside a save scope the commit is the scope's.
/// The title's VALOR written before the regeneration.
extern const char *const gravaValorTitulo;
extern const char *const GeraCustoTituloPagar;
extern const char *const IncluirCustoTituloPagar;

/// Every text above, for the check that every text prepares.
const std::vector<Text> &allTexts();

} // namespace payables::custosql

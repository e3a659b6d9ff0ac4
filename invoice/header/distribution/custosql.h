#pragma once

// The statements of the document's cost lines and of its commitment and cost object: one raw
// literal each, values bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::custosql {

/// `ativo`, `tipo_empenho_financeiro` of commitment :codigo_empenho.
extern const char *const EmpenhoAtivo;
/// `ativo` of cost object :codigo_objeto_custo.
extern const char *const ObjetoCustoAtivo;
/// `PERMITE_EXCLUIR_DISTRIB_FIN` (0 when null) and `ALTERAR_DISTRIBUICAO` of the session user's
/// employee row.
extern const char *const PermissaoDistribuicao;
/// A row when cost object :codigo_objeto_custo is assigned to the user and, under the unified
/// chart, commitment :codigo_empenho is an active leaf account of :codigo_empresa or its head
/// company that meets the referenced-document condition (:referenciada, the document's
/// `verificanotareferenciada`).
extern const char *const ObjetoEmpenhoUsuarioUnificado;
/// The same under the classic chart: the object assigned to the user and linked to the
/// commitment for the company in `NORVA_GER.EMPENHO_CONTA`.
extern const char *const ObjetoEmpenhoUsuario;
/// A row when commitment :codigo_empenho belongs to a group of type "D" or "I".
extern const char *const GrupoEmpenho;
/// `codigo_conta_contabil` and `possui_filhos` of account number :conta of :codigo_empresa or
/// its head company (the company's own first).
extern const char *const ContaDaEmpresa;
/// A row when cost object :codigo_objeto_custo is active and linked to :codigo_conta_contabil.
extern const char *const ObjetoDaConta;
/// A row when commitment :codigo_empenho is active, financial, a leaf account of :codigo_empresa
/// or its head company and meets the referenced-document condition.
extern const char *const EmpenhoDaEmpresa;
/// The commitment lookup: active financial commitments ("Descrição", "Código").
extern const char *const PesquisaEmpenho;
/// The unified chart's commitment lookup: only leaf accounts of :codigo_empresa or its head.
extern const char *const PesquisaEmpenhoUnificado;
/// The active cost objects ("Descrição", "Código").
extern const char *const PesquisaObjetoCusto;
/// Those linked to account :codigo_conta_contabil.
extern const char *const PesquisaObjetoCustoDaConta;

/// Every statement by name (prepared by the database tests).
const std::vector<header::sql::Text> &allTexts();

} // namespace header::custosql

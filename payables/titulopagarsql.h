#pragma once

// The SQL texts of the payables host form and its payable-title row: the title query with its
// named blocks, its update object, the company list and the queries of the title's checks. One
// text each, parameters bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace payables::sql {

using header::sql::Text;
using header::sql::UpdateTexts;

/// The titles the user may see, with their display columns. Parameters HOJE, USUARIO, EMPRESA,
/// CHAVE, ABERTO, LIQUIDADO, VENCIDO and RETORNO_PAGFOR (echoed as columns, so that each stays
/// when its block is switched off); blocks CRITERIO-A ... CRITERIO-F, -U, -U2, -E, -R and -01.
extern const char *const Q_TituloPagar;
/// Insert, modify and delete of one title (empty money as 0, an empty bank number as ".", dates
/// without time; the observation is written only when it changed, so that a stored text longer
/// than the 255 characters the query reads survives a save).
extern const UpdateTexts UpdateSQL1;
/// The permitted companies as "(01) Name", with the row 0 "<Todas>".
extern const char *const Q_Empresa;
/// ALTERA_TITULO_PAGAR of :CODIGO_EMPRESA.
extern const char *const Q_BloqueiaAlteracaoTitulo;
/// The sum of the title's abatement occurrences (:SEQUENCIAL_TITULO_PAGAR).
extern const char *const Q_Ocorrencias;
/// Whether :CODIGO_EMPRESA is a permitted company (QTDE).
extern const char *const Q_ValidaEmpresa;

/// The first species the user (:USUARIO) may use: "DUP", else "TIT", else any other.
extern const char *const especiePadraoUsuario;
/// Whether the user (:USUARIO) may use the species :ID_ESPECIE_TITULO (QTDE).
extern const char *const especiePermitida;
/// The first 40 characters of the title's description (:SEQUENCIAL_TITULO_PAGAR).
extern const char *const descricaoTitulo;
/// Whether the enrolment :ID_MATRICULA belongs to a course of :CODIGO_EMPRESA (QTDE).
extern const char *const matriculaDaEmpresa;
/// Whether the contract :ID_CONTRATO is of a supplier type and of :CODIGO_FORNECEDOR or of none.
extern const char *const contratoDoFornecedor;
/// The payee account between the entities of :CODIGO_FORNECEDOR and :CODIGO_FAVORECIDO.
extern const char *const contaFavorecido;
/// The stored approval state, its caption and due date of :SEQUENCIAL_TITULO_PAGAR.
extern const char *const tituloArmazenado;

// The title editor.
/// The advance title :CHAVE (without its compensation columns).
extern const char *const Q_Total;
/// The close's due term: the minimum days of :CODIGO_EMPRESA_LOCAL and the whole days from
/// :DATA_EMISSAO to :DATA_VENCIMENTO (both 0 without a parameters row).
extern const char *const prazoVencimento;
/// The smallest minimum days of the commitments of the distribution rows of
/// :SEQUENCIAL_TITULO_PAGAR under the parameters of :CODIGO_EMPRESA; -1 when none.
extern const char *const prazoVencimentoEmpenho;

/// Every text above; an update object gives three (`<name>.insert`, `.modify`, `.delete`).
const std::vector<Text> &allTexts();

} // namespace payables::sql

#pragma once

// The SQL texts of the title editor's own datasets and of its show: the payment history and its
// summaries, the lookups of the show's rules, and the child lists opened by the title key. One
// text each, parameters bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace payables::detalhesql {

using header::sql::Text;

/// The payment history of :sequencial: payments, invoice payments, pending workflow payments,
/// reversed payments and the reversals, with VALOR_ABERTO and VALOR_LIQUIDADO over the set at
/// :HOJE. The payments' conditions end in the marker below.
extern const char *const Q_Baixa;
/// Where the payments' conditions end.
extern const char *const marcadorFiltro;
/// What replaces the marker to keep only the payments outside any payment modality.
extern const char *const filtroForaModalidade;
/// The net paid in national currency and in the two foreign ones (:sequencial,
/// :moeda_internacional1, :moeda_internacional2).
extern const char *const Q_Resumo;
/// conta_moeda_internacional and the title's first two foreign payment currencies
/// (:sequencial_titulo_pagar).
extern const char *const Q_ConfigNorva;
/// The tax-id mask for :TIPO_ENTIDADE "J" or "F".
extern const char *const Q_Aux;
/// The cancelled electronic payments of :sequencial_titulo_pagar, newest cancellation first.
extern const char *const Q_HistoricoCancelamentoPagFor;
/// The symbols of the payment-history captions (:sequencial_titulo_pagar).
extern const char *const cifrasHistorico;
/// CIFRA of the index :CODIGO_INDICE.
extern const char *const cifraIndice;

// Opened by the title key.
extern const char *const Q_ValorAtualizado;
extern const char *const Q_HistoricoOcorrencia;
extern const char *const Q_TituloPagarAnexos;
extern const char *const Q_NotaEntrada;
extern const char *const Q_TipoBaixa;
extern const char *const Q_TitulosAdiantamento;
extern const char *const Q_Conversao;
extern const char *const Q_ConversaoOrigem;
extern const char *const Q_ConversaoDestino;
/// The cancelled settlements of :sequencial_titulo, newest first.
extern const char *const Q_HistoricoCancelamento;

// The show's lookups.
/// PEDIDO_CHEQUE of the stored title (:SEQUENCIAL_TITULO_PAGAR).
extern const char *const pedidoCheque;
/// ALTERAR_DISTRIBUICAO of the staff row of :USUARIO.
extern const char *const alteraDistribuicao;
/// NUMERO_RECNO_DATAFLEX and DATA_INTEGRACAO of the stored title.
extern const char *const integracaoLegada;
/// Whole days from the server's date to :DATA_VENCIMENTO_ORIGINAL, with the stored
/// NUMERO_RECNO_DATAFLEX and SITUACAO_APROVACAO of :SEQUENCIAL_TITULO_PAGAR.
extern const char *const prazoVencimento;
/// The conversion the title is an origin or destination of (0 when none).
extern const char *const sequencialConversao;

const std::vector<Text> &allTexts();

} // namespace payables::detalhesql

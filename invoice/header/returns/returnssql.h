#pragma once

// The statements of the return occurrence reports: the lookup of the free reports, a report's
// items and total, its link and unlink, and whether a linked report's order is paid by card.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::returnssql {

using Text = header::sql::Text;

/// The free reports (not excluded) of the company :codigo_empresa of the customer
/// :codigo_cliente or of a customer whose head office is :cgc_cliente.
extern const char *const PesquisaBoletim;
/// The item rows of report :id_boletim_ocorrencia_dev (0 for an excluded one).
extern const char *const ItensBoletim;
/// The products total of report :id_boletim_ocorrencia_dev (`TOTAL`) with its customer
/// (`CODIGO_CLIENTE`): each product line at weight (unit "KG", the default) or quantity times
/// the unit price, rounded to cents per product and unit price (and, with :por_unidade 1, per
/// item unit).
extern const char *const TotalBoletim;
/// Links report :id_boletim_ocorrencia_dev to :sequencial_nota_entrada; `NOTA_ENTRADA` 1 only
/// with :atualiza_boletim 1.
extern const char *const VinculaBoletim;
/// Unlinks report :id_boletim_ocorrencia_dev; `NOTA_ENTRADA` 0 only with :atualiza_boletim 1.
extern const char *const DesvinculaBoletim;
/// 1 when an occurrence report of the invoice :sequencial_nota_entrada belongs to a sales order
/// collected by payment card (`ESPECIE_COBRANCA.TIPO` 'CT'), else 0. The import save asks it too.
extern const char *const BoletimPedidoCartao;
/// The number (`NOTA_ENTRADA`) of the document neither cancelled nor refused that report
/// :id_boletim_ocorrencia_dev (not excluded) is linked to.
extern const char *const NotaDoBoletim;
/// The server's date (no time), `HOJE`.
extern const char *const DataServidor;

const std::vector<Text> &allTexts();

} // namespace header::returnssql

#pragma once

// The SQL texts of the mapping form's category panels: the purchase orders offered to both
// generations, the occurrence reports of the supplier's customer record, the chosen report and
// cattle order. The contract and instalment texts are the header's (header::contratossql), the
// chosen order's and the cattle list the header's orders (header::ordenssql).

#include <invoice/header/context/headersql.h>

#include <vector>

namespace xmlimport::paineissql {

/// Open orders the supplier's family (:fornecedor, the emitter's tax id) may deliver to the
/// company (:codigo_empresa), the amounts at the index of the entry date (:data_emissao); the
/// first column "Ordem Compra" is the order's year, "/" and number.
extern const char *const PesquisaOrdens;
/// `CODIGO_CLIENTE` and `CGC` of the customer record of the entity :id_entidade.
extern const char *const ClienteDaEntidade;
/// Occurrence reports not yet tied to an invoice of the customer (:codigo_cliente) or of its
/// branches (:cgc), of the company (:codigo_empresa).
extern const char *const PesquisaBoletins;
/// The report :id_boletim_ocorrencia_dev with its items and its sales order's outgoing invoice.
extern const char *const BoletimEscolhido;
/// The cattle order :id_ordem_compra_gado: number, farmer, property and value.
extern const char *const OrdemGadoEscolhida;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::paineissql

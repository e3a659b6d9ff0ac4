#pragma once

// The statements of the import-invoices tab (the list, its update and Q_Invoice are the header's
// datasets).

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::invoicessql {

using Text = header::sql::Text;

/// The invoices with their sales orders, for the cell's lookup.
extern const char *const PesquisaInvoice;
/// Another row of the document (:sequencial_nota_entrada, :id_nota_entrada_invoice) holding
/// :id_invoice.
extern const char *const InvoiceRepetida;

const std::vector<Text> &allTexts();

} // namespace header::invoicessql

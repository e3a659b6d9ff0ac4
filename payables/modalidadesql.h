#pragma once

// The SQL texts of a title's payment-modality rows in the title editor: the rows with the
// payee's fallbacks and the title's totals, their update object, the totals and the lookups of
// the new-row defaults. One text each, parameters bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace payables::modalidadesql {

using header::sql::Text;
using header::sql::UpdateTexts;

/// The modality rows of :SEQUENCIAL_TITULO_PAGAR: every stored column (the payee's bank data and
/// PIX key falling back to the supplier's, then to its entity's first active account), the
/// paying and payee banks' names, the GPS payment code, the title's settled, rejected and
/// entered totals and the four blocks of the typed line.
extern const char *const Q_Titulo_Modalidade;
/// Insert, modify and delete of one row (the key selected by its old value).
extern const UpdateTexts Upd_Titulo_Modalidade;
/// VALOR_TOTAL (entered less rejected) and VALOR_MODALIDADE_BAIXADA (rows a payment settled) of
/// :SEQUENCIAL_TITULO_PAGAR.
extern const char *const Q_Total_Modalidade;
/// TIPO_CONTA of the supplier :CODIGO_FORNECEDOR.
extern const char *const tipoContaFornecedor;

const std::vector<Text> &allTexts();

} // namespace payables::modalidadesql

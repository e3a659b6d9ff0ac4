#pragma once

// The SQL texts of the title editor's value step: the exchange row of a title and the index
// value at the server's date. Parameters bound by name.

#include <invoice/header/headersql.h>

#include <vector>

namespace payables::gravasql {

using header::sql::Text;

/// One row: `VALOR_CAMBIO` (:VALOR for a contract title, :ORIGEM "T"; else the index value at
/// :HOJE) and `COTACAO_HOJE` (the index value at :HOJE) of :CODIGO_INDICE.
extern const char *const Q_Cotacao;
/// `VALOR`: the index value of :CODIGO_INDICE at the server's date, NULL when it has none.
extern const char *const indiceHoje;

/// Every text above, for the check that every text prepares.
const std::vector<Text> &allTexts();

} // namespace payables::gravasql

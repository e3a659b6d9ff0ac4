#pragma once

// The SQL texts of the title editor's value step: the exchange row of a title. Parameters bound
// by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace payables::gravasql {

using header::sql::Text;

/// One row: `VALOR_CAMBIO` (:VALOR for a contract title, :ORIGEM "T"; else the index value at
/// :HOJE) and `COTACAO_HOJE` (the index value at :HOJE) of :CODIGO_INDICE.
extern const char *const Q_Cotacao;

/// Every text above, for the check that every text prepares.
const std::vector<Text> &allTexts();

} // namespace payables::gravasql

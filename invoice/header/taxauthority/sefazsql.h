#pragma once

// The SQL texts of the unified header's tax-authority checks beyond `Q_ParametrosEDoc` (in
// headersql.h). Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::sefazsql {

/// `SITUACAO` of the document's own NF-e (:SEQUENCIAL_NOTA_ENTRADA); no row without one.
extern const char *const SituacaoNfe;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::sefazsql

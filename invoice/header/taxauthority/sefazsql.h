#pragma once

// The SQL texts of the unified header's tax-authority checks beyond `Q_ParametrosEDoc` (in
// headersql.h). Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::sefazsql {

/// `SITUACAO` of the document's own NF-e (:SEQUENCIAL_NOTA_ENTRADA); no row without one.
extern const char *const SituacaoNfe;

/// The service's condition on its `chave` column (the key a quoted text literal in %1, a
/// leading blank: the service appends it to its own): each generation's filter, the same rows.
extern const char *const CondicaoChaveLike;
extern const char *const CondicaoChaveIgual;

/// Every statement above (the conditions are the service's, not run here).
const std::vector<header::sql::Text> &allTexts();

} // namespace header::sefazsql

#pragma once

// The SQL texts of the material exit's rule step: the document's entity, by its supplier or by
// its customer. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::regrassql {

/// `ID_ENTIDADE` of the supplier (:CODIGO_FORNECEDOR); at most one row.
extern const char *const EntidadeFornecedor;
/// `ID_ENTIDADE` of the customer (:CODIGO_CLIENTE); at most one row.
extern const char *const EntidadeCliente;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::regrassql

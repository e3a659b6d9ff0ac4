#pragma once

// The SQL texts of the item's ICMS fields. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::icmssql {

/// MARCAR_AUTO_NOTA_ENTRADA_DIFAL of company :codigo_empresa, 0 when null; one row also for a
/// company without parameters (0).
extern const char *const MarcaAutoDifalEmpresa;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::icmssql

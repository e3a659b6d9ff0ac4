#pragma once

// The SQL texts of the item's ICMS fields. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::icmssql {

/// NVL(MARCAR_AUTO_NOTA_ENTRADA_DIFAL, 0) of company :codigo_empresa (no row: no value).
extern const char *const MarcaAutoDifalEmpresa;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::icmssql

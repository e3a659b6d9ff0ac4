#pragma once

// The statements of the equipment-history tab (the list and its update are the header's datasets).

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::historicosql {

using Text = header::sql::Text;

/// The asset's cost-object line on the document's items (:SEQUENCIAL_NOTA_ENTRADA, :ID_BEM).
extern const char *const BemDaNota;

const std::vector<Text> &allTexts();

} // namespace header::historicosql

#pragma once

// The statements of the equipment-history tab and its editor (the list and its update are the
// header's datasets).

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::historicosql {

using Text = header::sql::Text;

/// The asset's cost-object line on the document's items (:SEQUENCIAL_NOTA_ENTRADA, :ID_BEM).
extern const char *const BemDaNota;

/// The equipment-history editor's lookup: the assets the document's items charge, one line per
/// charge (:SEQUENCIAL_NOTA_ENTRADA, :wordsearch on the description).
extern const char *const PesquisaBem;
/// The asset of a code among those the document's items charge (:SEQUENCIAL_NOTA_ENTRADA,
/// :CODIGO_BEM); the first row is taken.
extern const char *const BemDoCodigo;

const std::vector<Text> &allTexts();

} // namespace header::historicosql

#pragma once

// The SQL texts of the item's ICMS situation field: its lookup and the situation's description
// and taxation type. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::situacaocamposql {

/// `b_STributaria`'s list: every ICMS situation, "Descrição" and "Código", by description.
extern const char *const PesquisaSituacaoTributaria;
/// The description and taxation type of ICMS situation :codigo_situacao_tributaria (no row for
/// an unregistered code).
extern const char *const SituacaoTributaria;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::situacaocamposql

#pragma once

// The statements of the freight tab and of the reception lookup (the lists and their updates
// are the header's datasets).

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::fretesql {

using Text = header::sql::Text;

/// Number and entry date of a carried document (:sequencial_nota_entrada).
extern const char *const NotaTransportada;
/// The company's receptions of the entity (:codigo_empresa, :id_entidade) that are no stored
/// document and that no document refers to.
extern const char *const PesquisaRecepcao;

const std::vector<Text> &allTexts();

} // namespace header::fretesql

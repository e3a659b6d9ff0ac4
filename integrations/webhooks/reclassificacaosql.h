#pragma once

// The SQL texts of the reclassification webhook: the document's header and its items, each a union
// of one branch per kind of document (:tipo "OP", "NF", "FAT", "EP"; :id_reclassificacao its key).

#include <invoice/header/context/headersql.h>

#include <vector>

namespace webhooks::reclassificacaosql {

/// "codigo_empresa", "data", "documento" of the document, by date and number.
extern const char *const TReclassificacao;
/// "codigo_produto_origem", "codigo_almoxarifado_origem", "id_endereco_origem",
/// "codigo_produto_destino", "codigo_almoxarifado_destino", "id_endereco_destino", "quantidade",
/// "peso": one row per origin, destination and warehouse where the two products differ.
extern const char *const TItemReclassificacao;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace webhooks::reclassificacaosql

#pragma once

// The statements of the tax nature and distribution table fields.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::naturezasql {

using Text = header::sql::Text;

/// TIPO_NATUREZA and NOME of a nature (:CODIGO_NATUREZA_OPERACAO).
extern const char *const Natureza;
/// The entry natures for the lookup, all of them (:tipo_natureza Null) or of one kind.
extern const char *const PesquisaNatureza;
extern const char *const PesquisaTabelaRateio;
/// DESCRICAO of a table (:ID_TABELA_RATEIO).
extern const char *const TabelaRateio;
/// The distinct natures of the document's tax lines (:nota).
extern const char *const NaturezasDaNota;
/// The table's distribution for the document; commits.
extern const char *const IncluirNotaEntradaCusto;

const std::vector<Text> &allTexts();

} // namespace header::naturezasql

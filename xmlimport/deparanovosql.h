#pragma once

// The SQL texts of the unified mapping form's frame: the confirmed category, the ICMS situation
// of a row, the category lookup, the divergence report and the middleware settings of the
// company. Every value is bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace xmlimport::deparanovosql {

/// `q_CategoriaEntrada`: the category :sequencial_categoria_entrada with the flags the form reads.
extern const char *const CategoriaEntrada;
/// `Q_SituacaoTributaria`: tax and reduction type of the ICMS situation :SITUACAO_ICMS (a number).
extern const char *const SituacaoTributaria;
/// The category lookup ("Código", "Descrição"), every category.
extern const char *const Categorias;
/// `Q_Divergencia`: the import divergences of :CODIGO_EMPRESA on :DATA_IMPORTACAO.
extern const char *const Divergencia;

const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::deparanovosql

#pragma once

// The statements of the attachments tab (the list and its update are the header's datasets).

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::anexossql {

using Text = header::sql::Text;

/// The chosen file into the row (:ARQUIVO, :ID_NOTA_ENTRADA_ANEXOS).
extern const char *const GravaArquivo;
/// NOME_ARQUIVO and ARQUIVO of the document's own file (:ID_ANEXO).
extern const char *const ArquivoNota;
/// NOME_ARQUIVO and ARQUIVO of a payable title's file (:ID_ANEXO).
extern const char *const ArquivoTitulo;

const std::vector<Text> &allTexts();

} // namespace header::anexossql

#pragma once

// The SQL texts of an import's payables: the new title of a payables row and the link of an
// accepted advance. The user's local company, the amount already paid against the invoice and the
// cost and approval block are the unified header's texts (`header::titulossql`), which the import
// runs as they stand. Every value is bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace xmlimport::titulosimportacaosql {

/// `Q_TituloPagar`: a new title of the invoice (:SEQUENCIAL_TITULO_PAGAR, :CODIGO_FORNECEDOR,
/// :DATA_EMISSAO, :DATA_VENCIMENTO, :VALOR, :NUMERO_TITULO, :CODIGO_EMPRESA,
/// :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_EMPRESA_LOCAL); the species is the company's default and the
/// currency index the invoice's.
extern const char *const InsereTitulo;
/// An existing advance or contract title linked to the invoice (:SEQUENCIAL_NOTA_ENTRADA,
/// :SEQUENCIAL_TITULO_PAGAR).
extern const char *const VinculaAdiantamento;

/// `ATIVA` of the entity of the supplier :CODIGO_FORNECEDOR (no row without the supplier, NULL
/// without its entity).
extern const char *const AtivaDoFornecedor;
/// :QUANTOS keys of new titles, in the order drawn.
extern const char *const ChavesTitulos;
/// `RAZAO_SOCIAL` of the supplier :CODIGO_FORNECEDOR (no row without the supplier): the name of
/// a title's supplier typed or chosen in the payables grid.
extern const char *const RazaoSocialFornecedor;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::titulosimportacaosql

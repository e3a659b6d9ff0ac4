#pragma once

// The SQL texts the item editor's show reads for its pages and panels: the item's own datasets
// (asset locations, import additions, series and plates; the distribution page's are its own),
// the category flags that lay the pages out, the country of the document's company, the asset
// category's depreciation and the stored CIAP instalment count. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::paginassql {

/// `Q_Localizacao_Bem`: the item's asset locations whose cost object exists, with its name
/// (:sequencial_item_entrada).
extern const char *const Q_Localizacao_Bem;
/// `Q_Adicao`: the item's import additions with their manufacturer's name and supplier code
/// (:SEQUENCIAL_ITEM_ENTRADA).
extern const char *const Q_Adicao;
/// `Q_SeriePlaca`: the item's asset rows in key order, numbered SEQ, with their asset code.
extern const char *const Q_SeriePlaca;
/// The modify statements of `Upd_LoteValidade`: every editable column, or the expiry only.
extern const char *const LoteValidadeModifica;
extern const char *const LoteValidadeModificaValidade;
/// The flags of the document's category the pages follow (:sequencial_categoria_entrada).
extern const char *const CategoriaPaginas;
/// The country code of company :codigo_empresa.
extern const char *const PaisEmpresa;
/// Depreciation rate and useful life of the asset category :id_categoria.
extern const char *const CategoriaBem;
/// The stored item's CIAP instalment count (:item_entrada).
extern const char *const ParcelaCiapGravada;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::paginassql

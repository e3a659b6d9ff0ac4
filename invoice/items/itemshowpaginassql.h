#pragma once

// The SQL texts the item editor's show reads for its pages and panels: the item's own datasets
// (asset locations, import additions, distribution lines and their total, series and plates),
// the category flags that lay the pages out, the country of the document's company, the asset
// category's depreciation and the stored CIAP instalment count. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::paginassql {

/// `Q_Localizacao_Bem`: the item's asset locations whose cost object exists, with its name
/// (:sequencial_item_entrada).
extern const char *const Q_Localizacao_Bem;
/// `Q_Adicao`: the item's import additions (:SEQUENCIAL_ITEM_ENTRADA).
extern const char *const Q_Adicao;
/// `Q_Objeto_Custo_Empenho`: the item's distribution lines, by document, material and
/// warehouse.
extern const char *const Q_Objeto_Custo_Empenho;
/// `UPD_Objeto_Custo_Empenho`: a line's thirteen columns inserted, updated and deleted by key.
extern const header::sql::UpdateTexts UPD_Objeto_Custo_Empenho;
/// `Q_Total_Custo`: VALOR_DISTRIBUIDO over the lines of the item :sequencial_item_entrada (its
/// document, material and warehouse) and A_DISTRIBUIR, the item's base (its total, expenses and
/// freight, less its share of a document discount while no item, :valor_desconto the one typed
/// on it, carries a discount of its own) less that.
extern const char *const Q_Total_Custo;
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

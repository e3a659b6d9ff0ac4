#pragma once

// The SQL texts of the CIAP instalments of an item's asset: the item's instalments with the month
// each falls in and their sum, the write of a typed instalment value, and the generation by the
// database. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::ciapsql {

/// `Q_CiapBem`: the item's instalments (:SEQUENCIAL_ITEM_ENTRADA) by NUMERO_PARCELA, the k-th
/// labelled with the year and month k - 1 months after :DATA_AQUISICAO, and TOTAL_PARCELAS, the
/// sum of them all on every row.
extern const char *const Q_CiapBem;
/// `upd_CiapBem`: the instalment's VALOR written by its old key (the only statement: rows are
/// neither added nor removed here).
extern const char *const ParcelaModifica;
/// The generation: the item's instalments replaced by :NUMERO_PARCELAS rows adding up to
/// :VALOR_CREDITO, each of :VALOR_PARCELA.
extern const char *const GerarParcelas;

const std::vector<header::sql::Text> &allTexts();

} // namespace items::ciapsql

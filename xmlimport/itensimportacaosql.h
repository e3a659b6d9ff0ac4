#pragma once

// The SQL texts of the import's item rows: the three tax-situation lookups, the item insert and
// what the ICMS calculation of an item under automatic rules reads. Every value is bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace xmlimport::itensimportacaosql {

/// :QUANTOS keys of "NORVA_MAT.SQ_ITEM_ENTRADA", one a row.
extern const char *const ChavesItens;

/// `CODIGO_TIPO_TRIBUTACAO` of the IPI situation :CODIGO_SITUACAO_IPI (three characters).
extern const char *const SituacaoIPI;
/// `CODIGO_TIPO_TRIBUTACAO`, `SUBSTITUICAO_TRIBUTARIA`, `CODIGO_TIPO_REDUCAO` of the ICMS
/// situation :CODIGO_SITUACAO_TRIBUTARIA (three characters).
extern const char *const SituacaoICMS;
/// `CODIGO_TIPO_TRIBUTACAO`, `TRIBUTADO_ALIQUOTA_ZERO` of the PIS/COFINS situation
/// :CODIGO_SITUACAO_PIS_COFINS.
extern const char *const SituacaoPisCofins;
/// `Q_InsereItemNota`: one `NORVA_MAT.ITEM_ENTRADA` row. The credit type and base of the CFOP,
/// the material's IPI-in-the-ICMS-base switch, the release switches (:IMPOSTO_AUTOMATICO) and
/// a NULL remittance note for 0 are worked out by the statement.
extern const char *const InsereItemNota;
/// `DESTACA_IPI_BASE_CALCULO_ICMS` of the material :CODIGO_MATERIAL.
extern const char *const IpiNaBaseIcms;
/// The category :SEQUENCIAL_CATEGORIA_ENTRADA's switches the ICMS calculation follows.
extern const char *const CategoriaIcms;
/// The company's country and national currency (`CONFIG_NORVA`).
extern const char *const PaisEMoeda;

const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::itensimportacaosql

#pragma once

// The SQL texts of the item's CFOP field: the four lookup lists, the CFOP's default PIS/COFINS
// credit base and type, and its kind and name. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::cfopsql {

/// `b_cfop`'s lists ("Descrição", "Código", by name): every entry CFOP, and those of one kind
/// (:tipo_natureza).
extern const char *const PesquisaCfopEntrada;
extern const char *const PesquisaCfopPorTipo;
/// `Q_BaseCreditoCFOP`: the lowest allowed credit base and credit type of
/// :CODIGO_NATUREZA_OPERACAO with their descriptions; no row when it has neither.
extern const char *const Q_BaseCreditoCFOP;
/// `TIPO_NATUREZA` and `NOME` of CFOP :cfop.
extern const char *const NaturezaOperacao;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::cfopsql

#pragma once

// The SQL texts of the item's social-security withholding page and of the dialog of the amounts
// not withheld by proceedings. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::previdenciasql {

/// `btnTipoImposto`'s list: "Código" and "Nome" of the tax types with social-security
/// withholding offered on incoming documents of category :sequencial_categoria_entrada.
extern const char *const PesquisaTipoImposto;
/// The same tax type :codigo_tipo_imposto, with its description, rates and whether the rates
/// may be typed; no row when it does not qualify.
extern const char *const TipoImpostoPrevidencia;
/// `btnTipoServico`'s list: "Código" and "Descrição" of the service classifications.
extern const char *const PesquisaTipoServico;
/// `strprcdCalculaPrevidencia`: the principal and additional amounts read back from the
/// procedure's INOUT parameters.
extern const char *const CalculaPrevidencia;

/// `qryItemProcesso`: the links of item :sequencial_item_entrada of kind :tipo whose proceeding
/// belongs to the head company of :codigo_empresa (or to it, when it is no branch), with the
/// proceeding's and suspension's columns; a link without suspension is listed too.
extern const char *const ItemProcesso;
/// `updItemProcesso`'s statements, by the old key.
extern const char *const ItemProcessoInsere;
extern const char *const ItemProcessoModifica;
extern const char *const ItemProcessoExclui;
/// The suspension lookup's list: the suspensions of the proceedings the list shows for
/// :codigo_empresa.
extern const char *const PesquisaSuspensao;
/// Suspension :id_reinf_processo_suspensao with its proceeding, for the link's display columns.
extern const char *const Suspensao;

/// Every text above with its name, for the check that they prepare.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::previdenciasql

#pragma once

// The SQL texts of the unified header's item save checks, and of the item editor's queries those
// checks read (the item editor takes its texts from here). Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::itemchecksql {

/// `validar_emissao_ordem_compra` of a category (:sequencial_categoria).
extern const char *const ValidarEmissaoCompra;
/// The warehouse of a company kept for a material, with the stock row's `ATIVO`
/// (:codigo_empresa, :codigo_almoxarifado, :codigo_material).
extern const char *const Almoxarifado;
/// The fixed observation of a CFOP, tax and taxation type; a row without company serves every
/// company (:SEQUENCIAL_NATUREZA_OPERACAO, :CODIGO_TIPO_IMPOSTO, :CODIGO_TIPO_TRIBUTACAO,
/// :CODIGO_EMPRESA).
extern const char *const ObservacaoImposto;
/// The stock quantity of a quantity in an entry unit (:MATERIAL, :QUANTIDADE, :UNIDADE).
extern const char *const QuantidadeConvertida;
/// 1 when an item of the key is stored (:sequencial_item_entrada).
extern const char *const ItemGravado;
/// The category's flags the checks read (:sequencial_categoria_entrada).
extern const char *const CategoriaItem;
/// The ICMS situation's reduction type and substitution flag (:codigo_situacao_tributaria).
extern const char *const SituacaoIcms;
/// The weight-loss flag of the return reason of the document's occurrence report item for a
/// material (:sequencial_nota_entrada, :codigo_material).
extern const char *const QuebraPesoBoletim;
/// Ids of an asset brand (:codigo_marca_bem) and of a model of that brand (:codigo_modelo_bem,
/// :id_marca_bem).
extern const char *const MarcaBem;
extern const char *const ModeloBem;
/// Whether an asset category depreciates (:id_categoria).
extern const char *const CalcularDepreciacao;

// The item editor's queries.
/// `Q_Categoria`: the document category's complement, ICMS-transfer and special-regime flags,
/// whether it asks for a return occurrence report and its asset operation
/// (:SEQUENCIAL_CATEGORIA_ENTRADA).
extern const char *const Q_Categoria;
/// `Q_Bem`: an asset by its code (:CODIGO_BEM).
extern const char *const Q_Bem;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::itemchecksql

#pragma once

// The SQL texts of a document's payables on the unified header: the amounts already linked, the
// withheld taxes, the titles' local company and supplier, the species checks, the title number,
// the distribution of a freight instalment, the unlinking of an advance title and the update of
// the withheld-tax titles after a removal. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::titulossql {

/// `VALOR`: the amount of the titles allotted to the document (:sequencial_nota_entrada).
extern const char *const ValorVinculado;
/// `VALOR`: the same without the withheld-tax titles (:sequencial_nota_entrada).
extern const char *const ValorVinculadoSemImpostoRetido;
/// `VALOR`: the withheld taxes that count in the payables (:sequencial_nota_entrada).
extern const char *const ImpostoRetido;
/// `CODIGO_EMPRESA_LOCAL_TIT_PAGAR` of the financial parameters (:codigo_empresa).
extern const char *const EmpresaLocalParametros;
/// `CODIGO_EMPRESA_LOCAL` of the user's collection parameters (:codigo_empresa).
extern const char *const EmpresaLocalCobranca;
/// A row when the customer's entity is a supplier (:codigo_cliente).
extern const char *const ClienteFornecedor;
/// `SEQUENCIAL_ESPECIE_TITULO` of the category when the user may use it
/// (:sequencial_categoria_entrada, :usuario).
extern const char *const EspecieCategoria;
/// `SEQUENCIAL_ESPECIE_DEFAULT` of the company when the user may use it (:codigo_empresa,
/// :usuario).
extern const char *const EspecieDefault;
/// `GERA_DESC_TIT_ACORDO_COMERCIAL` of the company's sales parameters (:codigo_empresa).
extern const char *const GeraDescontoAcordo;
/// `COMPLEMENTO_TITULO` of the company's materials parameters (:codigo_empresa).
extern const char *const ComplementoTitulo;
/// The title number of a document (`SP_ComplementoTitulo`; OUT :P_COMPLEMENTO_TITULO_NUMERO).
extern const char *const SP_ComplementoTitulo;
/// Block: the freight instalment's distribution (:SEQUENCIAL_NOTA_ENTRADA,
/// :SEQUENCIAL_TITULO_PAGAR); with approval, the first instalment approved at once.
extern const char *const GeraCustoTitulo;
extern const char *const GeraCustoTituloAprovando;
/// The unlinking of an advance or contract title (:sequencial_titulo_pagar,
/// :sequencial_nota_entrada).
extern const char *const DesvinculaTitulo;
extern const char *const DesvinculaVencimento;
/// The withheld-tax titles after a removal (:p_sequencial_nota_entrada,
/// :p_seq_tributacao_entrada, :p_codigo_empresa).
extern const char *const AtualizaImpostoTitulo;
/// `QTDE`: the distribution rows of a title (:sequencial_titulo_pagar).
extern const char *const LinhasCustoTitulo;
/// The cost row of an automatically posted title (:sequencial_titulo_pagar,
/// :sequencial_nota_entrada).
extern const char *const InsereCustoTitulo;
/// The distribution rows and the title of an automatically posted title left unsaved
/// (:sequencial_titulo_pagar).
extern const char *const ExcluiCustoTitulo;
extern const char *const ExcluiTitulo;

/// The suggested due date of a new title (one column, the first row counts): from the payment
/// terms of the document's delivered orders (:sequencial_nota_entrada, :data_vencimento the
/// emission date), from the company's minimum days (:codigo_empresa, :data_vencimento), from the
/// sales orders staged under key 70 (:data_vencimento).
extern const char *const VencimentoOrdens;
extern const char *const VencimentoDiasMinimos;
extern const char *const VencimentoPedidos;

/// `SEQUENCIAL_ESPECIE_TITULO` of a new title: the category's species, else the company's
/// default, else 1 (:sequencial_categoria_entrada, :codigo_empresa).
extern const char *const EspecieNovoTitulo;
/// `CODIGO_EMPENHO` of a purchase order's request (:numero_ordem, :ano_ordem).
extern const char *const EmpenhoSolicitacao;
/// `VALOR_TOTAL`: what the document's titles pay of it, a linked title counting at most its
/// allotted part (:sequencial_nota_entrada).
extern const char *const TotalVencimentos;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::titulossql

#pragma once

// The statements of the expense-contract and commission-closing links: one raw literal each,
// values bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::contratossql {

/// The lookup of :codigo_fornecedor's contracts with a value pending for document
/// :sequencial_nota_entrada ("Contrato", "Descrição", "Tipo", "Descrição Tipo", "Valor Pendente").
extern const char *const PesquisaContrato;
/// `descricao_contrato` and `codigo_fornecedor` of contract :id_contrato when something of it is
/// pending for the document.
extern const char *const Contrato;
/// The supplier of contract :id_contrato (no row: no such contract).
extern const char *const FornecedorContrato;
/// The lookup of contract :id_contrato's open instalments of supplier :codigo_fornecedor.
extern const char *const PesquisaParcela;
/// `numero_titulo` of title :sequencial_titulo_pagar.
extern const char *const NumeroTitulo;
/// The open instalment by the chosen title :sequencial_titulo_pagar.
extern const char *const ParcelaPorTitulo;
/// The open instalment by :id_contrato and the typed :numero_titulo.
extern const char *const ParcelaPorNumero;
/// The lookup of the closed commission accounts of :codigo_fornecedor's representative.
extern const char *const PesquisaFechamentoComissao;
/// Account :id_conta_corrente_agente when closed, calculated and unused by another document,
/// with its representative's supplier.
extern const char *const FechamentoComissao;

/// Every statement by name (prepared by the database tests).
const std::vector<header::sql::Text> &allTexts();

} // namespace header::contratossql

#pragma once

// The SQL texts of the title editor's document fields: the six lookups, the reads of the header
// panel's and the "Documento" tab's exits, the collection location and the index value of the
// server's date. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace payables::documentosql {

/// Lookup of the companies the user may use: "Código Empresa", "Razão Social".
extern const char *const PesquisaEmpresa;
/// Lookup of the species the user (:usuario) may use: "Descrição", "Código".
extern const char *const PesquisaEspecie;
/// Lookup of the active suppliers: "Nome", "Código", "CNPJ", "Nome Fantasia".
extern const char *const PesquisaFornecedor;
/// Lookup of the banks by name (:wordsearch): "Banco", "Código".
extern const char *const PesquisaBanco;
/// Lookup of every index: "Descricao", "Código".
extern const char *const PesquisaIndice;

/// `CODIGO_EMPRESA` when the user may use the company (:codigo_empresa).
extern const char *const EmpresaPermitida;
/// `RAZAO_SOCIAL` of a company (:codigo_empresa).
extern const char *const RazaoSocialEmpresa;
/// `DESCRICAO` of a species the user may use (:codigo_especie, :usuario).
extern const char *const DescricaoEspecie;
/// The active supplier with its computed situation (:codigo_fornecedor).
extern const char *const Fornecedor;
/// `DESCRICAO` of an index (:codigo_indice).
extern const char *const DescricaoIndice;
/// `NOME` of a bank (:codigo_banco).
extern const char *const NomeBanco;
/// `MOEDA_NACIONAL`, `MOEDA_ESTRANGEIRA1` of the configuration.
extern const char *const Moedas;
/// `COTACAO_DIA`: the server date and the index value of that date (:codigo_indice).
extern const char *const CotacaoDia;
/// `VALOR` of an index at the server date; no row without one (:codigo_indice).
extern const char *const ValorIndiceHoje;
/// The collection location configured for a company and user (:codigo_empresa, :usuario).
extern const char *const LocalCobranca;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace payables::documentosql

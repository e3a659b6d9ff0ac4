#pragma once

// The SQL texts of the header's parties (supplier or customer, company, requester, carrier,
// transport modality, reception) and of its category and document fields. One text each;
// values are always bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::partessql {

// --- Parties ------------------------------------------------------------------------------------

/// Suppliers by code (:CODIGO_FORNECEDOR) or tax id (:CGC_FORNECEDOR).
extern const char *const Fornecedor;
/// Customers by code (:codigo_cliente) or tax id (:CGC_CLIENTE).
extern const char *const Cliente;
/// Country code, entity type and a rural property of a supplier (:codigo_fornecedor).
extern const char *const DadosFornecedor;
/// Whether a customer has a rural property (:codigo_cliente).
extern const char *const PropriedadeCliente;
/// The state of a rural property's city (:id_propriedade_rural).
extern const char *const UfPropriedade;
/// Name and state of a supplier (:codigo_fornecedor).
extern const char *const NomeUfFornecedor;
/// The suppliers sharing a tax id (:cgc), for the choice dialog.
extern const char *const EscolheFornecedorCnpj;
/// The party lookups (supplier mode, customer mode).
extern const char *const PesquisaFornecedor;
extern const char *const PesquisaCliente;
/// Code and entity of a supplier (:codigo) or customer (:codigo).
extern const char *const EntidadeFornecedor;
extern const char *const EntidadeCliente;
/// The carrier of an entity id (:id_entidade).
extern const char *const TransportadoraDaEntidade;
/// The entity id of a supplier (:codigo) or customer (:codigo), read from its table.
extern const char *const IdEntidadeFornecedor;
extern const char *const IdEntidadeCliente;

// --- Company, requester, carrier, modality, reception --------------------------------------------

extern const char *const Empresa;              // :CODIGO_EMPRESA
extern const char *const Funcionario;          // :codigo_funcionario
extern const char *const Transportadora;       // :Sequencial_Transportadora
extern const char *const ModalidadeTransporte; // :codigo_modalidade_transporte
/// A reception the row may close (:id_recepcao_produto, :id_entidade, :codigo_empresa,
/// :checa_uso (1: no document may refer to it yet)).
extern const char *const Recepcao;

// --- Lookups of the requester, carrier, modality, rural property, origin document, cities ------

/// Word searches (:wordsearch) of employees, carriers and transport modalities.
extern const char *const PesquisaSolicitante;
extern const char *const PesquisaTransportadora;
extern const char *const PesquisaModalidade;
/// The companies the user may use, and the currency indices (no word search).
extern const char *const PesquisaEmpresa;
extern const char *const PesquisaMoeda;
/// The rural properties of a supplier or customer (:codigo).
extern const char *const PesquisaPropriedadeFornecedor;
extern const char *const PesquisaPropriedadeCliente;
/// The documents a complement may refer to (:codigo_empresa, :codigo the party or Null, :chave
/// one document or Null), by party side.
extern const char *const NotaOrigemCliente;
extern const char *const NotaOrigemFornecedor;
extern const char *const PesquisaCidade;

// --- Commission or freight settlement ------------------------------------------------------------

/// The open settlement entries of the supplier (:codigo_fornecedor) of a kind (:tipo) no other
/// document (:sequencial_nota_entrada) pays: the lookup.
extern const char *const PesquisaFechamento;
/// One such entry (:id_conta_corrente_entidade) with its supplier, the document's
/// (:codigo_fornecedor) first.
extern const char *const Fechamento;

// --- Category and document fields ----------------------------------------------------------------

/// The active categories the user may use (a lookup; also one category by :categoria).
extern const char *const PesquisaCategoria;
extern const char *const CategoriaPermitida;
/// The category's row with its model (:categoria).
extern const char *const Categoria;
/// The model by code (:codigo).
extern const char *const Modelo;
/// The typed series in the model's format (:serie, :codigo); Null when the model has none.
extern const char *const SerieFormatada;
/// Next own number of a return series (:codigo_empresa, :especie, :serie).
extern const char *const ProximoNumeroDevolucao;
/// NVL(consulta_chave_acesso_sefaz, 0) of the company (:codigo_empresa).
extern const char *const ConsultaChaveSefaz;
/// Currency, city and rural-property names (:codigo).
extern const char *const Indice;
extern const char *const Cidade;
extern const char *const Propriedade;
/// The text code of the transport modality :id_modalidade_transporte.
extern const char *const CodigoModalidadeTransporte;
/// The models of the model lookup: "Código", "Descrição" (word search on the description).
extern const char *const PesquisaModelo;

/// Every text above, for the check that each prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::partessql

#pragma once

// The SQL texts of the item's asset page and of the asset routines of the item save. Parameters
// are bound by name, never spliced.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::patrimoniosql {

/// Every text above, for the test that prepares them against the template database.
const std::vector<header::sql::Text> &allTexts();

/// `Q_Bem`: one asset by its code, any company, with the descriptions of its category, brand,
/// model, cost object and place (:CODIGO_BEM).
extern const char *const Q_Bem;
/// The next asset code: 1 for an empty register, else the highest code of all companies plus 1.
extern const char *const ProximoCodigo;
/// Another item's asset with that code (:codigo_bem, :sequencial_item_entrada), any company.
extern const char *const CodigoEmOutroItem;
/// The same, of the item's company only (:codigo_empresa).
extern const char *const CodigoEmOutroItemDaEmpresa;
/// The register's lock, held until the transaction ends: taken before a code is checked and
/// assets are created with it.
extern const char *const BloqueiaRegistro;
/// The item's serial rows to its quantity (:SEQUENCIAL_ITEM_ENTRADA, :QUANTIDADE_NEW).
extern const char *const GeraItemEntradaBem;
/// The item's assets not written off removed (:SEQUENCIAL_ITEM_ENTRADA).
extern const char *const ExcluirBem;
/// The item's assets created, the first coded :CODIGO_BEM_INICIAL (27 parameters).
extern const char *const IncluirBem;
/// `BuscaIdBem`: the asset of a company by its code (:CODIGO_EMPRESA, :CODIGO_BEM).
extern const char *const BuscaIdBem;
/// The first asset's descriptive data written back (:id_bem and the item's values).
extern const char *const AtualizaBem;

/// The asset category's depreciation and description (:id_categoria).
extern const char *const Categoria;
/// A brand's id and description by its code (:codigo).
extern const char *const Marca;
/// A model of a brand, id and description, by its code (:codigo, :id_marca_bem).
extern const char *const Modelo;
/// An active cost object's description (:codigo).
extern const char *const ObjetoCustoAtivo;
/// A place's description (:codigo).
extern const char *const Local;

// The lookups of the page ("caption" columns in the order the dialog shows them).
/// Assets not written off: "Descrição", "Código".
extern const char *const PesquisaBem;
/// Every asset category: "Categoria", "Descrição".
extern const char *const PesquisaCategoria;
/// Every brand: "Código", "Marca".
extern const char *const PesquisaMarca;
/// The models of the item's brand (:ID_MARCA_BEM): "Código", "Modelo".
extern const char *const PesquisaModelo;
/// Active cost objects: "Objeto Custo", "Código".
extern const char *const PesquisaObjetoCusto;
/// Places of the item's cost object (:CODIGO_OBJETO_CUSTO) or of none: "Local", "Código".
extern const char *const PesquisaLocalDoObjeto;
/// Places of a cost object of the item's locations (:SEQUENCIAL_ITEM_ENTRADA) or of none.
extern const char *const PesquisaLocalDasLocalizacoes;
/// Employees: "Código", "Nome".
extern const char *const PesquisaResponsavel;

} // namespace items::patrimoniosql

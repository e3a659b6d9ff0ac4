#pragma once

// The SQL texts of the mapping forms of the XML import: the column lookups of the item grid, the
// payables and the cost distribution, and the queries the form opens when it shows. Every value
// a user or a document gives is bound by name.

#include <invoice/header/context/headersql.h>

#include <platform/db/database.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace xmlimport::deparasql {

/// `CODIGO_FORNECEDOR` and `UF` of the supplier whose entity has the tax id :cgc.
extern const char *const FornecedorEmitente;
/// `UF` of the company :codigo_empresa.
extern const char *const UfEmpresa;

/// Lookup 0 with purchase orders: the active materials of the orders' items, each with its order
/// ("Ordem Compra"), then every active material without one. The listed orders are bound one by
/// one (:ordem_0, ...; `comOrdens`).
extern const char *const MateriaisOrdem;
/// Lookup 0 without orders: the active materials ("Código", "Descrição").
extern const char *const Materiais;
/// The same with the import code ("Código Material", "Código Produto", "Descrição").
extern const char *const MateriaisCodigoImportacao;
/// Lookup 1: the entry natures of one kind (:tipo_natureza 'DE' inside the state, 'FE' outside).
extern const char *const NaturezasEntrada;
/// Lookup 1 without the state condition.
extern const char *const NaturezasEntradaTodas;
/// Lookups 2 to 4: the ICMS, IPI and PIS/COFINS situations.
extern const char *const SituacoesIcms;
extern const char *const SituacoesIpi;
extern const char *const SituacoesPisCofins;
/// Lookup 5: the company's warehouses that stock the material (:codigo_empresa,
/// :codigo_material).
extern const char *const Almoxarifados;
/// Lookup 6: every supplier.
extern const char *const Fornecedores;
/// Lookup 7: the units the material converts from (:codigo_material).
extern const char *const UnidadesMaterial;
/// Lookup 8: the ledger accounts the material's group allows (:codigo_material).
extern const char *const ContasContabeis;
/// Lookup 9: the session user's active cost objects, only the account's ones when the account
/// (:codigo_conta_contabil) names more than one.
extern const char *const ObjetosCusto;
/// Lookup 10: the issued storage remittances to the supplier's entity that carry the material
/// (:codigo_fornecedor, :codigo_material).
extern const char *const NotasRemessa;
/// `SEQUENCIAL_NOTA_SAIDA` of the remittance :nota_saida under lookup 10's conditions.
extern const char *const NotaRemessaNumero;

// The grid's rules.
/// The restricted CFOP list: the entry natures whose code begins with :digito_cfop.
extern const char *const RegraCFOP;
/// `CODIGO_FORNECEDOR` and `UF` of the supplier whose own `CGC` is :cgc.
extern const char *const FornecedorCgc;
/// `CODIGO_TIPO_TRIBUTACAO` of the ICMS situation :codigo, of the entry IPI situation :codigo, of
/// the PIS/COFINS situation :codigo.
extern const char *const TributacaoIcms;
extern const char *const TributacaoIpi;
extern const char *const TributacaoPisCofins;
/// The entry PIS/COFINS situation :codigo with its taxation and default rates (`ALIQ_PIS`,
/// `ALIQ_COFINS`: the non-cumulative, else the cumulative one, null without either).
extern const char *const AliquotasPisCofins;
/// `NUMERO_ORDEM` of the order :ano_ordem_compra / :numero_ordem_compra.
extern const char *const NumeroOrdem;
/// The distinct texts under keys 98 and 99 of `CLAUSULA_IN` (the classic memo rebuilt).
extern const char *const OrdensDaClausula;
/// Whether :cfop_para (a number) is a "Código" of the CFOP list lista.
QString cfopNaLista(const QString &lista);

/// The classic category lookup: every entry category ("Código", "Descrição") by description.
extern const char *const CategoriasEntrada;
/// `Q_FormatoST`: the kinds of retained ICMS ST (`CODIGO`, `DESCRICAO`), the empty one first.
extern const char *const FormatoST;
/// `Q_ParametrosMateriais`: the company's materials parameters (:codigo_empresa).
extern const char *const ParametrosMateriais;

/// texto (a statement comparing orders with `IN (:ordem_0)`) with one bound value per order of
/// ordens (:ordem_0 ... :ordem_n-1), added to binds.
QString comOrdens(const char *texto, const QStringList &ordens, db::Binds &binds);
/// MateriaisOrdem with the orders bound so.
QString comOrdens(const QStringList &ordens, db::Binds &binds);

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::deparasql

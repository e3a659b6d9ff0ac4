#pragma once

// The SQL texts the header editor runs: its child datasets and their update objects, the queries
// of its show and the statement blocks of its tab change. One text each, in the database's
// dialect; parameters are bound by name.

#include <vector>

namespace header::sql {

/// Insert, modify and delete statements of one update object (`:FIELD`, `:OLD_FIELD`).
struct UpdateTexts
{
    const char *insertSql;
    const char *modifySql;
    const char *deleteSql;
};

// --- Child datasets, opened by :sequencial_nota_entrada unless noted ----------------------------

// Items.
extern const char *const Q_Item_Entrada;
extern const UpdateTexts Upd_Item_Entrada;
extern const char *const Q_VerificaLoteValidade; // :sequencial_item_entrada
extern const char *const Q_ItemPedidoBO;
extern const char *const Q_ItemNota; // VALOR_UNITARIO_CORRIGIDO by :DESCONTO_NOTA, :TOTAL_PRODUTOS

// Tax lines and other taxes. Q_Grid_Tributacao also binds :frete; Q_Outra_Tributacao also binds
// :codigo_pais and :frete.
extern const char *const Q_Grid_Tributacao;
extern const UpdateTexts UpdateSQL1;
extern const char *const Q_Outra_Tributacao;
extern const UpdateTexts Upd_Outra_Tributacao;
/// Block (commits): the reprocessed values of one item (:sequencial_item_entrada).
extern const char *const Q_Atualiza_Item;

// Payables.
extern const char *const Q_Titulo_Pagar;
extern const UpdateTexts Upd_Titulo_Pagar;
extern const char *const Q_Empenho;              // :CODIGO_FORNECEDOR
extern const char *const Q_ParametrosFinanceiro; // :codigo_empresa, :data_entrada
extern const char *const Q_VerificaTransportadora;
/// One freight instalment title (:SEQUENCIAL_TITULO_PAGAR ... :CODIGO_EMPRESA_LOCAL).
extern const char *const Q_GeraTituloPagar;
/// Block: removes the document's titles (advance and contract titles are only unlinked).
extern const char *const Q_ExcluirTitulos;
extern const char *const Q_TaxaDescontoContratual;

// Purchase orders.
extern const char *const Q_Ordem_Compra_Entregue;
extern const UpdateTexts Upd_Ordem_Compra_Entregue;
extern const char *const qryOrdCompAnimais;
extern const UpdateTexts updOrdCompAnimais;
extern const char *const Q_OrdemAbastecimento;
extern const char *const Q_ItensOrdemCompra; // also :codigo_material

// Cost distribution.
extern const char *const Q_DistribuicaoCusto;
extern const UpdateTexts Upd_DistribuicaoCusto;
extern const char *const Q_Total_Custo;
extern const char *const Q_ContaContabil;               // :codigo_empenho, :codigo_empresa
extern const char *const Q_validaAlteracaoDistribuicao; // also :CODIGO_EMPENHO

// Freight notes, equipment history, invoices, attachments, freight letter and modality.
extern const char *const Q_Frete_Nota;
extern const UpdateTexts Upd_Frete_Nota;
extern const char *const Q_HistoricoEquip;
extern const UpdateTexts Upd_HistoricoEquip;
extern const char *const Q_NotaEntradaInvoice;
extern const UpdateTexts Upd_NotaEntradaInvoice;
extern const char *const Q_Invoice; // :id_invoice
extern const char *const Q_NotaEntradaAnexos;
extern const UpdateTexts UPD_NotaEntradaAnexos;
extern const char *const Q_CartaFrete;      // :sequencial_carta_frete
extern const char *const Q_ModalidadeFrete; // :VERSAO_XML_NFE

// Divergences, workflow and protocol (the conference's texts are in conferenciasql.h).
extern const char *const Q_PermissaoBaixarDivergencias; // :codigo_empresa, :usuario
extern const char *const qryWorkflow;
extern const char *const Q_Protocolo;

// Related documents and return occurrence reports.
extern const char *const q_DocumentosRelacionados;
extern const UpdateTexts UPD_DocumentosRelacionados;
extern const char *const Q_TipoDocRelacionados;
extern const char
    *const Q_InsereNotasRomaneioRef; // also :sequencial_nota_saida, :sequencial_romaneio
extern const char *const Q_BO;

// Header fields: company parameters (:codigo_empresa), species and series of a model (:CODIGO),
// transport defaults of a category (:sequencial_categoria_entrada), states; electronic-document
// parameters of the session's company.
extern const char *const Q_Parametros;
extern const char *const Q_EspecieSerie;
extern const char *const Q_ModalidadeTransporte;
extern const char *const Q_UF;
extern const char *const Q_ParametrosEDoc;

// The document's related-document flag (`referenciada`) and the energy-tab lists.
extern const char *const Q_VerificaNotasReferenciadas;
extern const char *const qryTipoLigacao;
extern const char *const qryGrupoTensao;

// --- Queries of the show and of the tab change -------------------------------------------------

/// The company's country code (:codigo_empresa).
extern const char *const PaisEmpresa;
/// The category flags the show reads (:CATEGORIA).
extern const char *const CategoriaFlags;
/// Whether the purchase workflow is active (`ATIVO`, first row of base table 1).
extern const char *const GrupoWorkflow;
/// The company's default connection type and voltage group (:codigo_empresa).
extern const char *const ParametroMateriaisEnergia;
/// `PERMITIR_DIGITACAO_MANUAL` of a category (:sequencial_categoria_entrada).
extern const char *const PermiteDigitacaoManual;
/// The ICMS and IPI credits of a category (:sequencial_categoria_entrada).
extern const char *const CreditosCategoria;
/// CFOP and ICMS situation of the document's item with the largest key (:sequencial_nota_entrada).
extern const char *const UltimoItem;
/// Whether the document has tax lines (`existe`; :sequencial_nota_entrada).
extern const char *const ExisteTributacao;
/// The distinct tax natures of the document's tax lines (:nota).
extern const char *const NaturezasTributacao;

// --- Blocks of the tab change, each committing on its own (:sequencial_nota) -------------------

extern const char *const GeraTributacaoItem;
extern const char *const GeraItemEntrada;
extern const char *const GeraCustoNotaFrete;

/// One text by name, for the check that every text prepares.
struct Text
{
    const char *name;
    const char *sql;
};
/// Every text above; an update object gives three (`<name>.insert`, `.modify`, `.delete`).
const std::vector<Text> &allTexts();

} // namespace header::sql

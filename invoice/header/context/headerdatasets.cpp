// The child datasets of the header editor, the same texts for both generations.
#include "headerdatasets.h"

#include "headercontrols.h"
#include "headercoresql.h"
#include "headersql.h"
#include <invoice/header/divergences/conferenciasql.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>

namespace header {

// Fills the struct through three local helpers: one creates a query, one a data source over it,
// one an update object attached to it. A query must be stored in its field before the source and
// update calls that read the same field. No dataset is opened and no parameter gets a value here,
// so callers bind the keys first. Calling it twice on one struct replaces the pointers without
// deleting the earlier objects.
void createChildDataSets(HeaderControls &c, QObject *owner)
{
    // The SQL is decoded as UTF-8 so that accented characters in a text survive, while the object
    // names are plain identifiers for which Latin-1 is enough.
    auto query = [owner](const char *name, const char *sql) {
        auto *q = new db::Query(owner);
        q->setObjectName(QString::fromLatin1(name));
        q->setSql(QString::fromUtf8(sql));
        return q;
    };
    auto source = [owner](const char *name, db::Query *q) {
        auto *ds = new db::DataSource(owner);
        ds->setObjectName(QString::fromLatin1(name));
        ds->setDataSet(q);
        return ds;
    };
    // Besides creating the object, this changes the query it is given, so it has to run before
    // that query is opened.
    auto update = [owner](const char *name, db::Query *q, const header::sql::UpdateTexts &t) {
        auto *u = new db::UpdateSql(owner);
        u->setObjectName(QString::fromLatin1(name));
        u->setInsertSql(QString::fromUtf8(t.insertSql));
        u->setModifySql(QString::fromUtf8(t.modifySql));
        u->setDeleteSql(QString::fromUtf8(t.deleteSql));
        // Cached updates are switched on only here: a query without an update call below keeps its
        // default mode.
        q->setCachedUpdates(true);
        q->setUpdateObject(u);
        return u;
    };
    // The usual trio for an edited dataset. With the source line first, it would receive whatever
    // pointer the field held before, not the new query.
    c.Q_Item_Entrada = query("Q_Item_Entrada", sql::Q_Item_Entrada);
    c.DS_Item_Entrada = source("DS_Item_Entrada", c.Q_Item_Entrada);
    c.Upd_Item_Entrada = update("Upd_Item_Entrada", c.Q_Item_Entrada, sql::Upd_Item_Entrada);
    // These three have no data source and no update object, so code reads their rows directly. The
    // first is keyed by the item, not the document, and needs its own binding for each item
    // checked.
    c.Q_VerificaLoteValidade = query("Q_VerificaLoteValidade", sql::Q_VerificaLoteValidade);
    c.Q_ItemPedidoBO = query("Q_ItemPedidoBO", sql::Q_ItemPedidoBO);
    c.Q_ItemNota = query("Q_ItemNota", sql::Q_ItemNota);
    c.Q_Grid_Tributacao = query("Q_Grid_Tributacao", sql::Q_Grid_Tributacao);
    // The object names differ in case and pattern from their neighbours. Qt compares object names
    // case-sensitively, so a search by name must use exactly this spelling, and the compiler does
    // not check the quoted text against the field.
    c.ds_grid_tributacao = source("ds_grid_tributacao", c.Q_Grid_Tributacao);
    c.UpdateSQL1 = update("UpdateSQL1", c.Q_Grid_Tributacao, sql::UpdateSQL1);
    c.Q_Outra_Tributacao = query("Q_Outra_Tributacao", sql::Q_Outra_Tributacao);
    c.DS_Outra_Tributacao = source("DS_Outra_Tributacao", c.Q_Outra_Tributacao);
    c.Upd_Outra_Tributacao =
        update("Upd_Outra_Tributacao", c.Q_Outra_Tributacao, sql::Upd_Outra_Tributacao);
    // A statement block kept in a query object. Its text commits, so running it also makes
    // permanent whatever else is pending in the same transaction.
    c.Q_Atualiza_Item = query("Q_Atualiza_Item", sql::Q_Atualiza_Item);
    c.Q_Titulo_Pagar = query("Q_Titulo_Pagar", sql::Q_Titulo_Pagar);
    c.DS_Titulo_Pagar = source("DS_Titulo_Pagar", c.Q_Titulo_Pagar);
    c.Upd_Titulo_Pagar = update("Upd_Titulo_Pagar", c.Q_Titulo_Pagar, sql::Upd_Titulo_Pagar);
    // Has a source for display but no update object. It is keyed by the supplier, so a change of
    // supplier calls for binding and opening it again.
    c.Q_Empenho = query("Q_Empenho", sql::Q_Empenho);
    c.DSQ_Empenho = source("DSQ_Empenho", c.Q_Empenho);
    c.Q_ParametrosFinanceiro = query("Q_ParametrosFinanceiro", sql::Q_ParametrosFinanceiro);
    c.Q_VerificaTransportadora = query("Q_VerificaTransportadora", sql::Q_VerificaTransportadora);
    // Writes one instalment per run: a freight split in three takes three runs, with the
    // parameters bound anew for each.
    c.Q_GeraTituloPagar = query("Q_GeraTituloPagar", sql::Q_GeraTituloPagar);
    c.Q_ExcluirTitulos = query("Q_ExcluirTitulos", sql::Q_ExcluirTitulos);
    c.Q_TaxaDescontoContratual = query("Q_TaxaDescontoContratual", sql::Q_TaxaDescontoContratual);
    c.Q_Ordem_Compra_Entregue = query("Q_Ordem_Compra_Entregue", sql::Q_Ordem_Compra_Entregue);
    c.DS_Ordem_Compra_Entregue = source("DS_Ordem_Compra_Entregue", c.Q_Ordem_Compra_Entregue);
    c.Upd_Ordem_Compra_Entregue = update("Upd_Ordem_Compra_Entregue", c.Q_Ordem_Compra_Entregue,
                                         sql::Upd_Ordem_Compra_Entregue);
    // Cached separately from Q_Ordem_Compra_Entregue, so applying the changes of one does not
    // write those of the other.
    c.qryOrdCompAnimais = query("qryOrdCompAnimais", sql::qryOrdCompAnimais);
    c.dsOrdCompAnimais = source("dsOrdCompAnimais", c.qryOrdCompAnimais);
    c.updOrdCompAnimais = update("updOrdCompAnimais", c.qryOrdCompAnimais, sql::updOrdCompAnimais);
    c.Q_OrdemAbastecimento = query("Q_OrdemAbastecimento", sql::Q_OrdemAbastecimento);
    c.DS_OrdemAbastecimento = source("DS_OrdemAbastecimento", c.Q_OrdemAbastecimento);
    // Needs the material code as well as the document key; both have to be bound before it opens.
    c.Q_ItensOrdemCompra = query("Q_ItensOrdemCompra", sql::Q_ItensOrdemCompra);
    c.DS_ItensOrdemCompra = source("DS_ItensOrdemCompra", c.Q_ItensOrdemCompra);
    c.Q_DistribuicaoCusto = query("Q_DistribuicaoCusto", sql::Q_DistribuicaoCusto);
    c.DS_DistribuicaoCusto = source("DS_DistribuicaoCusto", c.Q_DistribuicaoCusto);
    c.Upd_DistribuicaoCusto =
        update("Upd_DistribuicaoCusto", c.Q_DistribuicaoCusto, sql::Upd_DistribuicaoCusto);
    // Being a separate query on the database, it does not see cost lines still cached in
    // Q_DistribuicaoCusto; it has to be reopened after those are applied.
    c.Q_Total_Custo = query("Q_Total_Custo", sql::Q_Total_Custo);
    c.DS_Total_Custo = source("DS_Total_Custo", c.Q_Total_Custo);
    // The cost editor's services declare a member of the same name; assigning this field does not
    // set that one.
    c.Q_ContaContabil = query("Q_ContaContabil", sql::Q_ContaContabil);
    c.Q_validaAlteracaoDistribuicao =
        query("Q_validaAlteracaoDistribuicao", sql::Q_validaAlteracaoDistribuicao);
    c.Q_Frete_Nota = query("Q_Frete_Nota", sql::Q_Frete_Nota);
    c.DS_Frete_Nota = source("DS_Frete_Nota", c.Q_Frete_Nota);
    c.Upd_Frete_Nota = update("Upd_Frete_Nota", c.Q_Frete_Nota, sql::Upd_Frete_Nota);
    c.Q_HistoricoEquip = query("Q_HistoricoEquip", sql::Q_HistoricoEquip);
    c.DS_HistoricoEquip = source("DS_HistoricoEquip", c.Q_HistoricoEquip);
    c.Upd_HistoricoEquip =
        update("Upd_HistoricoEquip", c.Q_HistoricoEquip, sql::Upd_HistoricoEquip);
    c.Q_NotaEntradaInvoice = query("Q_NotaEntradaInvoice", sql::Q_NotaEntradaInvoice);
    c.DS_NotaEntradaInvoice = source("DS_NotaEntradaInvoice", c.Q_NotaEntradaInvoice);
    c.Upd_NotaEntradaInvoice =
        update("Upd_NotaEntradaInvoice", c.Q_NotaEntradaInvoice, sql::Upd_NotaEntradaInvoice);
    // Keyed by the invoice's id, unlike Q_NotaEntradaInvoice above, which opens by the document
    // key and holds the edited rows.
    c.Q_Invoice = query("Q_Invoice", sql::Q_Invoice);
    c.Q_NotaEntradaAnexos = query("Q_NotaEntradaAnexos", sql::Q_NotaEntradaAnexos);
    c.DS_NotaEntradaAnexos = source("DS_NotaEntradaAnexos", c.Q_NotaEntradaAnexos);
    c.UPD_NotaEntradaAnexos =
        update("UPD_NotaEntradaAnexos", c.Q_NotaEntradaAnexos, sql::UPD_NotaEntradaAnexos);
    c.Q_CartaFrete = query("Q_CartaFrete", sql::Q_CartaFrete);
    c.DS_CartaFrete = source("DS_CartaFrete", c.Q_CartaFrete);
    c.Q_ModalidadeFrete = query("Q_ModalidadeFrete", sql::Q_ModalidadeFrete);
    c.DS_ModalidadeFrete = source("DS_ModalidadeFrete", c.Q_ModalidadeFrete);
    c.Q_PermissaoBaixarDivergencias =
        query("Q_PermissaoBaixarDivergencias", sql::Q_PermissaoBaixarDivergencias);
    c.qryWorkflow = query("qryWorkflow", sql::qryWorkflow);
    c.dsWorkflow = source("dsWorkflow", c.qryWorkflow);
    // The text comes from conferenciasql, not from headersql.h, as do those of the divergence
    // queries below; a change to them belongs there.
    c.Q_Compra = query("Q_Compra", header::conferenciasql::Q_Compra);
    c.DS_Compra = source("DS_Compra", c.Q_Compra);
    c.Q_DivergenciaRecepcaoFisica =
        query("Q_DivergenciaRecepcaoFisica", header::conferenciasql::Q_DivergenciaRecepcaoFisica);
    c.ds_DivergenciaRecepcaoFisica =
        source("ds_DivergenciaRecepcaoFisica", c.Q_DivergenciaRecepcaoFisica);
    // Nothing here links this query to Q_DivergenciaRecepcaoFisica: each has its own source, and
    // this setup does not make one follow the other's current row.
    c.Q_DivergenciaRecepcaoFisicaDet = query(
        "Q_DivergenciaRecepcaoFisicaDet", header::conferenciasql::Q_DivergenciaRecepcaoFisicaDet);
    c.ds_DivergenciaRecepcaoFisicaDet =
        source("ds_DivergenciaRecepcaoFisicaDet", c.Q_DivergenciaRecepcaoFisicaDet);
    c.Q_Divergencias = query("Q_Divergencias", header::conferenciasql::Q_Divergencias);
    c.Q_Protocolo = query("Q_Protocolo", sql::Q_Protocolo);
    c.DS_Protocolo = source("DS_Protocolo", c.Q_Protocolo);
    c.Q_ItensOcorencias = query("Q_ItensOcorencias", header::conferenciasql::Q_ItensOcorencias);
    c.DS_ItensOcorencias = source("DS_ItensOcorencias", c.Q_ItensOcorencias);
    c.Q_DivergenciaCompra =
        query("Q_DivergenciaCompra", header::conferenciasql::Q_DivergenciaCompra);
    c.DS_DivergenciaCompra = source("DS_DivergenciaCompra", c.Q_DivergenciaCompra);
    c.q_DocumentosRelacionados = query("q_DocumentosRelacionados", sql::q_DocumentosRelacionados);
    c.ds_DocumentosRelacionados = source("ds_DocumentosRelacionados", c.q_DocumentosRelacionados);
    c.UPD_DocumentosRelacionados = update("UPD_DocumentosRelacionados", c.q_DocumentosRelacionados,
                                          sql::UPD_DocumentosRelacionados);
    c.Q_TipoDocRelacionados = query("Q_TipoDocRelacionados", sql::Q_TipoDocRelacionados);
    c.DS_TipoDocRelacionados = source("DS_TipoDocRelacionados", c.Q_TipoDocRelacionados);
    // Takes an outgoing note key and a romaneio key besides the document's, so three values must
    // be bound before it runs.
    c.Q_InsereNotasRomaneioRef = query("Q_InsereNotasRomaneioRef", sql::Q_InsereNotasRomaneioRef);
    c.Q_BO = query("Q_BO", sql::Q_BO);
    c.DS_BO = source("DS_BO", c.Q_BO);
    c.Q_Parametros = query("Q_Parametros", sql::Q_Parametros);
    c.Q_EspecieSerie = query("Q_EspecieSerie", sql::Q_EspecieSerie);
    // Each opening calls the database's numbering function again, so open it only when a number is
    // wanted, not to refresh a display.
    c.Q_NumeroNFe = query("Q_NumeroNFe", header::coresql::Q_NumeroNFe);
    c.Q_ModalidadeTransporte = query("Q_ModalidadeTransporte", sql::Q_ModalidadeTransporte);
    c.Q_UF = query("Q_UF", sql::Q_UF);
    c.DS_UF = source("DS_UF", c.Q_UF);
    c.Q_ParametrosEDoc = query("Q_ParametrosEDoc", sql::Q_ParametrosEDoc);
    c.Q_VerificaNotasReferenciadas =
        query("Q_VerificaNotasReferenciadas", sql::Q_VerificaNotasReferenciadas);
    // The last two pairs are lists: a source to show them, no update object, hence no cached edits
    // to apply.
    c.qryTipoLigacao = query("qryTipoLigacao", sql::qryTipoLigacao);
    c.dsTipoLigacao = source("dsTipoLigacao", c.qryTipoLigacao);
    c.qryGrupoTensao = query("qryGrupoTensao", sql::qryGrupoTensao);
    c.dsGrupoTensao = source("dsGrupoTensao", c.qryGrupoTensao);
}

} // namespace header

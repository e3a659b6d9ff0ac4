#include "U_Nota_Entrada_Detalhe_Novo.h"
#include <invoice/header/context/headercoresql.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/divergences/conferenciasql.h>

#include <invoice/browse/headereditor.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/combobox.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/image.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/timer.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <QEvent>

#include <algorithm>

TF_Nota_Entrada_Detalhe_Novo *F_Nota_Entrada_Detalhe_Novo = nullptr;

namespace {

/// The distribution group at half the height of its tab (truncated) and never lower than its
/// rows need: the tab has no height yet when the form is made, so the group follows the tab.
class HalfOfTheTab : public QObject
{
public:
    HalfOfTheTab(QWidget *group, QWidget *tab) : QObject(group), m_group(group)
    {
        tab->installEventFilter(this);
    }
    bool eventFilter(QObject *tab, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const int height = std::max(static_cast<QWidget *>(tab)->height() / 2, 115);
            if (m_group->height() != height) {
                m_group->resize(m_group->width(), height);
                ui::realignChildren(static_cast<QWidget *>(tab));
            }
        }
        return false;
    }

private:
    QWidget *m_group;
};

} // namespace

TF_Nota_Entrada_Detalhe_Novo::TF_Nota_Entrada_Detalhe_Novo(QWidget *owner,
                                                           browse::BrowseContext &browse)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Novo")),
      header::BrowseBoundContext(browse)
{
    setCaption(QStringLiteral("Detalhes Nota Entrada"));
    resize(1083, 656);
    createDataSets();
    buildToolBar();
    buildTopLeft();
    buildTopRight();
    buildBottom();
    buildLowerPageControl();
    PageControl1 = new ui::PageControl(this, QStringLiteral("PageControl1"));
    PageControl1->setAlign(ui::Align::Client);
    buildItensTab();
    buildImpostosTab();
    buildFreteTab();
    buildCustoTab();
    buildOtherTabs();
    buildConferenciaTab();
    PageControl1->onChange = [this] { PageControl1Change(PageControl1); };
    b_add_item->onClick = [this] { b_add_itemClick(); };
    wireItensTab();
    wireNatureza();
    wireDocumentosRelacionados();
    wireTributacaoTab();
    wireOrdens();
    b_conferir_nota->onClick = [this] { b_conferir_notaClick(b_conferir_nota); };
    btnProtocolo->onClick = [this] { btnProtocoloClick(); };
    B_Grava->onClick = [this] { header::CloseRoom::B_GravaClick(); };
    B_Novo->onClick = [this] { header::CloseRoom::B_NovoClick(); };
    wirePartes();
    wireCategoria();
    wireSefaz();
    wireTotais();
    wireDivergencias();
    wireTitulos();
    wireCusto();
    wireContratos();
    wireBoletim();
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](QObject *sender, ui::CloseAction &action) { FormClose(sender, action); };
    onDestroy = [this] { FormDestroy(); };
}

TF_Nota_Entrada_Detalhe_Novo::~TF_Nota_Entrada_Detalhe_Novo()
{
    runDestroy();
    PageControl1->onChange = {};
    if (F_Nota_Entrada_Detalhe_Novo == this)
        F_Nota_Entrada_Detalhe_Novo = nullptr;
}

// --- header::HeaderContext ---------------------------------------------------------------------

const header::GenerationPolicy &TF_Nota_Entrada_Detalhe_Novo::policy() const
{
    return header::GenerationPolicy::unified();
}

bool TF_Nota_Entrada_Detalhe_Novo::itemsTabVisible()
{
    return TabSheetItens->tabVisible();
}

void TF_Nota_Entrada_Detalhe_Novo::gravaDocumento()
{
    header::gravaEmEdicao(*this, *m_browse.notaEntrada());
}

void TF_Nota_Entrada_Detalhe_Novo::reabreItens()
{
    vSelecao = true;
    try {
        reopenByKey(Q_Item_Entrada);
    } catch (...) {
        vSelecao = false;
        throw;
    }
    vSelecao = false;
}

// --- child datasets -----------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::createDataSets()
{
    auto query = [this](const char *name, const char *sql) {
        auto *q = new db::Query(this);
        q->setObjectName(QString::fromLatin1(name));
        q->setSql(QString::fromUtf8(sql));
        return q;
    };
    auto source = [this](const char *name, db::Query *q) {
        auto *ds = new db::DataSource(this);
        ds->setObjectName(QString::fromLatin1(name));
        ds->setDataSet(q);
        return ds;
    };
    auto update = [this](const char *name, db::Query *q, const header::sql::UpdateTexts &t) {
        auto *u = new db::UpdateSql(this);
        u->setObjectName(QString::fromLatin1(name));
        u->setInsertSql(QString::fromUtf8(t.insertSql));
        u->setModifySql(QString::fromUtf8(t.modifySql));
        u->setDeleteSql(QString::fromUtf8(t.deleteSql));
        q->setCachedUpdates(true);
        q->setUpdateObject(u);
        return u;
    };
    namespace sql = header::sql;
    Q_Item_Entrada = query("Q_Item_Entrada", sql::Q_Item_Entrada);
    DS_Item_Entrada = source("DS_Item_Entrada", Q_Item_Entrada);
    Upd_Item_Entrada = update("Upd_Item_Entrada", Q_Item_Entrada, sql::Upd_Item_Entrada);
    Q_Item_Entrada->afterInsert = [this](db::Query &q) { Q_Item_EntradaAfterInsert(q); };
    Q_Item_Entrada->afterOpen = [](db::Query &q) { Q_Item_EntradaAfterOpen(q); };
    Q_Item_Entrada->beforePost = [this](db::Query &q) { Q_Item_EntradaBeforePost(q); };
    Q_Item_Entrada->afterPost = [this](db::Query &q) { Q_Item_EntradaAfterPost(q); };
    Q_Item_Entrada->beforeEdit = [this](db::Query &q) { Q_Item_EntradaBeforeEdit(q); };
    Q_Item_Entrada->beforeInsert = [this](db::Query &q) { Q_Item_EntradaBeforeInsert(q); };
    Q_Item_Entrada->beforeDelete = [this](db::Query &q) { Q_Item_EntradaBeforeDelete(q); };
    Q_Item_Entrada->afterDelete = [this](db::Query &q) { Q_Item_EntradaAfterDelete(q); };
    Q_Item_Entrada->beforeScroll = [this](db::Query &q) { Q_Item_EntradaBeforeScroll(q); };
    Q_Item_Entrada->afterScroll = [this](db::Query &q) { Q_Item_EntradaAfterScroll(q); };
    DS_Item_Entrada->onStateChange = [this](db::DataSource &) { DS_Item_EntradaStateChange(); };
    Q_VerificaLoteValidade = query("Q_VerificaLoteValidade", sql::Q_VerificaLoteValidade);
    Q_ItemPedidoBO = query("Q_ItemPedidoBO", sql::Q_ItemPedidoBO);
    Q_ItemNota = query("Q_ItemNota", sql::Q_ItemNota);
    Q_Grid_Tributacao = query("Q_Grid_Tributacao", sql::Q_Grid_Tributacao);
    ds_grid_tributacao = source("ds_grid_tributacao", Q_Grid_Tributacao);
    UpdateSQL1 = update("UpdateSQL1", Q_Grid_Tributacao, sql::UpdateSQL1);
    Q_Outra_Tributacao = query("Q_Outra_Tributacao", sql::Q_Outra_Tributacao);
    DS_Outra_Tributacao = source("DS_Outra_Tributacao", Q_Outra_Tributacao);
    Upd_Outra_Tributacao =
        update("Upd_Outra_Tributacao", Q_Outra_Tributacao, sql::Upd_Outra_Tributacao);
    Q_Atualiza_Item = query("Q_Atualiza_Item", sql::Q_Atualiza_Item);
    Q_Titulo_Pagar = query("Q_Titulo_Pagar", sql::Q_Titulo_Pagar);
    DS_Titulo_Pagar = source("DS_Titulo_Pagar", Q_Titulo_Pagar);
    Upd_Titulo_Pagar = update("Upd_Titulo_Pagar", Q_Titulo_Pagar, sql::Upd_Titulo_Pagar);
    Q_Empenho = query("Q_Empenho", sql::Q_Empenho);
    DSQ_Empenho = source("DSQ_Empenho", Q_Empenho);
    Q_ParametrosFinanceiro = query("Q_ParametrosFinanceiro", sql::Q_ParametrosFinanceiro);
    Q_VerificaTransportadora = query("Q_VerificaTransportadora", sql::Q_VerificaTransportadora);
    Q_GeraTituloPagar = query("Q_GeraTituloPagar", sql::Q_GeraTituloPagar);
    Q_ExcluirTitulos = query("Q_ExcluirTitulos", sql::Q_ExcluirTitulos);
    Q_TaxaDescontoContratual = query("Q_TaxaDescontoContratual", sql::Q_TaxaDescontoContratual);
    Q_Ordem_Compra_Entregue = query("Q_Ordem_Compra_Entregue", sql::Q_Ordem_Compra_Entregue);
    DS_Ordem_Compra_Entregue = source("DS_Ordem_Compra_Entregue", Q_Ordem_Compra_Entregue);
    Upd_Ordem_Compra_Entregue = update("Upd_Ordem_Compra_Entregue", Q_Ordem_Compra_Entregue,
                                       sql::Upd_Ordem_Compra_Entregue);
    qryOrdCompAnimais = query("qryOrdCompAnimais", sql::qryOrdCompAnimais);
    dsOrdCompAnimais = source("dsOrdCompAnimais", qryOrdCompAnimais);
    updOrdCompAnimais = update("updOrdCompAnimais", qryOrdCompAnimais, sql::updOrdCompAnimais);
    Q_OrdemAbastecimento = query("Q_OrdemAbastecimento", sql::Q_OrdemAbastecimento);
    DS_OrdemAbastecimento = source("DS_OrdemAbastecimento", Q_OrdemAbastecimento);
    Q_ItensOrdemCompra = query("Q_ItensOrdemCompra", sql::Q_ItensOrdemCompra);
    DS_ItensOrdemCompra = source("DS_ItensOrdemCompra", Q_ItensOrdemCompra);
    Q_DistribuicaoCusto = query("Q_DistribuicaoCusto", sql::Q_DistribuicaoCusto);
    DS_DistribuicaoCusto = source("DS_DistribuicaoCusto", Q_DistribuicaoCusto);
    Upd_DistribuicaoCusto =
        update("Upd_DistribuicaoCusto", Q_DistribuicaoCusto, sql::Upd_DistribuicaoCusto);
    Q_Total_Custo = query("Q_Total_Custo", sql::Q_Total_Custo);
    DS_Total_Custo = source("DS_Total_Custo", Q_Total_Custo);
    Q_ContaContabil = query("Q_ContaContabil", sql::Q_ContaContabil);
    Q_validaAlteracaoDistribuicao =
        query("Q_validaAlteracaoDistribuicao", sql::Q_validaAlteracaoDistribuicao);
    Q_Frete_Nota = query("Q_Frete_Nota", sql::Q_Frete_Nota);
    DS_Frete_Nota = source("DS_Frete_Nota", Q_Frete_Nota);
    Upd_Frete_Nota = update("Upd_Frete_Nota", Q_Frete_Nota, sql::Upd_Frete_Nota);
    Q_HistoricoEquip = query("Q_HistoricoEquip", sql::Q_HistoricoEquip);
    DS_HistoricoEquip = source("DS_HistoricoEquip", Q_HistoricoEquip);
    Upd_HistoricoEquip = update("Upd_HistoricoEquip", Q_HistoricoEquip, sql::Upd_HistoricoEquip);
    Q_NotaEntradaInvoice = query("Q_NotaEntradaInvoice", sql::Q_NotaEntradaInvoice);
    DS_NotaEntradaInvoice = source("DS_NotaEntradaInvoice", Q_NotaEntradaInvoice);
    Upd_NotaEntradaInvoice =
        update("Upd_NotaEntradaInvoice", Q_NotaEntradaInvoice, sql::Upd_NotaEntradaInvoice);
    Q_Invoice = query("Q_Invoice", sql::Q_Invoice);
    Q_NotaEntradaAnexos = query("Q_NotaEntradaAnexos", sql::Q_NotaEntradaAnexos);
    DS_NotaEntradaAnexos = source("DS_NotaEntradaAnexos", Q_NotaEntradaAnexos);
    UPD_NotaEntradaAnexos =
        update("UPD_NotaEntradaAnexos", Q_NotaEntradaAnexos, sql::UPD_NotaEntradaAnexos);
    Q_CartaFrete = query("Q_CartaFrete", sql::Q_CartaFrete);
    DS_CartaFrete = source("DS_CartaFrete", Q_CartaFrete);
    Q_ModalidadeFrete = query("Q_ModalidadeFrete", sql::Q_ModalidadeFrete);
    DS_ModalidadeFrete = source("DS_ModalidadeFrete", Q_ModalidadeFrete);
    Q_PermissaoBaixarDivergencias =
        query("Q_PermissaoBaixarDivergencias", sql::Q_PermissaoBaixarDivergencias);
    qryWorkflow = query("qryWorkflow", sql::qryWorkflow);
    dsWorkflow = source("dsWorkflow", qryWorkflow);
    Q_Compra = query("Q_Compra", header::conferenciasql::Q_Compra);
    DS_Compra = source("DS_Compra", Q_Compra);
    Q_DivergenciaRecepcaoFisica =
        query("Q_DivergenciaRecepcaoFisica", header::conferenciasql::Q_DivergenciaRecepcaoFisica);
    ds_DivergenciaRecepcaoFisica =
        source("ds_DivergenciaRecepcaoFisica", Q_DivergenciaRecepcaoFisica);
    Q_DivergenciaRecepcaoFisicaDet = query("Q_DivergenciaRecepcaoFisicaDet",
                                           header::conferenciasql::Q_DivergenciaRecepcaoFisicaDet);
    ds_DivergenciaRecepcaoFisicaDet =
        source("ds_DivergenciaRecepcaoFisicaDet", Q_DivergenciaRecepcaoFisicaDet);
    Q_Divergencias = query("Q_Divergencias", header::conferenciasql::Q_Divergencias);
    Q_Protocolo = query("Q_Protocolo", sql::Q_Protocolo);
    DS_Protocolo = source("DS_Protocolo", Q_Protocolo);
    Q_ItensOcorencias = query("Q_ItensOcorencias", header::conferenciasql::Q_ItensOcorencias);
    DS_ItensOcorencias = source("DS_ItensOcorencias", Q_ItensOcorencias);
    Q_DivergenciaCompra = query("Q_DivergenciaCompra", header::conferenciasql::Q_DivergenciaCompra);
    DS_DivergenciaCompra = source("DS_DivergenciaCompra", Q_DivergenciaCompra);
    q_DocumentosRelacionados = query("q_DocumentosRelacionados", sql::q_DocumentosRelacionados);
    ds_DocumentosRelacionados = source("ds_DocumentosRelacionados", q_DocumentosRelacionados);
    UPD_DocumentosRelacionados = update("UPD_DocumentosRelacionados", q_DocumentosRelacionados,
                                        sql::UPD_DocumentosRelacionados);
    Q_TipoDocRelacionados = query("Q_TipoDocRelacionados", sql::Q_TipoDocRelacionados);
    DS_TipoDocRelacionados = source("DS_TipoDocRelacionados", Q_TipoDocRelacionados);
    Q_InsereNotasRomaneioRef = query("Q_InsereNotasRomaneioRef", sql::Q_InsereNotasRomaneioRef);
    Q_BO = query("Q_BO", sql::Q_BO);
    DS_BO = source("DS_BO", Q_BO);
    Q_Parametros = query("Q_Parametros", sql::Q_Parametros);
    Q_EspecieSerie = query("Q_EspecieSerie", sql::Q_EspecieSerie);
    Q_NumeroNFe = query("Q_NumeroNFe", header::coresql::Q_NumeroNFe);
    Q_ModalidadeTransporte = query("Q_ModalidadeTransporte", sql::Q_ModalidadeTransporte);
    Q_UF = query("Q_UF", sql::Q_UF);
    DS_UF = source("DS_UF", Q_UF);
    Q_ParametrosEDoc = query("Q_ParametrosEDoc", sql::Q_ParametrosEDoc);
    Q_VerificaNotasReferenciadas =
        query("Q_VerificaNotasReferenciadas", sql::Q_VerificaNotasReferenciadas);
    qryTipoLigacao = query("qryTipoLigacao", sql::qryTipoLigacao);
    dsTipoLigacao = source("dsTipoLigacao", qryTipoLigacao);
    qryGrupoTensao = query("qryGrupoTensao", sql::qryGrupoTensao);
    dsGrupoTensao = source("dsGrupoTensao", qryGrupoTensao);
}

// --- life cycle ---------------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::FormCreate()
{
    TF_DetailGrid2::FormCreate();
    LblResultadoSefaz->setCaption(QString());
    m_subForms = header::createSubForms(*this);
    view_Conferencia->setStyleSheetName(QStringLiteral("Default"));
    view_RecepcaoFisica->setStyleSheetName(QStringLiteral("Default2"));
    view_RecepcaoFisicaDet->setStyleSheetName(QStringLiteral("SubGrid"));
    codigo_fornecedor_pesquisa_lupa = 0;
    new HalfOfTheTab(GrCusto, TabSheetCusto);
}

void TF_Nota_Entrada_Detalhe_Novo::FormShow()
{
    MainTable = documento();
    V_Carrega_CPF_CNPJ = false;
    setMaximized(true);
    OnCommit = enviaWebhookReclassificacao;
    FirstTabField = DBEdit1;
    beginShowing();
    TF_DetailGrid2::FormShow();
    showDocument();
}

void TF_Nota_Entrada_Detalhe_Novo::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    if (!confirmClose(Action))
        return;
    TF_DetailGrid2::FormClose(Sender, Action);
    endClose(Action);
}

void TF_Nota_Entrada_Detalhe_Novo::FormDestroy()
{
    if (m_subForms) {
        m_subForms->release();
        m_subForms.reset();
    }
}

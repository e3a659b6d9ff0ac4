#include "U_Nota_Entrada_Detalhe.h"

#include <invoice/header/context/controls/cpfcnpjedit.h>
#include <invoice/header/context/controls/headerexit.h>
#include <invoice/header/context/controls/headerrowcontrols.h>
#include <invoice/header/context/headerdatasets.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/display/showheader.h>
#include <invoice/header/items/itemeventssql.h>
#include <invoice/header/parties/partessql.h>

#include <invoice/browse/headereditor.h>

#include <framework/lookups/pesquisaglobalbase.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <QScreen>
#include <QTimer>

TF_Nota_Entrada_Detalhe *F_Nota_Entrada_Detalhe = nullptr;

TF_Nota_Entrada_Detalhe::TF_Nota_Entrada_Detalhe(QWidget *owner, browse::BrowseContext &browse)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe")), header::BrowseBoundContext(
                                                                           browse)
{
    setCaption(QStringLiteral("Detalhes Nota Entrada"));
    resize(800, 600);
    header::createChildDataSets(*this, this);
    // The items: the core's events under the classic policy, the classic writes.
    const header::sql::UpdateTexts &escritas = header::itemeventssql::Upd_Item_EntradaClassico();
    Upd_Item_Entrada->setInsertSql(QString::fromUtf8(escritas.insertSql));
    Upd_Item_Entrada->setModifySql(QString::fromUtf8(escritas.modifySql));
    Q_Item_Entrada->afterInsert = [this](db::Query &q) { Q_Item_EntradaAfterInsert(q); };
    Q_Item_Entrada->beforePost = [this](db::Query &q) { Q_Item_EntradaBeforePost(q); };
    Q_Item_Entrada->afterPost = [this](db::Query &q) { Q_Item_EntradaAfterPost(q); };
    Q_Item_Entrada->beforeDelete = [this](db::Query &q) { Q_Item_EntradaBeforeDelete(q); };
    Q_Item_Entrada->afterDelete = [this](db::Query &q) { Q_Item_EntradaAfterDelete(q); };
    Q_Item_Entrada->afterScroll = [this](db::Query &q) { Q_Item_EntradaAfterScroll(q); };
    Q_Item_Entrada->afterOpen = [](db::Query &q) { header::ItemsRoom::Q_Item_EntradaAfterOpen(q); };
    buildToolBar();
    buildPanel1();
    PageControl1 = new ui::PageControl(this, QStringLiteral("PageControl1"));
    PageControl1->setAlign(ui::Align::Client);
    buildDadosTab();
    buildItensTab();
    buildImpostosTab();
    buildChildTabs();
    buildConferenciaTab();
    wire();
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](QObject *sender, ui::CloseAction &action) { FormClose(sender, action); };
    onDestroy = [this] { FormDestroy(); };
}

TF_Nota_Entrada_Detalhe::~TF_Nota_Entrada_Detalhe()
{
    runDestroy();
    PageControl1->onChange = {};
    // the datasets go before the list that shows them
    QObject::disconnect(DBGrid3->model(), nullptr, DBGrid3, nullptr);
    if (F_Nota_Entrada_Detalhe == this)
        F_Nota_Entrada_Detalhe = nullptr;
}

void TF_Nota_Entrada_Detalhe::wire()
{
    // The company, party, requester and category edits are the rooms', as the unified header's.
    wireIdentificacao();
    wireCategoriaEdit();
    // The model (with its lookup), series, carrier, modality and freight cities, as the unified
    // header's.
    wireDocumentoTransporte();
    wireTransportadora();
    b_add_item->onClick = [this] { b_add_itemClick(); };
    b_modifica_item->onClick = [this] { b_modifica_itemClick(); };
    DBGrid3->onDblClick = [this] { b_modifica_itemClick(); };
    // The list's selection, title sort, pop-up and its select-all and delete buttons.
    wireListaItens();
    PageControl1->onChange = [this] { PageControl1Change(PageControl1); };
    // The tax tab's buttons, grids and nature box are the rooms', as the unified header wires them.
    wireTributacao();
    wireNaturezaImpostos();
    // The pop-up items do what their buttons do, and only while the button may be used.
    FecharNota1->onClick = [this] {
        if (b_conferir_nota->isEnabled())
            b_conferir_nota->click();
    };
    Protocolo1->onClick = [this] { btnProtocolo->click(); };
    b_conferir_nota->onClick = [this] { b_conferir_notaClick(b_conferir_nota); };
    // off until a showing enables it by the document's situation
    b_conferir_nota->setEnabled(false);
    wireDadosTotais();
    // The freight notes, the import invoices and the attachments are the rooms'.
    wireFrete();
    wireInvoices();
    wireSomaInvoices();
    wireAnexos();
    // The equipment history's list, buttons and pop-up are the room's.
    wireHistoricoEquip();
    // The related documents' tab, its list and the row editor, as the unified header's.
    wireDocumentosRelacionados();
    // The discharge of divergences and the workflow's reopen are the divergences room's.
    wireDivergencias();
    // The access key's exit and the tax-authority check are the rooms', as the unified header's.
    header::aoSair(DBEdit_ChaveAcessoNFe, [this] { DBEdit_ChaveAcessoNFeExit(); });
    wireConsultaSefaz();
    // The purchase, cattle and fuel orders of "&Dados" are the orders room's.
    wireOrdens();
    // The save buttons and the payables are the close and payables rooms'.
    B_Grava->onClick = [this] { header::CloseRoom::B_GravaClick(); };
    B_Novo->onClick = [this] { header::CloseRoom::B_NovoClick(); };
    wireTitulos();
    // The conference tab's grids and the reception link, as the unified header's (the freight
    // room wires SpeedButton7).
    wireGradesConferencia();
    header::aoSair(DBEdit16, [this] { DBEdit16Exit(); });
    SpeedButton5->onClick = [this] { SpeedButton7Click(); };
    btnProtocolo->onClick = [this] { btnProtocoloClick(); };
    // The document's commitment and cost object, its cost lines and the apportionment table.
    wireCusto();
    wireTabelaRateio();
}

void TF_Nota_Entrada_Detalhe::enviaWebhookReclassificacao(bool deleting)
{
    if (F_Nota_Entrada_Detalhe)
        F_Nota_Entrada_Detalhe->OnCommitReclassificacao(deleting);
}

void TF_Nota_Entrada_Detalhe::reabreItens()
{
    Q_Item_Entrada->close();
    Q_Item_Entrada->paramByName(QStringLiteral("sequencial_nota_entrada"))
        .setValue(
            m_browse.notaEntrada()->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value());
    Q_Item_Entrada->open();
}

void TF_Nota_Entrada_Detalhe::FormCreate()
{
    TF_DetailGrid2::FormCreate();
    m_subForms = header::createSubForms(*this);
    // The place by the screen's width is the designed one; every showing maximises the form
    // (and the record editors are centred at each showing), so nothing is moved here.
    view_Conferencia->setStyleSheetName(QStringLiteral("Default"));
    view_RecepcaoFisica->setStyleSheetName(QStringLiteral("Default2"));
    view_RecepcaoFisicaDet->setStyleSheetName(QStringLiteral("SubGrid"));
    codigo_fornecedor_pesquisa_lupa = 0;
}

void TF_Nota_Entrada_Detalhe::FormDestroy()
{
    if (m_subForms) {
        m_subForms->release();
        m_subForms.reset();
    }
}

header::ItemServices *TF_Nota_Entrada_Detalhe::itemEditor() const
{
    return m_subForms ? m_subForms->item() : nullptr;
}

void TF_Nota_Entrada_Detalhe::FormShow()
{
    header::showHeader(*this);
    // The showing may leave the focus in the party code before the window is active, which
    // reports no entry: leaving it unchanged must not read the party again (and drop its
    // contract).
    vCGCFornecedorold = campo("CODIGO_FORNECEDOR").asString();
}

void TF_Nota_Entrada_Detalhe::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    header::closeHeader(*this, Sender, Action);
}

bool TF_Nota_Entrada_Detalhe::itemsTabVisible()
{
    return TabSheetItens->tabVisible();
}

void TF_Nota_Entrada_Detalhe::gravaDocumento()
{
    header::gravaEmEdicao(*this, *m_browse.notaEntrada());
}

QPoint header::classicPlacement(const QRect &screen, const QSize &form)
{
    if (screen.width() < 780 || screen.width() > 820) {
        QRect centred(QPoint(), form);
        centred.moveCenter(screen.center());
        return centred.topLeft();
    }
    return screen.topLeft() + QPoint(11, 1);
}

/*
 * Assembles the unified invoice header form and ties its parts to the shared header routines. The
 * constructor creates the datasets, then the controls, and then attaches the event handlers, which
 * need both to exist. Sub-forms come later, in FormCreate, and are released in FormDestroy.
 * Showing, closing and saving are passed on to functions shared through the header context, with
 * this class supplying the policy and the datasets they work on.
 */
#include "U_Nota_Entrada_Detalhe_Novo.h"
#include <invoice/header/context/headercoresql.h>
#include <invoice/header/context/headerdatasets.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/display/showheader.h>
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
    // The group is the parent, so the filter is deleted together with the widget it resizes.
    HalfOfTheTab(QWidget *group, QWidget *tab) : QObject(group), m_group(group)
    {
        tab->installEventFilter(this);
    }
    bool eventFilter(QObject *tab, QEvent *event) override
    {
        // Only a resize of the tab matters. A tab 400 high gives the group 200; one 201 high would
        // give 100, so the minimum of 115 applies.
        if (event->type() == QEvent::Resize) {
            const int height = std::max(static_cast<QWidget *>(tab)->height() / 2, 115);
            // An unchanged height skips both the resize and the realignment of the tab's children.
            if (m_group->height() != height) {
                m_group->resize(m_group->width(), height);
                ui::realignChildren(static_cast<QWidget *>(tab));
            }
        }
        // False lets the tab go on to handle the event itself.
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
    // Attached after the tabs are built, so page changes during construction do not reach the
    // handler.
    PageControl1->onChange = [this] { PageControl1Change(PageControl1); };
    // From here on controls are dereferenced, so the build calls above must already have created
    // them.
    b_add_item->onClick = [this] { b_add_itemClick(); };
    wireItensTab();
    wireNatureza();
    wireDocumentosRelacionados();
    wireTributacaoTab();
    wireOrdens();
    wireHistoricoEquip();
    wireFrete();
    wireInvoices();
    wireAnexos();
    b_conferir_nota->onClick = [this] { b_conferir_notaClick(b_conferir_nota); };
    btnProtocolo->onClick = [this] { btnProtocoloClick(); };
    // The qualified name calls CloseRoom's own version directly, without virtual dispatch.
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
    // The life-cycle handlers are only stored here; assigning them runs nothing.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](QObject *sender, ui::CloseAction &action) { FormClose(sender, action); };
    onDestroy = [this] { FormDestroy(); };
}

TF_Nota_Entrada_Detalhe_Novo::~TF_Nota_Entrada_Detalhe_Novo()
{
    // Called first, while this class's members still exist: FormDestroy needs m_subForms, which
    // would be gone by the time a base destructor ran.
    runDestroy();
    // The page control outlives this destructor's body, so its handler is dropped before a late
    // page change can call into a partly destroyed form.
    PageControl1->onChange = {};
    // The global is cleared only when it points to this form, so closing one instance does not
    // unregister another.
    if (F_Nota_Entrada_Detalhe_Novo == this)
        F_Nota_Entrada_Detalhe_Novo = nullptr;
}

// --- header::HeaderContext ---------------------------------------------------------------------

const header::GenerationPolicy &TF_Nota_Entrada_Detalhe_Novo::policy() const
{
    // Shared routines such as AtualizaValorNota and PesoNota ask this policy whether they should
    // do nothing on this form.
    return header::GenerationPolicy::unified();
}

bool TF_Nota_Entrada_Detalhe_Novo::itemsTabVisible()
{
    return TabSheetItens->tabVisible();
}

void TF_Nota_Entrada_Detalhe_Novo::gravaDocumento()
{
    // The row saved is the browse's own dataset, not one created by this form, so notaEntrada must
    // give a dataset here.
    header::gravaEmEdicao(*this, *m_browse.notaEntrada());
}

void TF_Nota_Entrada_Detalhe_Novo::reabreItens()
{
    // vSelecao is true just while the items reopen, so handlers that the reopen triggers can tell
    // it from a move by the user. It ends false whatever it was before.
    vSelecao = true;
    try {
        reopenByKey(Q_Item_Entrada);
    } catch (...) {
        // Lowered on failure too, or the flag would stay raised after the exception; the error
        // itself still goes to the caller.
        vSelecao = false;
        throw;
    }
    vSelecao = false;
}

// --- child datasets -----------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::createDataSets()
{
    // Must come first: it creates the item query and its data source, which the lines below
    // dereference.
    header::createChildDataSets(*this, this);
    Q_Item_Entrada->afterInsert = [this](db::Query &q) { Q_Item_EntradaAfterInsert(q); };
    // No form is captured, unlike in the other handlers, so this one can work only on the query it
    // is given.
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
}

// --- life cycle ---------------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::FormCreate()
{
    TF_DetailGrid2::FormCreate();
    // Starts empty, so no result text shows before a check has written one.
    LblResultadoSefaz->setCaption(QString());
    m_subForms = header::createSubForms(*this);
    view_Conferencia->setStyleSheetName(QStringLiteral("Default"));
    view_RecepcaoFisica->setStyleSheetName(QStringLiteral("Default2"));
    view_RecepcaoFisicaDet->setStyleSheetName(QStringLiteral("SubGrid"));
    codigo_fornecedor_pesquisa_lupa = 0;
    // Not leaked: GrCusto owns the filter through the parent given in its constructor.
    new HalfOfTheTab(GrCusto, TabSheetCusto);
}

void TF_Nota_Entrada_Detalhe_Novo::FormShow()
{
    header::showHeader(*this);
}

void TF_Nota_Entrada_Detalhe_Novo::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    header::closeHeader(*this, Sender, Action);
}

void TF_Nota_Entrada_Detalhe_Novo::FormDestroy()
{
    // The test makes a second call do nothing, and also covers a form whose FormCreate never got
    // as far as making the sub-forms.
    if (m_subForms) {
        // release runs while m_subForms still points to the object; reset empties the pointer
        // before deleting it, so code reaching the sub-forms through it must run in this step.
        m_subForms->release();
        m_subForms.reset();
    }
}

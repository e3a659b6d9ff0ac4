#include "U_Nota_Entrada_Detalhe.h"

#include <invoice/header/context/controls/cpfcnpjedit.h>
#include <invoice/header/context/controls/headerexit.h>
#include <invoice/header/context/controls/headerrowcontrols.h>
#include <invoice/header/context/headerdatasets.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/display/showheader.h>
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
    Q_Item_Entrada->afterInsert = [this](db::Query &q) { Q_Item_EntradaAfterInsert(q); };
    Q_Item_Entrada->beforePost = [this](db::Query &q) { Q_Item_EntradaBeforePost(q); };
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
    DBEdtModeloDocumento->onExit = [this] { DBEdtModeloDocumentoExit(); };
    for (ui::DBEdit *parte : {DBEdit1, DBEdtCNPJPessoa}) {
        parte->onEnter = [this, parte] {
            m_parteAoEntrar = parte->field() ? parte->field()->asString() : QString();
        };
        header::aoSair(parte, [this, parte] { DBEdit1Exit(parte); });
    }
    b_add_item->onClick = [this] { b_add_itemClick(); };
    b_modifica_item->onClick = [this] { b_modifica_itemClick(); };
    DBGrid3->onDblClick = [this] { b_modifica_itemClick(); };
    PageControl1->onChange = [this] { PageControl1Change(PageControl1); };
    // The pop-up items do what their buttons do, and only while the button may be used.
    FecharNota1->onClick = [this] {
        if (b_conferir_nota->isEnabled())
            b_conferir_nota->click();
    };
    Protocolo1->onClick = [this] { btnProtocolo->click(); };
    b_conferir_nota->onClick = [this] { b_conferir_notaClick(b_conferir_nota); };
    // off until a showing enables it by the document's situation
    b_conferir_nota->setEnabled(false);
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

void TF_Nota_Entrada_Detalhe::DBEdit1Exit(QObject *Sender)
{
    // The focus only passed through the code edit on its way back to a refused tax id.
    if (const auto *cnpj = dynamic_cast<const header::DBEditCpfCnpj *>(DBEdtCNPJPessoa);
        Sender != DBEdtCNPJPessoa && cnpj && cnpj->devolvendoFoco())
        return;
    db::Query *q = MainTable;
    if (!q || (q->state() != db::DataSetState::Edit && q->state() != db::DataSetState::Insert))
        return;
    const bool cliente =
        DBEdit1->dataField().compare(QLatin1String("CODIGO_FORNECEDOR"), Qt::CaseInsensitive) != 0;
    const bool porCnpj = Sender == DBEdtCNPJPessoa;
    auto campo = [q](const char *nome) -> db::Field * {
        return q->findField(QString::fromLatin1(nome));
    };
    auto limpa = [&campo](std::initializer_list<const char *> nomes) {
        for (const char *nome : nomes)
            if (db::Field *f = campo(nome))
                f->clear();
    };
    db::Field &codigo = q->fieldByName(cliente ? QStringLiteral("CODIGO_CLIENTE")
                                               : QStringLiteral("CODIGO_FORNECEDOR"));
    db::Field &cnpj =
        q->fieldByName(cliente ? QStringLiteral("CGC_CLIENTE") : QStringLiteral("CGC_FORNECEDOR"));
    db::Field &deixado = porCnpj ? cnpj : codigo;
    // Passing through the field changes nothing: the party's other columns stay as read.
    if (deixado.asString() == m_parteAoEntrar && !deixado.isNull() &&
        (porCnpj || deixado.asFloat() != 0))
        return;
    // An emptied edit empties the other one (and so the party).
    if (deixado.asString().trimmed().isEmpty())
        (porCnpj ? codigo : cnpj).clear();
    // What the list's join gives a stored row, read for the party typed.
    const QVariant digitado = porCnpj || codigo.isNull() ? QVariant(0) : QVariant(codigo.asFloat());
    const QString cnpjDigitado = porCnpj ? cnpj.asString().trimmed() : QString();
    limpa({"CODIGO_CLIENTE_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR", "UF_CLIENTE_FORNECEDOR"});
    if (cliente)
        limpa({"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "CODIGO_CLIENTE",
               "RAZAO_SOCIAL_CLIENTE", "CGC_CLIENTE"});
    else
        limpa({"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "ID_CONTRATO", "DESCRICAO_CONTRATO",
               "VALOR_TITULO", "NUMERO_TITULO", "VENCIMENTO_PARCELA", "CODIGO_FORNECEDOR",
               "RAZAO_SOCIAL_FORNECEDOR", "CGC_FORNECEDOR"});
    const std::optional<QVariantMap> parte = q->database().optionalRow(
        QString::fromUtf8(cliente ? header::partessql::Cliente : header::partessql::Fornecedor),
        {{cliente ? QStringLiteral("codigo_cliente") : QStringLiteral("CODIGO_FORNECEDOR"),
          digitado},
         {cliente ? QStringLiteral("CGC_CLIENTE") : QStringLiteral("CGC_FORNECEDOR"),
          cnpjDigitado}});
    if (!parte)
        return;
    if (EntidadeAtiva(parte->value(QStringLiteral("id_entidade")).toDouble()) == 0) {
        ui::refuse(ui::MessageKind::Error,
                   cliente
                       ? QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. "
                                        "Verificar o Cadastro de Entidades! ")
                       : QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no "
                                        "Sistema. Verificar o Cadastro de Entidades! "),
                   [&] { setActiveControl(DBEdit1); });
    }
    const QVariant chave = parte->value(cliente ? QStringLiteral("codigo_cliente")
                                                : QStringLiteral("codigo_fornecedor"));
    const QVariant nome = parte->value(QStringLiteral("razao_social"));
    codigo.setValue(chave);
    auto grava = [&campo](const char *nome, const QVariant &valor) {
        if (db::Field *f = campo(nome))
            f->setValue(valor);
    };
    grava("CODIGO_CLIENTE_FORNECEDOR", chave);
    grava(cliente ? "RAZAO_SOCIAL_CLIENTE" : "RAZAO_SOCIAL_FORNECEDOR", nome);
    grava("NOME_CLIENTE_FORNECEDOR", nome);
    grava("UF_CLIENTE_FORNECEDOR", parte->value(QStringLiteral("uf")));
    grava(cliente ? "CGC_CLIENTE" : "CGC_FORNECEDOR", parte->value(QStringLiteral("cgc")));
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

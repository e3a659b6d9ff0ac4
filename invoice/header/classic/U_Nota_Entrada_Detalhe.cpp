#include "U_Nota_Entrada_Detalhe.h"
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include "classiccontrols.h"
#include <invoice/header/context/controls/cpfcnpjedit.h>
#include <invoice/header/context/controls/headerexit.h>
#include <invoice/header/context/controls/headerrowcontrols.h>
#include <invoice/header/context/headercoresql.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/items/itemimpostos.h>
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
#include <shell/U_NORVA.h>

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

TF_Nota_Entrada_Detalhe *F_Nota_Entrada_Detalhe = nullptr;

TF_Nota_Entrada_Detalhe::TF_Nota_Entrada_Detalhe(QWidget *owner, browse::BrowseContext &browse)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe")), header::BrowseBoundContext(
                                                                           browse)
{
    db::DataSource *dsNotaEntrada = browse.dsNotaEntrada();
    setCaption(QStringLiteral("Nota de Entrada"));
    onCreate = [this] { FormCreate(); };
    onDestroy = [this] { FormDestroy(); };
    auto *body = new ui::Panel(this, QStringLiteral("pnDados"));
    body->setAlign(ui::Align::Client);
    auto *layout = new QVBoxLayout(body);
    TabSheetDados = header::buildHeaderControls(*this, body, dsNotaEntrada);
    DBDateEdit2 = header::addBoundDate(TabSheetDados, QStringLiteral("DBDateEdit2"),
                                       QStringLiteral("Emissão"), dsNotaEntrada,
                                       QStringLiteral("DATA_EMISSAO"));
    DBEdtModeloDocumento = header::addBoundEdit(
        TabSheetDados, QStringLiteral("DBEdtModeloDocumento"), QStringLiteral("Modelo"),
        dsNotaEntrada, QStringLiteral("CODIGO_MODELO_DOCUMENTO"));
    DBEdit_ChaveAcessoNFe = header::addBoundEdit(
        TabSheetDados, QStringLiteral("DBEdit_ChaveAcessoNFe"), QStringLiteral("Chave de Acesso"),
        dsNotaEntrada, QStringLiteral("CHAVE_ACESSO_NFE"));
    DBEdit24 = header::addBoundEdit(TabSheetDados, QStringLiteral("DBEdit24"),
                                    QStringLiteral("Objeto de Custo"), dsNotaEntrada,
                                    QStringLiteral("CODIGO_OBJETO_CUSTO"));
    auto query = [this](const char *name, const char *sql) {
        auto *q = new db::Query(this);
        q->setObjectName(QString::fromLatin1(name));
        q->setSql(QString::fromUtf8(sql));
        return q;
    };
    Q_NumeroNFe = query("Q_NumeroNFe", header::coresql::Q_NumeroNFe);
    qryOrdCompAnimais = query("qryOrdCompAnimais", header::sql::qryOrdCompAnimais);
    Q_ContaContabil = query("Q_ContaContabil", header::sql::Q_ContaContabil);
    DBEdtModeloDocumento->onExit = [this] { DBEdtModeloDocumentoExit(); };
    for (ui::DBEdit *parte : {DBEdit1, DBEdtCNPJPessoa}) {
        parte->onEnter = [this, parte] {
            m_parteAoEntrar = parte->field() ? parte->field()->asString() : QString();
        };
        header::aoSair(parte, [this, parte] { DBEdit1Exit(parte); });
    }
    createItemsTab();
    b_conferir_nota = new ui::SpeedButton(body, QStringLiteral("b_conferir_nota"),
                                          QStringLiteral("&Fechar Nota"));
    // The classic header closes no document: the button stays disabled.
    b_conferir_nota->setEnabled(false);
    layout->addWidget(b_conferir_nota);
    FirstTabField = DBEdit5;
    onShow = [this] { FormShow(); };
    // tall enough for every row of the "Dados" tab at its height
    resize(640, 480);
}

void TF_Nota_Entrada_Detalhe::createItemsTab()
{
    Q_Item_Entrada = new db::Query(this);
    Q_Item_Entrada->setObjectName(QStringLiteral("Q_Item_Entrada"));
    Q_Item_Entrada->setSql(QString::fromUtf8(header::sql::Q_Item_Entrada));
    Upd_Item_Entrada = new db::UpdateSql(this);
    Upd_Item_Entrada->setObjectName(QStringLiteral("Upd_Item_Entrada"));
    Upd_Item_Entrada->setInsertSql(QString::fromUtf8(header::sql::Upd_Item_Entrada.insertSql));
    Upd_Item_Entrada->setModifySql(QString::fromUtf8(header::sql::Upd_Item_Entrada.modifySql));
    Upd_Item_Entrada->setDeleteSql(QString::fromUtf8(header::sql::Upd_Item_Entrada.deleteSql));
    Q_Item_Entrada->setCachedUpdates(true);
    Q_Item_Entrada->setUpdateObject(Upd_Item_Entrada);
    Q_Item_Entrada->afterInsert = [this](db::Query &q) { Q_Item_EntradaAfterInsert(q); };
    Q_Item_Entrada->beforePost = [this](db::Query &q) { Q_Item_EntradaBeforePost(q); };
    Q_Item_Entrada->afterOpen = [](db::Query &q) {
        TF_Nota_Entrada_Detalhe_Novo::Q_Item_EntradaAfterOpen(q);
    };
    DS_Item_Entrada = new db::DataSource(this);
    DS_Item_Entrada->setObjectName(QStringLiteral("DS_Item_Entrada"));
    DS_Item_Entrada->setDataSet(Q_Item_Entrada);

    auto *layout = new QVBoxLayout(TabSheetItens);
    auto *botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    b_add_item = new ui::SpeedButton(TabSheetItens, QStringLiteral("b_add_item"),
                                     QStringLiteral("Adiciona"));
    b_add_item->setHint(QStringLiteral("Adiciona registro "));
    b_modifica_item = new ui::SpeedButton(TabSheetItens, QStringLiteral("b_modifica_item"),
                                          QStringLiteral("Modifica"));
    b_modifica_item->setHint(QStringLiteral("Modifica registro "));
    botoes->addWidget(b_add_item);
    botoes->addWidget(b_modifica_item);
    botoes->addStretch();
    DBGrid3 = new ui::DBGrid(TabSheetItens, QStringLiteral("DBGrid3"));
    DBGrid3->setReadOnly(true);
    const struct
    {
        const char *field, *caption;
    } columns[] = {{"MATERIAL.CODIGO_MATERIAL", "Produto"},
                   {"CODIGO_MATERIAL_FORNECEDOR", "Cód Fabricante"},
                   {"NOME_MATERIAL", "Nome"},
                   {"NOTA_REMESSA", "Nota Remessa"},
                   {"A.CODIGO_ALMOXARIFADO", "Almox."},
                   {"QUANTIDADE_CONVERSAO", "Quantidade"},
                   {"UM.CODIGO_UNIDADE_MEDIDA", "Und"},
                   {"VALOR_UNITARIO_ITEM", "Unitário"},
                   {"I.VALOR_TOTAL", "Valor Total"}};
    for (const auto &c : columns)
        DBGrid3->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.caption));
    DBGrid3->setDataSource(DS_Item_Entrada);
    // every title and value whole, as the lists of the lookups
    connect(DBGrid3->model(), &QAbstractItemModel::modelReset, DBGrid3, [this] {
        // once the open has given the fields their display formats
        QTimer::singleShot(0, DBGrid3, [this] { framework::fitLookupColumns(DBGrid3); });
    });
    layout->addWidget(DBGrid3);
    b_add_item->onClick = [this] { b_add_itemClick(); };
    b_modifica_item->onClick = [this] { b_modifica_itemClick(); };
    DBGrid3->onDblClick = [this] { b_modifica_itemClick(); };
}

void TF_Nota_Entrada_Detalhe::reabreItens()
{
    Q_Item_Entrada->close();
    Q_Item_Entrada->paramByName(QStringLiteral("sequencial_nota_entrada"))
        .setValue(
            m_browse.notaEntrada()->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value());
    Q_Item_Entrada->open();
}

void TF_Nota_Entrada_Detalhe::Q_Item_EntradaAfterInsert(db::Query &q)
{
    const QVariant chave =
        m_browse.notaEntrada()->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
    q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(chave);
    q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
        .setAsFloat(ProximoSequencial(QStringLiteral("norva_mat.sq_item_entrada")));
    q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setReadOnly(false);
}

void TF_Nota_Entrada_Detalhe::Q_Item_EntradaBeforePost(db::Query &q)
{
    if (m_itemEditor &&
        !header::validaImpostosItem(*m_itemEditor, q, *documento(), NFE_transferenciaICMS, false))
        throw db::Abort();
}

void TF_Nota_Entrada_Detalhe::b_add_itemClick()
{
    if (!ui::ownEnabled(b_add_item))
        return;
    // The document exists in the database before its first item is written.
    gravaDocumento();
    if (!Q_Item_Entrada->isActive())
        reabreItens();
    if (m_itemEditor)
        m_itemEditor->editor()->NovoRegistro(Q_Item_Entrada);
    habilitaDesabilitaCampos();
    reabreItens();
}

void TF_Nota_Entrada_Detalhe::b_modifica_itemClick()
{
    if (!ui::ownEnabled(b_modifica_item) || !Q_Item_Entrada->isActive() ||
        Q_Item_Entrada->isEmpty())
        return;
    if (m_itemEditor) {
        m_itemEditor->b_almoxarifado->setEnabled(true);
        m_itemEditor->DBEdit11->setEnabled(true);
        m_itemEditor->b_fornecedor->setEnabled(false);
    }
    Q_Item_Entrada->fieldByName(QStringLiteral("CODIGO_MATERIAL")).setReadOnly(true);
    if (m_itemEditor)
        m_itemEditor->editor()->AlteraRegistro(Q_Item_Entrada);
    reabreItens();
}

void TF_Nota_Entrada_Detalhe::FormCreate()
{
    TF_DetailGrid2::FormCreate();
    if (const header::ItemEditorFactory &factory = header::classicItemEditorFactory())
        m_itemEditor = factory(*this);
}

void TF_Nota_Entrada_Detalhe::FormDestroy()
{
    if (m_itemEditor) {
        m_itemEditor->form()->release();
        m_itemEditor = nullptr;
    }
}

void TF_Nota_Entrada_Detalhe::FormShow()
{
    TF_DetailGrid2::FormShow();
    reabreItens();
    header::showRowControls(this, DBEdit5, TabSheetDados);
}

void TF_Nota_Entrada_Detalhe::HabilitaFornecedorOuCliente(int Devolucao)
{
    header::bindParty(*this, Devolucao);
}

bool TF_Nota_Entrada_Detalhe::itemsTabVisible()
{
    return TabSheetItens->tabVisible();
}

void TF_Nota_Entrada_Detalhe::gravaDocumento()
{
    header::gravaEmEdicao(*this, *m_browse.notaEntrada());
}

bool TF_Nota_Entrada_Detalhe::validar_emissao_compra()
{
    db::Query *nota = m_browse.notaEntrada();
    const std::optional<QVariantMap> row = nota->database().optionalRow(
        QString::fromUtf8(header::coresql::ValidarEmissaoCompra),
        {{QStringLiteral("sequencial_categoria_entrada"),
          nota->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value()}});
    return row && row->value(QStringLiteral("validar_emissao_ordem_compra")).toInt() == 1;
}

QString TF_Nota_Entrada_Detalhe::retornaSituacaoNfe(double sequencial_nota_entrada)
{
    const std::optional<QVariantMap> row = m_browse.notaEntrada()->database().optionalRow(
        QString::fromUtf8(header::coresql::SituacaoNfe),
        {{QStringLiteral("sequencial_nota_entrada"), sequencial_nota_entrada}});
    const QString s = row ? row->value(QStringLiteral("situacao")).toString() : QString();
    return s.isEmpty() ? QStringLiteral("D") : s;
}

void TF_Nota_Entrada_Detalhe::DBEdtModeloDocumentoExit()
{
    db::Query *q = MainTable;
    if (!q || (q->state() != db::DataSetState::Edit && q->state() != db::DataSetState::Insert))
        return;
    db::Field &descricao = q->fieldByName(QStringLiteral("DESCRICAO_MODELO_DOCUMENTO"));
    db::Field &id = q->fieldByName(QStringLiteral("ID_MODELO_DOCUMENTO_EFD"));
    const QString modelo =
        q->fieldByName(QStringLiteral("CODIGO_MODELO_DOCUMENTO")).asString().trimmed();
    if (modelo.isEmpty()) {
        descricao.clear();
        id.clear();
        return;
    }
    const std::optional<QVariantMap> row = q->database().optionalRow(
        QStringLiteral("SELECT descricao, id_modelo_documento_efd FROM "
                       "NORVA_FIS.MODELO_DOCUMENTO_EFD WHERE codigo = :codigo"),
        {{QStringLiteral("codigo"), modelo}});
    if (!row) {
        descricao.clear();
        id.clear();
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Modelo do Documento inválido ou não cadastrado!"), [&] {
                       PageControl1->setActivePage(TabSheetDados);
                       setActiveControl(DBEdtModeloDocumento);
                   });
    }
    descricao.setValue(row->value(QStringLiteral("descricao")));
    id.setValue(row->value(QStringLiteral("id_modelo_documento_efd")));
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

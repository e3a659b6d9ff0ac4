/*
 * Lets the user compose one message and queue it as a separate notification for each ticked
 * recipient. gerenciarNotificacoes prepares the dialog: it stores the process, loads the possible
 * senders and fills an in-memory recipient grid from the entities passed in. The idProcesso it
 * stores decides which address type is proposed, searched for and saved. On sending, the ticked
 * rows become TNotificacoes objects owned by listaNotificacoes, which are validated, have their
 * new addresses stored and are then handed to notificar. Those objects are freed after each
 * attempt, whereas attachments and entities are shared pointers that outlive them.
 */
#include <framework/suite/U_Notify.h>

#include <framework/forms/formframe.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <framework/suite/TAnexo.h>
#include <framework/suite/TEntidade.h>
#include <framework/suite/TNotificacoes.h>
#include <framework/suite/notificacaofila.h>
#include <framework/suite/notificacaotexto.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/os/desktopfiles.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/guard.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <QFileInfo>
#include <QTreeWidget>

namespace {

db::Query *novaQuery(QObject *owner, const char *name, const QString &sql)
{
    auto *q = new db::Query(owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setSql(sql);
    return q;
}

} // namespace

TF_Notify::TF_Notify(QWidget *owner) : TF_Single_Form5(owner, QStringLiteral("F_Notify"))
{
    setCaption(QStringLiteral("Notificação"));
    resize(640, 600);
    btnEnviar = framework::addToolBarButton(ToolBar1, QStringLiteral("btnEnviar"),
                                            QStringLiteral("&Enviar"),
                                            QStringLiteral("Enviar Notificação"));

    // The condition 1 = 2 never holds, so this statement supplies only the columns. The rows come
    // from alimentarGridDestinatario.
    qryDestinatario = novaQuery(
        this, "qryDestinatario",
        QStringLiteral("SELECT 0 SELECIONADO, ID_ENTIDADE, CODIGO_ENTIDADE AS CODIGO_CLIENTE,\n"
                       "       nome AS RAZAO_SOCIAL, e_mail AS EMAIL\n"
                       "  FROM NORVA_VEN.ENTIDADE\n"
                       " WHERE 1 = 2"));
    // Posted rows stay in the data set's cache instead of being written to ENTIDADE, so ticking a
    // recipient or changing an address here does not alter the entity.
    qryDestinatario->setCachedUpdates(true);
    dsDestinatario = new db::DataSource(this);
    dsDestinatario->setObjectName(QStringLiteral("dsDestinatario"));
    dsDestinatario->setDataSet(qryDestinatario);
    // ORDEM puts the default sender of the process (1) ahead of the addresses of the user's own
    // entity (2). gerenciarNotificacoes relies on this order when it preselects the first row.
    qryRemetente =
        novaQuery(this, "qryRemetente",
                  QStringLiteral("SELECT 1 ORDEM, REMETENTE_DEFAULT\n"
                                 "  FROM NORVA.PROCESSO_NOTIFICACAO\n"
                                 " WHERE ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO\n"
                                 "UNION\n"
                                 "SELECT 2 ORDEM, EE.EMAIL\n"
                                 "  FROM NORVA_VEN.ENTIDADE_EMAIL EE\n"
                                 "  JOIN NORVA_RH.FUNCIONARIO F ON F.ID_ENTIDADE = EE.ID_ENTIDADE\n"
                                 " WHERE TRIM(F.USERNAME) = TRIM(:USUARIO)\n"
                                 " ORDER BY 1"));
    dsRemetente = new db::DataSource(this);
    dsRemetente->setObjectName(QStringLiteral("dsRemetente"));
    dsRemetente->setDataSet(qryRemetente);
    // The left join keeps an entity that has no address: it comes back as one row with an empty
    // email and type 'PE', so it still gets a line in the grid.
    qryEntidade = novaQuery(
        this, "qryEntidade",
        QStringLiteral("SELECT e.codigo_entidade, e.nome, em.email,\n"
                       "       nvl(em.tipo_mail,'PE') tipo_mail\n"
                       "  FROM NORVA_VEN.ENTIDADE e\n"
                       "  LEFT JOIN NORVA_VEN.ENTIDADE_EMAIL em ON em.id_entidade = e.id_entidade\n"
                       " WHERE e.id_entidade = :id_entidade"));
    qryLocalizaEmailEntidade = novaQuery(this, "qryLocalizaEmailEntidade",
                                         QStringLiteral("SELECT 1\n"
                                                        "  FROM NORVA_VEN.ENTIDADE_EMAIL\n"
                                                        " WHERE ID_ENTIDADE = :ID_ENTIDADE\n"
                                                        "   AND TIPO_MAIL = :TIPO_EMAIL\n"
                                                        "   AND LOWER(EMAIL) = LOWER(:EMAIL)"));

    lblRemetente = new ui::Label(this, QStringLiteral("lblRemetente"), QStringLiteral("Remetente"));
    lblRemetente->setGeometry(8, 52, 80, 16);
    cmbRemetente = new ui::DBLookupComboBox(this, QStringLiteral("cmbRemetente"));
    cmbRemetente->setGeometry(90, 50, 400, 22);
    cmbRemetente->setListSource(dsRemetente);
    cmbRemetente->setKeyField(QStringLiteral("REMETENTE_DEFAULT"));
    cmbRemetente->setListField(QStringLiteral("REMETENTE_DEFAULT"));
    lblAssunto = new ui::Label(this, QStringLiteral("lblAssunto"), QStringLiteral("Assunto"));
    lblAssunto->setGeometry(8, 80, 80, 16);
    edtAssunto = new ui::Edit(this, QStringLiteral("edtAssunto"));
    edtAssunto->setGeometry(90, 78, 400, 21);
    btnLocalizarAssunto = new ui::SpeedButton(this, QStringLiteral("btnLocalizarAssunto"));
    btnLocalizarAssunto->setHint(QStringLiteral("Selecionar o Assunto"));
    btnLocalizarAssunto->setGeometry(494, 78, 24, 23);
    meMensagens = new ui::Memo(this, QStringLiteral("meMensagens"));
    meMensagens->setGeometry(8, 106, 620, 378);

    grdDestinatarioDBTableView1 =
        new ui::GridTableView(this, QStringLiteral("grdDestinatarioDBTableView1"));
    grdDestinatarioDBTableView1->setGeometry(8, 490, 520, 100);
    grdDestinatarioDBTableView1
        ->createColumn(QStringLiteral("grdDestinatarioDBTVSelecionado"),
                       QStringLiteral("SELECIONADO"), QString(), 24)
        ->setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    grdDestinatarioDBTableView1->createColumn(QStringLiteral("grdDestinatarioDBTVCodigo"),
                                              QStringLiteral("CODIGO_CLIENTE"),
                                              QStringLiteral("Código"), 60);
    grdDestinatarioDBTableView1->createColumn(QStringLiteral("grdDestinatarioDBTVRazaoSocial"),
                                              QStringLiteral("RAZAO_SOCIAL"),
                                              QStringLiteral("Razão Social"), 200);
    grdDestinatarioDBTableView1->createColumn(QStringLiteral("grdDestinatarioDBTVEmail"),
                                              QStringLiteral("EMAIL"), QStringLiteral("e-mail"),
                                              220);
    grdDestinatarioDBTableView1->setDataSource(dsDestinatario);
    btnEmailDestinatario = new ui::SpeedButton(this, QStringLiteral("btnEmailDestinatario"));
    btnEmailDestinatario->setGeometry(532, 490, 24, 23);
    b_SelecionarTodos = new ui::SpeedButton(this, QStringLiteral("b_SelecionarTodos"),
                                            QStringLiteral("Selecionar Todos"));
    b_SelecionarTodos->setGeometry(532, 514, 100, 21);
    b_DesmarcarTodos = new ui::SpeedButton(this, QStringLiteral("b_DesmarcarTodos"),
                                           QStringLiteral("Desmarcar Todos"));
    b_DesmarcarTodos->setGeometry(532, 538, 100, 21);
    b_InverterSelecao = new ui::SpeedButton(this, QStringLiteral("b_InverterSelecao"),
                                            QStringLiteral("Inverter Seleção"));
    b_InverterSelecao->setGeometry(532, 562, 100, 21);

    // Lies over the lower part of the memo: both end at 484 (360 + 124 and 106 + 378).
    // gerenciarNotificacoes shortens the memo to 248 when the panel shows, so the memo ends at
    // 354, just above it.
    pnlAnexo = new ui::Panel(this, QStringLiteral("pnlAnexo"));
    pnlAnexo->setGeometry(8, 360, 620, 124);
    pnlAnexo->setVisible(false);
    lvAnexos = new QTreeWidget(pnlAnexo);
    lvAnexos->setObjectName(QStringLiteral("lvAnexos"));
    lvAnexos->setRootIsDecorated(false);
    lvAnexos->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tamanho")});
    lvAnexos->setGeometry(0, 0, 500, 124);
    btnAnexarArquivo = new ui::SpeedButton(pnlAnexo, QStringLiteral("btnAnexarArquivo"),
                                           QStringLiteral("Anexar Arquivo"));
    btnAnexarArquivo->setGeometry(504, 0, 110, 21);
    btnRemoverAnexo = new ui::SpeedButton(pnlAnexo, QStringLiteral("btnRemoverAnexo"),
                                          QStringLiteral("Remover Anexo"));
    btnRemoverAnexo->setGeometry(504, 24, 110, 21);

    btnEnviar->onClick = [this] { btnEnviarClick(); };
    btnLocalizarAssunto->onClick = [this] { btnLocalizarAssuntoClick(); };
    btnEmailDestinatario->onClick = [this] { btnEmailDestinatarioClick(); };
    b_SelecionarTodos->onClick = [this] { b_SelecionarTodosClick(); };
    b_DesmarcarTodos->onClick = [this] { b_DesmarcarTodosClick(); };
    b_InverterSelecao->onClick = [this] { b_InverterSelecaoClick(); };
    btnAnexarArquivo->onClick = [this] { btnAnexarArquivoClick(); };
    btnRemoverAnexo->onClick = [this] { btnRemoverAnexoClick(); };
    connect(lvAnexos, &QTreeWidget::itemDoubleClicked, this,
            ui::guarded(this, [this] { lvAnexosDblClick(); }));
}

TF_Notify::~TF_Notify()
{
    liberaListaNotificacoes();
}

void TF_Notify::FormCreate()
{
    TF_Single_Form5::FormCreate();
    // Both search buttons use this global form without checking it, so it has to exist before
    // either can be clicked. An instance already there is reused.
    if (!F_PesquisaGlobal2)
        F_PesquisaGlobal2 = ui::createForm<TF_PesquisaGlobal2>(this);
    grdDestinatarioDBTableView1->setStyleSheetName(QStringLiteral("Default"));
}

void TF_Notify::FormShow()
{
    TF_Single_Form5::FormShow();
    // adicionarAnexo changes only listaAnexos, so attachments added by a caller before the dialog
    // opens first appear here. Clearing beforehand keeps a second showing from listing them twice.
    lvAnexos->clear();
    for (const auto &a : listaAnexos)
        mostraAnexo(*a);
}

// Does not free the notifications; they stay with whoever built the list. Nor does it validate
// them: btnEnviarClick does that before calling.
bool TF_Notify::notificar(const QList<TNotificacoes *> &pListaNotificacoes)
{
    return gravaNotificacoes(pListaNotificacoes);
}

// The address type under which gravarEmailsEntidade looks up and stores addresses. Any process
// other than 1 and 2 counts as 'PE', whereas the grid proposes no address at all for those.
QString TF_Notify::tipoEmailProcesso() const
{
    if (idProcesso == 1)
        return QStringLiteral("FI");
    if (idProcesso == 2)
        return QStringLiteral("CP");
    return QStringLiteral("PE");
}

// Call this before the user works with the dialog, since it sets the state that the other methods
// read. idProcesso has to be assigned first, because the sender query and the filling of the grid
// below both depend on it.
void TF_Notify::gerenciarNotificacoes(const QString &tabela,
                                      const QList<std::shared_ptr<TEntidade>> &ListaEntidade,
                                      bool vExibiListaAnexos, double vCodigoEmpresa,
                                      double idTipoProcesso)
{
    idProcesso = idTipoProcesso;
    vTabela = tabela;
    codigoEmpresa = vCodigoEmpresa;
    pnlAnexo->setVisible(vExibiListaAnexos);
    meMensagens->setHeight(vExibiListaAnexos ? 248 : 378);
    qryDestinatario->close();
    // Opens the data set without rows, so recipients of an earlier call do not mix with the new
    // ones and rows can be appended.
    qryDestinatario->openEmpty();
    qryRemetente->close();
    qryRemetente->paramByName(QStringLiteral("ID_PROCESSO")).setValue(idProcesso);
    qryRemetente->paramByName(QStringLiteral("USUARIO")).setAsString(UsuarioAtual().trimmed());
    qryRemetente->open();
    if (!qryRemetente->isEmpty())
        cmbRemetente->setKeyValue(qryRemetente->valueAt(
            0, qryRemetente->fieldByName(QStringLiteral("REMETENTE_DEFAULT")).index()));
    alimentarGridDestinatario(ListaEntidade);
    // Kept so that alimentarListaNotificacoes can attach to each notification the entity, with its
    // message variables, that matches the row. The objects are shared with the caller, not copied.
    ListaEntidades = ListaEntidade;
}

void TF_Notify::alimentarGridDestinatario(const QList<std::shared_ptr<TEntidade>> &ListaEntidade)
{
    // Left empty for other processes, which makes doTipo false for every address: their rows start
    // without an e-mail, and the user has to enter or pick one.
    const QString tipo = idProcesso == 1   ? QStringLiteral("FI")
                         : idProcesso == 2 ? QStringLiteral("CP")
                                           : QString();
    for (const auto &entidade : ListaEntidade) {
        qryEntidade->close();
        qryEntidade->paramByName(QStringLiteral("id_entidade")).setValue(entidade->idEntidade);
        qryEntidade->open();
        // Makes one grid row per entity, however many addresses it has. For process 1, records FI
        // a@x, PE b@x and FI c@x give a row with a@x, skip b@x and extend the row to "a@x;c@x". An
        // entity the query does not find adds no row.
        bool primeira = true;
        for (qryEntidade->first(); !qryEntidade->eof(); qryEntidade->next()) {
            const bool doTipo =
                !tipo.isEmpty() &&
                qryEntidade->fieldByName(QStringLiteral("tipo_mail")).asString() == tipo;
            const QString email = qryEntidade->fieldByName(QStringLiteral("email")).asString();
            if (primeira) {
                qryDestinatario->append();
                qryDestinatario->fieldByName(QStringLiteral("SELECIONADO")).setValue(1);
                qryDestinatario->fieldByName(QStringLiteral("CODIGO_CLIENTE"))
                    .setValue(qryEntidade->fieldByName(QStringLiteral("codigo_entidade")).value());
                qryDestinatario->fieldByName(QStringLiteral("RAZAO_SOCIAL"))
                    .setValue(qryEntidade->fieldByName(QStringLiteral("nome")).value());
                qryDestinatario->fieldByName(QStringLiteral("ID_ENTIDADE"))
                    .setValue(entidade->idEntidade);
                // The row is created even when the first address has another type; a later one of
                // the right type then fills the empty field.
                if (doTipo)
                    qryDestinatario->fieldByName(QStringLiteral("EMAIL")).setAsString(email);
                qryDestinatario->post();
                primeira = false;
            } else if (doTipo) {
                db::Field &campo = qryDestinatario->fieldByName(QStringLiteral("EMAIL"));
                // The row appended for this entity is still the current one, so the edit extends
                // the right recipient.
                qryDestinatario->edit();
                campo.setAsString(campo.asString().isEmpty()
                                      ? email
                                      : campo.asString() + QLatin1Char(';') + email);
                qryDestinatario->post();
            }
        }
    }
    qryEntidade->close();
}

// A tick or address the user has just changed may still be in an open edit. The callers post it
// first so that reading the rows sees it.
void TF_Notify::postaDestinatario()
{
    if (qryDestinatario->state() == db::DataSetState::Edit ||
        qryDestinatario->state() == db::DataSetState::Insert)
        qryDestinatario->post();
}

void TF_Notify::btnLocalizarAssuntoClick()
{
    // Limits the search to the texts of the current process. Values travel as binds, so they never
    // become part of the SQL text.
    const db::Binds processo{{QStringLiteral("id_processo"), idProcesso}};
    const QVariant codigo = F_PesquisaGlobal2->Open(
        QStringLiteral(
            "SELECT id_auto_texto AS \"Código\", assunto AS \"Assunto\", mensagem AS \"Mensagem\"\n"
            "  FROM NORVA.AUTO_TEXTO\n"
            " WHERE id_processo_notificacao = :id_processo"),
        1, 2, 1, pgWordSearch, processo);
    if (codigo.isNull())
        return;
    // The search returns only the code, so subject and message are read again by it. The
    // unique_ptr frees the query, which has no owner, on the early return as well.
    std::unique_ptr<db::Query> texto(
        novaQuery(nullptr, "qryAutoTexto",
                  QStringLiteral("SELECT assunto, mensagem\n"
                                 "  FROM NORVA.auto_texto\n"
                                 " WHERE id_auto_texto = :id_auto_texto\n"
                                 "   AND id_processo_notificacao = :id_processo")));
    texto->paramByName(QStringLiteral("id_auto_texto")).setValue(codigo);
    texto->paramByName(QStringLiteral("id_processo")).setValue(idProcesso);
    texto->open();
    if (texto->isEmpty())
        return;
    edtAssunto->setText(texto->fieldByName(QStringLiteral("assunto")).asString());
    // The subject is replaced, but the message is added below the lines already there, so choosing
    // several texts one after another builds up one message.
    QStringList linhas = meMensagens->lines();
    linhas << texto->fieldByName(QStringLiteral("mensagem")).asString().split(QLatin1Char('\n'));
    meMensagens->setLines(linhas);
}

void TF_Notify::btnEmailDestinatarioClick()
{
    // Has to precede the reading of CODIGO_CLIENTE and the edit below, so that a pending change in
    // the grid is kept and the address goes to the current row.
    postaDestinatario();
    if (qryDestinatario->isEmpty())
        return;
    // Processes 1 and 2 leave out the addresses of their own type, which the row already has;
    // any other process lists every type.
    const QString tipo = idProcesso == 1   ? QStringLiteral("FI")
                         : idProcesso == 2 ? QStringLiteral("CP")
                                           : QStringLiteral("TODOS");
    const db::Binds parametros{
        {QStringLiteral("codigo_cliente"),
         qryDestinatario->fieldByName(QStringLiteral("CODIGO_CLIENTE")).value()},
        {QStringLiteral("tipo_email"), tipo}};
    const QVariant email = F_PesquisaGlobal2->Open(
        QStringLiteral(
            "SELECT em.email AS \"Email\",\n"
            "       CASE em.tipo_mail WHEN 'FI' THEN 'Financeiro' WHEN 'FA' THEN 'Faturamento'\n"
            "                         WHEN 'CO' THEN 'Comercial' WHEN 'EX' THEN 'Exportação'\n"
            "                         WHEN 'PE' THEN 'Pessoal' WHEN 'CP' THEN 'Compras'\n"
            "                         ELSE 'Transferencia de Arquivos' END AS \"Tipo de Email\"\n"
            "  FROM NORVA_VEN.ENTIDADE_EMAIL em\n"
            "  JOIN NORVA_VEN.ENTIDADE e ON e.id_entidade = em.id_entidade\n"
            " WHERE e.codigo_entidade = :codigo_cliente\n"
            "   AND em.tipo_mail IS DISTINCT FROM :tipo_email"),
        1, 1, 1, pgWordSearch, parametros);
    if (email.isNull())
        return;
    db::Field &campo = qryDestinatario->fieldByName(QStringLiteral("EMAIL"));
    qryDestinatario->edit();
    // Adds to the addresses in the row, separated by ";", the separator at which validation and
    // storing split them again.
    campo.setAsString(campo.asString().isEmpty()
                          ? email.toString()
                          : campo.asString() + QLatin1Char(';') + email.toString());
    qryDestinatario->post();
}

// Applies novoValor to the SELECIONADO value of each row; the three selection buttons differ only
// in that function. It moves the current row, because a field can be changed only there.
void TF_Notify::marcaDestinatarios(const std::function<int(int)> &novoValor)
{
    // Keeps the bound controls from following each step of the loop, for as long as this object
    // lives.
    const db::ControlsDisabled reativa(*qryDestinatario);
    for (int row = 0; row < qryDestinatario->rowCount(); ++row) {
        qryDestinatario->setCurrentRow(row);
        db::Field &campo = qryDestinatario->fieldByName(QStringLiteral("SELECIONADO"));
        const int atual = campo.asInteger();
        const int novo = novoValor(atual);
        // Rows that already hold the wanted value are left alone, which avoids an edit and a post
        // for each of them.
        if (novo != atual) {
            qryDestinatario->edit();
            campo.setValue(novo);
            qryDestinatario->post();
        }
    }
}

void TF_Notify::b_SelecionarTodosClick()
{
    marcaDestinatarios([](int) { return 1; });
}

void TF_Notify::b_DesmarcarTodosClick()
{
    marcaDestinatarios([](int) { return 0; });
}

void TF_Notify::b_InverterSelecaoClick()
{
    // Anything other than 1 counts as not selected, so a value other than 0 or 1 also becomes 1.
    marcaDestinatarios([](int v) { return v == 1 ? 0 : 1; });
}

// Reads by row and column index, so the current row of the grid stays where it is.
bool TF_Notify::existeDestinatarioSelecionado()
{
    const int col = qryDestinatario->fieldByName(QStringLiteral("SELECIONADO")).index();
    for (int row = 0; row < qryDestinatario->rowCount(); ++row)
        if (qryDestinatario->valueAt(row, col).toInt() == 1)
            return true;
    return false;
}

bool TF_Notify::adicionarAnexo(const TAnexo &anexo, const QVariant &idEntidade)
{
    // The file name alone identifies an attachment, not its path: "a/nota.pdf" and "b/nota.pdf"
    // collide and the second is refused. removerAnexo deletes by name and relies on this
    // uniqueness.
    for (const auto &a : listaAnexos)
        if (a->nomeArquivo == anexo.nomeArquivo) {
            ui::showWarning(QStringLiteral("ATENÇÃO: O Arquivo ") + QLatin1Char('"') +
                            QLatin1Char(' ') + anexo.nomeArquivo + QLatin1Char('"') +
                            QStringLiteral(" já foi anexado. Por favor verifique."));
            return false;
        }
    // Stores a copy, so the caller's object can go away or change. The idEntidade argument
    // replaces the one in anexo.
    auto copia = std::make_shared<TAnexo>(anexo);
    copia->idEntidade = idEntidade;
    listaAnexos.push_back(std::move(copia));
    return true;
}

// A name that is not in the list changes nothing. The view is not touched; btnRemoverAnexoClick
// deletes its line itself.
void TF_Notify::removerAnexo(const QString &arquivo)
{
    std::erase_if(listaAnexos, [&](const auto &a) { return a->nomeArquivo == arquivo; });
}

QString TF_Notify::getTamanhoArquivoFormatado(const QString &Caminho) const
{
    return FormataTamanhoArquivo(TamanhoArquivoBytes(Caminho));
}

void TF_Notify::mostraAnexo(const TAnexo &anexo)
{
    auto *item = new QTreeWidgetItem(lvAnexos, {anexo.nomeArquivo, anexo.tamanhoArquivo});
    // The path is not shown in a column but travels with the item, where lvAnexosDblClick picks it
    // up to open the file.
    item->setData(0, Qt::UserRole, anexo.caminhoArquivo);
}

void TF_Notify::btnAnexarArquivoClick()
{
    const QString caminho =
        ui::dialogs().openFileName(QStringLiteral("Anexar Arquivo"), QStringLiteral("*.*"));
    // The path is empty when the user cancels; one that was typed but does not exist is ignored in
    // the same way, without a message.
    if (caminho.isEmpty() || !QFileInfo::exists(caminho))
        return;
    TAnexo anexo;
    anexo.nomeArquivo = QFileInfo(caminho).fileName();
    anexo.caminhoArquivo = caminho;
    anexo.tamanhoArquivo = getTamanhoArquivoFormatado(caminho);
    // 0 means the file goes to every recipient, since the dialog offers no choice of entity.
    anexo.idEntidade = 0;
    // Shown only if accepted, so the view does not list a refused duplicate.
    if (adicionarAnexo(anexo, 0))
        mostraAnexo(anexo);
}

void TF_Notify::btnRemoverAnexoClick()
{
    QTreeWidgetItem *item = lvAnexos->currentItem();
    if (!item)
        return;
    // Read before the delete, which destroys the item and takes its line out of the tree.
    const QString nome = item->text(0);
    delete item;
    removerAnexo(nome);
}

void TF_Notify::lvAnexosDblClick()
{
    if (QTreeWidgetItem *item = lvAnexos->currentItem())
        os::desktopFiles().open(item->data(0, Qt::UserRole).toString());
}

// Appends to listaNotificacoes without clearing it, so the list must be empty on entry.
// btnEnviarClick ensures this by freeing it on each way out after the call.
void TF_Notify::alimentarListaNotificacoes()
{
    const int selecionado = qryDestinatario->fieldByName(QStringLiteral("SELECIONADO")).index();
    const int email = qryDestinatario->fieldByName(QStringLiteral("EMAIL")).index();
    const int id = qryDestinatario->fieldByName(QStringLiteral("ID_ENTIDADE")).index();
    const int nome = qryDestinatario->fieldByName(QStringLiteral("RAZAO_SOCIAL")).index();
    for (int row = 0; row < qryDestinatario->rowCount(); ++row) {
        if (qryDestinatario->valueAt(row, selecionado).toInt() != 1)
            continue;
        auto *n = new TNotificacoes;
        // Goes into the list before it is filled, so the object is freed by
        // liberaListaNotificacoes even if a later line throws.
        listaNotificacoes << n;
        notificacoes = n;
        n->assunto = edtAssunto->text();
        n->mensagem = meMensagens->text();
        n->remetente = cmbRemetente->keyValue().toString();
        n->destinatario = qryDestinatario->valueAt(row, email).toString();
        n->tabela = vTabela;
        // The key is the entity's id. gravarEmailsEntidade depends on that, as it stores new
        // addresses under this value.
        n->chave = qryDestinatario->valueAt(row, id);
        n->nome = qryDestinatario->valueAt(row, nome).toString();
        n->idProcesso = idProcesso;
        n->codigoEmpresa = codigoEmpresa;
        // Copies the pointers, so all notifications share the same TAnexo objects. Each gets the
        // whole list, including files meant for one entity; idEntidade in the attachment tells
        // them apart.
        n->ListaAnexos = listaAnexos;
        // Compared as text because the ids may arrive in different variant types: an integer 15
        // and a floating-point 15 both give "15". If several entities match, the last one is kept;
        // if none does, Entidade stays null.
        const QString chave = n->chave.toString();
        for (const auto &e : ListaEntidades)
            if (e->idEntidade.toString() == chave)
                n->Entidade = e;
    }
}

// Stops at the first problem, names the entity in a warning and returns false, so a single bad
// recipient holds back the whole batch. An empty list passes; btnEnviarClick has already ruled
// that out.
bool TF_Notify::validarListaDeEmail(const QList<TNotificacoes *> &pListaNotificacoes)
{
    for (TNotificacoes *n : pListaNotificacoes) {
        auto falha = [n](const QString &prefixo) {
            ui::showWarning(prefixo + n->chave.toString() + QStringLiteral(" - ") + n->nome +
                            QLatin1Char('!'));
            return false;
        };
        if (n->mensagem.trimmed().isEmpty())
            return falha(QStringLiteral("É Necessário Informar uma Mensagem para a Entidade: "));
        if (n->remetente.trimmed().isEmpty())
            return falha(QStringLiteral("É Necessário Informar o Remetente para a Entidade: "));
        if (n->assunto.trimmed().isEmpty())
            return falha(QStringLiteral("É Necessário Informar o Assunto para a Entidade: "));
        if (n->destinatario.trimmed().isEmpty())
            return falha(QStringLiteral("É Necessário informar o Email para a Entidade: "));
        for (const QString &email : n->destinatario.split(QLatin1Char(';')))
            if (!ValidaEmail(email))
                return falha(QStringLiteral("Email Inválido para a Entidade: "));
    }
    return true;
}

// Stores under the process's address type those addresses the entity does not have yet, so that
// they can be proposed next time. Runs before the notifications are queued, and a failure with one
// address only moves on to the next.
void TF_Notify::gravarEmailsEntidade(const QList<TNotificacoes *> &lista)
{
    db::Database *database = db::Database::byName(QStringLiteral("Data_Base"));
    const QString tipo = tipoEmailProcesso();
    for (TNotificacoes *n : lista) {
        // The added ";" only yields an empty last part: "a@x;b@y" becomes "a@x;b@y;" and splits
        // into three, of which the empty one is skipped.
        QString destinatarios = n->destinatario.trimmed() + QLatin1Char(';');
        destinatarios.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        for (const QString &parte : destinatarios.split(QLatin1Char(';'))) {
            const QString email = parte.trimmed();
            if (email.isEmpty())
                continue;
            try {
                qryLocalizaEmailEntidade->close();
                qryLocalizaEmailEntidade->paramByName(QStringLiteral("ID_ENTIDADE"))
                    .setValue(n->chave);
                qryLocalizaEmailEntidade->paramByName(QStringLiteral("TIPO_EMAIL"))
                    .setAsString(tipo);
                qryLocalizaEmailEntidade->paramByName(QStringLiteral("EMAIL")).setAsString(email);
                qryLocalizaEmailEntidade->open();
                // Skips an address already stored under this type. Without a database there is
                // nowhere to insert it, so that case passes over it too.
                if (!qryLocalizaEmailEntidade->isEmpty() || !database)
                    continue;
                // Each block commits its own address, so those already stored remain even if a
                // later address or the queueing fails.
                database->runBlock(
                    QStringLiteral("INSERT INTO NORVA_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, "
                                   "ID_ENTIDADE, TIPO_MAIL, EMAIL)\n"
                                   "  VALUES (nextval('norva_ven.sq_entidade_email'), "
                                   ":ID_ENTIDADE, :TIPO_MAIL, :EMAIL);\n"
                                   "COMMIT;"),
                    db::Binds{{QStringLiteral("ID_ENTIDADE"), n->chave},
                              {QStringLiteral("TIPO_MAIL"), tipo},
                              {QStringLiteral("EMAIL"), email.toLower()}});
            } catch (const std::exception &) {
                // A new address that cannot be stored does not stop the notification.
            }
        }
    }
    qryLocalizaEmailEntidade->close();
}

// Also resets notificacoes, which points to the last object created and would otherwise be left
// dangling. May be called on an empty list, as the destructor does after a normal send.
void TF_Notify::liberaListaNotificacoes()
{
    qDeleteAll(listaNotificacoes);
    listaNotificacoes.clear();
    notificacoes = nullptr;
}

void TF_Notify::btnEnviarClick()
{
    if (!ui::confirm(QStringLiteral("Deseja Enviar as Notificações?")))
        return;
    // Comes before the selection test: a tick still in an open edit might otherwise be missed.
    postaDestinatario();
    if (!existeDestinatarioSelecionado()) {
        ui::showInformation(QStringLiteral(
            "ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."));
        return;
    }
    try {
        alimentarListaNotificacoes();
        // Validated before anything is written: after a warning no address has been stored and
        // nothing queued, and the dialog stays open for correction.
        if (!validarListaDeEmail(listaNotificacoes)) {
            liberaListaNotificacoes();
            return;
        }
        gravarEmailsEntidade(listaNotificacoes);
        if (notificar(listaNotificacoes))
            ui::showWarning(QStringLiteral("Notificações Geradas com Sucesso!"));
        liberaListaNotificacoes();
        B_Sair->click();
    } catch (const std::exception &e) {
        // The dialog stays open with its text and ticks, so the user can try again; the next
        // attempt builds the list anew from the grid.
        ui::showError(QStringLiteral("Erro: ") + ui::exceptionMessage(e));
        liberaListaNotificacoes();
    }
}

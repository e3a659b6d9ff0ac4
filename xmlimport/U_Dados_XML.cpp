/*
 * Reads an NF-e from the middleware, or a CT-e from a file or folder, checks it against the
 * company and opens it in the mapping form for its layout version. preparaImportacao has to run
 * first, as it loads the company's parameters and builds the middleware client. importa() then
 * validates the input and picks one of three recover methods by the two radio groups; all three
 * pass through entregaAoFormulario, which creates m_mapeamento. The dialog owns that form and
 * drops it through liberaFormulario when a check fails or the form closes. A folder import also
 * leaves paths, name and bytes in members for moverXML.
 */
#include "U_Dados_XML.h"

#include "dadosxmlregras.h"
#include "dadosxmlsql.h"

#include <framework/forms/formframe.h>
#include <invoice/browse/limitesxml.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/net/middleware.h>
#include <platform/os/testbuild.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/xml/document.h>
#include <shell/deploymentsettings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

// Holds the first dialog still alive. A second one created meanwhile does not replace it, and the
// destructor clears the pointer only if it is its own.
TF_Dados_XML *F_Dados_XML = nullptr;

namespace xmlimport {

namespace {

// The user's registry key of the original, as a settings group.
const char *const chavePreferencias = "Software\\Quintara\\preferencias\\NotaEntradaImportacaoXML";

// QSettings separates groups with a slash, so a path such as a\b becomes a/b and turns into nested
// groups.
QString grupoPreferencias()
{
    return QString::fromLatin1(chavePreferencias).replace(u'\\', u'/');
}

} // namespace

// A preference that was not stored gives an empty string. Format, scope and both names must match
// those in gravaPreferencia, or the two would work on different files.
QString lePreferencia(const QString &nome)
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quintara"),
                             QStringLiteral("norva"));
    return settings.value(grupoPreferencias() + u'/' + nome).toString();
}

// The settings object is local, so the value is written out at the latest when it is destroyed on
// return.
void gravaPreferencia(const QString &nome, const QString &valor)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quintara"),
                       QStringLiteral("norva"));
    settings.setValue(grupoPreferencias() + u'/' + nome, valor);
}

} // namespace xmlimport

namespace {

// The length of an access key. importa() demands the same number of characters in edtChaveAcesso,
// so the two have to change together.
constexpr int tamanhoDigitado = 44;

// The owner becomes the query's parent and deletes it, so callers keep a plain pointer. The query
// is set up but not opened.
db::Query *novaQuery(QObject *owner, const char *name, const char *sql)
{
    auto *q = new db::Query(owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setSql(QString::fromUtf8(sql));
    return q;
}

// The edits take at most 44 typed characters; what code puts into them is not cut.
void limitaDigitacao(ui::Edit *edit)
{
    edit->onKeyPress = [edit](QObject *, QChar &key) {
        // Selected text is about to be replaced, so it does not count: 44 characters with 3
        // selected count as 41 and the key passes. Keys that do not print, such as Backspace, pass
        // too; otherwise a full edit could not be corrected.
        if (!key.isNull() && key.isPrint() &&
            edit->text().size() - edit->selectedText().size() >= tamanhoDigitado)
            key = QChar();
    };
}

/// The file's bytes; one larger than the import takes is refused unread.
QByteArray lido(const QString &caminho, qint64 limite)
{
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(caminho, file.errorString())
                                     .toStdString());
    // The size is tested before readAll, so an oversized file does not get loaded into memory; the
    // refusal leaves this function as an exception.
    browse::confereTamanhoXml(file.size(), limite);
    return file.readAll();
}

// The raw content is copied to bytes when a caller asks for it, because the original encoding
// can't be recovered from the decoded text.
QString textoDoArquivo(const QString &caminho, qint64 limite, QByteArray *bytes = nullptr)
{
    const QByteArray conteudo = lido(caminho, limite);
    if (bytes)
        *bytes = conteudo;
    return xml::decodeText(conteudo);
}

// The three known error types carry their own QString and are tried first. For the rest, what() is
// read as UTF-8, which matches the toStdString() used when this code throws.
QString textoDe(const std::exception &error)
{
    if (const auto *x = dynamic_cast<const xml::Error *>(&error))
        return x->message();
    if (const auto *m = dynamic_cast<const net::MiddlewareError *>(&error))
        return m->text();
    if (const auto *r = dynamic_cast<const xmlimport::RetornoErro *>(&error))
        return r->texto();
    return QString::fromUtf8(error.what());
}

} // namespace

TF_Dados_XML::TF_Dados_XML(QWidget *owner) : TF_Single_Form5(owner, QStringLiteral("F_Dados_XML"))
{
    setCaption(QStringLiteral("Dados XML"));
    resize(520, 230);
    B_Importa =
        framework::addToolBarButton(ToolBar1, QStringLiteral("B_Importa"),
                                    QStringLiteral("&Importa"), QStringLiteral("Importar arquivo"));
    Importar1 = PopupMenu3->addItem(QStringLiteral("Importar1"), QStringLiteral("Importa"));

    RGPTIPO = new ui::RadioGroup(this, QStringLiteral("RGPTIPO"), QStringLiteral("Tipo Documento"));
    RGPTIPO->setItems({QStringLiteral("NFe"), QStringLiteral("CTe")});
    RGPTIPO->setColumns(2);
    RGPTIPO->setItemIndex(0);
    RGPTIPO->setGeometry(8, 48, 240, 44);
    RGTipoImportacao = new ui::RadioGroup(this, QStringLiteral("RGTipoImportacao"),
                                          QStringLiteral("Tipo Importação"));
    RGTipoImportacao->setItems({QStringLiteral("Arquivo"), QStringLiteral("Pasta")});
    RGTipoImportacao->setColumns(2);
    RGTipoImportacao->setItemIndex(0);
    // The dialog starts on NFe, where file or folder has no meaning; RGPTIPOClick enables the
    // group for a CTe.
    RGTipoImportacao->setEnabled(false);
    RGTipoImportacao->setGeometry(256, 48, 240, 44);
    // one row of choices under the title fits the groups' height with slim margins
    for (ui::RadioGroup *g : {RGPTIPO, RGTipoImportacao})
        g->layout()->setContentsMargins(9, 2, 9, 2);

    lblComando =
        new ui::Label(this, QStringLiteral("lblComando"), QStringLiteral("Chave de Acesso"));
    lblComando->setGeometry(8, 100, 120, 16);
    edt_ChaveAcesso = new ui::Edit(this, QStringLiteral("edt_ChaveAcesso"));
    edt_ChaveAcesso->setGeometry(8, 118, 460, 21);
    b_arquivo = new ui::SpeedButton(this, QStringLiteral("b_arquivo"));
    b_arquivo->setGeometry(472, 118, 24, 21);
    b_arquivo->setVisible(false);
    // This button has the same place as b_arquivo, so the mode methods must show at most one of
    // them.
    btnImportacaoPasta = new ui::SpeedButton(this, QStringLiteral("btnImportacaoPasta"));
    btnImportacaoPasta->setGeometry(472, 118, 24, 21);
    lblChaveAcesso =
        new ui::Label(this, QStringLiteral("lblChaveAcesso"), QStringLiteral("Chave de Acesso"));
    lblChaveAcesso->setGeometry(8, 144, 120, 16);
    edtChaveAcesso = new ui::Edit(this, QStringLiteral("edtChaveAcesso"));
    edtChaveAcesso->setGeometry(8, 162, 460, 21);
    lblCaminhoBackup =
        new ui::Label(this, QStringLiteral("lblCaminhoBackup"), QStringLiteral("Mover para"));
    lblCaminhoBackup->setGeometry(8, 188, 120, 16);
    edtCaminhoBackup = new ui::Edit(this, QStringLiteral("edtCaminhoBackup"));
    edtCaminhoBackup->setGeometry(8, 206, 460, 21);
    btnCaminhoBackup = new ui::SpeedButton(this, QStringLiteral("btnCaminhoBackup"));
    btnCaminhoBackup->setGeometry(472, 206, 24, 21);
    // Has to follow the creation of the folder widgets, since it goes through their pointers.
    mostraControlesPasta(false);
    for (ui::Edit *edit : {edt_ChaveAcesso, edtChaveAcesso, edtCaminhoBackup})
        limitaDigitacao(edit);
    setTabOrder(edt_ChaveAcesso, edtChaveAcesso);
    setTabOrder(edtChaveAcesso, edtCaminhoBackup);

    Q_ParametrosEDoc = novaQuery(this, "Q_ParametrosEDoc", xmlimport::dadosxmlsql::ParametrosEDoc);
    Q_ConsultaNota = novaQuery(this, "Q_ConsultaNota", xmlimport::dadosxmlsql::ConsultaNota);
    Q_CNPJDestinatario =
        novaQuery(this, "Q_CNPJDestinatario", xmlimport::dadosxmlsql::CNPJDestinatario);

    B_Importa->onClick = [this] { B_ImportaClick(); };
    Importar1->onClick = [this] { B_ImportaClick(); };
    RGPTIPO->onClick = [this] { RGPTIPOClick(); };
    RGTipoImportacao->onClick = [this] { RGTipoImportacaoClick(); };
    b_arquivo->onClick = [this] { b_arquivoClick(); };
    btnImportacaoPasta->onClick = [this] { btnImportacaoPastaClick(); };
    btnCaminhoBackup->onClick = [this] { btnCaminhoBackupClick(); };
    edt_ChaveAcesso->onExit = [this] { edt_ChaveAcessoExit(); };
    edtCaminhoBackup->onExit = [this] { edtCaminhoBackupExit(); };
    // Shared by both key edits. F3 works only while the file button is visible, so it does nothing
    // for an NFe or in folder mode.
    const auto f3Arquivo = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && b_arquivo->isVisible())
            b_arquivo->click();
    };
    edt_ChaveAcesso->onKeyDown = f3Arquivo;
    edtChaveAcesso->onKeyDown = f3Arquivo;
    edtCaminhoBackup->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && btnCaminhoBackup->isVisible())
            btnCaminhoBackup->click();
    };
    onKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        FormKeyDown(sender, key, shift);
    };
    if (!F_Dados_XML)
        F_Dados_XML = this;
}

TF_Dados_XML::~TF_Dados_XML()
{
    // The mapping form is ours: gone before Qt deletes the children.
    m_mapeamento.reset();
    runDestroy();
    if (F_Dados_XML == this)
        F_Dados_XML = nullptr;
}

void TF_Dados_XML::FormCreate()
{
    TF_Single_Form5::FormCreate();
    edt_ChaveAcesso->clear();
    edtChaveAcesso->clear();
    edtCaminhoBackup->clear();
}

void TF_Dados_XML::FormShow()
{
    TF_Single_Form5::FormShow();
    RGPTIPO->setItemIndex(0);
    edt_ChaveAcesso->setFocus();
    // The developer mode lasts for one showing of the dialog: reopening it turns the mode off and
    // restores the plain title.
    vAtivaModoDesenvolvedor = false;
    setCaption(QStringLiteral("Dados XML"));
}

void TF_Dados_XML::FormDestroy()
{
    m_mapeamento.reset();
    TF_Single_Form5::FormDestroy();
}

// Empty until preparaImportacao has built the client.
QString TF_Dados_XML::ServerURL() const
{
    return m_middleware ? m_middleware->serverUrl() : QString();
}

// Relies on the order of the items in the constructor: index 0 is NFe and any other value counts
// as CTe.
xmlimport::TipoDocumento TF_Dados_XML::tipoDocumento() const
{
    return RGPTIPO->itemIndex() == 0 ? xmlimport::TipoDocumento::NFe
                                     : xmlimport::TipoDocumento::CTe;
}

void TF_Dados_XML::limpaChaveAcesso()
{
    edt_ChaveAcesso->clear();
}

// If the company's settings are incomplete, preparaImportacao throws and the dialog is not shown.
void TF_Dados_XML::ImportaXML(QObject *, QVariant &codigoEmpresa)
{
    preparaImportacao(codigoEmpresa);
    showModal();
}

// Loads the parameters of one company and derives the delimiter, the environment and the
// middleware client from them. The query is left open, because requisitaNFe later reads the group
// and tax id from it.
void TF_Dados_XML::preparaImportacao(const QVariant &codigoEmpresa)
{
    Q_ParametrosEDoc->close();
    Q_ParametrosEDoc->paramByName(QStringLiteral("codigo_empresa"))
        .setAsFloat(codigoEmpresa.toDouble());
    Q_ParametrosEDoc->open();
    codEmpresa = codigoEmpresa;
    // A company without a parameter row yields empty texts, so it is reported below as a missing
    // setting instead of failing on a field access.
    const auto texto = [this](const char *coluna) {
        return Q_ParametrosEDoc->isEmpty()
                   ? QString()
                   : Q_ParametrosEDoc->fieldByName(QString::fromLatin1(coluna)).asString();
    };
    // value(0) gives an empty string for an empty list, which means nothing is missing. When
    // several settings are missing, only the first is reported.
    const QString ausente = net::missingMiddlewareSettings(texto).value(0);
    if (!ausente.isEmpty())
        throw std::runtime_error(ausente.toStdString());
    delimitador = texto("edoc_delimitador");
    m_ambiente = texto("identificacao_ambiente_nfe");
    m_middleware =
        net::middlewareClient(texto, net::ClientSettings::read(shell::DeploymentSettings::file()));
}

// Switches the folder mode's widgets as one group. b_arquivo is left out because it belongs to the
// file mode, so callers set it separately.
void TF_Dados_XML::mostraControlesPasta(bool visivel)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblChaveAcesso, edtChaveAcesso, lblCaminhoBackup,
                                          edtCaminhoBackup, btnImportacaoPasta, btnCaminhoBackup})
        w->setVisible(visivel);
}

void TF_Dados_XML::modoArquivoCTe()
{
    lblComando->setCaption(QStringLiteral("Arquivo XML"));
    b_arquivo->setVisible(true);
    mostraControlesPasta(false);
    edt_ChaveAcesso->clear();
}

// Brings back the paths stored by the folder buttons and by the exit handlers; both edits become
// empty if nothing was stored.
void TF_Dados_XML::preenchePasta()
{
    edt_ChaveAcesso->setText(xmlimport::lePreferencia(QStringLiteral("caminho")));
    edtCaminhoBackup->setText(xmlimport::lePreferencia(QStringLiteral("caminhoBackup")));
}

void TF_Dados_XML::modoPastaCTe()
{
    lblComando->setCaption(QStringLiteral("Caminho"));
    mostraControlesPasta(true);
    b_arquivo->setVisible(false);
    preenchePasta();
}

// Adapts the fields to the chosen document type. Choosing NFe disables the file or folder group
// but leaves its choice alone, so the CTe branch has to look at it again.
void TF_Dados_XML::RGPTIPOClick()
{
    if (RGPTIPO->itemIndex() == 0) {
        lblComando->setCaption(QStringLiteral("Chave de Acesso"));
        b_arquivo->setVisible(false);
        RGTipoImportacao->setEnabled(false);
        mostraControlesPasta(false);
        edt_ChaveAcesso->clear();
    } else {
        lblComando->setCaption(QStringLiteral("Arquivo XML"));
        b_arquivo->setVisible(true);
        RGTipoImportacao->setEnabled(true);
        // Folder may still be selected from an earlier visit to CTe, in which case the folder
        // fields and stored paths come back.
        if (RGTipoImportacao->itemIndex() == 1) {
            mostraControlesPasta(true);
            b_arquivo->setVisible(false);
            preenchePasta();
        } else {
            mostraControlesPasta(false);
            edt_ChaveAcesso->clear();
        }
    }
    // Cleared in every branch, so a search key typed for one mode does not carry over to another.
    edtChaveAcesso->clear();
}

void TF_Dados_XML::RGTipoImportacaoClick()
{
    if (RGTipoImportacao->itemIndex() == 1)
        modoPastaCTe();
    else
        modoArquivoCTe();
    edtChaveAcesso->clear();
}

void TF_Dados_XML::b_arquivoClick()
{
    const QString escolhido =
        ui::dialogs().openFileName(QStringLiteral("Abrir"), QStringLiteral("xml (*.xml)"));
    // An empty name means the dialog was cancelled, and the edit then keeps its text. In folder
    // mode the edit holds a folder, which a file name must not replace.
    if (!escolhido.isEmpty() && RGTipoImportacao->itemIndex() != 1)
        edt_ChaveAcesso->setText(xmlimport::comExtensaoXml(escolhido));
}

void TF_Dados_XML::btnImportacaoPastaClick()
{
    // The stored folder is where browsing begins. Cancelling gives an empty string, and then
    // neither the edit nor the preference changes.
    const QString escolhida = ui::dialogs().folderName(
        QStringLiteral("Selecione uma pasta"), xmlimport::lePreferencia(QStringLiteral("caminho")));
    if (escolhida.isEmpty())
        return;
    edt_ChaveAcesso->setText(escolhida);
    xmlimport::gravaPreferencia(QStringLiteral("caminho"), escolhida);
}

void TF_Dados_XML::btnCaminhoBackupClick()
{
    const QString escolhida =
        ui::dialogs().folderName(QStringLiteral("Selecione uma pasta"),
                                 xmlimport::lePreferencia(QStringLiteral("caminhoBackup")));
    if (escolhida.isEmpty())
        return;
    edtCaminhoBackup->setText(escolhida);
    xmlimport::gravaPreferencia(QStringLiteral("caminhoBackup"), escolhida);
}

// Remembers what was typed for a CT-e; for an NF-e the same edit holds an access key, which must
// not end up stored as a path.
void TF_Dados_XML::edt_ChaveAcessoExit()
{
    if (RGPTIPO->itemIndex() != 1 || edt_ChaveAcesso->text().isEmpty())
        return;
    // The extension is completed for a single file only, since a folder name would be spoiled by
    // it.
    if (RGTipoImportacao->itemIndex() == 0)
        edt_ChaveAcesso->setText(xmlimport::comExtensaoXml(edt_ChaveAcesso->text()));
    xmlimport::gravaPreferencia(QStringLiteral("caminho"), edt_ChaveAcesso->text());
}

void TF_Dados_XML::edtCaminhoBackupExit()
{
    // An emptied edit is not stored, so the last backup folder is offered again next time.
    if (RGPTIPO->itemIndex() != 1 || edtCaminhoBackup->text().isEmpty())
        return;
    xmlimport::gravaPreferencia(QStringLiteral("caminhoBackup"), edtCaminhoBackup->text());
}

void TF_Dados_XML::FormKeyDown(QObject *, int &key, Qt::KeyboardModifiers shift)
{
    // The modifiers are compared for equality, so Ctrl+Shift+M with Alt held as well does not
    // match.
    if (key != Qt::Key_M || shift != (Qt::ControlModifier | Qt::ShiftModifier))
        return;
    // Importing a local file as if the middleware had sent it is for tests alone.
    if (!os::isTestBuild())
        return;
    // While this is on, recuperaNFe takes the text of edt_ChaveAcesso as a file name instead of
    // asking the middleware for a key.
    vAtivaModoDesenvolvedor = !vAtivaModoDesenvolvedor;
    setCaption(vAtivaModoDesenvolvedor ? QStringLiteral("Dados XML - Modo Desenvolvedor Ativado")
                                       : QStringLiteral("Dados XML"));
}

// Each type uses its own argument: an NF-e is read from the bytes and a CT-e from the text.
// Callers pass an empty value for the other one.
QString TF_Dados_XML::retornaVersao(const QString &textoCTe, const QByteArray &documentoNFe) const
{
    return RGPTIPO->itemIndex() == 0 ? xml::versaoNFe(documentoNFe) : xml::versaoCTe(textoCTe);
}

// Can be called at any time, as resetting an empty pointer does nothing; error paths therefore
// need not know whether a form was created.
void TF_Dados_XML::liberaFormulario()
{
    m_mapeamento.reset();
}

// Creates the form for the layout, gives it the document and runs ExecutaWS. An unsupported
// version or a layout without a form gives a warning and false; exceptions go on to the recover
// method that called.
bool TF_Dados_XML::entregaAoFormulario(xmlimport::TipoDocumento tipo, const QString &versao,
                                       const QString &texto, const QByteArray &bytes)
{
    const std::optional<xmlimport::LayoutMapeamento> layout =
        xmlimport::layoutDaVersao(tipo, versao);
    if (!layout) {
        ui::showWarning(QStringLiteral("Versão de XML não suportada! Apenas permitida versão "
                                       "2.00, 3.10 e 4.00 do layout da NFe!"));
        return false;
    }
    // The assignment below would free the old form only after the new one exists, so it is
    // released first to keep two from being alive together.
    liberaFormulario();
    m_mapeamento = xmlimport::createMappingForm(*layout, this, *this);
    if (!m_mapeamento) {
        ui::showWarning(xmlimport::textoLayoutIndisponivel(versao));
        return false;
    }
    // A null array, not merely an empty one, says that the document comes as text. CT-e calls and
    // UTF-16 replies take this path.
    if (bytes.isNull())
        m_mapeamento->setXMLDocument1(texto);
    else
        m_mapeamento->setXMLBytes(bytes);
    if (*layout == xmlimport::LayoutMapeamento::Primeira && tipo == xmlimport::TipoDocumento::NFe)
        m_mapeamento->SetChaveNFe(edt_ChaveAcesso->text().trimmed());
    // Comes last because the document, and the key where one is set, must already be in the form
    // when it runs.
    m_mapeamento->ExecutaWS();
    return true;
}

bool TF_Dados_XML::inicializaDePara(const QString &textoCTe)
{
    return entregaAoFormulario(xmlimport::TipoDocumento::CTe, retornaVersao(textoCTe, QByteArray()),
                               textoCTe, QByteArray());
}

QByteArray TF_Dados_XML::requisitaNFe(const QString &chave) const
{
    // The client exists only after preparaImportacao, and the parameters read below come from the
    // query opened there.
    if (!m_middleware)
        throw std::runtime_error("O diálogo de importação não foi preparado para uma empresa.");
    const QString grupo = Q_ParametrosEDoc->fieldByName(QStringLiteral("xml_grupo")).asString();
    const QString cnpj = Q_ParametrosEDoc->fieldByName(QStringLiteral("cnpj")).asString();
    return m_middleware->get(QStringLiteral("/ManagerAPIWeb/nfe/xml"),
                             {{QStringLiteral("ChaveNota"), chave},
                              {QStringLiteral("encode"), QStringLiteral("true")},
                              {QStringLiteral("grupo"), grupo},
                              {QStringLiteral("cnpj"), cnpj}});
}

// Finds the file for the typed key in the folder, loads it and notes where it came from for
// moverXML. Unlike the other two recover methods it shows no message for an exception, but just
// frees the form and passes it on.
bool TF_Dados_XML::recuperaCTePasta()
{
    const QString pasta = edt_ChaveAcesso->text();
    const QString nome = xmlimport::ultimoArquivoComChave(pasta, edtChaveAcesso->text());
    if (nome.isEmpty()) {
        ui::showWarning(QStringLiteral("Arquivo xml não encontrado!"));
        return false;
    }
    try {
        QByteArray bytes;
        const QString texto =
            textoDoArquivo(QDir(pasta).filePath(nome),
                           browse::tamanhoMaximoXml(Q_ParametrosEDoc->database()), &bytes);
        // mkpath creates missing parent folders too and succeeds when the folder already exists.
        QDir().mkpath(edtCaminhoBackup->text());
        // The source details are stored before the mapping form is created, so they are in place
        // while it runs. sXML keeps the bytes as read, not the decoded text.
        sXML = bytes;
        CaminhoChaveAcesso = pasta;
        CaminhoChaveAcessoBackup = edtCaminhoBackup->text();
        NomeArquivo = nome;
        return inicializaDePara(texto);
    } catch (const std::exception &) {
        liberaFormulario();
        throw;
    }
}

// The whole file goes to the form as text. On failure the form is freed, the message shown and the
// exception rethrown, so importa() ends there and its later checks are skipped.
bool TF_Dados_XML::recuperaCTeArquivo()
{
    try {
        return inicializaDePara(textoDoArquivo(
            edt_ChaveAcesso->text(), browse::tamanhoMaximoXml(Q_ParametrosEDoc->database())));
    } catch (const std::exception &error) {
        liberaFormulario();
        ui::showError(textoDe(error), QStringLiteral("Erro ao Recuperar XML do Cte! "));
        throw;
    }
}

bool TF_Dados_XML::recuperaNFe()
{
    try {
        // Both sources deliver raw bytes, so a local file in developer mode goes through the same
        // checks as a middleware reply.
        QByteArray bytes = vAtivaModoDesenvolvedor
                               ? lido(xmlimport::comExtensaoXml(edt_ChaveAcesso->text()),
                                      browse::tamanhoMaximoXml(Q_ParametrosEDoc->database()))
                               : requisitaNFe(edt_ChaveAcesso->text());
        // The reply is checked, its version read and the form's parse made on the bytes: the
        // document is neither decoded into text nor encoded again. A UTF-16 reply goes as text.
        xml::checkText(bytes);
        // In an ASCII-compatible encoding a pipe is one byte that can be searched for and removed
        // directly. In UTF-16 each character takes at least two bytes, so that reply has to be
        // decoded first.
        const bool porBytes = xml::asciiCompatible(bytes);
        QString texto;
        if (!porBytes) {
            texto = xml::decodeText(bytes).remove(u'|');
            // The UTF-8 copy serves the document test and the version lookup; the form itself gets
            // texto.
            bytes = texto.toUtf8();
        } else if (bytes.contains('|')) {
            bytes.removeIf([](char c) { return c == '|'; });
        }
        // What is not a document is taken as a status reply of the middleware, and verificaRetorno
        // turns an error in it into a RetornoErro.
        if (!xmlimport::ehDocumento(bytes)) {
            try {
                xmlimport::verificaRetorno(porBytes ? xml::decodeText(bytes) : texto, delimitador);
            } catch (const xmlimport::RetornoErro &erro) {
                if (erro.naoEncontrada())
                    ui::showWarning(erro.texto());
                // Goes to the outer handler, which frees the form and reports the error like any
                // other failure.
                throw;
            }
        }
        return entregaAoFormulario(xmlimport::TipoDocumento::NFe, retornaVersao(QString(), bytes),
                                   texto, porBytes ? bytes : QByteArray());
    } catch (const std::exception &error) {
        liberaFormulario();
        ui::showError(textoDe(error), QStringLiteral("Erro ao importar XML"));
        throw;
    }
}

// Returns true only after the mapping form was shown and closed. A refused input or document gives
// false after a message, while read errors leave as exceptions.
bool TF_Dados_XML::importa()
{
    const bool nfe = RGPTIPO->itemIndex() == 0;
    // The type is tested as well, because the disabled group can still stand on folder while NFe
    // is selected.
    const bool pasta = !nfe && RGTipoImportacao->itemIndex() == 1;
    // The key, path or file must be given.
    if (edt_ChaveAcesso->text().trimmed().isEmpty()) {
        ui::showWarning(
            nfe ? QStringLiteral("É necessário informar uma chave de acesso! Por favor Verifique!")
            : pasta ? QStringLiteral("É necessário informar o caminho! Por favor Verifique!")
                    : QStringLiteral("É necessário informar um arquivo XML CTe válido! Por favor "
                                     "Verifique!"));
        return false;
    }
    // A folder import needs its backup path.
    if (pasta) {
        if (edtCaminhoBackup->text().trimmed().isEmpty()) {
            ui::showWarning(QStringLiteral(
                "É necessário informar o caminho de backup dos arquivos! Por favor Verifique!"));
            edtCaminhoBackup->setFocus();
            return false;
        }
        if (edtChaveAcesso->text().trimmed().isEmpty()) {
            ui::showWarning(QStringLiteral(
                "É necessário informar a chave a ser localizada! Por favor Verifique!"));
            edtChaveAcesso->setFocus();
            return false;
        }
        // The text is measured with its blanks, so a 44-digit key with a trailing space counts 45
        // and is refused.
        if (edtChaveAcesso->text().size() != 44) {
            ui::showWarning(QStringLiteral("Informe uma chave válida! Por favor Verifique!"));
            edtChaveAcesso->setFocus();
            return false;
        }
    }
    // A file must exist.
    if (!nfe && !pasta) {
        // The completed name is written back to the edit, so the file tested here is the one
        // recuperaCTeArquivo opens.
        edt_ChaveAcesso->setText(xmlimport::comExtensaoXml(edt_ChaveAcesso->text()));
        if (!QFileInfo(edt_ChaveAcesso->text()).isFile()) {
            ui::showError(QStringLiteral("Arquivo Inexistente !"));
            edt_ChaveAcesso->setFocus();
            return false;
        }
    }
    // The document is read.
    const bool recuperado = nfe ? recuperaNFe() : pasta ? recuperaCTePasta() : recuperaCTeArquivo();
    // The pointer is tested too, because the checks that follow dereference it.
    if (!recuperado || !m_mapeamento) {
        liberaFormulario();
        return false;
    }
    // An NF-e already entered for the company is refused.
    if (nfe) {
        Q_ConsultaNota->close();
        Q_ConsultaNota->paramByName(QStringLiteral("codigo_empresa"))
            .setAsFloat(codEmpresa.toDouble());
        Q_ConsultaNota->paramByName(QStringLiteral("chave_acesso"))
            .setAsString(edt_ChaveAcesso->text());
        Q_ConsultaNota->open();
        if (!Q_ConsultaNota->isEmpty()) {
            // The values are copied before the query is closed, since its fields can't be read
            // afterwards.
            const QString documento =
                Q_ConsultaNota->fieldByName(QStringLiteral("NOTA_ENTRADA")).asString();
            const QString entrada =
                Q_ConsultaNota->fieldByName(QStringLiteral("DATA_ENTRADA")).asString();
            Q_ConsultaNota->close();
            liberaFormulario();
            ui::showError(
                QStringLiteral("Uma nota de entrada com esta chave de acesso já existe "
                               "cadastrada no sistema\r\rDocumento: %1\rData de Entrada: %2")
                    .arg(documento, entrada));
            return false;
        }
        Q_ConsultaNota->close();
    }
    // The company's tax id.
    Q_CNPJDestinatario->close();
    Q_CNPJDestinatario->paramByName(QStringLiteral("codigo_empresa"))
        .setAsFloat(codEmpresa.toDouble());
    Q_CNPJDestinatario->open();
    // A company without a row gives an empty tax id, which then differs from that of any document
    // naming one.
    const QString cgc = Q_CNPJDestinatario->isEmpty()
                            ? QString()
                            : Q_CNPJDestinatario->fieldByName(QStringLiteral("CGC")).asString();
    Q_CNPJDestinatario->close();
    if (nfe) {
        // In production the recipient must be the company.
        if (FCNPJDestinatario != cgc && m_ambiente == QLatin1String("1")) {
            // Reached only when the environment is 1. With any other value a different recipient
            // is let through, so test documents can be opened.
            liberaFormulario();
            ui::showError(QStringLiteral("CNPJ do Destinatário da Nota não confere com a Empresa "
                                         "selecionada."),
                          QStringLiteral("Erro"));
            return false;
        }
        // The NF-e's supplier by the issuer's tax id.
        db::Query fornecedor;
        fornecedor.setSql(QString::fromUtf8(xmlimport::dadosxmlsql::Fornecedor));
        // The issuer's tax id comes from the loaded document, so this lookup can't be moved ahead
        // of the reading.
        fornecedor.paramByName(QStringLiteral("CGC")).setAsString(m_mapeamento->CNPJEmitente());
        fornecedor.open();
        if (fornecedor.isEmpty()) {
            liberaFormulario();
            ui::showInformation(QStringLiteral("Fornecedor não cadastrado"),
                                QStringLiteral("Importação XML"));
            return false;
        }
        // Set before the mapping form is shown, so it works with the right supplier from the
        // start.
        m_mapeamento->setCodigoFornecedor(
            fornecedor.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asFloat());
    } else {
        // A CT-e's payer must be the company.
        const QString tomador = m_mapeamento->CNPJEmitenteCTe();
        // This comparison applies in every environment, unlike the recipient check of an NF-e.
        if (tomador != cgc) {
            liberaFormulario();
            ui::showError(
                QStringLiteral("CNPJ do Tomador (%1) não confere com a Empresa "
                               "selecionada (%2)")
                    .arg(xmlimport::cnpjFormatado(tomador), xmlimport::cnpjFormatado(cgc)),
                QStringLiteral("Erro"));
            return false;
        }
    }
    // The user is told what to type first.
    ui::showInformation(QStringLiteral("Por favor, informe a data de entrada e a categoria de "
                                       "entrada da nota para que os itens sejam exibidos!"));
    // The mapping form, modal.
    m_mapeamento->form()->showModal();
    // showModal has returned, so nothing needs the form any longer and the next import starts
    // without one.
    liberaFormulario();
    return true;
}

void TF_Dados_XML::B_ImportaClick()
{
    // The focus returns for the next key or path after a completed import only; a refusal may have
    // put it on the field to correct.
    if (importa())
        edt_ChaveAcesso->setFocus(); // 12
}

// Relies on the members that recuperaCTePasta stored. An empty NomeArquivo means no folder import
// has found a file yet, and the call then does nothing, as it does for an NF-e or a single file.
void TF_Dados_XML::moverXML()
{
    if (RGPTIPO->itemIndex() != 1 || RGTipoImportacao->itemIndex() != 1 || NomeArquivo.isEmpty())
        return;
    xmlimport::moveArquivoParaBackup(CaminhoChaveAcesso, NomeArquivo, CaminhoChaveAcessoBackup,
                                     sXML);
}

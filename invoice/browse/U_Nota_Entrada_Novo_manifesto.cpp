// The middleware connection, the manifest of the ticked keys, the forced download and the
// manual load of an XML.
#include "U_Nota_Entrada_Novo.h"
#include "U_Notas_Destinadas_Mde.h"
#include "manifestosql.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/net/middleware.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/memo.h>
#include <platform/ui/panel.h>
#include <platform/ui/progressbar.h>
#include <platform/ui/richedit.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/ui/waitcursor.h>
#include <shell/deploymentsettings.h>
#include <shell/error.h>

#include <QFile>

#include <memory>

namespace {

// Shown when a command is given too many keys, and by the download also when no authorised row is
// ticked.
const QString kLimiteChaves = QStringLiteral("Selecione no mímino 1 chave e no máximo 50 chaves.");
// Shared by the manifest and the download. Both test with a greater-than, so 50 keys pass and 51
// are refused.
constexpr int kMaximoChaves = 50;

// These labels are compared with the dialog's item text and looked up with findText, so they must
// match the items of ComboBox1 letter for letter. A changed label there silently stops matching
// here.
const QString kConhecimento = QStringLiteral("Conhecimento da Operação");
const QString kDesconhecimento = QStringLiteral("Desconhecimento da Operação");
const QString kNaoRealizada = QStringLiteral("Operação não realizada");
const QString kDesacordo = QStringLiteral("Desacordo");

// The NF-e event code of a dialog item; "Desacordo" is the CT-e's only event.
QString codigoEventoNFe(const QString &item)
{
    // The match is on the whole item text, accents and case included.
    if (item == kConhecimento)
        return QStringLiteral("2");
    if (item == QStringLiteral("Confirmação da Operação"))
        return QStringLiteral("1");
    if (item == kDesconhecimento)
        return QStringLiteral("3");
    if (item == kNaoRealizada)
        return QStringLiteral("4");
    // Any other text gives an empty code. b_downloadClick runs the same ExecutarMde block with an
    // empty event to ask for the XML, so a new NF-e item in the dialog needs its own code above.
    return {};
}

// The progress bar is hidden again on every exit of a run.
class ProgressoVisivel
{
public:
    ProgressoVisivel(ui::ProgressBar *barra, int maximo) : m_barra(barra)
    {
        // The callers pass the count less one, so that the last loop index fills the bar: three
        // keys give a range of 0 to 2. A count of zero would give -1, which is raised to 0.
        m_barra->setRange(0, std::max(0, maximo));
        m_barra->setPosition(0);
        m_barra->setVisible(true);
    }
    ~ProgressoVisivel() { m_barra->setVisible(false); }
    // A copy would hide the bar when it is destroyed, while the run it was copied from is still
    // going.
    ProgressoVisivel(const ProgressoVisivel &) = delete;
    ProgressoVisivel &operator=(const ProgressoVisivel &) = delete;

private:
    // Borrowed: the bar belongs to the form's panel and must outlive this object.
    ui::ProgressBar *m_barra;
};

} // namespace

// Creates the manifest, download and load buttons with the progress bar and wires each click to
// its handler. The handlers' progress display needs ProgressBar1, so this must have run before any
// of them is called.
void TF_Nota_Entrada_Novo::buildManifesto()
{
    // Beside the period on the tab's filter panel.
    auto *painel =
        tsImportacaoXML->findChild<ui::Panel *>(QStringLiteral("pnFiltrosImportacaoXML"));
    b_mde = new ui::SpeedButton(painel, QStringLiteral("b_mde"), QStringLiteral("MDe"));
    b_mde->setHint(QStringLiteral("Manifestação"));
    // The positions are fixed and leave a gap of 4: this button ends at 320 + 70 = 390 and the
    // next begins at 394. Widening one means moving those to its right.
    b_mde->setBounds(320, 5, 70, 24);
    b_download =
        new ui::SpeedButton(painel, QStringLiteral("b_download"), QStringLiteral("Download XML"));
    b_download->setHint(QStringLiteral("Forçar download do XML no servidor"));
    b_download->setBounds(394, 5, 100, 24);
    SpeedButton3 =
        new ui::SpeedButton(painel, QStringLiteral("SpeedButton3"), QStringLiteral("Carga XML"));
    SpeedButton3->setHint(QStringLiteral("Fazer carga do XML manualmente"));
    SpeedButton3->setBounds(498, 5, 90, 24);
    ProgressBar1 = new ui::ProgressBar(painel, QStringLiteral("ProgressBar1"));
    ProgressBar1->setBounds(592, 8, 150, 18);
    // Stays hidden until a ProgressoVisivel shows it for a run.
    ProgressBar1->setVisible(false);
    b_mde->onClick = [this] { b_mdeClick(); };
    b_download->onClick = [this] { b_downloadClick(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
}

// Loads the settings of the selected company and builds the middleware client from them, leaving
// IdHTTP1, ServerURL and e_delimitador ready for the calling command. Throws when a required
// setting is missing, so a caller that gets past it has a client and an address.
void TF_Nota_Entrada_Novo::ConectaEDoc()
{
    // Comes first because all the values below, and those the callers read from Q_ParametrosEDoc
    // afterwards, must be of the company selected now.
    reabreParametrosEDoc(empresaSelecionada());
    // Reads a settings column as text, or an empty string when the company has no settings row.
    // The same reader is handed to the middleware functions, so they see a missing row as missing
    // settings and not as an error.
    const auto texto = [this](const char *coluna) {
        return Q_ParametrosEDoc->isEmpty()
                   ? QString()
                   : Q_ParametrosEDoc->fieldByName(QString::fromLatin1(coluna)).value().toString();
    };
    // Every missing setting is logged before the exception below, so the user sees the full list
    // at once.
    const QStringList ausentes = net::missingMiddlewareSettings(texto);
    for (const QString &ausente : ausentes)
        EscreveResultado(ausente, ui::clRed);
    // ExecutaManifesto needs this to recognise an authorised reply; without a configured value it
    // looks for "AUTORIZADA|".
    e_delimitador = texto("edoc_delimitador");
    if (e_delimitador.isEmpty())
        e_delimitador = QStringLiteral("|");
    const QString cnpj = texto("cnpj");
    // IdHTTP1 and ServerURL are assigned only past this point: a call that fails here leaves both
    // as they were.
    if (!ausentes.isEmpty())
        throw shell::Error(QStringLiteral("Atenção! Host não configurado para CNPJ ") + cnpj);
    // The client holds the headers and Basic credentials of the settings, sent with every
    // request; an https host is used as written, its certificate checked.
    IdHTTP1 =
        net::middlewareClient(texto, net::ClientSettings::read(shell::DeploymentSettings::file()));
    ServerURL = IdHTTP1->serverUrl();
    EscreveResultado(QStringLiteral("Conectado no e-Doc (") + ServerURL +
                         QStringLiteral("). CNPJ: ") + cnpj,
                     ui::clBlack);
}

// Checks the ticked rows, fills the manifest dialog with their keys, and on Ok hands over to
// ExecutaManifesto, which reads the user's choices back from that dialog while it is still alive.
void TF_Nota_Entrada_Novo::b_mdeClick()
{
    // With no search open or no rows found there is nothing to tick, and the click does nothing.
    if (!Q_ImportaXML->isActive() || Q_ImportaXML->isEmpty())
        return;
    const QList<LinhaMarcada> linhas = linhasMarcadas();
    if (linhas.isEmpty()) {
        EscreveResultado(QStringLiteral("Nenhuma nota foi selecionada para Manifestar!"),
                         ui::clRed);
        throw db::Abort();
    }
    // "Selecionar Todos" does not check kinds: NF-e keys must never reach the CT-e call.
    if (misturaEspecies(linhas)) {
        EscreveResultado(textoMisturaEspecies(), ui::clRed);
        throw db::Abort();
    }
    // Before the dialog is made, since the time zone shown in it comes from the settings row this
    // loads.
    ConectaEDoc();
    // The manifest dialog lives for one command; its global is cleared with it.
    const std::unique_ptr<TF_Notas_Destinadas_Mde> dialogo(
        ui::createForm<TF_Notas_Destinadas_Mde>(this));
    // ExecutaManifesto reaches the dialog through this global, so it must be set before that call.
    F_Notas_Destinadas_Mde = dialogo.get();
    TF_Notas_Destinadas_Mde *f = dialogo.get();
    const db::Field &fuso = Q_ParametrosEDoc->fieldByName(QStringLiteral("fuso_horario"));
    // With no time zone configured the dialog keeps the text it was created with.
    if (!fuso.isNull())
        f->edFuso->setText(fuso.asString());
    // One key to a line; ExecutaManifesto sends the lines of this memo, not the ticked rows.
    f->Memo1->clear();
    for (const LinhaMarcada &l : linhas)
        f->Memo1->addLine(l.chave);
    // the kind and the flags are the last ticked row's
    const QString especie = linhas.last().especie;
    // The mixture check above makes the kind the same for all rows, but the two flags may differ
    // between rows; the last row's values go out with every key.
    const QString xmlInvalido = linhas.last().arquivoXmlInvalido;
    const QString cienciaConfirmada = linhas.last().cienciaOperacaoConfirmada;
    redtResultado->clearLines();
    if (linhas.size() > kMaximoChaves) {
        EscreveResultado(kLimiteChaves, ui::clRed);
        throw db::Abort();
    }
    // Any kind but CT-e starts on the first item and loses "Desacordo", which has no NF-e code. A
    // CT-e is locked on "Desacordo", its only event.
    if (especie != QLatin1String("CTE")) {
        f->ComboBox1->setItemIndex(0);
        f->ComboBox1->setEnabled(true);
        f->ComboBox1->removeItem(f->ComboBox1->findText(kDesacordo));
    } else {
        f->ComboBox1->setItemIndex(f->ComboBox1->findText(kDesacordo));
        f->ComboBox1->setEnabled(false);
    }
    // Closing the dialog any other way sends nothing.
    if (f->showModal() == ui::ModalResult::Ok)
        ExecutaManifesto(especie, xmlInvalido, cienciaConfirmada);
}

// For each key, notes the latest history id, runs the manifest block, then looks for a history row
// newer than that id and judges success by the text in it. The blocks return nothing that is read
// here: the history row is the only reply.
void TF_Nota_Entrada_Novo::ExecutaManifesto(const QString &especie, const QString &xmlInvalido,
                                            const QString &cienciaConfirmada)
{
    // The keys, the event and the justification are the open dialog's.
    TF_Notas_Destinadas_Mde *f = F_Notas_Destinadas_Mde;
    ui::WaitCursor ampulheta;
    redtResultado->clearLines();
    // Called after the log is cleared, so the connection line stays at the head of this run's
    // messages.
    ConectaEDoc();
    const QStringList chaves = f->Memo1->lines();
    ProgressoVisivel progresso(ProgressBar1, int(chaves.size()) - 1);
    const QString evento = f->ComboBox1->text();
    const QVariant empresa = empresaSelecionada();
    db::Database &db = Q_ParametrosEDoc->database();
    bool sucesso = false;
    for (qsizetype i = 0; i < chaves.size(); ++i) {
        // Blank lines in the memo are skipped and spaces around a key are dropped, as the key is
        // used to find the history rows.
        const QString chave = chaves[i].trimmed();
        if (chave.isEmpty())
            continue;
        ProgressBar1->setPosition(int(i));
        // Must be read before the block runs; read after it, the new row would itself count as the
        // previous one and the reply would be missed.
        const QVariant idAnterior =
            db.value(QString::fromUtf8(browse::manifestoSql::UltimoHistorico),
                     {{QStringLiteral("chave"), chave}});
        // A kind that is neither NFE nor CTE makes no call and goes straight to the reply lookup.
        if (especie == QLatin1String("NFE")) {
            // Only these two events carry a justification; for the others an empty one is sent,
            // whatever text Memo2 holds.
            const bool justifica = evento == kDesconhecimento || evento == kNaoRealizada;
            EscreveResultado(QStringLiteral("Chave: ") + chave, ui::clBlack);
            EscreveResultado(QStringLiteral("Enviando MDe a Sefaz..."), ui::clBlue);
            db.runBlock(QString::fromUtf8(browse::manifestoSql::ExecutarMde),
                        db::Binds{{QStringLiteral("pn_cod_empresa"), empresa.toInt()},
                                  {QStringLiteral("pv_tipo_consulta"), especie},
                                  {QStringLiteral("pv_chave"), chave},
                                  {QStringLiteral("pv_manifesto"), codigoEventoNFe(evento)},
                                  {QStringLiteral("pv_justificativa"),
                                   justifica ? f->Memo2->text() : QString()},
                                  {QStringLiteral("pv_manifesto_terc"), cienciaConfirmada},
                                  {QStringLiteral("pv_xml_invalido_resolve"), xmlInvalido}});
        } else if (especie == QLatin1String("CTE")) {
            // No event code is passed here, and the justification always goes along.
            db.runBlock(QString::fromUtf8(browse::manifestoSql::ManifestoIndividual),
                        db::Binds{{QStringLiteral("pv_manifesto_tipo"), QStringLiteral("1")},
                                  {QStringLiteral("pv_tipo_consulta"), especie},
                                  {QStringLiteral("pv_chave"), chave},
                                  {QStringLiteral("pv_codigo_empresa"), empresa.toInt()},
                                  {QStringLiteral("pv_justificativa"), f->Memo2->text()}});
        }
        // Only a history row the call wrote is its reply: an older one would read as success.
        const std::optional<QVariantMap> resposta = db.optionalRow(
            QString::fromUtf8(browse::manifestoSql::ResultadoCiencia),
            {{QStringLiteral("chave"), chave}, {QStringLiteral("id_anterior"), idAnterior}});
        if (!resposta) {
            EscreveResultado(
                QStringLiteral("Nenhum retorno do manifesto para a chave %1.").arg(chave),
                ui::clRed);
            // A key without a reply does not stop the run; the next one is still sent.
            continue;
        }
        const QString retorno = resposta->value(QStringLiteral("webservice_retorno")).toString();
        // The delimiter or comma must follow the word directly: with the default delimiter
        // "AUTORIZADA|" and "AUTORIZADA," match, and the bare word does not.
        if (retorno.contains(QStringLiteral("AUTORIZADA") + e_delimitador) ||
            retorno.contains(QLatin1String("AUTORIZADA,"))) {
            EscreveResultado(QStringLiteral("Operação executada com sucesso!"), ui::clGreen);
            sucesso = true;
        }
        // An event already registered counts as done, so repeating a manifest is not reported as a
        // failure.
        if (retorno.contains(QLatin1String("Duplicidade de evento"))) {
            EscreveResultado(QStringLiteral("Essa operação já foi executada!"), ui::clGreen);
            sucesso = true;
        }
        // The tests are not exclusive and run in order: a reply holding both a success mark and a
        // rejection logs both lines and ends as not successful.
        if (retorno.contains(QLatin1String("REJEITADA"))) {
            EscreveResultado(retorno, ui::clRed);
            sucesso = false;
        }
        if (retorno.contains(QLatin1String("EXCEPTION"))) {
            EscreveResultado(retorno, ui::clRed);
            sucesso = false;
        }
    }
    ProgressBar1->setVisible(false);
    if (sucesso && evento == kConhecimento)
        EscreveResultado(
            QStringLiteral("O próximo passo é o Download XML, atualize a pesquisa (F3). "
                           "Recomendamos aguardar alguns minutos, porque mesmo após o manifesto, a "
                           "SEFAZ pode demorar para disponibilizar o XML para Download."),
            ui::clBlue);
}

// Asks for the XML of every ticked authorised row not yet exported and reports the state of each.
// b_importa_notaClick also calls it for a row without XML; it then works on all the ticked rows,
// and clears the log, not just on that row's key.
void TF_Nota_Entrada_Novo::b_downloadClick()
{
    ui::WaitCursor ampulheta;
    redtResultado->clearLines();
    QList<LinhaMarcada> autorizadas;
    QString especie, xmlInvalido;
    for (const LinhaMarcada &l : linhasMarcadas()) {
        // Rows in another situation are left out silently, and so do not count towards the limit.
        if (l.situacao != QLatin1String("AUTORIZADA"))
            continue;
        autorizadas.append(l);
        especie = l.especie;
        xmlInvalido = l.arquivoXmlInvalido;
    }
    // Unlike the manifest, this one message covers both ends: 0 and 51 rows are refused, 1 to 50
    // pass.
    if (autorizadas.isEmpty() || autorizadas.size() > kMaximoChaves) {
        EscreveResultado(kLimiteChaves, ui::clRed);
        throw db::Abort();
    }
    if (misturaEspecies(autorizadas)) {
        EscreveResultado(textoMisturaEspecies(), ui::clRed);
        throw db::Abort();
    }
    ConectaEDoc();
    ProgressoVisivel progresso(ProgressBar1, int(autorizadas.size()) - 1);
    const QVariant empresa = empresaSelecionada();
    db::Database &db = Q_ParametrosEDoc->database();
    const QString resultadoSql = QString::fromUtf8(browse::manifestoSql::ResultadoDownload);
    bool recebido = false;
    for (qsizetype i = 0; i < autorizadas.size(); ++i) {
        const QString chave = autorizadas[i].chave;
        if (chave.trimmed().isEmpty())
            continue;
        ProgressBar1->setPosition(int(i));
        // A missing row reads as empty text, which equals neither "S" nor "N", so a key with no
        // stored state is still requested below.
        const auto campo = [](const std::optional<QVariantMap> &linha, const char *nome) {
            return linha ? linha->value(QString::fromLatin1(nome)).toString() : QString();
        };
        std::optional<QVariantMap> resultado =
            db.optionalRow(resultadoSql, {{QStringLiteral("chave"), chave}});
        // An XML already exported or marked invalid is not requested again; the key only has its
        // present state reported.
        if (campo(resultado, "xml_exportado") != QLatin1String("S") &&
            campo(resultado, "arquivo_xml_invalido") != QLatin1String("S")) {
            EscreveResultado(
                QStringLiteral("Solicitando XML a Sefaz da chave'%1'. Aguarde...").arg(chave),
                ui::clBlue);
            // An empty event asks for the XML.
            db.runBlock(QString::fromUtf8(browse::manifestoSql::ExecutarMde),
                        db::Binds{{QStringLiteral("pn_cod_empresa"), empresa.toInt()},
                                  {QStringLiteral("pv_tipo_consulta"), especie},
                                  {QStringLiteral("pv_chave"), chave},
                                  {QStringLiteral("pv_manifesto"), QString()},
                                  {QStringLiteral("pv_justificativa"), QString()},
                                  {QStringLiteral("pv_manifesto_terc"), QString()},
                                  {QStringLiteral("pv_xml_invalido_resolve"), xmlInvalido}});
        }
        // Read again because the block may have changed the row; the messages below must describe
        // the state after the request.
        resultado = db.optionalRow(resultadoSql, {{QStringLiteral("chave"), chave}});
        const QString download = campo(resultado, "xml_download");
        const QString exportado = campo(resultado, "xml_exportado");
        // Checked first, so an invalid file is reported as such whatever the download flags say.
        // After it, N and N is unavailable, S and N is a failed export, S and S is success; any
        // other pair, such as the empty values of a missing row, means no document was found.
        if (campo(resultado, "arquivo_xml_invalido") == QLatin1String("S"))
            EscreveResultado(QStringLiteral("XML não disponível!") +
                                 campo(resultado, "webservice_retorno"),
                             ui::clRed);
        else if (download == QLatin1String("N") && exportado == QLatin1String("N"))
            EscreveResultado(QStringLiteral("XML não disponível ou com mais 6 meses de emissão."),
                             ui::clRed);
        else if (download == QLatin1String("S") && exportado == QLatin1String("N"))
            EscreveResultado(
                QStringLiteral("XML Autorizado o uso da NF-e e importado com falha na exportação "
                               "do arquivo,aguarde alguns minutos e solicite novamente."),
                ui::clPurple);
        else if (download != QLatin1String("S") || exportado != QLatin1String("S"))
            EscreveResultado(QStringLiteral("Nenhum documento Encontrado."), ui::clRed);
        else {
            EscreveResultado(QStringLiteral("XML exportado com sucesso!"), ui::clGreen);
            // Never set back within the run: one received XML is enough for the closing advice.
            recebido = true;
        }
    }
    ProgressBar1->setVisible(false);
    if (recebido)
        EscreveResultado(QStringLiteral("Pelo menos um XML foi recebido, atualize a pesquisa (F3), "
                                        "e importe Notas de Entrada."),
                         ui::clBlue);
}

// Sends an XML file chosen by the user to the middleware as a form field and logs the reply.
// Missing settings and an unreadable file raise errors, while a failed call is only logged.
void TF_Nota_Entrada_Novo::SpeedButton3Click()
{
    const QString arquivo =
        ui::dialogs().openFileName(QStringLiteral("Abrir"), QStringLiteral("xml (*.xml)"));
    // A cancelled dialog returns before the log is cleared, so the earlier messages stay.
    if (arquivo.isEmpty())
        return;
    redtResultado->clearLines();
    ConectaEDoc();
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw shell::Error(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivo));
    // Kept as raw bytes, with no text conversion on reading, so the encoding the XML declares
    // still fits its content.
    const QByteArray texto = file.readAll();
    EscreveResultado(QStringLiteral("Tentando importar arquivo XML para o eDoc..."), ui::clBlue);
    QString resposta;
    try {
        resposta = QString::fromUtf8(IdHTTP1->postForm(QStringLiteral("/ManagerAPIWeb/nfe/importa"),
                                                       {{QStringLiteral("arquivo"), texto}}));
    } catch (const std::exception &) {
        // The failure's text stays out of the log: one line says the call did not go through.
        EscreveResultado(QStringLiteral("Erro na comunicação com o Manager eDOC"), ui::clRed);
        return;
    }
    EscreveResultado(resposta, ui::clPurple);
    // The reply is shown whole above; finding "OK" anywhere in it, in capitals, is what adds the
    // advice to search again.
    if (resposta.contains(QLatin1String("OK")))
        EscreveResultado(QStringLiteral("Atualize a pesquisa (F3), e importe Notas de Entrada."),
                         ui::clBlue);
}

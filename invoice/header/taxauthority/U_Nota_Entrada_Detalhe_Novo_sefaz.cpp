// The tax-authority checks of a typed access key: the XML document service's
// destined documents of the company, the fiscal middleware's synchronisation when the service
// does not know the key, the result label with its icons, and the timer that clears it.
#include "ixrv.h"
#include "sefazmiddleware.h"
#include "sefazsql.h"
#include "taxauthorityroom.h"
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/clock.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/timer.h>
#include <platform/ui/vclcolor.h>
#include <platform/ui/waitcursor.h>
#include <shell/error.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace {

/// The pause between clearing the label and showing the middleware's outcome.
constexpr int pausaResultado = 300;

/// Enables the timer when the check or the synchronisation ends, also by an exception.
class ReativaTimer
{
public:
    // The timer is borrowed, not owned, and must outlive the guard.
    explicit ReativaTimer(ui::Timer *timer) : m_timer(timer) {}
    ~ReativaTimer() { m_timer->setEnabled(true); }
    // Not copyable, because a copy would enable the timer at the end of its own scope, possibly
    // while the work is still running.
    ReativaTimer(const ReativaTimer &) = delete;
    ReativaTimer &operator=(const ReativaTimer &) = delete;

private:
    ui::Timer *m_timer;
};

/// Only a whole access key goes into the service's condition: the condition is SQL text the
/// service runs, so anything else is never sent.
bool chaveCompleta(const QString &chave)
{
    // Static, so the pattern is built only once. A key of 43 digits, or one holding a letter,
    // fails, and ConsultaSituacaoSefaz then goes on as if the service had returned no documents.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{44}$"));
    return digitos.match(chave).hasMatch();
}

// Writes the day first with leading zeros: 5 March 2024 becomes 05/03/2024.
QString dataServico(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Creates the two result icons on Panel25, which must already exist, and then connects the
// controls. Both icons have the same bounds, so code that shows one has to hide the other.
void TF_Nota_Entrada_Detalhe_Novo::wireSefaz()
{
    SBResultadoSefazOk = new ui::SpeedButton(Panel25, QStringLiteral("SBResultadoSefazOk"),
                                             QStringLiteral("\u2714"));
    SBResultadoSefazOk->setBounds(334, 13, 22, 22);
    SBResultadoSefazOk->setFontColor(ui::clGreen);
    SBResultadoSefazOk->setVisible(false);
    SBResultadoSefazErro = new ui::SpeedButton(Panel25, QStringLiteral("SBResultadoSefazErro"),
                                               QStringLiteral("\u2716"));
    SBResultadoSefazErro->setBounds(334, 13, 22, 22);
    SBResultadoSefazErro->setFontColor(ui::clRed);
    SBResultadoSefazErro->setVisible(false);
    wireConsultaSefaz();
}

void header::TaxAuthorityRoom::wireConsultaSefaz()
{
    SBConsultaSEFAZ->setHint(QStringLiteral("Consultar situação da Nota na SEFAZ."));
    SBSinconizaSEFAZ->setHint(QStringLiteral("Sincronizar com SEFAZ."));
    SBConsultaSEFAZ->onClick = [this] { SBConsultaSEFAZClick(); };
    SBSinconizaSEFAZ->onClick = [this] { SBSinconizaSEFAZClick(); };
    TimerSefaz->onTimer = [this](QObject *) { TimerSefazTimer(); };
}

// The timer and the pause in SincronizaSefaz run on the same clock, so replacing it here changes
// both together.
void header::TaxAuthorityRoom::setClock(ui::Clock *clock)
{
    m_clock = clock;
    TimerSefaz->setClock(clock);
}

// Sets the text colour only; the label's background belongs to ConfiguraCookieEDoc.
void header::TaxAuthorityRoom::resultadoSefaz(const QString &texto, int cor)
{
    LblResultadoSefaz->setFontColor(cor);
    LblResultadoSefaz->setCaption(texto);
    LblResultadoSefaz->setVisible(true);
}

void header::TaxAuthorityRoom::limpaResultadoSefaz()
{
    SBResultadoSefazOk->setVisible(false);
    SBResultadoSefazErro->setVisible(false);
    LblResultadoSefaz->setCaption(QString());
    LblResultadoSefaz->setVisible(false);
}

void header::TaxAuthorityRoom::SBConsultaSEFAZClick()
{
    limpaResultadoSefaz();
    SincronizaSefaz();
}

void header::TaxAuthorityRoom::SBSinconizaSEFAZClick()
{
    limpaResultadoSefaz();
    ConsultaSituacaoSefaz();
}

// Reads the middleware settings and either fills ServerURL and m_cookieEDoc or throws. It leaves
// Q_ParametrosEDoc open, and both callers rely on that: they read the group, the CNPJ or the
// delimiter from it afterwards.
void header::TaxAuthorityRoom::ConfiguraCookieEDoc()
{
    // Reopened on each call, so settings changed since the last check are picked up.
    Q_ParametrosEDoc->close();
    Q_ParametrosEDoc->open();
    // The login goes into the cookie as stored; only its absence is judged on the trimmed text.
    const auto valor = [this](const char *coluna) {
        // With no parameter row every value is an empty string, so all six checks below report a
        // missing setting instead of a field being read from an empty dataset.
        return Q_ParametrosEDoc->isEmpty()
                   ? QString()
                   : Q_ParametrosEDoc->fieldByName(QLatin1String(coluna)).asString();
    };
    const QString host = valor("xml_host").trimmed();
    const QString porta = valor("xml_porta").trimmed();
    const QString grupo = valor("xml_grupo");
    const QString usuario = valor("xml_usuario");
    const QString senha = valor("xml_senha");
    const QString delimitador = valor("edoc_delimitador");
    const QString cnpj = valor("cnpj");
    // The order decides which message stays on the label: with the port and the password both
    // missing, the loop ends on the password's. The delimiter is tested untrimmed, so a single
    // space counts as configured.
    const struct
    {
        bool falta;
        const char16_t *mensagem;
    } itens[] = {
        {host.isEmpty(), u"Atenção! Host não configurado!"},
        {porta.isEmpty(), u"Atenção! Porta não configurada!"},
        {grupo.trimmed().isEmpty(), u"Atenção! Grupo não configurado!"},
        {usuario.trimmed().isEmpty(), u"Atenção! Usuario não configurado!"},
        {senha.trimmed().isEmpty(), u"Atenção! Senha não configurada!"},
        {delimitador.isEmpty(), u"Atenção! Delimitador não configurado!"},
    };
    bool faltou = false;
    for (const auto &item : itens) {
        if (!item.falta)
            continue;
        faltou = true;
        LblResultadoSefaz->setColor(ui::clRed);
        LblResultadoSefaz->setCaption(QString::fromUtf16(item.mensagem));
    }
    // The label keeps the last missing setting's message (shown: the check may have hidden it);
    // it is reset only when none is missing.
    if (!faltou) {
        LblResultadoSefaz->setColor(ui::clBtnFace);
        LblResultadoSefaz->setCaption(QString());
    }
    if (faltou) {
        LblResultadoSefaz->setVisible(true);
        // Stops the caller before it contacts any service. ServerURL and m_cookieEDoc keep their
        // earlier values, as they are assigned only after this point.
        throw shell::Error(QStringLiteral("Atenção! Host não configurado para CNPJ ") + cnpj);
    }
    ServerURL = header::enderecoMiddleware(host, porta);
    m_cookieEDoc = header::cookieMiddleware(cnpj, grupo, usuario, senha);
}

// Looks the typed key up among the company's destined documents and leaves the outcome in
// ErroChaveAcessoSefaz. It and SincronizaSefaz call each other: an empty answer starts a
// synchronisation, which may repeat this check. SincronizaTecnoSpeed ends the cycle, because at 1
// an empty answer is reported instead of synchronising again.
void header::TaxAuthorityRoom::ConsultaSituacaoSefaz()
{
    // Stopped so that a tick cannot clear the label while the check is still writing to it.
    if (TimerSefaz->isEnabled())
        TimerSefaz->setEnabled(false);
    ui::WaitCursor cursor;
    // An empty key ends the check without a service call and leaves ErroChaveAcessoSefaz as it
    // was.
    const QString chave = campo("CHAVE_ACESSO_NFE").asString().trimmed();
    if (chave.isEmpty())
        return;
    ReativaTimer reativa(TimerSefaz);
    ConfiguraCookieEDoc();

    const QVariant entrada = campo("DATA_ENTRADA").value();
    const QVariant emissao = campo("DATA_EMISSAO").value();
    // Without an entry date the period is the date type's zero (the service finds nothing).
    const QDate dataEntrada = entrada.isNull() ? QDate(1899, 12, 30) : entrada.toDateTime().date();
    // The period ends at the entry date and starts at the issue date when both are filled,
    // otherwise 15 days before the entry. An entry on 20/03/2024 with no issue date gives
    // 05/03/2024 to 20/03/2024; with an issue date of 10/03/2024 it starts there. Without an entry
    // date the issue date is ignored and the period is 15/12/1899 to 30/12/1899.
    const QDate inicio = !entrada.isNull() && !emissao.isNull() ? emissao.toDateTime().date()
                                                                : dataEntrada.addDays(-15);

    header::NFeStructArray notas;
    if (chaveCompleta(chave)) {
        const std::unique_ptr<header::IXRV> servico = header::GetIXRV(false);
        // The group and CNPJ come from the dataset that ConfiguraCookieEDoc left open. The key
        // enters the condition as a quoted literal.
        notas =
            servico->ConsultaNotasDestinadas(Q_ParametrosEDoc->fieldByName("xml_grupo").asString(),
                                             Q_ParametrosEDoc->fieldByName("cnpj").asString(),
                                             dataServico(inicio), dataServico(dataEntrada), 50,
                                             QString::fromUtf8(policy().destinedKeyCondition())
                                                 .arg(db::Database::quoteLiteral(chave)));
    }

    // Rows for other keys are skipped. The loop does not stop at a match, so if the key comes back
    // more than once the last row decides the icon and ErroChaveAcessoSefaz.
    for (const header::NFeStruct &nota : notas) {
        if (nota.chave.trimmed() != chave)
            continue;
        // The comparison is exact and case-sensitive: any other status, including an empty one, is
        // refused, and that status is what ErroChaveAcessoSefaz keeps.
        if (nota.situacao != QLatin1String("AUTORIZADA")) {
            resultadoSefaz(QStringLiteral("Nota Cancelada na SEFAZ!"), ui::clRed);
            SBResultadoSefazErro->setVisible(true);
            SBResultadoSefazOk->setVisible(false);
            ErroChaveAcessoSefaz = nota.situacao;
            ui::dialogs().message(ui::MessageKind::Error,
                                  QStringLiteral("Não é permitido gravar essa Nota pois ela se "
                                                 "encontra ") +
                                      nota.situacao +
                                      QStringLiteral(" na SEFAZ! Por favor, verifique!"),
                                  ui::Buttons::Ok);
        } else {
            // An authorised key is shown by the icon alone. Hiding the label also removes the
            // message a preceding synchronisation left there.
            LblResultadoSefaz->setVisible(false);
            SBResultadoSefazErro->setVisible(false);
            SBResultadoSefazOk->setVisible(true);
            ErroChaveAcessoSefaz = QStringLiteral("N");
        }
    }

    if (!notas.isEmpty())
        return;
    // At 1 a synchronisation request has already returned, so the key is reported as not found.
    // Otherwise SincronizaSefaz runs first and sets the flag to 1 before it repeats this check.
    if (SincronizaTecnoSpeed == 1) {
        resultadoSefaz(QStringLiteral("Nota não localizada na SEFAZ! Tente a opção Sincronizar!"),
                       ui::clRed);
        ui::dialogs().message(
            ui::MessageKind::Error,
            QStringLiteral("Nota não localizada na SEFAZ! Pode ser que existam Documentos que "
                           "não foram sincronizados!\rPor favor, informe a Data de Entrada e "
                           "Emissão da nota, verifique clicando no botão\r\"Sincronizar com "
                           "SEFAZ\" e repita a operação! "),
            ui::Buttons::Ok);
        ErroChaveAcessoSefaz = QStringLiteral("NÃO LOCALIZADA");
        // Back to 0, so the next check with an empty answer can synchronise again.
        SincronizaTecnoSpeed = 0;
    } else {
        SincronizaSefaz();
    }
}

// Asks the middleware to synchronise, shows its reply and, for two of the four outcomes, repeats
// the key check. The request is made even when no key is typed; the repeated check then returns at
// once.
void header::TaxAuthorityRoom::SincronizaSefaz()
{
    SBResultadoSefazOk->setVisible(false);
    SBResultadoSefazErro->setVisible(false);
    TimerSefaz->setEnabled(false);
    // The result lives one timer interval, whatever ended the synchronisation.
    ReativaTimer reativa(TimerSefaz);
    LblResultadoSefaz->setVisible(true);
    ConfiguraCookieEDoc();

    // Set before the request, so an exception or an outcome without a new check leaves the key
    // marked as not located. Only ConsultaSituacaoSefaz can replace it with a better result.
    ErroChaveAcessoSefaz = QStringLiteral("NÃO LOCALIZADA");
    resultadoSefaz(QStringLiteral("Enviando solicitação a Sefaz...(esse processo demora um pouco)"),
                   ui::clBlack);
    // Paints the notice before the request, whose reply is awaited inside the next call; a
    // deferred paint could come too late to be seen.
    LblResultadoSefaz->repaint();

    const QString retorno = header::enviaSincronizacao(ServerURL, m_cookieEDoc);
    // Set only once the request has returned. If it throws, the flag keeps its value, and a failed
    // request does not count as a synchronisation.
    SincronizaTecnoSpeed = 1;

    const QString delimitador = Q_ParametrosEDoc->fieldByName("edoc_delimitador").asString();
    // The caption stays blank during the pause, so an outcome with the same text as the previous
    // one is still seen to change.
    const auto mostra = [this](const QString &texto, int cor) {
        LblResultadoSefaz->setCaption(QString());
        ui::pause(m_clock, pausaResultado);
        resultadoSefaz(texto, cor);
    };
    switch (header::classificaRetorno(retorno, delimitador)) {
    case header::RetornoSincronizacao::MaisDocumentos:
        mostra(QStringLiteral("Existem mais documentos, por favor repita a operação."), ui::clRed);
        // The documents fetched so far may already include the key, so it is checked again even
        // though more remain. With the flag at 1 this check cannot start another synchronisation.
        ConsultaSituacaoSefaz();
        break;
    case header::RetornoSincronizacao::SemDocumentos:
        mostra(QStringLiteral("Sincronismo OK. Não existem mais documentos para sincronizar."),
               ui::clBlue);
        ConsultaSituacaoSefaz();
        break;
    case header::RetornoSincronizacao::ConsumoIndevido:
        // No new check follows, so ErroChaveAcessoSefaz stays at the not-located value set above.
        mostra(QStringLiteral("Consumo indevido, tente mais tarde."), ui::clRed);
        break;
    case header::RetornoSincronizacao::Outro:
        // An unrecognised reply is shown in the middleware's own words, as extracted by
        // textoRetorno, together with the error icon.
        mostra(header::textoRetorno(retorno, delimitador), ui::clRed);
        SBResultadoSefazErro->setVisible(true);
        SBResultadoSefazOk->setVisible(false);
        break;
    }
}

// Only the label expires. The result icons are not touched and stay until the next check or
// synchronisation changes them. The font colour returns to the default, so a red or blue result
// does not tint later text.
void header::TaxAuthorityRoom::TimerSefazTimer()
{
    if (LblResultadoSefaz->isHidden())
        return;
    LblResultadoSefaz->setCaption(QString());
    LblResultadoSefaz->setVisible(false);
    LblResultadoSefaz->setFontColor(ui::clWindowText);
}

// Returns "D" both when the document has no row and when its status is null or empty, so callers
// never receive an empty string.
QString header::TaxAuthorityRoom::retornaSituacaoNfe(double sequencial_nota)
{
    const std::optional<QVariantMap> row = documento()->database().optionalRow(
        QString::fromUtf8(header::sefazsql::SituacaoNfe),
        {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), sequencial_nota}});
    const QString situacao = row ? row->value(QStringLiteral("situacao")).toString() : QString();
    return situacao.isEmpty() ? QStringLiteral("D") : situacao;
}

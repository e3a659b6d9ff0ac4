/*
 * Sends a JSON request to a receiver whose address and credentials come from the integration
 * console, and turns the reply into a result text or an exception. RequestJson drives it: it opens
 * TDadosAPI for the API name, has pedidoJson build the request, sends it through idHTTP and checks
 * that the reply names a status and a message. Replies and failures are logged through
 * GravaLogIntegracao before it returns or throws; an API without an address is answered without a
 * log row. The API query and the log share the object's own connection, which has to outlive the
 * query.
 */
#include "Webhooks.API.Conn.h"

#include <integrations/console/integracaolog.h>

#include <shell/deploymentsettings.h>
#include <shell/error.h>
#include <shell/integracaoconsole.h>
#include <shell/ownconnection.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/net/httpclient.h>
#include <platform/net/json.h>
#include <platform/ui/guard.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <optional>

// Inside TConexao the member of the same name hides this pointer, so Conexao in its methods means
// the database connection.
TConexao *Conexao = nullptr;

namespace {

const QString kForaDoPadrao =
    QStringLiteral("Atenção Json fora do padrão esperado pelo Quintara ERP! Campos esperados: "
                   "status e message, por favor verifique!");

// The status the log gives a connection the receiver refused.
constexpr int kConexaoRecusada = 10061;
// Lies in the 300 to 414 range of console::outcomeOf, so these failures are logged as pending on
// the client's side.
constexpr int kOutraFalha = 404;

bool isRefusedConnection(const std::exception &e)
{
    // The pointer form of dynamic_cast gives null for other exception types instead of throwing
    // std::bad_cast.
    auto *transport = dynamic_cast<const net::TransportError *>(&e);
    return transport && transport->kind() == net::TransportErrorKind::Refused;
}

// The statuses the receiver's client reports as a protocol error (no redirect is followed).
bool isErrorStatus(int status)
{
    return status >= 300;
}

// The HTTP method of an operation index; none for a query or any other letter.
QByteArray metodoHttp(int indice)
{
    switch (indice) {
    case 0:
        return "POST";
    case 1:
        return "PUT";
    case 3:
        return "DELETE";
    default:
        return {};
    }
}

/// The request to the API row's address (`url`, `usuario`, `senha` of TDadosAPI).
net::HttpRequest pedidoJson(const db::Query &api, const QByteArray &metodo, const QString &servico,
                            const QByteArray &corpo)
{
    net::HttpRequest pedido;
    pedido.method = metodo;
    // The query has already cut one trailing "/", so a stored "/api/" and the service "pedido"
    // give "/api/pedido". A service that begins with "/" would bring a second slash.
    pedido.url = api.fieldByName(QStringLiteral("url")).asString() + QLatin1Char('/') + servico;
    pedido.contentType = "application/json; charset=utf-8";
    pedido.version = net::HttpVersion::Http11;
    // The credentials go into the Basic header and nowhere else.
    pedido.user = api.fieldByName(QStringLiteral("usuario")).asString();
    pedido.password = api.fieldByName(QStringLiteral("senha")).asString();
    pedido.headers = {{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                      {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    pedido.body = corpo;
    return pedido;
}

/// "OK" for a reply whose "status" is "OK", the reply itself without a "status" pair.
/// @throw shell::Error with the reply's "message" for another status, or when it is unreadable.
QString resultadoModoN(const QString &retorno)
{
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(retorno.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError) {
        throw shell::Error(QStringLiteral("Resposta JSON ilegível: %1 (posição %2).")
                               .arg(erro.errorString())
                               .arg(erro.offset));
    }
    if (!documento.isObject())
        throw shell::Error(QStringLiteral("A resposta não é um objeto JSON."));
    const QJsonObject objeto = documento.object();
    // RequestJson has looked for the words anywhere in the text, so a reply such as
    // {"dados":{"status":"OK","message":""}} gets this far without a "status" pair at the top
    // level.
    if (!objeto.contains(QLatin1String("status")))
        return retorno;
    // The comparison is exact, and toString() gives an empty string for a value that is not a
    // string: "ok" or the number 200 raises the error too.
    if (objeto.value(QLatin1String("status")).toString() != QLatin1String("OK"))
        throw shell::Error(objeto.value(QLatin1String("message")).toString());
    return QStringLiteral("OK");
}

} // namespace

TConexao::TConexao(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("Conexao"));
    Conexao = shell::openOwnConnection(shell::SessionStep::Role);
    Conexao->setObjectName(QStringLiteral("Conexao"));
    TDadosAPI = new db::Query(*Conexao, this);
    TDadosAPI->setObjectName(QStringLiteral("TDadosAPI"));
    // The CASE drops one trailing "/", which pedidoJson relies on when it joins the service.
    // RequestJson reads just the first row, so the ordering makes the lowest id win when several
    // rows match the name.
    TDadosAPI->setSql(QStringLiteral(R"SQL(SELECT ia.id_integracao_api, ia.nome,
       CASE WHEN right(ia.url, 1) = '/' THEN left(ia.url, -1) ELSE ia.url END url,
       TRIM(ia.usuario) usuario, TRIM(ia.senha) senha
  FROM NORVA_MAT.INTEGRACAO_API ia
 WHERE )SQL") + shell::apiNameCondition(shell::ApiNameMatch::Exact, QStringLiteral("ia")) +
                      QStringLiteral(" ORDER BY ia.id_integracao_api"));
    idHTTP = std::make_unique<net::HttpClient>(
        net::ClientSettings::read(shell::DeploymentSettings::file()));
}

// TDadosAPI has this object as its parent. Left to QObject's destructor, it would be deleted after
// the member Conexao had already been destroyed.
TConexao::~TConexao()
{
    // The queries go before their connection.
    delete TDadosAPI;
    TDadosAPI = nullptr;
}

bool TConexao::RecursoHabilitado(const QString &ANomeApi, const QString &ANomeRecurso)
{
    // Asks for ApiNameMatch::Contained where TDadosAPI uses Exact, so a true answer does not prove
    // that RequestJson finds an API row under the same name.
    return shell::isResourceEnabled(ANomeApi, ANomeRecurso, shell::ApiNameMatch::Contained);
}

QString TConexao::RetornaNomeServico(const QString &ANomeApi, const QString &ANomeRecurso)
{
    return shell::serviceName(ANomeApi, ANomeRecurso);
}

QString TConexao::RetornaNomeRecurso(const QString &ANomeApi, const QString &AServico)
{
    return shell::resourceName(ANomeApi, AServico);
}

// A text that begins with neither a capital "D" nor a capital "I" gives "update", the empty one
// included.
QString TConexao::RetornaOperacao(const QString &AOperacao)
{
    if (AOperacao.startsWith(QLatin1Char('D')))
        return QStringLiteral("delete");
    if (AOperacao.startsWith(QLatin1Char('I')))
        return QStringLiteral("insert");
    return QStringLiteral("update");
}

std::unique_ptr<net::JsonObject> TConexao::RetornaHeadJson(const QString &ADocumento,
                                                           const QString &AOperacao,
                                                           const QString &Aid_integracao)
{
    auto json = std::make_unique<net::JsonObject>();
    // The id is handed over as number text and not converted here, so a long one is not rounded on
    // the way.
    json->add(QStringLiteral("documento"), ADocumento)
        .add(QStringLiteral("operacao"), AOperacao)
        .add(QStringLiteral("id_integracao"), net::JsonValue::NumberText{Aid_integracao.toUtf8()});
    return json;
}

QString TConexao::JsonErro(const QString &AMensagem)
{
    // The code is the text "404" whatever went wrong. With "status" and "message" present, a
    // caller can read a local failure like a receiver's reply.
    net::JsonObject erro;
    erro.add(QStringLiteral("errorCode"), QStringLiteral("404"))
        .add(QStringLiteral("status"), QStringLiteral("Erro"))
        .add(QStringLiteral("message"), AMensagem);
    return QString::fromUtf8(erro.toJson());
}

void TConexao::GravaLogIntegracao(const QString &AServico, int AIndiceOperacao,
                                  const QString &AIdentificador, const QString &ARetorno,
                                  const QString &AEnvio, const QString &AChave, int AStatus,
                                  const QString &ANomeApi, const QString &AMensagem)
{
    // The fields of console::Call are filled by position, so this order must follow the struct:
    // two neighbouring texts swapped would still compile and land in each other's columns.
    console::GravaLogIntegracao(console::Policy::of(console::Member::Webhook), Conexao.get(),
                                {AServico, AIndiceOperacao, AIdentificador, ARetorno, AEnvio,
                                 AChave, AStatus, ANomeApi, AMensagem});
}

// AOperacao chooses the HTTP method and AMetodoLog the logged word, independently of each other.
// AStatusCode keeps the caller's value when the API has no address or the sending fails.
// AJsonRetorno "N" asks for a short result, another value for the JSON text.
QString TConexao::RequestJson(const QString &ANomeApi, const QString &AOperacao,
                              const QString &AServico, const QString &Aid_integracao,
                              const net::JsonObject &AJson, int &AStatusCode,
                              const QString &AMetodoLog, const QString &AJsonRetorno)
{
    const QByteArray corpo = AJson.toJson();
    const QString envio = QString::fromUtf8(corpo);
    const int indiceLog = console::operationIndex(AMetodoLog);
    // The identifier is empty, so the row stores just the operation word, such as "INCLUSÃO";
    // Aid_integracao, as the key, is what ties a retry to its earlier pending row.
    auto grava = [&](const QString &retorno, int status, const QString &mensagem) {
        GravaLogIntegracao(AServico, indiceLog, QString(), retorno, envio, Aid_integracao, status,
                           ANomeApi, mensagem);
    };

    std::optional<QString> retido; // the reply the contract check refused
    net::HttpResponse resposta;
    try {
        // The query is left open by the previous call, since the branch for statuses from 500 up
        // still reads its url, so it is closed before the new name is bound.
        TDadosAPI->close();
        TDadosAPI->paramByName(QStringLiteral("nome_api")).setAsString(ANomeApi.toUpper());
        TDadosAPI->open();
        if (TDadosAPI->isEmpty() ||
            TDadosAPI->fieldByName(QStringLiteral("url")).asString().trimmed().isEmpty())
            return JsonErro(QStringLiteral("URL API não informado."));

        // Other letters send nothing: the empty reply fails the contract below.
        if (const QByteArray metodo = metodoHttp(console::operationIndex(AOperacao));
            !metodo.isEmpty()) {
            resposta = idHTTP->send(pedidoJson(*TDadosAPI, metodo, AServico, corpo));
        }

        if (!isErrorStatus(resposta.status)) {
            AStatusCode = resposta.status;
            QString retorno = QString::fromUtf8(resposta.body);
            // The contract check below looks for "message", which "mensagem" does not contain. The
            // 10 characters replaced are the eight letters and two quotes, so
            // {"status":"OK","mensagem":"feito"} becomes {"status":"OK","message":"feito"}; just
            // the first occurrence is changed.
            const qsizetype mensagem = retorno.indexOf(QLatin1String("\"mensagem\""));
            if (mensagem >= 0)
                retorno.replace(mensagem, 10, QStringLiteral("\"message\""));
            // A plain text search, not a parse: a reply that merely contains both words passes,
            // and only the "N" mode goes on to read it as JSON.
            if (!retorno.contains(QLatin1String("status")) ||
                !retorno.contains(QLatin1String("message"))) {
                // Kept for the handler below, which then logs the reply as it was received, apart
                // from the renamed field, and not a JsonErro text.
                retido = retorno;
                throw shell::Error(kForaDoPadrao);
            }
            grava(retorno, AStatusCode, QString());
            if (AJsonRetorno != QLatin1String("N"))
                return retorno;
            // Still inside the try block and after the row was written: a reply whose status is
            // not "OK" throws here, gets a further row with 404 and reaches the caller as
            // shell::Error.
            return resultadoModoN(retorno);
        }
    } catch (const std::exception &e) {
        const QString mensagem = ui::exceptionMessage(e);
        const QString resultado = retido ? *retido : JsonErro(mensagem);
        // The transport's own text goes to the log only: the user reads the Portuguese one.
        auto *transporte = dynamic_cast<const net::TransportError *>(&e);
        // 10061 matches the webhook policy's pseudoStatus and is stored as a refused connection.
        // An empty third argument makes the log repeat resultado as its message.
        grava(resultado, isRefusedConnection(e) ? kConexaoRecusada : kOutraFalha,
              retido       ? mensagem
              : transporte ? transporte->details()
                           : QString());
        // Whatever type was caught, the caller gets a shell::Error with the message text alone.
        throw shell::Error(mensagem);
    }

    // An error status is a reply, not a failure.
    AStatusCode = resposta.status;
    // Statuses below 300 have returned or thrown by now, so what arrives here is 300 or higher.
    if (resposta.status >= 500) {
        // A server's error page is no text for the user: the log keeps it.
        const QString mensagem =
            QStringLiteral("O servidor %1 respondeu com o erro HTTP %2.")
                .arg(net::peerOf(TDadosAPI->fieldByName(QStringLiteral("url")).asString()))
                .arg(resposta.status);
        // peerOf() above needs the API row, so TDadosAPI must still be open at this point.
        grava(QString::fromUtf8(resposta.body), AStatusCode, mensagem);
        return AJsonRetorno == QLatin1String("N") ? mensagem : JsonErro(mensagem);
    }
    // For 300 to 499 the row is written with an empty reply, and the receiver's body goes to the
    // caller.
    grava(QString(), AStatusCode, QString());
    // A body of blanks counts as empty. Other statuses get no such text: a 401 without a body
    // returns an empty string.
    if (resposta.status == 403 && resposta.body.trimmed().isEmpty())
        return JsonErro(QStringLiteral("403 : Permissão negada"));
    return QString::fromUtf8(resposta.body);
}

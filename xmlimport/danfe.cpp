/*
 * Gets a DANFE in two requests: the middleware answers the first with an address, and the second
 * fetches the PDF from there into a private file. A caller builds the client with
 * clienteMiddlewareDaEmpresa and hands it to baixaDanfe, which checks the key before any request
 * goes out. Middleware and transport errors are turned into FalhaDanfe, whose reason
 * textoFalhaDanfe fits into one sentence for the user.
 */
#include "danfe.h"
#include "dadosxmlregras.h"
#include "dadosxmlsql.h"

#include <platform/net/middleware.h>
#include <platform/os/privatefiles.h>
#include <shell/deploymentsettings.h>

#include <QRegularExpression>
#include <QUrl>

namespace xmlimport {

namespace {

int portaDe(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool mesmaOrigem(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           portaDe(a) == portaDe(b);
}

} // namespace

FalhaDanfe::FalhaDanfe(const QString &motivo)
    : std::runtime_error(motivo.toStdString()), m_motivo(motivo)
{}

QString textoFalhaDanfe(const QString &chave, const QString &motivo)
{
    QString m = motivo.trimmed();
    // The sentence below adds its own full stop, so "Falhou!." goes in as "Falhou".
    while (m.endsWith(u'.') || m.endsWith(u'!'))
        m.chop(1);
    return QStringLiteral("Não foi possível obter o DANFE da chave %1: %2.").arg(chave, m);
}

std::unique_ptr<net::MiddlewareClient> clienteMiddlewareDaEmpresa(db::Database &database,
                                                                  double codigoEmpresa)
{
    const std::optional<QVariantMap> linha =
        database.optionalRow(QString::fromUtf8(dadosxmlsql::ParametrosEDoc),
                             {{QStringLiteral("codigo_empresa"), codigoEmpresa}});
    std::optional<QVariantMap> parametros;
    if (linha) {
        parametros.emplace();
        // Keys are lowered so that finding a setting does not depend on the letter case in which
        // the database reports its columns.
        for (auto i = linha->begin(); i != linha->end(); ++i)
            parametros->insert(i.key().toLower(), i.value());
    }
    // value(0) on an empty list is an empty text, which means that no setting is missing.
    const QString ausente = net::missingMiddlewareSettings(parametros).value(0);
    if (!ausente.isEmpty())
        throw FalhaDanfe(ausente);
    return net::middlewareClient(
        [&](const char *coluna) {
            return parametros->value(QString::fromLatin1(coluna)).toString();
        },
        net::ClientSettings::read(shell::DeploymentSettings::file()));
}

void verificaChaveDanfe(const QString &chave)
{
    static const QRegularExpression chaveValida(QStringLiteral("^[0-9]{44}$"));
    if (!chaveValida.match(chave).hasMatch())
        throw FalhaDanfe(QStringLiteral("a chave de acesso deve ter 44 dígitos"));
}

QString baixaDanfe(const net::MiddlewareClient &middleware, const QString &chave)
{
    verificaChaveDanfe(chave);

    QByteArray resposta;
    try {
        resposta = middleware.get(
            QStringLiteral("/ManagerAPIWeb/nfe/imprime"),
            {{QStringLiteral("ChaveNota"), chave}, {QStringLiteral("Url"), QStringLiteral("1")}});
    } catch (const net::MiddlewareError &erro) {
        throw FalhaDanfe(erro.text());
    }

    const QUrl endereco(QString::fromUtf8(resposta).trimmed(), QUrl::StrictMode);
    if (!endereco.isValid() || endereco.host().isEmpty() ||
        (endereco.scheme() != QLatin1String("http") && endereco.scheme() != QLatin1String("https")))
        throw FalhaDanfe(QStringLiteral(
            "o servidor de documentos fiscais não respondeu com um endereço http ou https"));

    // The middleware's headers and credentials go to the middleware only.
    net::HttpRequest pedido;
    if (mesmaOrigem(endereco, QUrl(middleware.serverUrl())))
        pedido = middleware.request(QString(), {});
    pedido.method = "GET";
    pedido.url = endereco.toString(QUrl::FullyEncoded);

    net::HttpResponse pdf;
    try {
        pdf = net::HttpClient(middleware.httpSettings()).send(pedido);
    } catch (const net::TransportError &erro) {
        // libcurl's texts name the host, never the credentials.
        throw FalhaDanfe(QStringLiteral("o arquivo não pôde ser baixado (%1)")
                             .arg(QString::fromUtf8(erro.what())));
    }
    if (pdf.status != 200)
        throw FalhaDanfe(
            QStringLiteral("o arquivo respondeu com o status HTTP %1").arg(pdf.status));
    if (!pdf.body.startsWith("%PDF"))
        throw FalhaDanfe(QStringLiteral("o arquivo recebido não é um PDF"));

    QString erro;
    // An empty path is the sign of failure; only then is `erro` read for the reason.
    const QString caminho = os::writePrivateFile(QStringLiteral("DANFE-") + chave + u'-',
                                                 QStringLiteral(".pdf"), pdf.body, &erro);
    if (caminho.isEmpty())
        throw FalhaDanfe(QStringLiteral("o arquivo não pôde ser gravado (%1)").arg(erro));
    return caminho;
}

} // namespace xmlimport

/*
 * Talks to the middleware that synchronises a company's fiscal documents: it builds the address
 * and login cookie, posts the request and interprets the text that comes back. The address and
 * cookie go into enviaSincronizacao, and its reply can go to classificaRetorno for the decision
 * and to textoRetorno for display. The functions share no state, so the caller carries the values
 * between them.
 */
#include "sefazmiddleware.h"

#include <shell/deploymentsettings.h>

#include <platform/net/httpclient.h>

#include <QUrl>

namespace header {

QString enderecoMiddleware(const QString &host, const QString &porta)
{
    const bool https =
        shell::DeploymentSettings::value(QString::fromLatin1(middlewareHttpsSetting)).trimmed() ==
        QLatin1String("1");
    return (https ? QStringLiteral("https://") : QStringLiteral("http://")) + host +
           QStringLiteral(":") + porta;
}

QByteArray cookieMiddleware(const QString &cnpj, const QString &grupo, const QString &usuario,
                            const QString &senha)
{
    // The multi-argument arg fills all places in one pass, so a password containing "%1" is not
    // expanded again.
    return QStringLiteral("ManagerAPIWeb=cnpj=%1&grupo=%2&usuario=%3&senha=%4;")
        .arg(cnpj, grupo, usuario, senha)
        .toUtf8();
}

RetornoSincronizacao classificaRetorno(const QString &retorno, const QString &delimitador)
{
    if (retorno.contains(QStringLiteral("138") + delimitador))
        return RetornoSincronizacao::MaisDocumentos;
    if (retorno.contains(QStringLiteral("137") + delimitador))
        return RetornoSincronizacao::SemDocumentos;
    if (retorno.contains(QStringLiteral("656") + delimitador))
        return RetornoSincronizacao::ConsumoIndevido;
    return RetornoSincronizacao::Outro;
}

QString textoRetorno(const QString &retorno, const QString &delimitador)
{
    QString texto = retorno;
    // An exception text returns before the delimiter step, so its delimiters stay as they came.
    if (texto.contains(QStringLiteral("EXCEPTION")))
        return texto.remove(QStringLiteral("EXCEPTION,EspdAPIWebAuthenticationException,"));
    // Replacing an empty string would put a line break around every character.
    if (delimitador.isEmpty())
        return texto;
    return texto.replace(delimitador, QStringLiteral("\r"));
}

QString enviaSincronizacao(const QString &serverUrl, const QByteArray &cookie)
{
    net::HttpRequest request;
    request.method = "POST";
    request.url = serverUrl + QStringLiteral("/ManagerAPIWeb/nfe/envia");
    request.version = net::HttpVersion::Http10;
    request.contentType = "application/x-www-form-urlencoded";
    request.headers = {{"Accept", "text/html, */*"}, {"Cookie", cookie}};
    // The inner equals sign is encoded, giving "arquivo=Documento%3Ddfe": one form field whose
    // value is itself a name and value pair.
    request.body = "arquivo=" + QUrl::toPercentEncoding(QStringLiteral("Documento=dfe"));
    const net::HttpClient http(net::ClientSettings::read(shell::DeploymentSettings::file()));
    const net::HttpResponse response = http.send(request);
    return QString::fromUtf8(response.body);
}

} // namespace header

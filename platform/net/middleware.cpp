/*
 * Talks to the fiscal-document middleware with the settings of a company's row. The row's texts
 * can first be checked for gaps and are then made into a client that holds the server address and
 * the credentials. GET and form POST start from the same prepared request, so their headers and
 * credentials agree, and both end in one private send that turns transport failures and statuses
 * outside 2xx into a MiddlewareError with Portuguese text.
 */
#include "platform/net/middleware.h"

#include <QUrl>

namespace net {

MiddlewareError::MiddlewareError(const QString &text)
    : std::runtime_error(text.toStdString()), m_text(text)
{}

QString middlewareTimeOutText()
{
    return QStringLiteral("Tempo esgotado na comunicação com o servidor de documentos fiscais.");
}

QStringList missingMiddlewareSettings(const std::optional<QVariantMap> &row)
{
    // A missing row reads as empty text for each column, and so does a null value, so the other
    // overload reports both as missing.
    return missingMiddlewareSettings([&row](const char *column) {
        return row ? row->value(QString::fromLatin1(column)).toString() : QString();
    });
}

QStringList missingMiddlewareSettings(const std::function<QString(const char *column)> &text)
{
    static const std::pair<const char *, const char *> order[] = {
        {"xml_host", "Atenção! Host não configurado!"},
        {"xml_porta", "Atenção! Porta não configurada!"},
        {"xml_grupo", "Atenção! Grupo não configurado!"},
        {"xml_usuario", "Atenção! Usuario não configurado!"},
        {"xml_senha", "Atenção! Senha não configurada!"},
        {"edoc_delimitador", "Atenção! Delimitador não configurado!"},
    };
    QStringList missing;
    for (const auto &[column, message] : order) {
        if (text(column).trimmed().isEmpty())
            missing << QString::fromUtf8(message);
    }
    return missing;
}

// Blank settings are taken as they are; missingMiddlewareSettings() is the check for them and is
// not called here.
std::unique_ptr<MiddlewareClient>
middlewareClient(const std::function<QString(const char *column)> &text, ClientSettings http)
{
    MiddlewareSettings settings;
    settings.host = text("xml_host");
    settings.porta = text("xml_porta");
    settings.grupo = text("xml_grupo");
    settings.usuario = text("xml_usuario");
    settings.senha = text("xml_senha");
    settings.cnpj = text("cnpj");
    return std::make_unique<MiddlewareClient>(std::move(settings), std::move(http));
}

QString middlewareServerUrl(const QString &host, const QString &porta)
{
    // Four characters cover both http and https, so a host typed with either scheme keeps it.
    const QString prefix = host.trimmed().left(4);
    return (prefix == QLatin1String("http") ? QString() : QStringLiteral("http://")) + host + u':' +
           porta;
}

// The address is built from m_settings because the parameter has been moved from by then. This
// relies on m_settings being declared before m_serverUrl.
MiddlewareClient::MiddlewareClient(MiddlewareSettings settings, ClientSettings http)
    : m_settings(std::move(settings)),
      m_serverUrl(middlewareServerUrl(m_settings.host, m_settings.porta)), m_http(std::move(http))
{}

HttpRequest MiddlewareClient::request(const QString &path, const QueryItems &query) const
{
    // The path goes in as given and just the query is encoded. An item "q" with the value "a&b"
    // adds "?q=a%26b".
    QByteArray url = m_serverUrl.toUtf8() + path.toUtf8();
    for (qsizetype i = 0; i < query.size(); ++i) {
        url += (i == 0 ? '?' : '&') + QUrl::toPercentEncoding(query[i].first) + '=' +
               QUrl::toPercentEncoding(query[i].second);
    }
    HttpRequest request;
    request.method = "GET";
    request.url = QString::fromUtf8(url);
    request.version = HttpVersion::Http10;
    request.headers = {{"encode", "true"},
                       {"cnpj", m_settings.cnpj.toUtf8()},
                       {"grupo", m_settings.grupo.toUtf8()}};
    request.user = m_settings.usuario;
    request.password = m_settings.senha;
    return request;
}

QByteArray MiddlewareClient::get(const QString &path, const QueryItems &query) const
{
    return send(request(path, query));
}

QByteArray MiddlewareClient::postForm(const QString &path, const FormFields &fields) const
{
    HttpRequest post = request(path, {});
    post.method = "POST";
    post.contentType = "application/x-www-form-urlencoded";
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The value's bytes are encoded without conversion: a Latin-1 "ç" goes as %E7, a UTF-8 one
        // as %C3%A7. A space becomes %20, not "+".
        post.body += (i == 0 ? "" : "&") + QUrl::toPercentEncoding(fields[i].first) + '=' +
                     fields[i].second.toPercentEncoding();
    }
    return send(post);
}

QByteArray MiddlewareClient::send(const HttpRequest &request) const
{
    HttpResponse response;
    try {
        response = m_http.send(request);
    } catch (const TransportError &error) {
        if (error.kind() == TransportErrorKind::TimeOut)
            throw MiddlewareError(middlewareTimeOutText());
        // The transport error names the peer, never the credentials.
        throw MiddlewareError(
            QStringLiteral("Não foi possível comunicar com o servidor de documentos fiscais: %1")
                .arg(QString::fromUtf8(error.what())));
    }
    // HttpClient does not follow redirects, so a 3xx status ends here as an error too. The body of
    // such an answer is dropped.
    if (response.status < 200 || response.status > 299)
        throw MiddlewareError(
            QStringLiteral("O servidor de documentos fiscais respondeu com o status HTTP %1.")
                .arg(response.status));
    return response.body;
}

} // namespace net

#pragma once

// The fiscal-document middleware's web API as the XML import reaches it: its address by the
// host's prefix, the three headers and Basic credentials of every request, time-outs from the
// deployment's settings. The import dialog, the DANFE download and the document desk share it.

#include "platform/net/httpclient.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace net {

/// The `xml_` settings of a company (`NORVA_NFE.PARAMETROS`) and its CNPJ digits.
struct MiddlewareSettings
{
    QString host;
    QString porta;
    QString grupo;
    QString usuario;
    QString senha;
    QString cnpj;
};

/// The middleware could not give an answer: time-out, no connection, an HTTP error status. Its
/// text never holds the user, the password or the Authorization header.
class MiddlewareError : public std::runtime_error
{
public:
    explicit MiddlewareError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

/// "Tempo esgotado na comunicação com o servidor de documentos fiscais."
QString middlewareTimeOutText();

/// A host whose first four characters are "http" (as typed, trimmed) is used as written, any
/// other gets "http://" in front; then ":" + port. The host itself is not trimmed.
QString middlewareServerUrl(const QString &host, const QString &porta);

using QueryItems = QList<QPair<QString, QString>>;
/// Form fields: a name and the value's bytes as they are (a file's text in its own encoding).
using FormFields = QList<QPair<QString, QByteArray>>;

/// The messages of the middleware settings missing from a company's row (columns by their
/// lower-case names: xml_host, xml_porta, xml_grupo, xml_usuario, xml_senha, edoc_delimitador),
/// in that order; a blank value is missing; a company without a row misses all six.
QStringList missingMiddlewareSettings(const std::optional<QVariantMap> &row);
/// The same over a row's text by column (empty text for every column of a missing row).
QStringList missingMiddlewareSettings(const std::function<QString(const char *column)> &text);

class MiddlewareClient;

/// The middleware client of a company's settings row (xml_host, xml_porta, xml_grupo,
/// xml_usuario, xml_senha and cnpj read by their lower-case names) with the HTTP settings the
/// caller read from the deployment.
std::unique_ptr<MiddlewareClient>
middlewareClient(const std::function<QString(const char *column)> &text, ClientSettings http);

class MiddlewareClient
{
public:
    MiddlewareClient(MiddlewareSettings settings, ClientSettings http);

    /// `ServerURL`
    QString serverUrl() const { return m_serverUrl; }
    /// The HTTP settings (time-outs, trusted roots) its requests go with.
    const ClientSettings &httpSettings() const { return m_http.settings(); }

    /// The request of a GET of `path` with the query items in order, every value
    /// percent-encoded (a typed "&" stays in its value): HTTP/1.0, headers "encode" = "true",
    /// "cnpj", "grupo", Basic credentials.
    HttpRequest request(const QString &path, const QueryItems &query) const;

    /// Sends a GET and returns the body of a 2xx answer.
    /// @throw net::MiddlewareError on a time-out, no answer or another status.
    QByteArray get(const QString &path, const QueryItems &query) const;

    /// Sends a POST of `fields` form-encoded (application/x-www-form-urlencoded, every name and
    /// value percent-encoded) with the same headers and credentials; the body of a 2xx answer.
    /// @throw net::MiddlewareError as get().
    QByteArray postForm(const QString &path, const FormFields &fields) const;

private:
    QByteArray send(const HttpRequest &request) const;

    MiddlewareSettings m_settings;
    QString m_serverUrl;
    HttpClient m_http;
};

} // namespace net

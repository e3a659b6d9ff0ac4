#pragma once

// The fiscal-document middleware's synchronisation of a company's destined documents with the
// tax authority (its web API's "envia" of the DF-e document), and how its reply is read.

#include <QByteArray>
#include <QString>

namespace header {

/// Deployment setting (`shell::DeploymentSettings`): "1" sends to the middleware over https
/// (TLS verified as every client's); anything else keeps http, which the middleware speaks.
inline constexpr const char *middlewareHttpsSetting = "sefaz/middleware_https";

/// "http://host:port" ("https://" when the deployment setting asks for it).
QString enderecoMiddleware(const QString &host, const QString &porta);

/// The cookie line the middleware authenticates by. Never log or show it: it holds the login.
QByteArray cookieMiddleware(const QString &cnpj, const QString &grupo, const QString &usuario,
                            const QString &senha);

/// The reply of a synchronisation by its leading status (DF-e distribution codes).
enum class RetornoSincronizacao {
    /// "138": documents found, more may be left.
    MaisDocumentos,
    /// "137": none left.
    SemDocumentos,
    /// "656": excessive use.
    ConsumoIndevido,
    /// Anything else (an error text of the middleware).
    Outro,
};

/// The first matching case: the reply contains the code followed by the delimiter.
RetornoSincronizacao classificaRetorno(const QString &retorno, const QString &delimitador);

/// What the user reads of an unexpected reply: an "EXCEPTION" without its authentication
/// prefix, any other text with each delimiter made a line break.
QString textoRetorno(const QString &retorno, const QString &delimitador);

/// Posts the DF-e synchronisation request to the middleware at serverUrl with the cookie and
/// returns the reply's text (whatever its status: the middleware writes its errors there).
/// @throw net::TransportError when no answer came; its text names neither cookie nor login.
QString enviaSincronizacao(const QString &serverUrl, const QByteArray &cookie);

} // namespace header

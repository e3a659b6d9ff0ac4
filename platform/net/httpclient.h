#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

namespace os {
class SettingsFile;
}

namespace net {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

/// The first header of that name (case-insensitive); empty when missing.
QByteArray headerValue(const HeaderList &headers, const QByteArray &name);

enum class HttpVersion { Http10, Http11 };

struct HttpRequest
{
    QByteArray method = "GET";
    QString url;
    HeaderList headers;
    QByteArray body;
    /// Sent as Content-Type when not empty.
    QByteArray contentType;
    HttpVersion version = HttpVersion::Http11;
    /// Basic credentials, sent with the first request when the user is not empty.
    QString user;
    QString password;
};

struct HttpResponse
{
    int status = 0;
    HeaderList headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headerValue(headers, name); }
};

enum class TransportErrorKind { Refused, TimeOut, Tls, Name, Other };

/// The request got no HTTP answer. An error status is a response, never this.
/// what() is the Portuguese text for the user, naming the peer (scheme, host and port, never a
/// path, query or credentials); details() is the transport's own text, for logs and details.
class TransportError : public std::runtime_error
{
public:
    TransportError(TransportErrorKind kind, const QString &peer, const QString &details);
    TransportErrorKind kind() const { return m_kind; }
    const QString &peer() const { return m_peer; }
    const QString &details() const { return m_details; }

private:
    TransportErrorKind m_kind;
    QString m_peer;
    QString m_details;
};

/// The peer of url as a message names it: scheme, host and port; the URL without its user,
/// query and fragment when it has no host.
QString peerOf(const QString &url);

struct ClientSettings
{
    static constexpr const char *connectTimeoutKey = "http/tempo_conexao_ms";
    static constexpr const char *totalTimeoutKey = "http/tempo_total_ms";
    static constexpr const char *caFileKey = "http/arquivo_ca";

    // The user waits on these inside a save.
    int connectTimeoutMs = 10000;
    int totalTimeoutMs = 30000;
    /// Trusted roots in a PEM file; empty: the system's roots.
    QString caFile;

    /// The keys above of `file`; a missing key keeps its default.
    /// @throw std::invalid_argument when a time-out is not a positive whole number.
    static ClientSettings read(const os::SettingsFile &file);
};

/// A synchronous HTTP client. TLS always verifies the peer and its host name.
class HttpClient
{
public:
    explicit HttpClient(ClientSettings settings = {});

    /// @throw net::TransportError when no HTTP answer came.
    HttpResponse send(const HttpRequest &request) const;

    const ClientSettings &settings() const { return m_settings; }

private:
    ClientSettings m_settings;
};

} // namespace net

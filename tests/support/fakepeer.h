#pragma once

#include "platform/net/httpclient.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace tests {

/// A self-signed certificate (its own root) and its key, in PEM files of a temporary folder.
/// `subjectAltName` names what it vouches for, e.g. "IP:127.0.0.1" or "DNS:outro.example".
class TestCertificate
{
public:
    explicit TestCertificate(const QString &subjectAltName = QStringLiteral("IP:127.0.0.1"));

    QString certificatePath() const { return m_folder.filePath(QStringLiteral("cert.pem")); }
    QString keyPath() const { return m_folder.filePath(QStringLiteral("key.pem")); }

private:
    QTemporaryDir m_folder;
};

/// What the fake peer received.
struct ReceivedRequest
{
    QByteArray method;
    QByteArray path;
    QByteArray query;
    QByteArray version;
    net::HeaderList headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return net::headerValue(headers, name); }
};

/// An answer a test's responder builds for one request.
struct PeerAnswer
{
    int status = 200;
    QByteArray contentType = "text/plain";
    QByteArray body;
};

using PeerResponder = std::function<PeerAnswer(const ReceivedRequest &)>;

/// An HTTP server on 127.0.0.1 (ephemeral port, own thread) that answers each method and path
/// from an outcome file of tests/integrations/data/<service>/<outcome>:
///
///     status 200
///     delay 1500            (optional, milliseconds before the answer)
///     Content-Type: application/json
///
///     body up to the end of the file
///
/// A request nobody scripted gets 404 with the body "not scripted". Every request is recorded.
class FakePeer
{
public:
    /// With `tls`, the peer speaks HTTPS with that certificate.
    explicit FakePeer(QString service, const TestCertificate *tls = nullptr);
    ~FakePeer();
    FakePeer(const FakePeer &) = delete;
    FakePeer &operator=(const FakePeer &) = delete;

    /// Answers `method` on `path` from the outcome file from now on.
    /// Fails the test (gtest ADD_FAILURE) when the file cannot be read.
    void script(const QByteArray &method, const QByteArray &path, const QString &outcome);

    /// Answers `method` on `path` through `responder` from now on (on the peer's thread, one
    /// request at a time, after the request is recorded; it must not call back into this peer).
    void respond(const QByteArray &method, const QByteArray &path, PeerResponder responder);

    int port() const;
    /// "http://127.0.0.1:<port>" ("https://" with a certificate)
    QString baseUrl() const;
    QList<ReceivedRequest> requests() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// A loopback port bound with nothing listening: connections to it are refused for as long as
/// this object lives (the port is not given to anyone else).
class RefusedAddress
{
public:
    RefusedAddress();
    ~RefusedAddress();
    RefusedAddress(const RefusedAddress &) = delete;
    RefusedAddress &operator=(const RefusedAddress &) = delete;

    int port() const { return m_port; }
    QString baseUrl() const;

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace tests

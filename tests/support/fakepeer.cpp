/*
 * Runs a real HTTP or HTTPS server on a loopback port, so that client code under test talks to an
 * actual socket. A request passes from the httplib handler to `State::answer`, which records it
 * and then tries a responder, a scripted outcome and lastly a 404. The test's thread fills the two
 * answer tables while server threads read them, so one mutex guards both and the record of
 * requests. Two helpers stand beside the server: a throwaway self-signed certificate for TLS, and
 * a port that refuses connections.
 */
#include "tests/support/fakepeer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace tests {

namespace {

struct Outcome
{
    int status = 200;
    int delayMs = 0;
    net::HeaderList headers;
    QByteArray body;
};

// The first empty line ends the head: "status 200\ndelay 50\n\nhi" gives status 200, delayMs 50
// and the body "hi". Without an empty line the whole text is head and the body stays empty. On
// false, `error` says why and `outcome` may be partly filled.
bool parseOutcome(const QByteArray &text, Outcome &outcome, QString &error)
{
    const qsizetype blank = text.indexOf("\n\n");
    const QByteArray head = blank < 0 ? text : text.left(blank);
    outcome.body = blank < 0 ? QByteArray() : text.mid(blank + 2);
    bool sawStatus = false;
    for (const QByteArray &rawLine : head.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        // Tested before the word pairs, so "status: 200" is a header and does not count as the
        // status line. Only the first colon splits, so a value may contain more of them.
        if (const qsizetype colon = line.indexOf(':'); colon > 0) {
            outcome.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            continue;
        }
        // `ok` becomes true only for exactly two words with an integer second, so "status 200 OK"
        // is rejected as unreadable.
        const QList<QByteArray> words = line.simplified().split(' ');
        bool ok = false;
        const int number = words.size() == 2 ? words[1].toInt(&ok) : 0;
        if (ok && words[0] == "status") {
            outcome.status = number;
            sawStatus = true;
        } else if (ok && words[0] == "delay") {
            outcome.delayMs = number;
        } else {
            error = QStringLiteral("unreadable line: ") + QString::fromUtf8(line);
            return false;
        }
    }
    if (!sawStatus)
        error = QStringLiteral("no status line");
    return sawStatus;
}

} // namespace

// Certificate and key are built in memory and written to the temporary folder, where the server
// reads them by path. A failure to create, sign or write them is reported as a test failure, not
// thrown.
TestCertificate::TestCertificate(const QString &subjectAltName)
{
    EVP_PKEY *key = EVP_RSA_gen(2048);
    X509 *certificate = X509_new();
    const QByteArray altName = subjectAltName.toUtf8();
    bool written = false;
    if (key && certificate) {
        // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Starts a minute in the past, so that a small clock difference does not make the
        // certificate not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME *name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>("norva test peer"), -1,
                                   -1, 0);
        // Issuer equal to subject, with the signature made by its own key, is what makes the
        // certificate its own root.
        X509_set_issuer_name(certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        for (const auto &[nid, value] :
             {std::pair{NID_basic_constraints, QByteArray("critical,CA:TRUE")},
              std::pair{NID_subject_alt_name, altName}}) {
            if (X509_EXTENSION *extension =
                    X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData())) {
                // The certificate stores its own copy, so the extension is freed here.
                X509_add_ext(certificate, extension, -1);
                X509_EXTENSION_free(extension);
            }
        }
        // Signing comes last because the signature covers the fields and extensions set above.
        if (X509_sign(certificate, key, EVP_sha256()) > 0) {
            FILE *certificateFile = fopen(certificatePath().toLocal8Bit().constData(), "w");
            FILE *keyFile = fopen(keyPath().toLocal8Bit().constData(), "w");
            written = certificateFile && keyFile && PEM_write_X509(certificateFile, certificate) &&
                      PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr);
            if (certificateFile)
                fclose(certificateFile);
            if (keyFile)
                fclose(keyFile);
        }
    }
    // Both free functions accept null, so this also serves when one of the two creations failed.
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!written)
        ADD_FAILURE() << "test certificate: not made";
}

// Lives on the heap at a fixed address, which the handler and the server thread keep as a raw
// pointer. Both tables are keyed by method and path without the query; `mutex` guards them,
// `requests` and `stopped`.
struct FakePeer::State
{
    QString folder;
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::pair<QByteArray, QByteArray>, Outcome> script;
    std::map<std::pair<QByteArray, QByteArray>, PeerResponder> responders;
    QList<ReceivedRequest> requests;

    void answer(const httplib::Request &request, httplib::Response &response)
    {
        ReceivedRequest received;
        received.method = QByteArray::fromStdString(request.method);
        received.path = QByteArray::fromStdString(request.path);
        // Cut from the raw target, so the query keeps its percent escapes as sent.
        const std::string::size_type question = request.target.find('?');
        if (question != std::string::npos)
            received.query = QByteArray::fromStdString(request.target.substr(question + 1));
        received.version = QByteArray::fromStdString(request.version);
        for (const auto &[name, value] : request.headers)
            received.headers.append(
                {QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
        received.body = QByteArray::fromStdString(request.body);

        std::unique_lock lock(mutex);
        // Recorded before any lookup, so requests that end in 404 are listed too.
        requests.append(received);
        if (const auto responder = responders.find({received.method, received.path});
            responder != responders.end()) {
            // Copied so that `respond` may replace the table entry while this call runs unlocked.
            const PeerResponder respond = responder->second;
            lock.unlock();
            const PeerAnswer answer = respond(received);
            response.status = answer.status;
            response.set_content(answer.body.toStdString(), answer.contentType.toStdString());
            return;
        }
        const auto found = script.find({received.method, received.path});
        if (found == script.end()) {
            response.status = 404;
            response.set_content("not scripted", "text/plain");
            return;
        }
        // A copy is needed because the wait below releases the mutex, and `script` may overwrite
        // the entry meanwhile.
        const Outcome outcome = found->second;
        // Woken early when the peer closes, so a long delay does not hold up the test's end.
        stopping.wait_for(lock, std::chrono::milliseconds(outcome.delayMs),
                          [this] { return stopped; });
        lock.unlock();
        response.status = outcome.status;
        // Held apart from the other headers because `set_content` takes the type as an argument
        // and sets that header itself.
        QByteArray contentType;
        for (const auto &[name, value] : outcome.headers) {
            if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
                contentType = value;
            else
                response.set_header(name.toStdString(), value.toStdString());
        }
        response.set_content(outcome.body.toStdString(),
                             contentType.isEmpty() ? "text/plain" : contentType.toStdString());
    }
};

FakePeer::FakePeer(QString service, const TestCertificate *tls) : m_state(std::make_unique<State>())
{
    if (tls) {
        m_state->server =
            std::make_unique<httplib::SSLServer>(tls->certificatePath().toLocal8Bit().constData(),
                                                 tls->keyPath().toLocal8Bit().constData());
        m_state->tls = true;
    } else {
        m_state->server = std::make_unique<httplib::Server>();
    }
    m_state->folder = QStringLiteral(NORVA_SOURCE_DIR "/tests/integrations/data/") + service;
    auto handler = [state = m_state.get()](const httplib::Request &request,
                                           httplib::Response &response) {
        state->answer(request, response);
    };
    m_state->server->Get(".*", handler);
    m_state->server->Post(".*", handler);
    m_state->server->Put(".*", handler);
    m_state->server->Patch(".*", handler);
    m_state->server->Delete(".*", handler);
    m_state->server->Options(".*", handler);
    if (!m_state->server->is_valid()) {
        ADD_FAILURE() << "fake peer: the certificate was refused";
        return;
    }
    // Binding here, before the thread starts, makes the port known without synchronisation.
    m_state->port = m_state->server->bind_to_any_port("127.0.0.1");
    if (m_state->port <= 0) {
        ADD_FAILURE() << "fake peer: no loopback port";
        return;
    }
    m_state->thread = std::thread([state = m_state.get()] { state->server->listen_after_bind(); });
    // Waits until the server runs, for at most five seconds, so a test can normally connect as
    // soon as the constructor returns.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_state->server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "fake peer: the server did not start";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// `stopped` is set under the mutex so that a delayed answer cannot miss the wake-up between its
// check and its sleep. The join must finish before `m_state` is destroyed, since the server thread
// uses it; after a failed start there may be no thread to join.
FakePeer::~FakePeer()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopped = true;
    }
    m_state->stopping.notify_all();
    m_state->server->stop();
    if (m_state->thread.joinable())
        m_state->thread.join();
}

// The file is read and parsed before the lock is taken, and a failure leaves any earlier outcome
// for the key in place. Later edits to the file have no effect until this is called again.
void FakePeer::script(const QByteArray &method, const QByteArray &path, const QString &outcome)
{
    QFile file(m_state->folder + QLatin1Char('/') + outcome);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "fake peer: cannot read " << file.fileName().toStdString();
        return;
    }
    Outcome parsed;
    QString error;
    if (!parseOutcome(file.readAll(), parsed, error)) {
        ADD_FAILURE() << "fake peer: " << file.fileName().toStdString() << ": "
                      << error.toStdString();
        return;
    }
    std::lock_guard lock(m_state->mutex);
    m_state->script[{method.toUpper(), path}] = parsed;
}

// A responder wins over a scripted outcome for the same method and path, whichever was set first.
void FakePeer::respond(const QByteArray &method, const QByteArray &path, PeerResponder responder)
{
    std::lock_guard lock(m_state->mutex);
    m_state->responders[{method.toUpper(), path}] = std::move(responder);
}

int FakePeer::port() const
{
    return m_state->port;
}

QString FakePeer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_state->tls ? "https" : "http")
        .arg(m_state->port);
}

// Returns a snapshot; requests arriving later do not change it.
QList<ReceivedRequest> FakePeer::requests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

RefusedAddress::RefusedAddress()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which `getsockname` then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // Bound but never listening: the kernel answers connections with a reset.
    if (m_socket < 0 ||
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ADD_FAILURE() << "refused address: no loopback port";
        return;
    }
    m_port = ntohs(address.sin_port);
}

// The descriptor stays open until here because closing it would release the port for others to
// take.
RefusedAddress::~RefusedAddress()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

QString RefusedAddress::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

} // namespace tests

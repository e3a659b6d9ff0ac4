/*
 * Runs the HTTP client against peers started inside the test. The tests script an outcome for a
 * method and path, send an HttpRequest to the peer's base URL, and compare the response or the
 * TransportError, or what the peer recorded. HTTP error statuses must come back as ordinary
 * responses, while refused, late, unresolved or untrusted connections must throw with a kind, a
 * Portuguese text and separate details. The last test covers how the client's limits and CA file
 * are read from settings.
 */
#include "platform/net/httpclient.h"
#include "platform/os/settingsfile.h"
#include "tests/support/fakepeer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>

namespace {

using net::HttpClient;
using net::HttpRequest;
using net::HttpVersion;
using net::TransportError;
using net::TransportErrorKind;

// One scripted exchange. A null outcome leaves the path unscripted, and the expected answer is
// then the peer's own 404.
struct AnswerCase
{
    const char *name;
    QByteArray method;
    const char *outcome;
    int status;
    QByteArray body;
    QByteArray contentType;
};

TEST(HttpClient, AnswersAndErrorStatusesAreResponses)
{
    const AnswerCase cases[] = {
        {"200 with a body", "GET", "ok", 200, "{\"status\":\"OK\",\"mensagem\":\"gravado\"}\n",
         "application/json"},
        {"error status with a body", "POST", "erro_interno", 500,
         "{\"status\":\"ERRO\",\"mensagem\":\"falha interna\"}\n", "application/json"},
        {"error status without a body", "PUT", "proibido_sem_corpo", 403, "", "text/plain"},
        {"a path nobody scripted", "DELETE", nullptr, 404, "not scripted", "text/plain"},
    };
    tests::FakePeer peer(QStringLiteral("amostra"));
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The method goes into the path, GET giving /recurso/get, so the cases share one peer
        // without meeting each other's scripts.
        const QByteArray path = "/recurso/" + c.method.toLower();
        if (c.outcome)
            peer.script(c.method, path, QString::fromLatin1(c.outcome));
        HttpRequest request;
        request.method = c.method;
        request.url = peer.baseUrl() + QString::fromLatin1(path);
        // Nothing is caught here: if a 403, 404 or 500 were thrown instead of returned, the test
        // would fail.
        const net::HttpResponse response = HttpClient().send(request);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.header("content-type"), c.contentType);
        EXPECT_EQ(peer.requests().last().method, c.method);
    }
}

TEST(HttpClient, TheScriptedHeadersReachTheCaller)
{
    tests::FakePeer peer(QStringLiteral("amostra"));
    peer.script("GET", "/pedido", QStringLiteral("ok"));
    // The method is left unset. The script is stored under GET, so the test also relies on GET
    // being the default.
    HttpRequest request;
    request.url = peer.baseUrl() + QStringLiteral("/pedido");
    // Header names are case-insensitive in HTTP, so asking in capitals must find the value however
    // the peer spells the name.
    EXPECT_EQ(HttpClient().send(request).header("X-PEDIDO"), "42");
}

TEST(HttpClient, TransportFailuresCarryTheirKind)
{
    tests::FakePeer peer(QStringLiteral("amostra"));
    peer.script("POST", "/lento", QStringLiteral("lento"));
    tests::RefusedAddress refused;
    net::ClientSettings quick;
    // The total limit is the shorter of the two, so it is the one that ends the wait for the slow
    // peer.
    quick.connectTimeoutMs = 1000;
    quick.totalTimeoutMs = 300;
    // A busy machine's resolver can take longer than the slow peer's 300 ms to say a name does
    // not exist; only the slow peer needs the short limit.
    net::ClientSettings patient;
    patient.connectTimeoutMs = 10000;
    patient.totalTimeoutMs = 10000;

    // The settings are held by reference, so quick and patient must be declared before the table
    // and outlive it. The refused URL carries a path and a query while its expected peer is the
    // bare base URL, which checks that both are cut from the text shown. The .invalid domain is
    // reserved and never resolves. For the file scheme, the whole URL is expected as the peer's
    // name.
    const struct
    {
        const char *name;
        QString url;
        TransportErrorKind kind;
        const net::ClientSettings &settings;
        QString shown; // %1: the peer as the user knows it, without path or query
        QString peer;
    } cases[] = {
        {"refused port", refused.baseUrl() + QStringLiteral("/lento?x=1"),
         TransportErrorKind::Refused, patient,
         QStringLiteral("O servidor %1 recusou a conexão: o serviço não está no ar ou não atende "
                        "neste endereço."),
         refused.baseUrl()},
        {"slow peer", peer.baseUrl() + QStringLiteral("/lento"), TransportErrorKind::TimeOut, quick,
         QStringLiteral("O servidor %1 não respondeu dentro do tempo limite."), peer.baseUrl()},
        {"unknown host name", QStringLiteral("http://nao-existe.invalid/lento"),
         TransportErrorKind::Name, patient,
         QStringLiteral("O endereço do servidor %1 não foi encontrado."),
         QStringLiteral("http://nao-existe.invalid")},
        {"scheme other than http", QStringLiteral("file:///etc/passwd"), TransportErrorKind::Other,
         patient, QStringLiteral("Não foi possível comunicar com o servidor %1."),
         QStringLiteral("file:///etc/passwd")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.method = "POST";
        request.url = c.url;
        request.body = "{}";
        // Stays empty when send returns normally, so an accepted request is told apart from a
        // failure of the wrong kind.
        std::optional<TransportErrorKind> kind;
        QString text, details;
        try {
            HttpClient(c.settings).send(request);
        } catch (const TransportError &error) {
            kind = error.kind();
            text = QString::fromUtf8(error.what());
            details = error.details();
        }
        // Must be the fatal form, because the next line dereferences the optional.
        ASSERT_TRUE(kind.has_value());
        EXPECT_EQ(*kind, c.kind) << details.toStdString();
        // Portuguese for the user, naming the peer; libcurl's own text kept for the details
        EXPECT_EQ(text, c.shown.arg(c.peer));
        EXPECT_FALSE(details.isEmpty());
        EXPECT_NE(details, text);
    }
}

// Sends one request per HTTP version and reads it back from the peer's record. The body holds
// non-ASCII letters and must arrive byte for byte, and the query must arrive apart from the path.
TEST(HttpClient, ThePeerReceivesTheRequestAsSent)
{
    tests::FakePeer peer(QStringLiteral("amostra"));
    peer.script("POST", "/webhook", QStringLiteral("ok"));
    const struct
    {
        const char *name;
        HttpVersion version;
        QByteArray expectedVersion;
    } cases[] = {
        {"HTTP/1.1", HttpVersion::Http11, "HTTP/1.1"},
        {"HTTP/1.0", HttpVersion::Http10, "HTTP/1.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.method = "POST";
        request.url = peer.baseUrl() + QStringLiteral("/webhook?operacao=insert&id=7");
        request.headers = {{"X-Origem", "norva"}, {"Accept", "application/json"}};
        request.body = QByteArray("{\"nota\":\"Ação\",\"valor\":1.5}");
        request.contentType = "application/json; charset=utf-8";
        request.version = c.version;
        request.user = QStringLiteral("integrador");
        // The @ and the colon would be read as separators if the password were pasted into the
        // URL. In Basic credentials the first colon ends the user name, so a password may contain
        // more of them.
        request.password = QStringLiteral("s3nh@:forte");
        // Fatal, since the checks below read the last recorded request and would otherwise look at
        // one from an earlier case.
        ASSERT_EQ(HttpClient().send(request).status, 200);

        const tests::ReceivedRequest received = peer.requests().last();
        EXPECT_EQ(received.method, "POST");
        EXPECT_EQ(received.path, "/webhook");
        EXPECT_EQ(received.query, "operacao=insert&id=7");
        EXPECT_EQ(received.version, c.expectedVersion);
        EXPECT_EQ(received.header("X-Origem"), "norva");
        EXPECT_EQ(received.header("Accept"), "application/json");
        EXPECT_EQ(received.header("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(received.header("Authorization"),
                  "Basic " + QByteArray("integrador:s3nh@:forte").toBase64());
        EXPECT_EQ(received.body, request.body);
    }
    // The credentials went with the first request: no round trip for a 401.
    EXPECT_EQ(peer.requests().size(), 2);
}

TEST(HttpClient, NoCredentialsNoAuthorization)
{
    tests::FakePeer peer(QStringLiteral("amostra"));
    peer.script("GET", "/aberto", QStringLiteral("ok"));
    HttpRequest request;
    request.url = peer.baseUrl() + QStringLiteral("/aberto");
    ASSERT_EQ(HttpClient().send(request).status, 200);
    // An absent header reads as empty, so this would also accept a header sent without a value.
    EXPECT_TRUE(peer.requests().last().header("Authorization").isEmpty());
}

// A certificate is accepted when it chains to the configured CA file and names the host being
// called. The three failing cases break one condition at a time: no CA file, an unrelated one, and
// the right one for a certificate issued to outro.example.
TEST(HttpClient, TlsTrustsOnlyTheConfiguredRootForTheNamedHost)
{
    const tests::TestCertificate peerCertificate;
    const tests::TestCertificate otherRoot;
    const tests::TestCertificate otherHost(QStringLiteral("DNS:outro.example"));
    const struct
    {
        const char *name;
        // A reference, so the certificates above have to live as long as the table and the peers
        // that serve them.
        const tests::TestCertificate &served;
        QString caFile;
        int status; // 0: a TLS failure
    } cases[] = {
        {"trusted through the CA setting", peerCertificate, peerCertificate.certificatePath(), 200},
        {"the system's roots do not know it", peerCertificate, QString(), 0},
        {"another root in the CA setting", peerCertificate, otherRoot.certificatePath(), 0},
        {"trusted, but for another host name", otherHost, otherHost.certificatePath(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The certificate is fixed when the peer is built, so each case needs a peer of its own.
        tests::FakePeer peer(QStringLiteral("amostra"), &c.served);
        peer.script("GET", "/seguro", QStringLiteral("ok"));
        net::ClientSettings settings;
        settings.caFile = c.caFile;
        HttpRequest request;
        request.url = peer.baseUrl() + QStringLiteral("/seguro");
        // Over plain http the first case would return 200 without testing any certificate.
        ASSERT_TRUE(request.url.startsWith(QStringLiteral("https://")));
        if (c.status) {
            EXPECT_EQ(HttpClient(settings).send(request).status, c.status);
            continue;
        }
        try {
            HttpClient(settings).send(request);
            ADD_FAILURE() << "an untrusted peer was accepted";
        } catch (const TransportError &error) {
            // The kind is checked as well as the text, so a refused port or a time-out cannot pass
            // for a certificate failure.
            EXPECT_EQ(error.kind(), TransportErrorKind::Tls) << error.details().toStdString();
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      QStringLiteral("Não foi possível estabelecer uma conexão segura com o "
                                     "servidor %1: o certificado dele não foi aceito.")
                          .arg(peer.baseUrl()));
        }
    }
}

TEST(ClientSettings, TimeOutsAndCaFileComeFromTheSettingsFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("norva.ini"));
    // Set before the SettingsFile that is given this variable's name is built. The test never
    // creates the ini file, so the first read has to fall back to defaults.
    qputenv("NORVA_NET_TEST_SETTINGS", path.toUtf8());
    os::SettingsFile file(QStringLiteral("NORVA_NET_TEST_SETTINGS"),
                          QStringLiteral("norva/none.ini"));

    const net::ClientSettings defaults = net::ClientSettings::read(file);
    // Compared with a default-built ClientSettings and not with literals, so changing a default
    // needs no edit here.
    EXPECT_EQ(defaults.connectTimeoutMs, net::ClientSettings().connectTimeoutMs);
    EXPECT_EQ(defaults.totalTimeoutMs, net::ClientSettings().totalTimeoutMs);
    EXPECT_TRUE(defaults.caFile.isEmpty());

    file.setOverride(QString::fromLatin1(net::ClientSettings::connectTimeoutKey),
                     QStringLiteral("2500"));
    file.setOverride(QString::fromLatin1(net::ClientSettings::totalTimeoutKey),
                     QStringLiteral("8000"));
    file.setOverride(QString::fromLatin1(net::ClientSettings::caFileKey),
                     QStringLiteral("/etc/norva/ca.pem"));
    // Settings are read into a new object, so the earlier defaults object does not follow the
    // overrides.
    const net::ClientSettings read = net::ClientSettings::read(file);
    EXPECT_EQ(read.connectTimeoutMs, 2500);
    EXPECT_EQ(read.totalTimeoutMs, 8000);
    EXPECT_EQ(read.caFile, QStringLiteral("/etc/norva/ca.pem"));

    // A limit must be a whole number above zero: "0" and "-5" are out of range, "dez" is no number
    // and "1.5" is not whole. The connect limit and CA file keep their valid overrides, so the
    // exception can come from the total limit alone.
    for (const char *bad : {"0", "-5", "dez", "1.5"}) {
        SCOPED_TRACE(bad);
        file.setOverride(QString::fromLatin1(net::ClientSettings::totalTimeoutKey),
                         QString::fromLatin1(bad));
        EXPECT_THROW(net::ClientSettings::read(file), std::invalid_argument);
    }
}

} // namespace

// The fiscal middleware's settings a company's row misses, in their order; the client set-up: the
// address by the host's prefix, every query value percent-encoded, the three headers and Basic
// credentials, https verified, failures without the login in their text.
#include <platform/net/middleware.h>

#include <tests/support/fakepeer.h>

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

// Starts from a complete row and empties chosen columns. The messages must follow the settings'
// fixed order, here host, port, group, user, password and delimiter, and a column that is filled
// must add none.
TEST(Middleware, SettingsAreMissingInTheirOrder)
{
    // The port is a double, so a numeric column must count as configured just as text does.
    const QVariantMap completos{
        {QStringLiteral("xml_host"), QStringLiteral("srv")},
        {QStringLiteral("xml_porta"), 8080.0},
        {QStringLiteral("xml_grupo"), QStringLiteral("G")},
        {QStringLiteral("xml_usuario"), QStringLiteral("u")},
        {QStringLiteral("xml_senha"), QStringLiteral("s")},
        {QStringLiteral("edoc_delimitador"), QStringLiteral(",")},
    };
    const QString host = QStringLiteral("Atenção! Host não configurado!");
    const QString porta = QStringLiteral("Atenção! Porta não configurada!");
    const QString grupo = QStringLiteral("Atenção! Grupo não configurado!");
    const QString usuario = QStringLiteral("Atenção! Usuario não configurado!");
    const QString senha = QStringLiteral("Atenção! Senha não configurada!");
    const QString delimitador = QStringLiteral("Atenção! Delimitador não configurado!");
    struct Case
    {
        const char *name;
        QStringList missing;
        QStringList messages;
    };
    const Case cases[] = {
        {"all there", {}, {}},
        {"host and port", {"xml_host", "xml_porta"}, {host, porta}},
        {"port", {"xml_porta"}, {porta}},
        {"group and the rest",
         {"xml_grupo", "xml_usuario", "xml_senha", "edoc_delimitador"},
         {grupo, usuario, senha, delimitador}},
        {"user", {"xml_usuario"}, {usuario}},
        {"password", {"xml_senha", "edoc_delimitador"}, {senha, delimitador}},
        {"delimiter", {"edoc_delimitador"}, {delimitador}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so columns emptied by one case do not stay empty in the
        // next.
        QVariantMap row = completos;
        // The key stays in the row with an invalid QVariant as its value, the form of a column
        // that exists but holds nothing.
        for (const QString &column : c.missing)
            row.insert(column, QVariant());
        EXPECT_EQ(net::missingMiddlewareSettings(row), c.messages);
    }
    // A host of spaces alone counts as missing, so the value is trimmed before it is judged.
    QVariantMap blank = completos;
    blank.insert(QStringLiteral("xml_host"), QStringLiteral("   "));
    EXPECT_EQ(net::missingMiddlewareSettings(blank), QStringList{host});
    // With no row at all the result is the complete list of six messages, not an empty list that
    // would read as fully configured.
    EXPECT_EQ(net::missingMiddlewareSettings(std::nullopt),
              (QStringList{host, porta, grupo, usuario, senha, delimitador}));
}

TEST(Middleware, TheAddressFollowsTheHostsPrefix)
{
    struct Case
    {
        const char *host;
        const char *porta;
        const char *url;
    };
    const Case cases[] = {
        {"srv.local", "8080", "http://srv.local:8080"},
        {"https://srv.local", "443", "https://srv.local:443"},
        {"http://srv.local", "80", "http://srv.local:80"},
        // compared as typed: another case is no scheme
        {"HTTP://srv.local", "80", "http://HTTP://srv.local:80"},
        // the prefix is looked for in the trimmed host, the host is used as written
        {" http://srv.local", "80", " http://srv.local:80"},
        {" srv.local", "80", "http:// srv.local:80"},
        {"httpbin", "81", "httpbin:81"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(net::middlewareServerUrl(QString::fromUtf8(c.host), QString::fromUtf8(c.porta))
                      .toStdString(),
                  c.url)
            << c.host;
}

// Builds a request without sending it, so the URL, headers and login can be compared exactly. In
// the first value & becomes %26, = becomes %3D, the space %20, # %23 and ? %3F, and ç becomes its
// two UTF-8 bytes, %C3%A7. Left raw, the & would end ChaveNota and start a second grupo parameter.
TEST(Middleware, RequestsCarryEncodedValuesHeadersAndCredentials)
{
    // The fields are filled by position: host, port, group, user, password and cnpj. They are all
    // strings, so swapping two of them would still compile.
    net::MiddlewareSettings settings{QStringLiteral("srv"),     QStringLiteral("9000"),
                                     QStringLiteral("G&1 x"),   QStringLiteral("importador"),
                                     QStringLiteral("s3nh@:x"), QStringLiteral("11222333000181")};
    const net::MiddlewareClient client(settings, {});
    const net::HttpRequest request =
        client.request(QStringLiteral("/ManagerAPIWeb/nfe/xml"),
                       {{QStringLiteral("ChaveNota"), QStringLiteral("3524&grupo=x #?ç")},
                        {QStringLiteral("grupo"), settings.grupo}});
    EXPECT_EQ(request.url, QStringLiteral("http://srv:9000/ManagerAPIWeb/nfe/xml?ChaveNota=3524%26"
                                          "grupo%3Dx%20%23%3F%C3%A7&grupo=G%261%20x"));
    EXPECT_EQ(request.version, net::HttpVersion::Http10);
    // The group goes into its header as written, G&1 x, although the URL carries it encoded as
    // G%261%20x. The list comparison also fixes the order of the headers.
    EXPECT_EQ(
        request.headers,
        (net::HeaderList{{"encode", "true"}, {"cnpj", "11222333000181"}, {"grupo", "G&1 x"}}));
    EXPECT_EQ(request.user, QStringLiteral("importador"));
    EXPECT_EQ(request.password, QStringLiteral("s3nh@:x"));
}

// An https host is used as it is, with the certificate checked; what fails names no login.
TEST(Middleware, HttpsIsVerifiedAndFailuresKeepTheLoginOut)
{
    const tests::TestCertificate certificate;
    tests::FakePeer peer(QStringLiteral("amostra"), &certificate);
    peer.script("GET", "/ManagerAPIWeb/nfe/xml", QStringLiteral("ok"));
    const QString host = peer.baseUrl().section(u':', 0, 1);
    const QString porta = peer.baseUrl().section(u':', 2);
    const net::MiddlewareSettings settings{host,
                                           porta,
                                           QStringLiteral("G"),
                                           QStringLiteral("importador"),
                                           QStringLiteral("s3nh@:x"),
                                           QStringLiteral("1")};
    // The test certificate is accepted through this CA file; the first failing case below leaves
    // it out and must be refused.
    net::ClientSettings trusted;
    trusted.caFile = certificate.certificatePath();
    const net::MiddlewareClient client(settings, trusted);
    ASSERT_TRUE(client.serverUrl().startsWith(QStringLiteral("https://127.0.0.1:")));
    // Read before the failing cases, so it is known that the same settings work once the
    // certificate is trusted.
    EXPECT_FALSE(client.get(QStringLiteral("/ManagerAPIWeb/nfe/xml"), {}).isEmpty());
    EXPECT_EQ(peer.requests().last().header("Authorization"),
              "Basic " + QByteArray("importador:s3nh@:x").toBase64());

    const tests::RefusedAddress refused;
    struct Case
    {
        const char *name;
        net::MiddlewareSettings settings;
        QString path;
        const char *text;
    };
    // The cases fail at different stages: the TLS handshake, the HTTP status of an unscripted
    // path, and the connection itself. The last one gives an address without a scheme, so it goes
    // over plain http.
    const Case cases[] = {
        {"a certificate nobody trusts", settings, QStringLiteral("/ManagerAPIWeb/nfe/xml"),
         "Não foi possível comunicar com o servidor de documentos fiscais"},
        {"a status other than 2xx", settings, QStringLiteral("/outro"),
         "O servidor de documentos fiscais respondeu com o status HTTP"},
        {"nobody listening",
         {QStringLiteral("127.0.0.1"), QString::number(refused.port()), QStringLiteral("G"),
          QStringLiteral("importador"), QStringLiteral("s3nh@:x"), QStringLiteral("1")},
         QStringLiteral("/x"),
         "Não foi possível comunicar com o servidor de documentos fiscais"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        net::ClientSettings http;
        // This case has to get through the handshake to receive a status at all, so it needs the
        // trusted settings. It is picked by its name, so renaming the case means changing this
        // comparison too.
        if (std::string(c.name) == "a status other than 2xx")
            http = trusted;
        try {
            net::MiddlewareClient(c.settings, http).get(c.path, {});
            ADD_FAILURE() << "accepted";
        } catch (const net::MiddlewareError &error) {
            // Compared by its beginning, because what follows, such as the status number, differs
            // from case to case.
            EXPECT_TRUE(error.text().startsWith(QString::fromUtf8(c.text))) << error.what();
            // The part of the password before the @ is searched for, so a percent-encoded password
            // such as s3nh%40%3Ax would be found as well.
            EXPECT_FALSE(error.text().contains(QLatin1String("s3nh")) ||
                         error.text().contains(QLatin1String("importador")))
                << error.what();
        }
    }
}

} // namespace

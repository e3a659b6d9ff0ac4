/*
 * Runs the IXRV SOAP client over HTTP against a scripted fake peer, and checks a second fake, the
 * middleware one, on its own. In the IXRV tests that query the peer, an outcome is first picked by
 * name with answer(), then the client is called, then either the parsed documents or the request
 * the peer recorded are compared. GetIXRV, which picks the address, is tested through deployment
 * setting overrides. These are shared by the whole process, so the tests that set them clear them
 * on exit.
 */
#include "invoice/header/taxauthority/ixrv.h"
#include "platform/net/httpclient.h"
#include "platform/net/soap.h"
#include "shell/deploymentsettings.h"
#include "shell/error.h"
#include "tests/support/fakemiddleware.h"
#include "tests/support/fakesoappeer.h"

#include <gtest/gtest.h>

namespace {

using header::IXRV;
using header::NFeStruct;
using tests::FakeSoapPeer;

// Taken from the peer's own constant, so the expected keys follow the key the canned answers
// carry.
const QString chave = QString::fromLatin1(FakeSoapPeer::ixrvChave);

// Clears the overrides in its destructor, so they are removed even when a test leaves early
// through a failed ASSERT or an exception. It removes every override, not just the one a test set.
struct SettingsScope
{
    ~SettingsScope() { shell::DeploymentSettings::clearOverrides(); }
};

// Flattens each document to "key=situation" in the order received, so one comparison checks count,
// order, key and status, and a failure prints readable text.
QStringList keysAndSituations(const header::NFeStructArray &found)
{
    QStringList texts;
    for (const NFeStruct &nfe : found)
        texts.append(nfe.chave + QLatin1Char('=') + nfe.situacao);
    return texts;
}

TEST(IXRV, ReadsEachOutcomeOfTheDestinedDocumentsQuery)
{
    struct Case
    {
        const char *outcome;
        QStringList found;
    };
    const Case cases[] = {
        {"vazio", {}},
        {"autorizada",
         {QStringLiteral("50261212345678000195550010000009991000000990=CANCELADA"),
          chave + QStringLiteral("=AUTORIZADA")}},
        // Written inline, with the key between blanks as the service keeps it.
        {"cancelada", {QLatin1Char(' ') + chave + QStringLiteral(" =CANCELADA")}},
        // Other prefixes, multi-refs named by words.
        {"denegada", {chave + QStringLiteral("=DENEGADA")}},
    };
    // One peer serves all the cases. The query arguments stay the same too, so only the outcome
    // chosen before each call changes the result.
    const auto peer = FakeSoapPeer::ixrv();
    const IXRV service(peer->url());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.outcome);
        peer->answer(QString::fromLatin1(c.outcome));
        const header::NFeStructArray found = service.ConsultaNotasDestinadas(
            QStringLiteral("G1"), QStringLiteral("12345678000195"), QStringLiteral("01/12/2026"),
            QStringLiteral("16/12/2026"), 50, QString());
        EXPECT_EQ(keysAndSituations(found), c.found);
    }
}

TEST(IXRV, EveryFieldOfADocumentIsRead)
{
    const auto peer = FakeSoapPeer::ixrv();
    peer->answer(QStringLiteral("autorizada"));
    const header::NFeStructArray found =
        IXRV(peer->url()).ConsultaNotasDestinadas({}, {}, {}, {}, 50, {});
    // Must be an ASSERT: the lines below index the second document, and reading past the end of a
    // shorter result would be undefined.
    ASSERT_EQ(found.size(), 2);
    const NFeStruct &nfe = found[1];
    EXPECT_EQ(nfe.serie, QStringLiteral("1"));
    EXPECT_EQ(nfe.dtautorizacao, QStringLiteral("05/12/2026 09:30:00"));
    EXPECT_EQ(nfe.dtemissao, QStringLiteral("05/12/2026"));
    // Qt treats a null and an empty QString as equal, so this accepts either for a document that
    // was not cancelled.
    EXPECT_EQ(nfe.dtcancelamento, QString());
    EXPECT_EQ(nfe.docdestinatario, QStringLiteral("12345678000195"));
    EXPECT_EQ(nfe.nomedestinatario, QStringLiteral("D'AVILA CARNES LTDA"));
    EXPECT_EQ(nfe.cnpj, QStringLiteral("12345678000195"));
    EXPECT_EQ(nfe.nnf, 120);
    EXPECT_EQ(nfe.codnf, 1);
    // The document's XML arrives as plain text inside the field, so it must come back with its own
    // angle brackets and quotes and not as parsed child elements.
    EXPECT_EQ(nfe.xmldestinatario, QStringLiteral("<nfeProc versao=\"4.00\"/>"));
    EXPECT_EQ(nfe.eventos, 0);
    EXPECT_EQ(nfe.email, QStringLiteral("fiscal@davila.com.br"));
    // The first document supplies non-default values for two fields that are zero or empty in the
    // second, which a reader that skipped them would also produce.
    EXPECT_EQ(found[0].eventos, 2);
    EXPECT_EQ(found[0].dtcancelamento, QStringLiteral("02/12/2026 10:00:00"));
}

TEST(IXRV, TheQueryReachesTheServiceWithItsActionAndTypedParameters)
{
    const auto peer = FakeSoapPeer::ixrv();
    // Only the request matters here, so an answer without documents is enough.
    peer->answer(QStringLiteral("vazio"));
    // The condition is the caller's: sent as it is, quotes and all.
    const QString condition = QStringLiteral(" chave LIKE 'O''Hara & <ç>'");
    IXRV(peer->url())
        .ConsultaNotasDestinadas(QStringLiteral("Grupo Açougue"), QStringLiteral("12345678000195"),
                                 QStringLiteral("20/11/2026"), QStringLiteral("05/12/2026"), 50,
                                 condition);
    ASSERT_EQ(peer->calls().size(), 1);
    const tests::SoapCall call = peer->calls().first();
    EXPECT_TRUE(call.accepted) << call.refusal.toStdString();
    EXPECT_EQ(call.request.path, "/Vondrix.dll/soap/IXRV");
    EXPECT_EQ(call.request.header("Content-Type"), "text/xml; charset=utf-8");
    // The whole map is compared, so a missing, extra or renamed parameter fails as well as a wrong
    // value. The number 50 is compared as the text it has in the envelope.
    const QMap<QString, QString> expected{
        {QStringLiteral("grupo"), QStringLiteral("Grupo Açougue")},
        {QStringLiteral("cnpj"), QStringLiteral("12345678000195")},
        {QStringLiteral("datainicial"), QStringLiteral("20/11/2026")},
        {QStringLiteral("datafinal"), QStringLiteral("05/12/2026")},
        {QStringLiteral("limit"), QStringLiteral("50")},
        {QStringLiteral("customwhere"), condition},
    };
    EXPECT_EQ(call.parameters, expected);
    // The limit is the one parameter declared as an integer; the rest must be declared as strings,
    // dates included.
    for (auto type = call.parameterTypes.cbegin(); type != call.parameterTypes.cend(); ++type)
        EXPECT_EQ(type.value(), type.key() == QLatin1String("limit") ? QStringLiteral("xsd:int")
                                                                     : QStringLiteral("xsd:string"))
            << type.key().toStdString();
}

TEST(IXRV, AFaultOrAnUnreachableServiceRaises)
{
    const auto peer = FakeSoapPeer::ixrv();
    peer->answer(QStringLiteral("falha"));
    try {
        IXRV(peer->url()).ConsultaNotasDestinadas({}, {}, {}, {}, 50, {});
        // Reached only if the call returned normally, since ADD_FAILURE records a failure without
        // throwing.
        ADD_FAILURE() << "no fault";
    } catch (const net::soap::Fault &fault) {
        EXPECT_EQ(fault.text(), QStringLiteral("Banco de documentos indisponível"));
    }
    // A service that cannot be reached must raise a different type from a SOAP fault, so callers
    // can tell a refused query from a lost connection.
    const tests::RefusedAddress refused;
    EXPECT_THROW(IXRV(refused.baseUrl() + QLatin1String(IXRV::soapPath))
                     .ConsultaNotasDestinadas({}, {}, {}, {}, 50, {}),
                 net::TransportError);
}

TEST(GetIXRV, TheWsdlVariantIsRefusedAndFetchesNothing)
{
    const SettingsScope scope;
    const auto peer = FakeSoapPeer::ixrv();
    // The setting points at the live peer, so a fetch made despite the refusal would show up in
    // its recorded calls, with or without an explicit address.
    shell::DeploymentSettings::setOverride(QString::fromLatin1(header::ixrvHostSetting),
                                           peer->baseUrl());
    for (const QString &address : {QString(), peer->url()}) {
        try {
            header::GetIXRV(true, address);
            ADD_FAILURE() << "accepted";
        } catch (const shell::Error &error) {
            EXPECT_EQ(error.message(), QStringLiteral("WSDL não suportado"));
        }
    }
    EXPECT_TRUE(peer->calls().isEmpty());
}

TEST(GetIXRV, WithoutAnAddressTheConfiguredHostIsUsed)
{
    const SettingsScope scope;
    const auto peer = FakeSoapPeer::ixrv();
    peer->answer(QStringLiteral("vazio"));
    const QString hostAndPort =
        QStringLiteral("127.0.0.1:%1").arg(peer->url().section(':', 2).section('/', 0, 0));
    // A bare host and port, the same with a scheme, and a base address ending in a slash must all
    // give the same service URL, with no doubled slash or scheme.
    for (const QString &setting : {hostAndPort, QStringLiteral("http://") + hostAndPort,
                                   peer->baseUrl() + QLatin1Char('/')}) {
        SCOPED_TRACE(setting.toStdString());
        shell::DeploymentSettings::setOverride(QString::fromLatin1(header::ixrvHostSetting),
                                               setting);
        const std::unique_ptr<IXRV> service = header::GetIXRV(false);
        EXPECT_EQ(service->url(), peer->url());
        // Matching URLs alone would not show that the service is usable, so each one is also
        // called; the count after the loop expects one call per form.
        service->ConsultaNotasDestinadas({}, {}, {}, {}, 50, {});
    }
    EXPECT_EQ(peer->calls().size(), 3);

    // A given address wins over the setting.
    EXPECT_EQ(header::GetIXRV(false, QStringLiteral("http://outro:81/x"))->url(),
              QStringLiteral("http://outro:81/x"));

    // With neither an address nor a configured host there is nothing to connect to. The error must
    // name the setting, while the rest of its wording is left free.
    shell::DeploymentSettings::setOverride(QString::fromLatin1(header::ixrvHostSetting), {});
    try {
        header::GetIXRV(false);
        ADD_FAILURE() << "no error";
    } catch (const shell::Error &error) {
        EXPECT_TRUE(error.message().contains(QLatin1String(header::ixrvHostSetting)));
    }
}

TEST(FakeMiddleware, AnswersTheOutcomeOnlyToTheRightCookieAndBody)
{
    // One value contains a semicolon, which separates pairs in a Cookie header, so the accepted
    // case also shows that cookie() carries such a value intact.
    const tests::MiddlewareCredentials credentials{QStringLiteral("12345678000195"),
                                                   QStringLiteral("G1"), QStringLiteral("fiscal"),
                                                   QStringLiteral("s&gr;eta")};
    tests::FakeMiddleware middleware(credentials);
    middleware.answer(QStringLiteral("137"));
    tests::MiddlewareCredentials wrongPassword = credentials;
    wrongPassword.senha = QStringLiteral("outra");
    struct Case
    {
        const char *name;
        QByteArray cookie;
        QByteArray contentType;
        QByteArray body;
        // Failed authentication still answers 200, with the error in the reply text, while a bad
        // body answers 400. The two flags are recorded separately, so a wrong cookie does not mark
        // a good body as refused.
        int status;
        QByteArray reply;
        bool authenticated;
        bool bodyAccepted;
    };
    const QByteArray form = "application/x-www-form-urlencoded";
    // %3D is an encoded equals sign, so "arquivo=Documento%3Ddfe" is a single field, arquivo,
    // whose value is "Documento=dfe". The refused bodies change that value, add a second field or
    // change the content type.
    const Case cases[] = {
        {"the request of a synchronisation", credentials.cookie(), form, "arquivo=Documento%3Ddfe",
         200, "137|Nenhum documento localizado|", true, true},
        {"another password", wrongPassword.cookie(), form, "arquivo=Documento%3Ddfe", 200,
         "EXCEPTION,EspdAPIWebAuthenticationException,Usuário ou senha inválidos", false, true},
        {"no cookie",
         {},
         form,
         "arquivo=Documento%3Ddfe",
         200,
         "EXCEPTION,EspdAPIWebAuthenticationException,Usuário ou senha inválidos",
         false,
         true},
        {"another document", credentials.cookie(), form, "arquivo=Documento%3Dnfe", 400,
         "Requisição inválida", true, false},
        {"a second field", credentials.cookie(), form, "arquivo=Documento%3Ddfe&x=1", 400,
         "Requisição inválida", true, false},
        {"not a form", credentials.cookie(), "text/plain", "arquivo=Documento%3Ddfe", 400,
         "Requisição inválida", true, false},
    };
    const net::HttpClient http;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        net::HttpRequest request;
        request.method = "POST";
        request.url = middleware.baseUrl() + QLatin1String(tests::FakeMiddleware::enviaPath);
        // The case without a cookie sends no Cookie header at all, rather than an empty one.
        if (!c.cookie.isEmpty())
            request.headers.append({"Cookie", c.cookie});
        request.contentType = c.contentType;
        request.body = c.body;
        const net::HttpResponse response = http.send(request);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(QString::fromUtf8(response.body), QString::fromUtf8(c.reply));
        // The middleware is shared by the cases and its list of requests grows, so the last entry
        // is the one just sent.
        const tests::MiddlewareRequest received = middleware.requests().last();
        EXPECT_EQ(received.authenticated, c.authenticated);
        EXPECT_EQ(received.bodyAccepted, c.bodyAccepted);
    }
}

} // namespace

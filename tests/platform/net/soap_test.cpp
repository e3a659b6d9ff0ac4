/*
 * Covers the SOAP 1.1 layer from both sides. The first tests build envelopes and compare their
 * bytes, then parse hand-written replies and read values from them through find, items, member and
 * the converters. The later tests send an Envelope through Client to a fake peer, which records
 * the call and answers with a stored reply or a fault. Failures are kept apart: a Fault carries
 * the server's code and text, a ReplyError means an answer that cannot be used, and a
 * TransportError means no answer came.
 */
#include "platform/net/soap.h"
#include "tests/support/fakepeer.h"
#include "tests/support/fakesoappeer.h"
#include "tests/support/golden.h"

#include <gtest/gtest.h>

namespace {

namespace soap = net::soap;

// The opening declares the prefix i for i:nil, which the value tests use inside the body. Its XML
// declaration is 21 characters long; tests that need another declaration cut it off with mid(21),
// so changing it means changing those calls.
const QByteArray envelopeOpen =
    "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body>";
const QByteArray envelopeClose = "</s:Body></s:Envelope>";

QByteArray inEnvelope(const QByteArray &body)
{
    return envelopeOpen + body + envelopeClose;
}

// The parameters cover the typed factories and, last, one with an empty type. The filter text
// holds a leading space and the characters that need care in XML, and the golden file fixes how
// they are written.
TEST(Soap, TheRpcEnvelopeCarriesTypedParametersEscaped)
{
    soap::Envelope envelope;
    envelope.addRpcCall(QStringLiteral("urn:amostra"), QStringLiteral("Consulta"),
                        {soap::Parameter::string(QStringLiteral("filtro"),
                                                 QStringLiteral(" chave LIKE 'a''b' & <c> \"ç\"")),
                         soap::Parameter::integer(QStringLiteral("limit"), -50),
                         soap::Parameter::boolean(QStringLiteral("todos"), true),
                         soap::Parameter::decimal(QStringLiteral("peso"), 1234.5),
                         {QStringLiteral("livre"), QString(), QStringLiteral("sem tipo")}});
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("platform/net"), QStringLiteral("envelope_rpc"),
                                     QString::fromUtf8(envelope.toBytes())));
}

// A literal body is given as ready XML and may hold several top-level elements, here av:averba and
// av:fim. The prefix av is not declared in the fragment; it comes from declareNamespace.
TEST(Soap, LiteralBodiesAndDeclaredNamespaces)
{
    soap::Envelope envelope;
    envelope.declareNamespace(QStringLiteral("av"), QStringLiteral("urn:averbacao"));
    envelope.addLiteralBody("<av:averba><av:xml>&lt;CTe/&gt;</av:xml></av:averba><av:fim/>");
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("platform/net"),
                                     QStringLiteral("envelope_literal"),
                                     QString::fromUtf8(envelope.toBytes())));
    // The fragment is parsed when it is added, so a mismatched tag or a document type is refused
    // here and not when the bytes are written.
    for (const QByteArray &refused :
         {QByteArray("<a><b></a>"), QByteArray("<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>")}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_THROW(envelope.addLiteralBody(refused), soap::ReplyError);
    }
}

// The same text is written in two charsets, and both the declaration and the bytes must follow the
// choice. In UTF-8 ç is C3 A7 and ã is C3 A3; in Latin-1 they are the single bytes E7 and E3. A
// character the charset lacks becomes a question mark and raises no error.
TEST(Soap, TheChosenCharsetEncodesTheBody)
{
    struct Case
    {
        soap::Charset charset;
        QByteArray declaration;
        QByteArray value;
    };
    const Case cases[] = {
        {soap::Charset::Utf8, "encoding=\"utf-8\"", "A\xC3\xA7\xC3\xA3o \xE2\x82\xAC"},
        // Latin-1 has no euro sign.
        {soap::Charset::Latin1, "encoding=\"ISO-8859-1\"", "A\xE7\xE3o ?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.declaration.toStdString());
        soap::Envelope envelope;
        envelope.addRpcCall(
            QStringLiteral("urn:a"), QStringLiteral("op"),
            {soap::Parameter::string(QStringLiteral("p"), QStringLiteral("Ação €"))});
        const QByteArray bytes = envelope.toBytes(c.charset);
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" " + c.declaration + "?>"));
        // Matches from the end of the start tag, so the attributes on p do not matter.
        EXPECT_TRUE(bytes.contains(">" + c.value + "</p>")) << bytes.toStdString();
    }
}

// The replies fail for different reasons: broken markup, a root that is no envelope, a document
// type with entities, the SOAP 1.2 namespace, an envelope without a body, and bytes that
// contradict their declaration. In the last one E7 opens a three-byte UTF-8 sequence, but the E3
// after it is no continuation byte.
TEST(Soap, RepliesThatAreNoSoapAreRefusedAndNothingIsExpanded)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not XML", "<html><body>Erro</body>"},
        {"an HTML page", "<html><body>Erro interno</body></html>"},
        {"internal entities", "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY a "
                              "\"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
                                  inEnvelope("<r>&b;</r>")},
        {"an outside entity", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM "
                              "\"file:///etc/passwd\">]>" +
                                  inEnvelope("<r>&x;</r>")},
        {"SOAP 1.2", "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/>"
                     "</e:Envelope>"},
        {"no body", "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>"},
        {"Latin-1 bytes said to be UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" +
                                               inEnvelope("<t>Situa\xE7\xE3o</t>").mid(21)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            soap::Reply::parse(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const soap::ReplyError &error) {
            // The message may be shown or logged, so it must repeat neither the entity's file path
            // nor anything read through it.
            EXPECT_FALSE(QByteArray(error.what()).contains("passwd"));
            // The encoding case must also say what is wrong, so that it is not taken for plain
            // broken XML.
            if (QByteArray(c.name).startsWith("Latin-1")) {
                EXPECT_TRUE(QByteArray(error.what()).contains("UTF-8 válido")) << error.what();
            }
        }
    }
}

// A fault is raised by parse itself, so callers never receive a Reply that holds one. The code
// keeps its prefix as sent, s:Server, and what() gives the fault text as UTF-8.
TEST(Soap, AFaultBecomesAnErrorWithItsCodeAndText)
{
    try {
        soap::Reply::parse(inEnvelope("<s:Fault><faultcode>s:Server</faultcode><faultstring>Sem "
                                      "conex\xC3\xA3o com o banco</faultstring></s:Fault>"));
        ADD_FAILURE() << "no fault";
    } catch (const soap::Fault &fault) {
        EXPECT_EQ(fault.code(), QStringLiteral("s:Server"));
        EXPECT_EQ(fault.text(), QStringLiteral("Sem conexão com o banco"));
        EXPECT_STREQ(fault.what(), "Sem conex\xC3\xA3o com o banco");
    }
}

// The second reply keeps its parts outside Resp. The list points to #L, whose items point to #p
// and #q; the element p stands after q, and its n points on to #um, which holds 1. The result must
// be 1, 2, so the order comes from the items and not from where their targets stand.
TEST(Soap, ResultsAreFoundByLocalNameAndArraysResolveTheirReferences)
{
    // Same array inline, through multi-refs, and with members that are references themselves.
    const QByteArray replies[] = {
        inEnvelope("<r:Resp xmlns:r=\"urn:x\"><lista><item><n>1</n></item><item><n>2</n></item>"
                   "</lista></r:Resp>"),
        inEnvelope("<Resp><a:lista href=\"#L\" xmlns:a=\"urn:x\"/></Resp><x:Arr id=\"L\" "
                   "xmlns:x=\"urn:x\"><x:item href=\"#p\"/><x:item href=\"#q\"/></x:Arr>"
                   "<x:S id=\"q\" xmlns:x=\"urn:x\"><x:n>2</x:n></x:S><x:S id=\"p\" "
                   "xmlns:x=\"urn:x\"><x:n href=\"#um\"/></x:S><v id=\"um\">1</v>"),
    };
    for (const QByteArray &bytes : replies) {
        SCOPED_TRACE(bytes.toStdString());
        const soap::Reply reply = soap::Reply::parse(bytes);
        // Found as Resp although the first reply writes r:Resp: the prefix is not part of the name
        // searched for.
        ASSERT_TRUE(reply.find("Resp"));
        const QList<pugi::xml_node> parts = reply.items(reply.find("Resp"));
        // items gives the children of Resp, here the list alone; a second call on that list gives
        // its entries. The size is asserted first because first() needs a non-empty list.
        ASSERT_EQ(parts.size(), 1);
        QList<qint64> numbers;
        for (const pugi::xml_node item : reply.items(parts.first()))
            numbers.append(soap::toInteger(reply.member(item, "n")));
        EXPECT_EQ(numbers, (QList<qint64>{1, 2}));
    }
    // Parsing accepts a reference without a target; the error comes when items follows it. A name
    // that does not occur raises nothing and gives a null node, which tests as false.
    const soap::Reply dangling =
        soap::Reply::parse(inEnvelope("<Resp><lista href=\"#nada\"/></Resp>"));
    EXPECT_THROW(dangling.items(dangling.find("Resp")), soap::ReplyError);
    EXPECT_FALSE(dangling.find("Outro"));
}

// An empty element and one marked nil give the fallback, 99 here, even when the nil element
// contains 5. Outer spaces are ignored. -1E3 is a valid decimal, -1000, but toInteger refuses the
// exponent form although the value is whole.
TEST(Soap, ValuesConvertWithoutTheUsersLocale)
{
    // The test binaries run with the pt_BR locale as the default.
    struct Case
    {
        const char *xml;
        qint64 integer;
        double decimal;
        // False means that toInteger must throw; the integer column of that row is then not looked
        // at.
        bool readsAsNumber;
    };
    const Case cases[] = {
        {"<v>1234</v>", 1234, 1234, true},
        {"<v> -7 </v>", -7, -7, true},
        {"<v>1234.5</v>", 0, 1234.5, false},
        {"<v>-1E3</v>", 0, -1000, false},
        {"<v/>", 99, 99, true},
        {"<v i:nil=\"true\">5</v>", 99, 99, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml);
        const soap::Reply reply = soap::Reply::parse(inEnvelope(c.xml));
        const pugi::xml_node v = reply.find("v");
        EXPECT_DOUBLE_EQ(soap::toDecimal(v, 99), c.decimal);
        if (c.readsAsNumber)
            EXPECT_EQ(soap::toInteger(v, 99), c.integer);
        else
            EXPECT_THROW(soap::toInteger(v, 99), soap::ReplyError);
    }
    // 1.234,5 is how pt_BR writes the number, so accepting it would show that the locale leaked
    // in. NaN and INF are legal XML Schema doubles but are refused here, so callers get finite
    // numbers.
    for (const char *refused : {"<v>1.234,5</v>", "<v>12 kg</v>", "<v>NaN</v>", "<v>INF</v>"}) {
        SCOPED_TRACE(refused);
        const soap::Reply reply = soap::Reply::parse(inEnvelope(refused));
        EXPECT_THROW(soap::toDecimal(reply.find("v")), soap::ReplyError);
    }
    // XML Schema writes booleans as true, false, 1 or 0, so "sim" is an error and not false.
    const soap::Reply flags = soap::Reply::parse(
        inEnvelope("<a>true</a><b>0</b><c>1</c><d>false</d><e>sim</e><f i:nil=\"1\">x</f>"));
    EXPECT_TRUE(soap::toBoolean(flags.find("a")));
    // The fallback is true, so a false result can come from the element's text alone. The check on
    // d works the same way.
    EXPECT_FALSE(soap::toBoolean(flags.find("b"), true));
    EXPECT_TRUE(soap::toBoolean(flags.find("c")));
    EXPECT_FALSE(soap::toBoolean(flags.find("d"), true));
    EXPECT_THROW(soap::toBoolean(flags.find("e")), soap::ReplyError);
    EXPECT_EQ(soap::text(flags.find("f")), QString());
    // The other direction: the parameter is written with a point even while the default locale
    // uses a comma.
    EXPECT_EQ(soap::Parameter::decimal(QStringLiteral("p"), 1234.5).value,
              QStringLiteral("1234.5"));
}

// The second argument tells parse to take undeclared bytes as Latin-1. XML without a declaration
// counts as UTF-8, in which E7 E3 would be invalid.
TEST(Soap, ALatin1ReplyWithoutDeclarationIsReadAsLatin1)
{
    const QByteArray bytes = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                             "<s:Body><t>Situa\xE7\xE3o</t></s:Body></s:Envelope>";
    EXPECT_EQ(soap::text(soap::Reply::parse(bytes, true).find("t")), QStringLiteral("Situação"));
    // A declaration wins over the caller's guess.
    const QByteArray declared = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" +
                                inEnvelope("<t>Situa\xC3\xA7\xC3\xA3o</t>").mid(21);
    EXPECT_EQ(soap::text(soap::Reply::parse(declared, true).find("t")), QStringLiteral("Situação"));
}

// The endpoint the fake SOAP peer stands for: path, namespace, operation and action. The three
// tests that use the peer share it, and the last of them changes the namespace, operation and
// action in turn.
const tests::SoapEndpoint amostra{"/servico/soap", QStringLiteral("urn:amostra"),
                                  QStringLiteral("Consulta"), "urn:amostra#Consulta"};

// Runs the whole exchange once per charset. The reply is the same stored one, so a difference
// between the rounds can come from the request side alone.
TEST(SoapClient, PostsTheActionAndReadsTheAnswer)
{
    tests::FakeSoapPeer peer(QStringLiteral("platform/net/data/soap"), amostra);
    peer.answer(QStringLiteral("resultado"));
    const net::HttpClient http;
    for (const soap::Charset charset : {soap::Charset::Utf8, soap::Charset::Latin1}) {
        SCOPED_TRACE(soap::charsetName(charset).toStdString());
        soap::Envelope envelope;
        envelope.addRpcCall(
            QStringLiteral("urn:amostra"), QStringLiteral("Consulta"),
            {soap::Parameter::string(QStringLiteral("nome"), QStringLiteral("Ação")),
             soap::Parameter::integer(QStringLiteral("limit"), 50)});
        const soap::Reply reply =
            soap::Client(http, peer.url(), charset).call("urn:amostra#Consulta", envelope);

        // A refusal would already have raised a Fault in call; the recorded reason is printed in
        // case the two disagree.
        const tests::SoapCall call = peer.calls().last();
        EXPECT_TRUE(call.accepted) << call.refusal.toStdString();
        // The caller passes the action bare, and it must arrive in the double quotes SOAP 1.1 asks
        // for in the SOAPAction header.
        EXPECT_EQ(call.action, "\"urn:amostra#Consulta\"");
        EXPECT_EQ(call.request.header("Content-Type"),
                  "text/xml; charset=" + soap::charsetName(charset));
        // The peer decodes by the declared charset, so the same text must come back from both
        // encodings.
        EXPECT_EQ(call.parameters.value(QStringLiteral("nome")), QStringLiteral("Ação"));
        EXPECT_EQ(call.parameterTypes.value(QStringLiteral("limit")), QStringLiteral("xsd:int"));

        // Two levels down: the first child of ConsultaResponse is the result, and its items are
        // the rows.
        const QList<pugi::xml_node> rows =
            reply.items(reply.items(reply.find("ConsultaResponse")).first());
        // Fatal, since the lines below index rows 0 and 1.
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(soap::text(reply.member(rows[0], "nome")), QStringLiteral("Ação & reação"));
        EXPECT_DOUBLE_EQ(soap::toDecimal(reply.member(rows[0], "peso")), 1234.5);
        EXPECT_TRUE(soap::toBoolean(reply.member(rows[0], "ativo")));
        EXPECT_DOUBLE_EQ(soap::toDecimal(reply.member(rows[1], "peso")), -1000);
    }
}

// Goes through the ways a call can fail, from a server that answers with a fault to a port where
// nobody listens.
TEST(SoapClient, FaultsStatusesAndOtherAnswersRaise)
{
    tests::FakeSoapPeer soapPeer(QStringLiteral("platform/net/data/soap"), amostra);
    soapPeer.answer(QStringLiteral("falha"));
    tests::FakePeer plain(QStringLiteral("amostra"));
    plain.script("POST", "/erro", QStringLiteral("erro_interno"));
    plain.script("POST", "/ok", QStringLiteral("ok"));
    const net::HttpClient http;
    soap::Envelope envelope;
    // Built once and used for all the calls below: sending an envelope does not use it up.
    envelope.addRpcCall(QStringLiteral("urn:amostra"), QStringLiteral("Consulta"), {});

    try {
        soap::Client(http, soapPeer.url()).call("urn:amostra#Consulta", envelope);
        ADD_FAILURE() << "no fault";
    } catch (const soap::Fault &fault) {
        EXPECT_EQ(fault.code(), QStringLiteral("SOAP-ENV:Client"));
        EXPECT_EQ(fault.text(), QStringLiteral("Parâmetro \"limit\" inválido"));
    }
    struct Case
    {
        QString url;
        const char *message;
    };
    // Both paths answer with JSON. With status 500 the message must name the status, which tells a
    // maintainer more than the unreadable body; with 200 the status is fine, so the message is
    // about the missing XML.
    const Case cases[] = {
        {plain.baseUrl() + QStringLiteral("/erro"), "status HTTP 500"},
        {plain.baseUrl() + QStringLiteral("/ok"), "não é XML"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            soap::Client(http, c.url).call("urn:amostra#Consulta", envelope);
            ADD_FAILURE() << "accepted";
        } catch (const soap::ReplyError &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::fromUtf8(c.message)))
                << error.what();
        }
    }
    const tests::RefusedAddress refused;
    // The HTTP client's exception passes through the SOAP client unchanged, so callers must handle
    // it beside ReplyError and Fault.
    EXPECT_THROW(soap::Client(http, refused.baseUrl()).call("urn:amostra#Consulta", envelope),
                 net::TransportError);
}

// Tests the fake peer itself. If it accepted any call, the client tests above would pass even with
// a wrong action or namespace.
TEST(FakeSoapPeer, RefusesOtherActionsAndOperationsWithAClientFault)
{
    tests::FakeSoapPeer peer(QStringLiteral("platform/net/data/soap"), amostra);
    // A valid answer is ready, so a fault can come only from the refusal and not from a peer with
    // nothing to say.
    peer.answer(QStringLiteral("resultado"));
    const net::HttpClient http;
    struct Case
    {
        const char *name;
        QString namespaceUri;
        QString operation;
        QByteArray action;
    };
    // One value differs from the endpoint in each case, so each of the three checks is proved on
    // its own.
    const Case cases[] = {
        {"another action", QStringLiteral("urn:amostra"), QStringLiteral("Consulta"),
         "urn:amostra#Outra"},
        {"another operation", QStringLiteral("urn:amostra"), QStringLiteral("Outra"),
         "urn:amostra#Consulta"},
        {"another namespace", QStringLiteral("urn:outro"), QStringLiteral("Consulta"),
         "urn:amostra#Consulta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        soap::Envelope envelope;
        envelope.addRpcCall(c.namespaceUri, c.operation, {});
        try {
            soap::Client(http, peer.url()).call(c.action, envelope);
            ADD_FAILURE() << "accepted";
        } catch (const soap::Fault &fault) {
            EXPECT_EQ(fault.code(), QStringLiteral("SOAP-ENV:Client"));
        }
        // A refused call is recorded as well, so last() is the call just made and not an older
        // one.
        EXPECT_FALSE(peer.calls().last().accepted);
    }
}

} // namespace

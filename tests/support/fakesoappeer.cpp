/*
 * Plays a SOAP server for tests: an HTTP peer hands each POST on the endpoint's path to
 * State::respond, which parses it with readCall, records it and picks the reply. The test chooses
 * that reply with answer() and reads the record with calls(). Requests come in on the peer's own
 * thread, so the call list, the answer and the answering flag are used only under State's mutex. A
 * refused request gets a Client Fault, and an accepted one a Server Fault until answer() has
 * loaded a file.
 */
#include "tests/support/fakesoappeer.h"

#include "platform/net/soap.h"

#include <gtest/gtest.h>

#include <QFile>

#include <pugixml.hpp>

#include <mutex>

namespace tests {

namespace {

QString localNameOf(pugi::xml_node node)
{
    return QString::fromUtf8(net::soap::localName(node));
}

pugi::xml_node firstElement(pugi::xml_node parent)
{
    // Text and comment nodes between the tags are skipped. A null parent has no children, so it
    // gives a null node as well.
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

QByteArray faultXml(const char *code, const QString &text)
{
    net::soap::Envelope envelope;
    pugi::xml_node fault = envelope.body().append_child("SOAP-ENV:Fault");
    fault.append_child("faultcode").text() = code;
    fault.append_child("faultstring").text() = text.toUtf8().constData();
    return envelope.toBytes();
}

/// Reads the call out of a request; an empty refusal when it is the expected one.
SoapCall readCall(const ReceivedRequest &request, const SoapEndpoint &endpoint)
{
    SoapCall call;
    call.request = request;
    call.action = request.header("SOAPAction");
    pugi::xml_document document;
    // A failed parse does not end the function: the fields are filled from whatever was read, and
    // the verdict comes in the chain of checks at the end.
    const pugi::xml_parse_result parsed =
        document.load_buffer(request.body.constData(), size_t(request.body.size()),
                             pugi::parse_default | pugi::parse_doctype);
    const pugi::xml_node envelope = document.document_element();
    pugi::xml_node body;
    // There is no break, so the last of several Body elements counts. Without one, body stays null
    // and no parameter is recorded.
    for (pugi::xml_node child : envelope.children()) {
        if (child.type() == pugi::node_element && localNameOf(child) == QLatin1String("Body"))
            body = child;
    }
    const pugi::xml_node operation = firstElement(body);
    call.operation = localNameOf(operation);
    call.operationNamespace = QString::fromUtf8(net::soap::namespaceUri(operation));
    for (pugi::xml_node child : operation.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // insert() replaces an existing key, so of two children with the same local name only the
        // last is kept, in both maps.
        call.parameters.insert(localNameOf(child), QString::fromUtf8(child.text().get()));
        call.parameterTypes.insert(localNameOf(child),
                                   QString::fromUtf8(child.attribute("xsi:type").value()));
    }

    // The first check that fails gives the refusal, from the HTTP headers inwards to the
    // operation. The SOAPAction is compared with its double quotes, so the bare value is refused.
    if (!request.header("Content-Type").toLower().startsWith("text/xml"))
        call.refusal = QStringLiteral("Content-Type is not text/xml");
    else if (call.action != '"' + endpoint.action + '"')
        call.refusal = QStringLiteral("unexpected SOAPAction ") + QString::fromUtf8(call.action);
    else if (!parsed)
        call.refusal = QStringLiteral("the body is not XML");
    else if (localNameOf(envelope) != QLatin1String("Envelope") ||
             net::soap::namespaceUri(envelope) != net::soap::envelopeNamespace || !body)
        call.refusal = QStringLiteral("no SOAP 1.1 envelope and body");
    else if (call.operation != endpoint.operation ||
             call.operationNamespace != endpoint.namespaceUri)
        call.refusal = QStringLiteral("unexpected operation {%1}%2")
                           .arg(call.operationNamespace, call.operation);
    call.accepted = call.refusal.isEmpty();
    return call;
}

} // namespace

struct FakeSoapPeer::State
{
    QString folder;
    SoapEndpoint endpoint;
    mutable std::mutex mutex;
    QList<SoapCall> calls;
    bool answering = false;
    PeerAnswer answer;
    // Last, so its thread stops before the rest goes.
    FakePeer peer{QString()};

    PeerAnswer respond(const ReceivedRequest &request)
    {
        // Parsing needs only the request and the endpoint, which stays as the constructor set it,
        // so it is done before the lock is taken.
        SoapCall call = readCall(request, endpoint);
        std::lock_guard lock(mutex);
        // Recorded before the verdict is acted on, so calls() lists refused calls too.
        calls.append(call);
        if (!call.accepted)
            return {500, "text/xml; charset=utf-8", faultXml("SOAP-ENV:Client", call.refusal)};
        if (!answering)
            return {500, "text/xml; charset=utf-8",
                    faultXml("SOAP-ENV:Server", QStringLiteral("no outcome chosen"))};
        return answer;
    }
};

FakeSoapPeer::FakeSoapPeer(QString dataFolder, SoapEndpoint endpoint)
    : m_state(std::make_unique<State>())
{
    m_state->folder = QStringLiteral(NORVA_SOURCE_DIR "/tests/") + dataFolder;
    m_state->endpoint = std::move(endpoint);
    // Registered once folder and endpoint are set, because the handler reads them. It holds a bare
    // State pointer, which stays valid because the peer is itself a member of State.
    m_state->peer.respond("POST", m_state->endpoint.path,
                          [state = m_state.get()](const ReceivedRequest &request) {
                              return state->respond(request);
                          });
}

FakeSoapPeer::~FakeSoapPeer() = default;

std::unique_ptr<FakeSoapPeer> FakeSoapPeer::ixrv()
{
    return std::make_unique<FakeSoapPeer>(QStringLiteral("invoice/header/data/ixrv"),
                                          SoapEndpoint{"/Vondrix.dll/soap/IXRV",
                                                       QStringLiteral("urn:U_XRV-IXRV"),
                                                       QStringLiteral("ConsultaNotasDestinadas"),
                                                       "urn:U_XRV-IXRV#ConsultaNotasDestinadas"});
}

void FakeSoapPeer::answer(const QString &outcome)
{
    QFile file(m_state->folder + QLatin1Char('/') + outcome + QLatin1String(".xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "fake SOAP peer: cannot read " << file.fileName().toStdString();
        return;
    }
    // The file is read and checked before the lock is taken; when that fails, the answer chosen
    // earlier stays in force.
    const QByteArray body = file.readAll();
    pugi::xml_document document;
    if (!document.load_buffer(body.constData(), size_t(body.size()))) {
        ADD_FAILURE() << "fake SOAP peer: " << file.fileName().toStdString() << " is not XML";
        return;
    }
    // find_node walks the whole tree, so a Fault counts at any depth and under any prefix.
    const bool fault = bool(document.find_node([](pugi::xml_node node) {
        return node.type() == pugi::node_element && localNameOf(node) == QLatin1String("Fault");
    }));
    std::lock_guard lock(m_state->mutex);
    m_state->answer = {fault ? 500 : 200, "text/xml; charset=utf-8", body};
    m_state->answering = true;
}

QString FakeSoapPeer::baseUrl() const
{
    return m_state->peer.baseUrl();
}

QString FakeSoapPeer::url() const
{
    return baseUrl() + QString::fromUtf8(m_state->endpoint.path);
}

QList<SoapCall> FakeSoapPeer::calls() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->calls;
}

} // namespace tests

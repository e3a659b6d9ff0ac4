#pragma once

#include "tests/support/fakepeer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace tests {

/// One call the fake SOAP peer received.
struct SoapCall
{
    /// The SOAPAction header as sent (quotes included).
    QByteArray action;
    /// The local name and namespace of the Body's first element.
    QString operation;
    QString operationNamespace;
    /// Each child of the operation element: local name -> text.
    QMap<QString, QString> parameters;
    /// Each child's xsi:type as written (e.g. "xsd:int"); empty when untyped.
    QMap<QString, QString> parameterTypes;
    /// False when the action, the operation, its namespace or the envelope were not the
    /// expected ones: the peer then answered with a Client Fault (status 500).
    bool accepted = false;
    /// Why it was refused, for the test's failure text.
    QString refusal;
    ReceivedRequest request;
};

/// What a fake SOAP peer serves: one operation of one interface at one path.
struct SoapEndpoint
{
    QByteArray path;
    QString namespaceUri;
    QString operation;
    /// Expected SOAPAction value without its quotes.
    QByteArray action;
};

/// A SOAP service on the fake HTTP peer (127.0.0.1, ephemeral port). It checks the SOAPAction,
/// the Content-Type (text/xml), the envelope and the operation element; records each call's
/// parameters; answers from the chosen outcome file tests/<dataFolder>/<outcome>.xml: status 500
/// when the file holds a Fault, else 200, as "text/xml; charset=utf-8". Before any outcome is
/// chosen it answers a Server Fault.
class FakeSoapPeer
{
public:
    /// `dataFolder` relative to tests/, e.g. "invoice/header/data/ixrv".
    FakeSoapPeer(QString dataFolder, SoapEndpoint endpoint);
    ~FakeSoapPeer();
    FakeSoapPeer(const FakeSoapPeer &) = delete;
    FakeSoapPeer &operator=(const FakeSoapPeer &) = delete;

    /// The XML document service's destined-documents query, answered from
    /// tests/invoice/header/data/ixrv/: "vazio" (empty array), "autorizada" (a cancelled other
    /// key, then `ixrvChave` authorised), "cancelada" (`ixrvChave` between blanks), "denegada",
    /// "falha" (a Server Fault).
    static std::unique_ptr<FakeSoapPeer> ixrv();
    /// The key the ixrv outcomes report: the browse fixture's document 1.
    static constexpr const char *ixrvChave = "50261212345678000195550010000001201000000010";

    /// Answers every following call from `outcome`. Fails the test when the file cannot be read.
    void answer(const QString &outcome);

    /// "http://127.0.0.1:<port>"
    QString baseUrl() const;
    /// baseUrl() + the endpoint's path
    QString url() const;
    QList<SoapCall> calls() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace tests

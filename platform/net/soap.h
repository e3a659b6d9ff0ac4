#pragma once

#include "platform/net/httpclient.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <stdexcept>

// SOAP 1.1 over the HTTP client: envelopes written with pugixml, replies read without ever
// expanding a DTD or an entity (a reply with a DOCTYPE is refused).
namespace net::soap {

inline constexpr const char *envelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char *encodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr const char *schemaNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char *instanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

/// The character set of a request body (and of its Content-Type).
enum class Charset { Utf8, Latin1 };

/// "utf-8" or "ISO-8859-1", as written in the XML declaration and in Content-Type.
QByteArray charsetName(Charset charset);

/// A typed parameter of an RPC/encoded operation: written as <name xsi:type="xsd:...">.
struct Parameter
{
    QString name;
    /// The XML Schema type's local name: "string", "int", "boolean", "double", "dateTime"...
    QString xsdType;
    QString value;

    static Parameter string(const QString &name, const QString &value);
    static Parameter integer(const QString &name, qint64 value);
    static Parameter boolean(const QString &name, bool value);
    /// Written in the C locale ("1234.5"), whatever the user's.
    static Parameter decimal(const QString &name, double value);
};

/// The peer answered with a SOAP Fault.
class Fault : public std::runtime_error
{
public:
    Fault(QString code, QString text);
    /// faultcode as written, e.g. "SOAP-ENV:Server"
    const QString &code() const { return m_code; }
    /// faultstring
    const QString &text() const { return m_text; }

private:
    QString m_code;
    QString m_text;
};

/// The answer is no SOAP reply this reader accepts (not XML, a DOCTYPE, no Body, an unexpected
/// HTTP status, a value that does not convert). Its text never carries the request.
class ReplyError : public std::runtime_error
{
public:
    explicit ReplyError(const QString &text);
};

/// A SOAP 1.1 envelope: prefixes "SOAP-ENV", "SOAP-ENC", "xsd" and "xsi" are declared on the
/// Envelope element, as are the namespaces the caller adds.
class Envelope
{
public:
    Envelope();
    ~Envelope();
    Envelope(const Envelope &) = delete;
    Envelope &operator=(const Envelope &) = delete;

    /// Declares xmlns:`prefix` = `uri` on the Envelope element.
    void declareNamespace(const QString &prefix, const QString &uri);

    /// Appends an RPC/encoded operation element to the Body: <NS1:operation
    /// SOAP-ENV:encodingStyle="...soap/encoding/" xmlns:NS1="namespaceUri"> with one typed
    /// child per parameter, in order.
    void addRpcCall(const QString &namespaceUri, const QString &operation,
                    const QList<Parameter> &parameters);

    /// The Body element, for document/literal bodies written by the caller.
    pugi::xml_node body();

    /// Appends a copy of a well-formed XML fragment (one or more elements) to the Body.
    /// @throw net::soap::ReplyError when the fragment is not well-formed or holds a DOCTYPE.
    void addLiteralBody(const QByteArray &xml);

    /// The envelope with its XML declaration, encoded in `charset` (characters Latin-1 cannot
    /// hold become "?").
    QByteArray toBytes(Charset charset = Charset::Utf8) const;

private:
    struct Document;
    std::unique_ptr<Document> m_document;
};

/// A parsed SOAP reply (the document stays alive as long as this object).
class Reply
{
public:
    /// Parses `bytes` (encoding from the declaration or the BOM; Latin-1 when `latin1` and the
    /// document does not say).
    /// @throw net::soap::ReplyError when not XML, a DOCTYPE is present, or there is no Body.
    /// @throw net::soap::Fault when the Body holds a Fault.
    static Reply parse(const QByteArray &bytes, bool latin1 = false);

    Reply(Reply &&) noexcept;
    Reply &operator=(Reply &&) noexcept;
    ~Reply();

    /// The Body element.
    pugi::xml_node body() const;

    /// The first element under the Body (depth first) whose local name is `localName`,
    /// whatever its prefix; an empty node when none.
    pugi::xml_node find(const char *localName) const;

    /// The element `node` stands for: the one whose id is named by its href="#id", else itself.
    /// @throw net::soap::ReplyError when the href names no element.
    pugi::xml_node resolve(pugi::xml_node node) const;

    /// The element children of an encoded array (or any compound), each resolved.
    /// @throw net::soap::ReplyError when an href names no element.
    QList<pugi::xml_node> items(pugi::xml_node array) const;

    /// The resolved child of `compound` whose local name is `localName`; empty when none.
    pugi::xml_node member(pugi::xml_node compound, const char *localName) const;

private:
    Reply();
    struct Document;
    std::unique_ptr<Document> m_document;
};

/// The local name of an element ("b" of "a:b").
QByteArray localName(pugi::xml_node node);

/// The namespace URI of an element, from the xmlns declarations in scope; empty when none.
QByteArray namespaceUri(pugi::xml_node node);

/// True when the element carries xsi:nil="true" (or "1").
bool isNil(pugi::xml_node node);

/// The element's text (empty for a missing or nil element).
QString text(pugi::xml_node node);

/// The element's whole number, read in the C locale; `fallback` for a missing, nil or empty one.
/// @throw net::soap::ReplyError when the text is no whole number.
qint64 toInteger(pugi::xml_node node, qint64 fallback = 0);

/// The element's number, read in the C locale ("1234.5", "-1E3"); `fallback` when missing/empty.
/// @throw net::soap::ReplyError when the text is no number.
double toDecimal(pugi::xml_node node, double fallback = 0);

/// "true"/"1" or "false"/"0"; `fallback` when missing/empty.
/// @throw net::soap::ReplyError when the text is neither.
bool toBoolean(pugi::xml_node node, bool fallback = false);

/// Posts envelopes to one SOAP address over a net::HttpClient.
class Client
{
public:
    /// `http` must outlive the client.
    Client(const HttpClient &http, QString url, Charset charset = Charset::Utf8);

    /// Posts `envelope` with SOAPAction "`action`" (quoted, as SOAP 1.1 writes it) and
    /// Content-Type "text/xml; charset=<charset>", and reads the answer.
    /// @throw net::TransportError when no HTTP answer came.
    /// @throw net::soap::Fault when the answer is a Fault (whatever its status).
    /// @throw net::soap::ReplyError when the answer is not a SOAP reply or its status is not 2xx.
    Reply call(const QByteArray &action, const Envelope &envelope) const;

    const QString &url() const { return m_url; }
    Charset charset() const { return m_charset; }

private:
    const HttpClient &m_http;
    QString m_url;
    Charset m_charset;
};

} // namespace net::soap

/*
 * Builds SOAP 1.1 envelopes, posts them and reads the replies. An envelope gathers RPC calls or
 * ready XML in its body and becomes bytes in the chosen character set. The client posts these and
 * passes the answer to the parser, which checks the envelope, throws a Fault if it holds one and
 * indexes the elements that carry an id. Callers then walk the reply with lookups that follow href
 * references and with converters that fall back on missing, nil or blank values. The nodes they
 * get are handles into the reply's document, so the Reply must outlive them.
 */
#include "platform/net/soap.h"

#include <platform/xml/pugitree.h>

#include <QHash>

#include <cmath>
#include <cstring>
#include <optional>

namespace net::soap {

namespace {

// pugixml delivers its output in pieces, so this appends and keeps what is already in bytes, such
// as the declaration that toBytes() puts there first.
struct ByteWriter : pugi::xml_writer
{
    QByteArray bytes;
    void write(const void *data, size_t size) override
    {
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
};

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// Looks at direct children and compares names without their prefix, as services choose their own.
// A null parent or no match gives a null node, so lookups can be chained.
pugi::xml_node childNamed(pugi::xml_node parent, const char *name)
{
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element && localName(child) == name)
            return child;
    }
    return {};
}

} // namespace

QByteArray charsetName(Charset charset)
{
    return charset == Charset::Latin1 ? QByteArray("ISO-8859-1") : QByteArray("utf-8");
}

Parameter Parameter::string(const QString &name, const QString &value)
{
    return {name, QStringLiteral("string"), value};
}

Parameter Parameter::integer(const QString &name, qint64 value)
{
    return {name, QStringLiteral("int"), QString::number(value)};
}

Parameter Parameter::boolean(const QString &name, bool value)
{
    return {name, QStringLiteral("boolean"),
            value ? QStringLiteral("true") : QStringLiteral("false")};
}

// Seventeen significant digits are enough to read the same double back: 0.1 goes as
// 0.10000000000000001.
Parameter Parameter::decimal(const QString &name, double value)
{
    // QString::number never follows the locale.
    return {name, QStringLiteral("double"), QString::number(value, 'g', 17)};
}

Fault::Fault(QString code, QString text)
    : std::runtime_error(text.toStdString()), m_code(std::move(code)), m_text(std::move(text))
{}

ReplyError::ReplyError(const QString &text) : std::runtime_error(text.toStdString()) {}

// envelope and body are handles into the document beside them, kept so that additions need no
// search. rpcCalls numbers the prefixes of the calls.
struct Envelope::Document
{
    pugi::xml_document document;
    pugi::xml_node envelope;
    pugi::xml_node body;
    int rpcCalls = 0;
};

Envelope::Envelope() : m_document(std::make_unique<Document>())
{
    Document &d = *m_document;
    d.envelope = d.document.append_child("SOAP-ENV:Envelope");
    d.envelope.append_attribute("xmlns:SOAP-ENV") = envelopeNamespace;
    d.envelope.append_attribute("xmlns:SOAP-ENC") = encodingNamespace;
    d.envelope.append_attribute("xmlns:xsd") = schemaNamespace;
    d.envelope.append_attribute("xmlns:xsi") = instanceNamespace;
    d.body = d.envelope.append_child("SOAP-ENV:Body");
}

Envelope::~Envelope() = default;

// A prefix declared twice keeps its last URI, since an XML element can't carry the same attribute
// twice.
void Envelope::declareNamespace(const QString &prefix, const QString &uri)
{
    const QByteArray name = "xmlns:" + utf8(prefix);
    pugi::xml_attribute attribute = m_document->envelope.attribute(name.constData());
    if (!attribute)
        attribute = m_document->envelope.append_attribute(name.constData());
    // Assigning text to a pugixml attribute sets its value; it does not make the variable refer to
    // another attribute.
    attribute = utf8(uri).constData();
}

void Envelope::addRpcCall(const QString &namespaceUri, const QString &operation,
                          const QList<Parameter> &parameters)
{
    // Each call its own prefix, declared on its element, so calls of two interfaces can share a
    // body.
    const QByteArray prefix = "NS" + QByteArray::number(++m_document->rpcCalls);
    // A first call "Consulta" becomes NS1:Consulta with xmlns:NS1 on it; a second call in the same
    // envelope takes NS2.
    pugi::xml_node call =
        m_document->body.append_child((prefix + ':' + utf8(operation)).constData());
    call.append_attribute("SOAP-ENV:encodingStyle") = encodingNamespace;
    call.append_attribute(("xmlns:" + prefix).constData()) = utf8(namespaceUri).constData();
    for (const Parameter &parameter : parameters) {
        pugi::xml_node child = call.append_child(utf8(parameter.name).constData());
        if (!parameter.xsdType.isEmpty())
            child.append_attribute("xsi:type") = ("xsd:" + utf8(parameter.xsdType)).constData();
        child.text() = utf8(parameter.value).constData();
    }
}

pugi::xml_node Envelope::body()
{
    return m_document->body;
}

// The XML is parsed before the body is touched, so text that is not accepted adds nothing. It may
// have several top elements; comments and text between them are left out.
void Envelope::addLiteralBody(const QByteArray &xml)
{
    xml::LoadOptions options;
    options.fragment = true;
    xml::Document fragment;
    try {
        fragment = xml::load(xml, options);
    } catch (const xml::Error &error) {
        throw ReplyError(QStringLiteral("O corpo SOAP não é aceito: %1").arg(error.message()));
    }
    // append_copy makes a deep copy, which is needed because the fragment is destroyed on return.
    for (pugi::xml_node child : fragment.tree()->document.children()) {
        if (child.type() == pugi::node_element)
            m_document->body.append_copy(child);
    }
}

// The declaration is written by hand and pugixml's own is switched off, so the encoding named in
// it must match the one passed to save(). In Latin-1 a character above U+00FF comes out as "?".
QByteArray Envelope::toBytes(Charset charset) const
{
    ByteWriter writer;
    writer.bytes = "<?xml version=\"1.0\" encoding=\"" + charsetName(charset) + "\"?>";
    m_document->document.save(writer, "", pugi::format_raw | pugi::format_no_declaration,
                              charset == Charset::Latin1 ? pugi::encoding_latin1
                                                         : pugi::encoding_utf8);
    return writer.bytes;
}

struct Reply::Document
{
    xml::Document document;
    pugi::xml_node body;
    QHash<QByteArray, pugi::xml_node> byId;
};

Reply::Reply() : m_document(std::make_unique<Document>()) {}
// Moving passes on the pointer while the document stays where it is on the heap, so nodes already
// taken from the reply remain valid. A moved-from Reply has no document and can't be queried.
Reply::Reply(Reply &&) noexcept = default;
Reply &Reply::operator=(Reply &&) noexcept = default;
Reply::~Reply() = default;

// The checks run from the outside in: XML, envelope name and namespace, Body, Fault. A Fault is
// thrown before the ids are indexed, with its texts read straight from its children.
Reply Reply::parse(const QByteArray &bytes, bool latin1)
{
    Reply reply;
    Document &d = *reply.m_document;
    xml::LoadOptions options;
    options.latin1WhenUndeclared = latin1;
    try {
        d.document = xml::load(bytes, options);
    } catch (const xml::Error &error) {
        throw ReplyError(
            QStringLiteral("A resposta do serviço SOAP não é XML aceito: %1").arg(error.message()));
    }
    const pugi::xml_node envelope = xml::pugiRoot(d.document);
    if (localName(envelope) != "Envelope" || namespaceUri(envelope) != envelopeNamespace)
        throw ReplyError(QStringLiteral("A resposta do serviço SOAP não é um envelope SOAP 1.1."));
    d.body = childNamed(envelope, "Body");
    if (!d.body)
        throw ReplyError(QStringLiteral("A resposta do serviço SOAP não tem corpo."));
    if (const pugi::xml_node fault = childNamed(d.body, "Fault"))
        throw Fault(text(childNamed(fault, "faultcode")), text(childNamed(fault, "faultstring")));
    // Covers the whole envelope, since encoded replies can put shared values beside the element
    // that refers to them. Returning false keeps the search going to the end. For a repeated id
    // the last element wins.
    envelope.find_node([&d](pugi::xml_node node) {
        if (const pugi::xml_attribute id = node.attribute("id"))
            d.byId.insert(QByteArray(id.value()), node);
        return false;
    });
    return reply;
}

pugi::xml_node Reply::body() const
{
    return m_document->body;
}

// Searches the body depth first and returns the first match without following its href; resolve()
// does that.
pugi::xml_node Reply::find(const char *name) const
{
    return m_document->body.find_node([name](pugi::xml_node node) {
        return node.type() == pugi::node_element && localName(node) == name;
    });
}

// "#id1" is looked up as "id1"; a target without "#" or with an unknown id throws. One step is
// followed, so an href on the element found is not looked at. A null node has no href and comes
// back as it is.
pugi::xml_node Reply::resolve(pugi::xml_node node) const
{
    const pugi::xml_attribute href = node.attribute("href");
    if (!href)
        return node;
    const QByteArray target(href.value());
    const pugi::xml_node found =
        target.startsWith('#') ? m_document->byId.value(target.mid(1)) : pugi::xml_node();
    if (!found)
        throw ReplyError(
            QStringLiteral("A resposta do serviço SOAP refere-se a \"%1\", que não existe.")
                .arg(QString::fromUtf8(target)));
    return found;
}

// The array itself and its elements may be references, so both are resolved. A null array gives an
// empty list.
QList<pugi::xml_node> Reply::items(pugi::xml_node array) const
{
    QList<pugi::xml_node> found;
    for (pugi::xml_node child : resolve(array).children()) {
        if (child.type() == pugi::node_element)
            found.append(resolve(child));
    }
    return found;
}

// A missing member gives a null node, for which the converters return their fallback, while a
// member whose reference leads nowhere throws.
pugi::xml_node Reply::member(pugi::xml_node compound, const char *name) const
{
    const pugi::xml_node child = childNamed(resolve(compound), name);
    return child ? resolve(child) : child;
}

QByteArray localName(pugi::xml_node node)
{
    return xml::localName(node.name());
}

QByteArray namespaceUri(pugi::xml_node node)
{
    return xml::namespaceUri(node);
}

// The first attribute named nil decides, whatever its prefix. With nil="false" the element counts
// as having a value.
bool isNil(pugi::xml_node node)
{
    for (pugi::xml_attribute attribute : node.attributes()) {
        const QByteArray name(attribute.name());
        if (name == "nil" || name.endsWith(":nil")) {
            const QByteArray value = QByteArray(attribute.value()).trimmed();
            return value == "true" || value == "1";
        }
    }
    return false;
}

// Missing and nil both give a null string. Spaces around the text are kept, unlike in
// numberText().
QString text(pugi::xml_node node)
{
    if (!node || isNil(node))
        return {};
    return QString::fromUtf8(node.text().get());
}

namespace {

// Missing, nil and blank all give empty bytes, the one case in which the converters below use
// their fallback.
QByteArray numberText(pugi::xml_node node)
{
    return node && !isNil(node) ? QByteArray(node.text().get()).trimmed() : QByteArray();
}

ReplyError badValue(pugi::xml_node node, const QByteArray &value, const char *what)
{
    return ReplyError(
        QStringLiteral("O valor \"%1\" de \"%2\" na resposta do serviço SOAP não é %3.")
            .arg(QString::fromUtf8(value), QString::fromUtf8(localName(node)),
                 QString::fromUtf8(what)));
}

} // namespace

// " 42 " gives 42, while "42.0" and a number that does not fit 64 bits throw instead of giving the
// fallback.
qint64 toInteger(pugi::xml_node node, qint64 fallback)
{
    const QByteArray value = numberText(node);
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    // QByteArray's conversions never follow the locale.
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        throw badValue(node, value, "um número inteiro");
    return number;
}

double toDecimal(pugi::xml_node node, double fallback)
{
    const QByteArray value = numberText(node);
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw badValue(node, value, "um número");
    return number;
}

bool toBoolean(pugi::xml_node node, bool fallback)
{
    const QByteArray value = numberText(node);
    if (value.isEmpty())
        return fallback;
    // These are the four forms of an XML Schema boolean. Case counts, so "True" throws.
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    throw badValue(node, value, "um valor lógico");
}

Client::Client(const HttpClient &http, QString url, Charset charset)
    : m_http(http), m_url(std::move(url)), m_charset(charset)
{}

// A TransportError from the HTTP client passes through to the caller; the steps after the send
// deal with answers that did come.
Reply Client::call(const QByteArray &action, const Envelope &envelope) const
{
    HttpRequest request;
    request.method = "POST";
    request.url = m_url;
    request.contentType = "text/xml; charset=" + charsetName(m_charset);
    // SOAP 1.1 has the action in quotes, so an empty action still sends a pair of them.
    request.headers.append({"SOAPAction", '"' + action + '"'});
    request.body = envelope.toBytes(m_charset);
    const HttpResponse response = m_http.send(request);

    const bool latin1 = response.header("Content-Type").toLower().contains("iso-8859-1") ||
                        m_charset == Charset::Latin1;
    const bool success = response.status >= 200 && response.status < 300;
    // A Fault is the answer whatever the status; any other failing status is reported as such.
    std::optional<Reply> reply;
    // Fault is not a ReplyError, so it leaves through this catch. A 500 with a Fault throws the
    // Fault; a 500 with an HTML page is passed over here and reported by its status below; a 200
    // with the same page throws the parser's error.
    try {
        reply.emplace(Reply::parse(response.body, latin1));
    } catch (const ReplyError &) {
        if (success)
            throw;
    }
    if (!success)
        throw ReplyError(
            QStringLiteral("O serviço SOAP respondeu com o status HTTP %1.").arg(response.status));
    // The reply is set by now: a failed parse has thrown either in the catch or at the status
    // check.
    return std::move(*reply);
}

} // namespace net::soap

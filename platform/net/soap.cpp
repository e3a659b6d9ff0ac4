#include "platform/net/soap.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <optional>

namespace net::soap {

namespace {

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

QByteArray prefixOf(const char *qualifiedName)
{
    const char *colon = std::strchr(qualifiedName, ':');
    return colon ? QByteArray(qualifiedName, qsizetype(colon - qualifiedName)) : QByteArray();
}

pugi::xml_node childNamed(pugi::xml_node parent, const char *name)
{
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element && localName(child) == name)
            return child;
    }
    return {};
}

// DOCTYPE kept as a node only to be refused; entities other than the five predefined ones and
// character references are never expanded by pugixml.
constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_doctype;

bool hasDoctype(const pugi::xml_document &document)
{
    for (pugi::xml_node child : document.children()) {
        if (child.type() == pugi::node_doctype)
            return true;
    }
    return false;
}

/// True when the bytes say their own encoding (a byte-order mark or an encoding declaration).
bool declaresEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith("\xFF\xFE"))
        return true;
    if (!bytes.startsWith("<?xml"))
        return false;
    const qsizetype end = bytes.indexOf("?>");
    return end > 0 && bytes.left(end).contains("encoding");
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

Parameter Parameter::decimal(const QString &name, double value)
{
    // QString::number never follows the locale.
    return {name, QStringLiteral("double"), QString::number(value, 'g', 17)};
}

Fault::Fault(QString code, QString text)
    : std::runtime_error(text.toStdString()), m_code(std::move(code)), m_text(std::move(text))
{}

ReplyError::ReplyError(const QString &text) : std::runtime_error(text.toStdString()) {}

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

void Envelope::declareNamespace(const QString &prefix, const QString &uri)
{
    const QByteArray name = "xmlns:" + utf8(prefix);
    pugi::xml_attribute attribute = m_document->envelope.attribute(name.constData());
    if (!attribute)
        attribute = m_document->envelope.append_attribute(name.constData());
    attribute = utf8(uri).constData();
}

void Envelope::addRpcCall(const QString &namespaceUri, const QString &operation,
                          const QList<Parameter> &parameters)
{
    // Each call its own prefix, declared on its element, so calls of two interfaces can share a
    // body.
    const QByteArray prefix = "NS" + QByteArray::number(++m_document->rpcCalls);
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

void Envelope::addLiteralBody(const QByteArray &xml)
{
    pugi::xml_document fragment;
    const pugi::xml_parse_result parsed =
        fragment.load_buffer(xml.constData(), size_t(xml.size()),
                             parseOptions | pugi::parse_fragment, pugi::encoding_utf8);
    if (!parsed)
        throw ReplyError(QStringLiteral("O corpo SOAP não é XML bem formado: %1.")
                             .arg(QString::fromUtf8(parsed.description())));
    if (hasDoctype(fragment))
        throw ReplyError(QStringLiteral("O corpo SOAP não pode ter uma declaração DOCTYPE."));
    for (pugi::xml_node child : fragment.children()) {
        if (child.type() == pugi::node_element)
            m_document->body.append_copy(child);
    }
}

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
    pugi::xml_document document;
    pugi::xml_node body;
    QHash<QByteArray, pugi::xml_node> byId;
};

Reply::Reply() : m_document(std::make_unique<Document>()) {}
Reply::Reply(Reply &&) noexcept = default;
Reply &Reply::operator=(Reply &&) noexcept = default;
Reply::~Reply() = default;

Reply Reply::parse(const QByteArray &bytes, bool latin1)
{
    Reply reply;
    Document &d = *reply.m_document;
    const pugi::xml_encoding encoding =
        latin1 && !declaresEncoding(bytes) ? pugi::encoding_latin1 : pugi::encoding_auto;
    const pugi::xml_parse_result parsed =
        d.document.load_buffer(bytes.constData(), size_t(bytes.size()), parseOptions, encoding);
    if (!parsed)
        throw ReplyError(QStringLiteral("A resposta do serviço SOAP não é XML: %1.")
                             .arg(QString::fromUtf8(parsed.description())));
    if (hasDoctype(d.document))
        throw ReplyError(QStringLiteral(
            "A resposta do serviço SOAP traz uma declaração DOCTYPE, que não é aceita."));
    const pugi::xml_node envelope = d.document.document_element();
    if (localName(envelope) != "Envelope" || namespaceUri(envelope) != envelopeNamespace)
        throw ReplyError(QStringLiteral("A resposta do serviço SOAP não é um envelope SOAP 1.1."));
    d.body = childNamed(envelope, "Body");
    if (!d.body)
        throw ReplyError(QStringLiteral("A resposta do serviço SOAP não tem corpo."));
    if (const pugi::xml_node fault = childNamed(d.body, "Fault"))
        throw Fault(text(childNamed(fault, "faultcode")), text(childNamed(fault, "faultstring")));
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

pugi::xml_node Reply::find(const char *name) const
{
    return m_document->body.find_node([name](pugi::xml_node node) {
        return node.type() == pugi::node_element && localName(node) == name;
    });
}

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

QList<pugi::xml_node> Reply::items(pugi::xml_node array) const
{
    QList<pugi::xml_node> found;
    for (pugi::xml_node child : resolve(array).children()) {
        if (child.type() == pugi::node_element)
            found.append(resolve(child));
    }
    return found;
}

pugi::xml_node Reply::member(pugi::xml_node compound, const char *name) const
{
    const pugi::xml_node child = childNamed(resolve(compound), name);
    return child ? resolve(child) : child;
}

QByteArray localName(pugi::xml_node node)
{
    const char *name = node.name();
    const char *colon = std::strrchr(name, ':');
    return QByteArray(colon ? colon + 1 : name);
}

QByteArray namespaceUri(pugi::xml_node node)
{
    const QByteArray prefix = prefixOf(node.name());
    const QByteArray attribute = prefix.isEmpty() ? QByteArray("xmlns") : "xmlns:" + prefix;
    for (pugi::xml_node scope = node; scope && scope.type() == pugi::node_element;
         scope = scope.parent()) {
        if (const pugi::xml_attribute declared = scope.attribute(attribute.constData()))
            return declared.value();
    }
    return {};
}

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

QString text(pugi::xml_node node)
{
    if (!node || isNil(node))
        return {};
    return QString::fromUtf8(node.text().get());
}

namespace {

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
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    throw badValue(node, value, "um valor lógico");
}

Client::Client(const HttpClient &http, QString url, Charset charset)
    : m_http(http), m_url(std::move(url)), m_charset(charset)
{}

Reply Client::call(const QByteArray &action, const Envelope &envelope) const
{
    HttpRequest request;
    request.method = "POST";
    request.url = m_url;
    request.contentType = "text/xml; charset=" + charsetName(m_charset);
    request.headers.append({"SOAPAction", '"' + action + '"'});
    request.body = envelope.toBytes(m_charset);
    const HttpResponse response = m_http.send(request);

    const bool latin1 = response.header("Content-Type").toLower().contains("iso-8859-1") ||
                        m_charset == Charset::Latin1;
    const bool success = response.status >= 200 && response.status < 300;
    // A Fault is the answer whatever the status; any other failing status is reported as such.
    std::optional<Reply> reply;
    try {
        reply.emplace(Reply::parse(response.body, latin1));
    } catch (const ReplyError &) {
        if (success)
            throw;
    }
    if (!success)
        throw ReplyError(
            QStringLiteral("O serviço SOAP respondeu com o status HTTP %1.").arg(response.status));
    return std::move(*reply);
}

} // namespace net::soap

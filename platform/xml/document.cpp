#include "platform/xml/document.h"

#include "platform/xml/pugitree.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <type_traits>
#include <vector>

namespace xml {

namespace {

// A DOCTYPE is kept as a node only to be refused; pugixml never reads a DTD, and with
// parse_escapes it expands only the five predefined entities and character references. An
// element's text is kept in the element itself: a large document then takes about half the nodes,
// and its memory no longer grows faster than its items.
constexpr unsigned parseOptions =
    pugi::parse_default | pugi::parse_doctype | pugi::parse_embed_pcdata;

/// What follows the last ':' of a name: a loop over a short name, not a library call.
inline const char *afterPrefix(const char *qualifiedName)
{
    const char *local = qualifiedName;
    for (const char *c = qualifiedName; *c; ++c)
        if (*c == ':')
            local = c + 1;
    return local;
}

bool hasLocalName(const char *qualifiedName, QAnyStringView name)
{
    const char *local = afterPrefix(qualifiedName);
    return name.visit([local](auto view) {
        // a name the code writes (UTF-8, as the tree) is compared by its bytes
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>) {
            const char *wanted = reinterpret_cast<const char *>(view.data());
            const qsizetype size = view.size();
            for (qsizetype i = 0; i < size; ++i)
                if (local[i] == '\0' || local[i] != wanted[i])
                    return false;
            return local[size] == '\0';
        } else {
            return QAnyStringView::equal(QUtf8StringView(local), view);
        }
    });
}

bool isNamespaceDeclaration(const char *name)
{
    return std::strncmp(name, "xmlns", 5) == 0 && (name[5] == '\0' || name[5] == ':');
}

QString parserText(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_out_of_memory:
        return QStringLiteral("memória insuficiente");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("marcação não reconhecida");
    case pugi::status_bad_pi:
        return QStringLiteral("instrução de processamento ou declaração inválida");
    case pugi::status_bad_comment:
        return QStringLiteral("comentário inválido");
    case pugi::status_bad_cdata:
        return QStringLiteral("seção CDATA inválida");
    case pugi::status_bad_doctype:
        return QStringLiteral("declaração DOCTYPE inválida");
    case pugi::status_bad_pcdata:
        return QStringLiteral("texto inválido");
    case pugi::status_bad_start_element:
        return QStringLiteral("abertura de elemento inválida");
    case pugi::status_bad_attribute:
        return QStringLiteral("atributo inválido");
    case pugi::status_bad_end_element:
        return QStringLiteral("fechamento de elemento inválido");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("fechamento de elemento não corresponde à abertura");
    case pugi::status_no_document_element:
        return QStringLiteral("nenhum elemento no documento");
    default:
        return QStringLiteral("erro de leitura");
    }
}

enum class Encoding { Utf8, Latin1, FromByteOrderMark };

bool startsWithUtf8Mark(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

bool startsWithOtherMark(const QByteArray &bytes)
{
    return bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE");
}

/// The encoding named by the XML declaration, lower-cased; empty when none is named.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    const qsizetype start = startsWithUtf8Mark(bytes) ? 3 : 0;
    if (bytes.mid(start, 5) != "<?xml")
        return {};
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        return {};
    const QByteArray declaration = bytes.mid(start, end - start);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    at = declaration.indexOf('=', at);
    if (at < 0)
        return {};
    ++at;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t'))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const char quote = declaration[at];
    const qsizetype close = declaration.indexOf(quote, at + 1);
    if (close < 0)
        return {};
    return declaration.mid(at + 1, close - at - 1).trimmed().toLower();
}

Encoding encodingOf(const QByteArray &bytes, const LoadOptions &options)
{
    if (startsWithOtherMark(bytes))
        return Encoding::FromByteOrderMark;
    const QByteArray declared = declaredEncoding(bytes);
    if (declared.isEmpty())
        return options.latin1WhenUndeclared && !startsWithUtf8Mark(bytes) ? Encoding::Latin1
                                                                          : Encoding::Utf8;
    if (declared == "utf-8" || declared == "utf8" || declared == "us-ascii" || declared == "ascii")
        return Encoding::Utf8;
    if (declared == "iso-8859-1" || declared == "iso8859-1" || declared == "iso_8859-1" ||
        declared == "latin1" || declared == "latin-1")
        return Encoding::Latin1;
    throw Error(QStringLiteral("A codificação \"%1\" do XML não é aceita (apenas UTF-8 ou "
                               "ISO-8859-1).")
                    .arg(QString::fromLatin1(declared)));
}

/// Offset of the first byte that breaks UTF-8 (overlong forms and surrogates included), or -1.
qsizetype firstInvalidUtf8(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned minimum = 0;
        unsigned code = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, code = lead & 0x07;
        } else {
            return i;
        }
        if (i + length > size)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

} // namespace

Error::Error(const QString &message, qint64 offset)
    : std::runtime_error(message.toStdString()), m_message(message), m_offset(offset)
{}

QByteArray localName(const char *qualifiedName)
{
    return QByteArray(localNameIn(qualifiedName));
}

const char *localNameIn(const char *qualifiedName)
{
    return afterPrefix(qualifiedName);
}

namespace {

/// A name's first eight bytes (fewer when it is shorter) as one number, the first in the lowest.
inline quint64 packed(const char *bytes, std::size_t length)
{
    if constexpr (std::endian::native == std::endian::little) {
        // loads within the name: overlapping words, whose shared bytes agree
        if (length >= 8) {
            quint64 whole;
            std::memcpy(&whole, bytes, 8);
            return whole;
        }
        if (length >= 4) {
            quint32 low, high;
            std::memcpy(&low, bytes, 4);
            std::memcpy(&high, bytes + length - 4, 4);
            return quint64(low) | (quint64(high) << (8 * (length - 4)));
        }
        if (length == 0)
            return 0;
        const auto at = [bytes](std::size_t i) {
            return quint64(static_cast<unsigned char>(bytes[i])) << (8 * i);
        };
        return at(0) | at(length / 2) | at(length - 1);
    } else {
        quint64 head = 0;
        for (std::size_t i = 0; i < length && i < 8; ++i)
            head |= quint64(static_cast<unsigned char>(bytes[i])) << (8 * i);
        return head;
    }
}

/// A name's last eight bytes as one number in the machine's order (a name of more than eight
/// bytes), as ChildNames::sameRest reads them.
inline quint64 lastEight(const char *bytes, std::size_t length)
{
    quint64 last;
    std::memcpy(&last, bytes + length - 8, 8);
    return last;
}

ChildNames::Key keyOf(const char *localName)
{
    ChildNames::Key k;
    k.name = localName;
    if (!localName)
        return k;
    k.length = std::strlen(localName);
    k.head = packed(localName, k.length);
    if (k.length > 8)
        k.tail = lastEight(localName, k.length);
    return k;
}

/// Whether a word holds a ':' byte (the xor with ':' has a zero byte); the bytes past a short
/// name's are zero, no ':'.
inline bool hasColon(quint64 word)
{
    const quint64 x = word ^ 0x3A3A3A3A3A3A3A3AULL;
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
}

/// Whether a name of that length, its first eight bytes packed in head, holds a ':' (a prefix):
/// looked for in the words already loaded, the bytes walked only past sixteen.
inline bool hasColonIn(const char *name, std::size_t length, quint64 head)
{
    return length <= 8    ? hasColon(head)
           : length <= 16 ? hasColon(head) || hasColon(lastEight(name, length))
                          : std::memchr(name, ':', length) != nullptr;
}

/// The local part of a name with a prefix: name moved past its last ':', head packed again from
/// there, its length returned.
inline std::size_t afterColon(const char *&name, std::size_t length, quint64 &head)
{
    const char *local = afterPrefix(name);
    length -= std::size_t(local - name);
    name = local;
    head = packed(local, length);
    return length;
}

/// The local part of a qualified name: name moved past the last ':', its first eight bytes
/// packed into head (the first in the lowest), its length returned. (Inline: it runs for every
/// child read.)
[[gnu::always_inline]] inline std::size_t localKey(const char *&name, quint64 &head)
{
    const std::size_t length = std::strlen(name);
    head = packed(name, length);
    // a prefix is rare
    if (hasColonIn(name, length, head)) [[unlikely]]
        return afterColon(name, length, head);
    return length;
}

/// The first child element of each key's name, in one pass.
void matchChildren(pugi::xml_node parent, const ChildNames::Key *keys, std::size_t n,
                   pugi::xml_node *found)
{
    // the names still wanted as bits: asking a found node whether it is empty is a library call
    quint64 wanted = 0;
    for (std::size_t i = 0; i < n; ++i) {
        found[i] = nodeOf(nullptr);
        if (keys[i].name && i < 64)
            wanted |= quint64(1) << i;
    }
    const auto matches = [](const ChildNames::Key &k, quint64 head, std::size_t length,
                            const char *local) {
        return k.head == head && k.length == length && ChildNames::sameRest(k, local);
    };
    // beyond 64 names (none of the layouts asks so many), one by one
    const bool more = n > 64;
    for (pugi::xml_node e = parent.first_child(); e && (wanted != 0 || more);
         e = e.next_sibling()) {
        // the local name read once: its first eight bytes as one number, and its length
        const char *local = e.name();
        quint64 head = 0;
        const std::size_t length = localKey(local, head);
        // an element's children are elements or texts, and a text has no name: the type is
        // asked only of a name that matched
        if (length == 0)
            continue;
        bool element = false, typeAsked = false;
        const auto isElement = [&] {
            if (!typeAsked) {
                element = e.type() == pugi::node_element;
                typeAsked = true;
            }
            return element;
        };
        for (quint64 w = wanted; w != 0; w &= w - 1) {
            const int i = std::countr_zero(w);
            if (matches(keys[i], head, length, local) && isElement()) {
                found[i] = e;
                wanted &= ~(quint64(1) << i);
            }
        }
        for (std::size_t i = 64; i < n; ++i)
            if (keys[i].name && !found[i] && matches(keys[i], head, length, local) && isElement())
                found[i] = e;
    }
}

} // namespace

ChildNames::ChildNames(const char *const *localNames, std::size_t n) : m_same(n, -1)
{
    m_keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // a child's name found whole is then known to have no prefix
        Q_ASSERT(!localNames[i] || !std::strchr(localNames[i], ':'));
        m_keys.push_back(keyOf(localNames[i]));
        if (localNames[i] && i < 64)
            m_named |= quint64(1) << i;
    }
    // beyond the slots' reach the names are looked for one by one (no reader asks so many)
    if (n >= 64)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        const Key &k = m_keys[i];
        if (!k.name)
            continue;
        if (const int first = find(k.head, k.length, k.name); first >= 0) {
            int last = first;
            while (m_same[std::size_t(last)] >= 0)
                last = m_same[std::size_t(last)];
            m_same[std::size_t(last)] = int(i);
            continue;
        }
        std::size_t s = slot(k.head, k.length);
        while (m_slots[s] != 0)
            s = (s + 1) % kSlots;
        m_slots[s] = quint8(i + 1);
    }
}

namespace {

/// The children from e on, each name's first into found while wanted has its bit; stops at the
/// child that leaves none of until wanted (until: wanted, to the end). Gives that child (none at
/// the end): the caller asks for its sibling only if it goes on.
[[gnu::always_inline]] inline pugi::xml_node walkChildren(pugi::xml_node e, const ChildNames &names,
                                                          pugi::xml_node *found, quint64 &wanted,
                                                          quint64 until)
{
    // a loaded tree keeps no processing instruction nor declaration below its root, and a text
    // has no name: a child with a name is an element, with no need to ask its type
    static_assert((parseOptions & (pugi::parse_pi | pugi::parse_declaration)) == 0);
    for (; handleOf(e) != nullptr; e = e.next_sibling()) {
        const char *local = e.name();
        std::size_t length = std::strlen(local);
        if (length == 0)
            continue;
        quint64 head = packed(local, length);
        // the names hold no ':', so a name found whole has no prefix: the prefix is looked for
        // only in a name none of them spells
        int i = names.find(head, length, local);
        if (i < 0) {
            if (!hasColonIn(local, length, head))
                continue;
            length = afterColon(local, length, head);
            if (length == 0)
                continue;
            i = names.find(head, length, local);
        }
        // only the first child of a name counts
        if (i < 0 || !(wanted & (quint64(1) << i)))
            continue;
        for (; i >= 0; i = names.next(i)) {
            found[i] = e;
            wanted &= ~(quint64(1) << i);
        }
        if ((wanted & until) == 0)
            return e;
    }
    return e;
}

} // namespace

void firstChildren(pugi::xml_node parent, const ChildNames &names, pugi::xml_node *found)
{
    if (names.size() < 64)
        std::fill_n(found, names.size(), nodeOf(nullptr));
    firstChildrenIntoNone(parent, names, found);
}

void firstChildrenIntoNone(pugi::xml_node parent, const ChildNames &names, pugi::xml_node *found)
{
    const std::size_t n = names.size();
    if (n >= 64) {
        matchChildren(parent, names.keys(), n, found);
        return;
    }
    quint64 wanted = names.named();
    if (wanted == 0)
        return;
    walkChildren(parent.first_child(), names, found, wanted, wanted);
}

ChildWalk firstChildrenUntil(pugi::xml_node parent, const ChildNames &names, pugi::xml_node *found,
                             quint64 first)
{
    Q_ASSERT(names.size() < 64);
    std::fill_n(found, names.size(), nodeOf(nullptr));
    ChildWalk walk{nodeOf(nullptr), names.named()};
    if (walk.wanted & first) {
        const pugi::xml_node stop =
            walkChildren(parent.first_child(), names, found, walk.wanted, first);
        walk.next = handleOf(stop) ? stop.next_sibling() : stop;
    } else
        walk.next = parent.first_child();
    return walk;
}

void restOfChildren(ChildWalk walk, const ChildNames &names, pugi::xml_node *found)
{
    if (walk.wanted != 0)
        walkChildren(walk.next, names, found, walk.wanted, walk.wanted);
}

namespace {

/// A short text's bytes as two numbers, each byte in its place, zeros past the text's end.
struct ShortBytes
{
    quint64 low = 0, high = 0;
};
inline ShortBytes shortBytes(const char *bytes, std::size_t length)
{
    return {packed(bytes, std::min<std::size_t>(length, 8)),
            length > 8 ? packed(bytes + 8, length - 8) : 0};
}

} // namespace

QString RepeatedTexts::made(const char *bytes, std::size_t length)
{
    if (length > kShort)
        return QString::fromUtf8(bytes, qsizetype(length));
    return kept(bytes, length);
}

// (inline in text and made: each code of a document comes through it)
[[gnu::always_inline]] inline QString RepeatedTexts::kept(const char *bytes, std::size_t length)
{
    if (m_used >= kSlots / 2)
        return QString::fromUtf8(bytes, qsizetype(length));
    if (m_kept.empty())
        m_kept.resize(kSlots);
    // the bytes taken as two words: compared and hashed whole, with no loop over them
    const ShortBytes key = shortBytes(bytes, length);
    const quint64 mixed =
        (key.low ^ (key.high * 0xC2B2AE3D27D4EB4FULL) ^ length) * 0x9E3779B97F4A7C15ULL;
    static_assert(kSlots == 512);
    for (std::size_t s = std::size_t(mixed >> 55);; s = (s + 1) % kSlots) {
        Kept &k = m_kept[s];
        if (!k.used) {
            k.used = true;
            k.length = quint8(length);
            k.low = key.low;
            k.high = key.high;
            k.text = QString::fromUtf8(bytes, qsizetype(length));
            ++m_used;
            return k.text;
        }
        if (k.length == length && k.low == key.low && k.high == key.high)
            return k.text;
    }
}

QString RepeatedTexts::text(pugi::xml_node element)
{
    if (!handleOf(element))
        return QString();
    // a text longer than those kept is decoded as it is
    const char *t = element.child_value();
    const std::size_t length = std::strlen(t);
    if (length > kShort)
        return QString::fromUtf8(t, qsizetype(length));
    return kept(t, length);
}

QString RepeatedTexts::joined(pugi::xml_node first, pugi::xml_node second)
{
    const bool hasFirst = handleOf(first) != nullptr, hasSecond = handleOf(second) != nullptr;
    if (!hasFirst && !hasSecond)
        return QString();
    const char *a = hasFirst ? first.child_value() : "";
    const char *b = hasSecond ? second.child_value() : "";
    const std::size_t la = std::strlen(a), lb = std::strlen(b);
    if (la + lb > kShort)
        return QString::fromUtf8(QByteArray(a, qsizetype(la)) + QByteArray(b, qsizetype(lb)));
    char both[kShort];
    std::memcpy(both, a, la);
    std::memcpy(both + la, b, lb);
    return made(both, la + lb);
}

void firstChildren(pugi::xml_node parent, const char *const *localNames, std::size_t n,
                   pugi::xml_node *found)
{
    // the keys of a few names on the stack
    ChildNames::Key few[16];
    std::vector<ChildNames::Key> many(n > std::size(few) ? n : 0);
    ChildNames::Key *keys = many.empty() ? few : many.data();
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = keyOf(localNames[i]);
    matchChildren(parent, keys, n, found);
}

QByteArray namespaceUri(pugi::xml_node element)
{
    const char *name = element.name();
    const char *colon = std::strchr(name, ':');
    const QByteArray attribute =
        colon ? "xmlns:" + QByteArray(name, qsizetype(colon - name)) : QByteArray("xmlns");
    for (pugi::xml_node scope = element; scope && scope.type() == pugi::node_element;
         scope = scope.parent()) {
        if (const pugi::xml_attribute declared = scope.attribute(attribute.constData()))
            return declared.value();
    }
    return {};
}

Node::Node(std::shared_ptr<const Tree> tree, pugi::xml_node_struct *node)
    : m_tree(std::move(tree)), m_node(node)
{}

Node Node::make(pugi::xml_node_struct *node) const
{
    return node ? Node(m_tree, node) : Node();
}

QString Node::localName() const
{
    return m_node ? QString::fromUtf8(xml::localName(pugi::xml_node(m_node).name())) : QString();
}

QString Node::namespaceUri() const
{
    return m_node ? QString::fromUtf8(xml::namespaceUri(pugi::xml_node(m_node))) : QString();
}

Node Node::child(QAnyStringView localName) const
{
    for (pugi::xml_node child = pugi::xml_node(m_node).first_child(); child;
         child = child.next_sibling()) {
        if (child.type() == pugi::node_element && hasLocalName(child.name(), localName))
            return make(child.internal_object());
    }
    return {};
}

Node Node::nextSibling() const
{
    const pugi::xml_node self(m_node);
    const char *name = afterPrefix(self.name());
    for (pugi::xml_node sibling = self.next_sibling(); sibling; sibling = sibling.next_sibling()) {
        if (sibling.type() == pugi::node_element &&
            std::strcmp(afterPrefix(sibling.name()), name) == 0)
            return make(sibling.internal_object());
    }
    return {};
}

QList<Node> Node::children(QAnyStringView localName) const
{
    QList<Node> found;
    for (Node node = child(localName); node; node = node.nextSibling())
        found.append(node);
    return found;
}

QList<Node> Node::elements() const
{
    QList<Node> found;
    for (pugi::xml_node child = pugi::xml_node(m_node).first_child(); child;
         child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            found.append(make(child.internal_object()));
    }
    return found;
}

void Node::firstChildren(const char *const *localNames, std::size_t n, Node *found) const
{
    // the few names of a group on the stack
    pugi::xml_node few[16];
    std::vector<pugi::xml_node> many(n > std::size(few) ? n : 0);
    pugi::xml_node *nodes = many.empty() ? few : many.data();
    xml::firstChildren(pugi::xml_node(m_node), localNames, n, nodes);
    for (std::size_t i = 0; i < n; ++i)
        found[i] = make(nodes[i].internal_object());
}

Node Node::atUtf8Path(const char *step, const char *end) const
{
    pugi::xml_node node(m_node);
    while (node && step < end) {
        const char *slash = static_cast<const char *>(std::memchr(step, '/', size_t(end - step)));
        const char *stepEnd = slash ? slash : end;
        const std::size_t length = std::size_t(stepEnd - step);
        if (length > 0) {
            pugi::xml_node found;
            for (pugi::xml_node c = node.first_child(); c && !found; c = c.next_sibling()) {
                if (c.type() != pugi::node_element)
                    continue;
                const char *local = afterPrefix(c.name());
                if (std::strncmp(local, step, length) == 0 && local[length] == '\0')
                    found = c;
            }
            node = found;
        }
        step = stepEnd + 1;
    }
    return make(node.internal_object());
}

Node Node::at(QAnyStringView path) const
{
    // a path the code writes (UTF-8): walked on the tree, no text made of its steps
    std::optional<Node> walked;
    path.visit([&](auto view) {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
            walked = atUtf8Path(view.data(), view.data() + view.size());
    });
    if (walked)
        return *walked;
    const QString text = path.toString();
    Node node = *this;
    for (QStringView step : QStringView(text).tokenize(u'/', Qt::SkipEmptyParts)) {
        node = node.child(step);
        if (!node)
            break;
    }
    return node;
}

QString Node::text() const
{
    return m_node ? QString::fromUtf8(pugi::xml_node(m_node).text().get()) : QString();
}

QString Node::text(QAnyStringView path) const
{
    return at(path).text();
}

QString Node::attribute(QAnyStringView localName) const
{
    return attributeView(localName).toString();
}

namespace {

/// The value of the first attribute of that local name that declares no namespace (null for
/// none), the attributes' ends found with no library call.
const char *attributeValue(pugi::xml_node_struct *node, QAnyStringView localName)
{
    static_assert(sizeof(pugi::xml_attribute) == sizeof(pugi::xml_attribute_struct *) &&
                  std::is_trivially_copyable_v<pugi::xml_attribute>);
    if (!node)
        return nullptr;
    for (pugi::xml_attribute a = nodeOf(node).first_attribute();
         std::bit_cast<pugi::xml_attribute_struct *>(a) != nullptr; a = a.next_attribute()) {
        const char *name = a.name();
        if (!isNamespaceDeclaration(name) && hasLocalName(name, localName))
            return a.value();
    }
    return nullptr;
}

} // namespace

QUtf8StringView Node::attributeView(QAnyStringView localName) const
{
    const char *value = attributeValue(m_node, localName);
    return value ? QUtf8StringView(value) : QUtf8StringView();
}

bool Node::hasAttribute(QAnyStringView localName) const
{
    return attributeValue(m_node, localName) != nullptr;
}

Document::Document() : m_tree(std::make_shared<Tree>()) {}

Node Document::root() const
{
    return Node(m_tree, m_tree->document.document_element().internal_object());
}

Node Document::root(QAnyStringView localName) const
{
    const Node element = root();
    return element && hasLocalName(pugiNode(element).name(), localName) ? element : Node();
}

namespace {

void checkUtf8(const QByteArray &bytes)
{
    // Qt's check is the fast one; the offset is looked for only in a text that fails it.
    if (QByteArrayView(bytes).isValidUtf8())
        return;
    const qsizetype invalid = firstInvalidUtf8(bytes);
    if (invalid >= 0)
        throw Error(QStringLiteral("O XML não está em UTF-8 válido (posição %1).").arg(invalid),
                    invalid);
}

Document parse(const QByteArray &bytes, pugi::xml_encoding encoding, const LoadOptions &options)
{
    auto tree = std::make_shared<Tree>();
    const unsigned flags = parseOptions | (options.fragment ? pugi::parse_fragment : 0u);
    const pugi::xml_parse_result parsed =
        tree->document.load_buffer(bytes.constData(), size_t(bytes.size()), flags, encoding);
    if (!parsed)
        throw Error(QStringLiteral("XML mal formado: %1 (posição %2).")
                        .arg(parserText(parsed.status))
                        .arg(qint64(parsed.offset)),
                    qint64(parsed.offset));
    int elements = 0;
    for (pugi::xml_node child : tree->document.children()) {
        if (child.type() == pugi::node_doctype)
            throw Error(QStringLiteral("XML com DOCTYPE não é aceito."));
        elements += child.type() == pugi::node_element;
    }
    // pugixml takes several top-level elements; a document has one.
    if (elements > 1 && !options.fragment)
        throw Error(QStringLiteral("XML mal formado: mais de um elemento na raiz."));
    return Document(std::move(tree));
}

} // namespace

Document load(const QByteArray &bytes, const LoadOptions &options)
{
    const Encoding encoding = encodingOf(bytes, options);
    if (encoding == Encoding::Utf8)
        checkUtf8(bytes);
    return parse(bytes,
                 encoding == Encoding::Latin1 ? pugi::encoding_latin1
                 : encoding == Encoding::Utf8 ? pugi::encoding_utf8
                                              : pugi::encoding_auto,
                 options);
}

Document loadText(const QString &text, const LoadOptions &options)
{
    return parse(text.toUtf8(), pugi::encoding_utf8, options);
}

QString decodeText(const QByteArray &bytes, const LoadOptions &options)
{
    switch (encodingOf(bytes, options)) {
    case Encoding::Latin1:
        return QString::fromLatin1(bytes);
    case Encoding::Utf8:
        checkUtf8(bytes);
        return QString::fromUtf8(startsWithUtf8Mark(bytes) ? bytes.mid(3) : bytes);
    case Encoding::FromByteOrderMark:
        break;
    }
    QStringDecoder decoder(
        QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf16));
    return decoder(bytes);
}

void checkText(const QByteArray &bytes, const LoadOptions &options)
{
    if (encodingOf(bytes, options) == Encoding::Utf8)
        checkUtf8(bytes);
}

bool asciiCompatible(const QByteArray &bytes)
{
    return !startsWithOtherMark(bytes);
}

namespace {

/// A decimal written as digits with at most one "." between them and an optional leading "-",
/// nothing else (the form every decimal of an NF-e or CT-e has); read without the locale.
template <typename C>
[[gnu::always_inline]] inline std::optional<double> simpleDecimal(const C *written, qsizetype size)
{
    if (size <= 0 || size > 40)
        return std::nullopt;
    // checked and summed in one pass, the whole part and then the decimals after a "." with
    // digits on both sides: the digits' value is kept only where it is exact
    const bool negative = written[0] == C('-');
    const C *p = written + (negative ? 1 : 0);
    const C *const end = written + size;
    quint64 mantissa = 0;
    const auto digits = [&mantissa, &p, end] {
        const C *const from = p;
        for (; p < end; ++p) {
            const unsigned digit = unsigned(std::make_unsigned_t<C>(*p)) - unsigned('0');
            if (digit > 9)
                break;
            mantissa = mantissa * 10 + digit;
        }
        return p - from;
    };
    qsizetype count = digits();
    if (count == 0)
        return std::nullopt;
    qsizetype point = -1;
    if (p < end) {
        if (*p != C('.') || p + 1 == end)
            return std::nullopt;
        point = p - written;
        ++p;
        count += digits();
        if (p < end)
            return std::nullopt;
    }
    // up to 15 digits and 22 decimals: the digits and the power of ten are exact doubles, so
    // their quotient is the correctly rounded value, as std::from_chars gives it
    if (size <= 16 && count <= 15) {
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double value = double(mantissa) / powers[point < 0 ? 0 : size - 1 - point];
        return negative ? -value : value;
    }
    char buffer[41];
    for (qsizetype i = 0; i < size; ++i)
        buffer[i] = char(written[i]);
    double value = 0;
    const auto [stop, erro] = std::from_chars(buffer, buffer + size, value);
    if (erro != std::errc() || stop != buffer + size)
        return std::nullopt;
    return value;
}

std::optional<double> simpleDecimal(QStringView written)
{
    return simpleDecimal(written.utf16(), written.size());
}

/// The same over 8-bit text (the parsed document's UTF-8), ASCII blanks around it skipped: any
/// other blank is no plain form. (Inline: each number of a document is read by it.)
[[gnu::always_inline]] inline std::optional<double> simpleDecimal(const char *written,
                                                                  qsizetype size)
{
    // (a byte above ' ' is none: one test for the usual number)
    const auto blank = [](char c) {
        return static_cast<unsigned char>(c) <= ' ' &&
               (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
    };
    while (size > 0 && blank(*written)) {
        ++written;
        --size;
    }
    while (size > 0 && blank(written[size - 1]))
        --size;
    return simpleDecimal<char>(written, size);
}

} // namespace

double decimal(QAnyStringView text, QAnyStringView element)
{
    // a text of the plain form is read where it stands, with no copy
    const std::optional<double> inPlace = text.visit([](auto view) -> std::optional<double> {
        if constexpr (std::is_same_v<decltype(view), QStringView>)
            return simpleDecimal(view.trimmed());
        else
            return simpleDecimal(reinterpret_cast<const char *>(view.data()), view.size());
    });
    if (inPlace)
        return *inPlace;
    const QString written = text.toString().trimmed();
    if (const std::optional<double> value = simpleDecimal(written))
        return *value;
    static const QLocale plain = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    const double value = written.isEmpty() ? 0.0 : plain.toDouble(written, &ok);
    if (!ok || !std::isfinite(value))
        throw Error(QStringLiteral("O valor \"%1\" do elemento %2 do XML não é um número.")
                        .arg(written, element.toString()));
    return value;
}

double decimal(QUtf8StringView text, const char *element)
{
    if (const std::optional<double> inPlace = simpleDecimal(text.data(), text.size()))
        return *inPlace;
    return decimal(QAnyStringView(text), QLatin1StringView(element));
}

void WrittenNumber::readText()
{
    if (const std::optional<double> inPlace = simpleDecimal(m_text.data(), m_text.size())) {
        m_value = *inPlace;
        m_read = true;
        return;
    }
    try {
        m_value = decimal(QAnyStringView(m_text), QLatin1StringView());
        m_read = true;
    } catch (const Error &) {
        // refused when asked, with the element's name
    }
}

double decimal(const Node &node, QAnyStringView path)
{
    const QString steps = path.toString();
    return decimal(node.text(steps), steps.section(u'/', -1, -1, QString::SectionSkipEmpty));
}

QString dataXml(const QString &text)
{
    return text.mid(8, 2) + u'/' + text.mid(5, 2) + u'/' + text.mid(0, 4);
}

qsizetype busca(QByteArrayView haystack, QByteArrayView needle, qsizetype from)
{
    if (from > haystack.size())
        return -1;
    const void *at = memmem(haystack.data() + from, size_t(haystack.size() - from), needle.data(),
                            size_t(needle.size()));
    return at ? static_cast<const char *>(at) - haystack.data() : -1;
}

QString versaoNFe(QByteArrayView documento)
{
    // One pass over the few versao=" of the document: 2.00 wins, then 4.00, then 3.10.
    static constexpr QByteArrayView marca("versao=\"");
    bool v400 = false, v310 = false;
    for (qsizetype at = busca(documento, marca); at >= 0;
         at = busca(documento, marca, at + marca.size())) {
        const QByteArrayView versao = documento.sliced(at + marca.size());
        if (versao.startsWith("2.00\""))
            return QStringLiteral("2.00");
        v400 = v400 || versao.startsWith("4.00\"");
        v310 = v310 || versao.startsWith("3.10\"");
    }
    return v400 ? QStringLiteral("4.00") : v310 ? QStringLiteral("3.10") : QString();
}

QString versaoCTe(const QString &texto)
{
    return xml::loadText(texto).root("cteProc").attribute("versao");
}

} // namespace xml

#pragma once

// The loaded tree as pugixml holds it, for readers that walk it themselves (the SOAP reader).
// An element's text is held by the element itself (parse_embed_pcdata): read it with text() or
// child_value(), never as a text child.
#include "platform/xml/document.h"

#include <pugixml.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace xml {

struct Tree
{
    pugi::xml_document document;
};

inline pugi::xml_node pugiNode(const Node &node)
{
    return pugi::xml_node(node.handle());
}

/// The node's handle (null for none) with no library call: what operator bool and
/// internal_object() read, the node's one member.
inline pugi::xml_node_struct *handleOf(pugi::xml_node node)
{
    static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct *) &&
                  std::is_trivially_copyable_v<pugi::xml_node>);
    return std::bit_cast<pugi::xml_node_struct *>(node);
}

/// The node of a handle (none for null) with no library call, as handleOf reads it.
inline pugi::xml_node nodeOf(pugi::xml_node_struct *handle)
{
    return std::bit_cast<pugi::xml_node>(handle);
}

/// N nodes that are none, made with no library call (each node's constructor is one).
template <std::size_t N> std::array<pugi::xml_node, N> noNodes()
{
    return std::bit_cast<std::array<pugi::xml_node, N>>(std::array<pugi::xml_node_struct *, N>{});
}

inline pugi::xml_node pugiRoot(const Document &document)
{
    return document.tree()->document.document_element();
}

/// The local name of an element or attribute name (what follows the last ':').
QByteArray localName(const char *qualifiedName);
/// The namespace in scope for the element's prefix (or the default namespace).
QByteArray namespaceUri(pugi::xml_node element);
/// The local name of a qualified name, in place (what follows the last ':').
const char *localNameIn(const char *qualifiedName);
/// Node::firstChildren on the tree: the first child element of each local name (none where it
/// has none, or for a null name), in one pass; a name given twice finds the same element twice.
void firstChildren(pugi::xml_node parent, const char *const *localNames, std::size_t n,
                   pugi::xml_node *found);

/// Local names looked for among an element's children, each packed once: a set kept static
/// serves every call of a reader, and a child's name is then compared with each as one number
/// (and its length), its bytes past the eighth only when those agree.
class ChildNames
{
public:
    /// The names must outlive the set (literals) and hold no ':'; a null name finds nothing.
    ChildNames(const char *const *localNames, std::size_t n);
    template <std::size_t N>
    explicit ChildNames(const char *const (&localNames)[N]) : ChildNames(localNames, N)
    {}
    std::size_t size() const { return m_keys.size(); }

    struct Key
    {
        quint64 head = 0; // the first eight bytes, the first in the lowest
        quint64 tail = 0; // past eight bytes: the last eight
        std::size_t length = 0;
        const char *name = nullptr;
    };
    /// Whether a local name of k's head and length has k's bytes past the first eight.
    static bool sameRest(const Key &k, const char *local)
    {
        if (k.length <= 8)
            return true;
        if (k.length <= 16) {
            quint64 last;
            std::memcpy(&last, local + k.length - 8, 8);
            return last == k.tail;
        }
        return std::strcmp(local + 8, k.name + 8) == 0;
    }
    const Key *keys() const { return m_keys.data(); }
    /// The first name of that head and length whose remaining bytes are local's (-1: none);
    /// next(i) is the next name spelled as name i (a name given twice), -1 after the last.
    /// (In the header: it runs for every child read.)
    int find(quint64 head, std::size_t length, const char *local) const
    {
        for (std::size_t s = slot(head, length); m_slots[s] != 0; s = (s + 1) % kSlots) {
            const Key &k = m_keys[m_slots[s] - 1u];
            if (k.head == head && k.length == length && sameRest(k, local))
                return m_slots[s] - 1;
        }
        return -1;
    }
    int next(int i) const { return m_same[std::size_t(i)]; }
    /// Bit i for each name i that is not null (the first 64).
    quint64 named() const { return m_named; }

private:
    std::vector<Key> m_keys;
    std::vector<int> m_same;
    quint64 m_named = 0;
    // open addressing over the names' first of each spelling: 1 + its index, 0 empty
    static constexpr std::size_t kSlots = 128;
    std::array<quint8, kSlots> m_slots{};
    static std::size_t slot(quint64 head, std::size_t length)
    {
        return std::size_t(((head ^ length) * 0x9E3779B97F4A7C15ULL) >> 57);
    }
};

/// firstChildren of the set's names; found holds one node per name.
void firstChildren(pugi::xml_node parent, const ChildNames &names, pugi::xml_node *found);
/// The same into nodes that are none already: only those found are written.
void firstChildrenIntoNone(pugi::xml_node parent, const ChildNames &names, pugi::xml_node *found);
/// firstChildren into an array of at least the set's size, its nodes made none in place (a few
/// stores of a known size, no call).
template <std::size_t N>
void firstChildren(pugi::xml_node parent, const ChildNames &names,
                   std::array<pugi::xml_node, N> &found)
{
    Q_ASSERT(names.size() <= N);
    found = noNodes<N>();
    firstChildrenIntoNone(parent, names, found.data());
}

/// firstChildren in two steps, the children walked once: firstChildrenUntil stops once the names
/// of first (bits of the set's names, fewer than 64) are found, keeping what it found of the
/// others; restOfChildren goes on from there for the names not found yet.
struct ChildWalk
{
    pugi::xml_node next = nodeOf(nullptr); // the child the walk goes on from
    quint64 wanted = 0;  // the names not found yet
};
ChildWalk firstChildrenUntil(pugi::xml_node parent, const ChildNames &names, pugi::xml_node *found,
                             quint64 first);
void restOfChildren(ChildWalk walk, const ChildNames &names, pugi::xml_node *found);

/// The short texts of a document that come back item after item (codes, units, tax situations),
/// each decoded once: the same bytes give the same shared QString, as QString::fromUtf8 would
/// make it. A long text is decoded each time.
class RepeatedTexts
{
public:
    /// The element's text ("" for an element without text, null for none).
    QString text(pugi::xml_node element);
    /// The two elements' texts one after the other (either may be absent).
    QString joined(pugi::xml_node first, pugi::xml_node second);

private:
    static constexpr std::size_t kShort = 15;
    /// The text of bytes, kept when short.
    QString made(const char *bytes, std::size_t length);
    /// made of short bytes.
    QString kept(const char *bytes, std::size_t length);
    struct Kept
    {
        quint64 low = 0, high = 0; // the bytes, zeros past them
        quint8 length = 0;
        bool used = false;
        QString text;
    };
    // open addressing by the bytes' hash; full, a text is decoded each time
    static constexpr std::size_t kSlots = 512;
    std::vector<Kept> m_kept;
    std::size_t m_used = 0;
};

} // namespace xml

#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUtf8StringView>

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>

namespace pugi {
struct xml_node_struct;
}

namespace xml {

/// The XML cannot be read: not well formed (with the parser's text and the byte offset), a
/// DOCTYPE, an encoding this loader does not take, or a value that is not what it should be.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, qint64 offset = -1);
    QString message() const { return m_message; }
    /// Byte offset of the fault in the loaded text; -1 when the fault is not a place.
    qint64 offset() const { return m_offset; }

private:
    QString m_message;
    qint64 m_offset;
};

struct Tree;

/// An element of a loaded document (or none). Names are compared by local name, whatever the
/// prefix; a node keeps its document alive.
class Node
{
public:
    Node() = default;

    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }

    QString localName() const;
    /// The namespace in scope for the element's prefix (or the default one).
    QString namespaceUri() const;

    /// The first child element with this local name.
    Node child(QAnyStringView localName) const;
    /// The next sibling element with the same local name.
    Node nextSibling() const;
    /// The first child of this local name and each later sibling of that name, in order.
    QList<Node> children(QAnyStringView localName) const;
    /// Every child element, in order.
    QList<Node> elements() const;
    /// The first child element of each local name, in one pass over the children: an element
    /// after a long run of others (an NF-e's items) is found without walking the run once per
    /// name. A null name, or one the element lacks, gives a null node at its place.
    void firstChildren(const char *const *localNames, std::size_t n, Node *found) const;
    template <std::size_t N>
    std::array<Node, N> firstChildren(const char *const (&localNames)[N]) const
    {
        std::array<Node, N> found;
        firstChildren(localNames, N, found.data());
        return found;
    }
    /// The element at a path of local names below this one ("NFe/infNFe/dest/CNPJ").
    Node at(QAnyStringView path) const;

    /// The element's text ("" for none).
    QString text() const;
    /// The text of the element at `path` ("" when it is absent).
    QString text(QAnyStringView path) const;
    /// The attribute with this local name ("" when absent).
    QString attribute(QAnyStringView localName) const;
    /// The same as a view of the document's text (null when absent), valid while the node is.
    QUtf8StringView attributeView(QAnyStringView localName) const;
    bool hasAttribute(QAnyStringView localName) const;

    /// For the readers built on the tree (`platform/xml/pugitree.h`).
    Node(std::shared_ptr<const Tree> tree, pugi::xml_node_struct *node);
    pugi::xml_node_struct *handle() const { return m_node; }

private:
    Node make(pugi::xml_node_struct *node) const;
    Node atUtf8Path(const char *step, const char *end) const;

    std::shared_ptr<const Tree> m_tree;
    pugi::xml_node_struct *m_node = nullptr;
};

/// A loaded document.
class Document
{
public:
    Document();

    /// The document element.
    Node root() const;
    /// The document element when its local name is `localName` ("nfeProc", "cteProc"), else none.
    Node root(QAnyStringView localName) const;

    /// The tree itself, for the readers built on it (`platform/xml/pugitree.h`).
    const std::shared_ptr<const Tree> &tree() const { return m_tree; }
    explicit Document(std::shared_ptr<const Tree> tree) : m_tree(std::move(tree)) {}

private:
    std::shared_ptr<const Tree> m_tree;
};

struct LoadOptions
{
    /// Bytes that declare no encoding are ISO-8859-1 (a peer that says so in its Content-Type).
    bool latin1WhenUndeclared = false;
    /// A fragment: several top-level elements, or none (a SOAP body written by code).
    bool fragment = false;
};

/// Loads XML from outside: UTF-8 (checked), or ISO-8859-1 when declared; no DTD is read and no
/// entity beyond the five predefined ones and character references is expanded; a document with a
/// DOCTYPE is refused.
/// @throw xml::Error with the reason (and the parser's offset when malformed).
Document load(const QByteArray &bytes, const LoadOptions &options = {});

/// A text already decoded (a document the user or another form holds): its declared encoding is
/// not read again.
/// @throw xml::Error as load.
Document loadText(const QString &text, const LoadOptions &options = {});

/// The bytes of an XML text as text, by the encoding rules of load (UTF-8 checked, or the
/// declared ISO-8859-1).
/// @throw xml::Error for invalid UTF-8 or an encoding load does not take.
QString decodeText(const QByteArray &bytes, const LoadOptions &options = {});

/// What decodeText would refuse in bytes, refused the same way, without decoding them.
/// @throw xml::Error as decodeText.
void checkText(const QByteArray &bytes, const LoadOptions &options = {});

/// Whether load reads bytes as an ASCII-compatible encoding (UTF-8 or ISO-8859-1), so that a
/// search for ASCII bytes finds those characters; false for a text with a UTF-16 byte-order mark.
bool asciiCompatible(const QByteArray &bytes);

/// A decimal written with "." (whatever the locale), blanks around it ignored.
/// @throw xml::Error naming `element` when the text is empty or not a number.
double decimal(QAnyStringView text, QAnyStringView element);
/// The same for a text of the parsed document (UTF-8, in place) and an element's name as the
/// code writes it, made a text only for the error.
double decimal(QUtf8StringView text, const char *element);
/// The decimal at `path` below `node`; the error names the path's last element.
double decimal(const Node &node, QAnyStringView path);

/// A number of the parsed document as written (a view of its text; null for no element), its
/// value read ahead by read() when the caller has time for it (waiting on the server): decimal()
/// then gives that value without reading the text again, and refuses a text that is no number
/// as the text's own decimal() does, when it is asked.
class WrittenNumber
{
public:
    WrittenNumber() = default;
    WrittenNumber(QUtf8StringView text) : m_text(text) {}
    operator QUtf8StringView() const { return m_text; }
    QUtf8StringView text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    bool isNull() const { return m_text.isNull(); }
    /// Reads the value now; a text that is no number is left to decimal() to refuse.
    void read()
    {
        if (!m_read && !m_text.isEmpty())
            readText();
    }

private:
    void readText();
    friend double decimal(const WrittenNumber &number, const char *element);
    QUtf8StringView m_text;
    double m_value = 0;
    bool m_read = false;
};

/// The value read ahead, or decimal(number.text(), element).
inline double decimal(const WrittenNumber &number, const char *element)
{
    return number.m_read ? number.m_value : decimal(number.m_text, element);
}

/// Where needle first occurs in haystack from `from` on, -1 when it does not (glibc's memmem
/// reads a whole document several times faster than a byte loop).
qsizetype busca(QByteArrayView haystack, QByteArrayView needle, qsizetype from = 0);

/// The version an NF-e declares (its bytes, UTF-8 or ISO-8859-1): "2.00" wherever it occurs,
/// else "4.00", else "3.10"; empty for none.
QString versaoNFe(QByteArrayView documento);

/// The `versao` attribute of the root `cteProc`, as written.
/// @throw xml::Error when the text is no XML this reader takes.
QString versaoCTe(const QString &texto);

/// A date written year-month-day ("2024-03-15T10:20:30-03:00") as "dd/mm/yyyy" by its character
/// positions; "//" for an empty text.
QString dataXml(const QString &text);

} // namespace xml

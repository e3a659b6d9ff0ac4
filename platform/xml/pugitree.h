#pragma once

// The loaded tree as pugixml holds it, for readers that walk it themselves (the SOAP reader).
// An element's text is held by the element itself (parse_embed_pcdata): read it with text() or
// child_value(), never as a text child.
#include "platform/xml/document.h"

#include <pugixml.hpp>

#include <cstddef>

namespace xml {

struct Tree
{
    pugi::xml_document document;
};

inline pugi::xml_node pugiNode(const Node &node)
{
    return pugi::xml_node(node.handle());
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

} // namespace xml

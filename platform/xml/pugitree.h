#pragma once

// The loaded tree as pugixml holds it, for readers that walk it themselves (the SOAP reader).
// An element's text is held by the element itself (parse_embed_pcdata): read it with text() or
// child_value(), never as a text child.
#include "platform/xml/document.h"

#include <pugixml.hpp>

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

} // namespace xml

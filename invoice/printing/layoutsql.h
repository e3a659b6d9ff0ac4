#pragma once

// The statements of the dot-matrix layouts, built from a layout's knobs. Each takes the document
// key as :SEQUENCIAL_NOTA_ENTRADA.

#include <QString>

namespace printing {

struct Layout;

namespace sql {

/// The company of the document (family dispatch); parameter :nota_entrada. Tagged on the layouts
/// whose lookup is guarded.
QString companyOfDocument(const Layout &layout);
/// At most one row: the document with its entity (the layout's source), rural property, carrier,
/// nature of operation and tax totals.
QString header(const Layout &layout);
/// The document's payable titles of species "TIT" (tagged where the layout says).
QString payables(const Layout &layout);
/// The document's items with their material, ordered by the material's name; on a paged layout
/// with their count as QTD_ITENS.
QString items(const Layout &layout);
/// The company's sales parameters; parameter :CODIGO_EMPRESA.
QString salesParameters();
/// The print mark, a block with its own COMMIT.
QString printMark(const Layout &layout);

} // namespace sql
} // namespace printing

#pragma once

// The two import modes of the module: one object the whole module shares. The XML mapping forms
// and the Multi-CTe import set it, the browse's "&Altera" clears the close flag, the header's
// close and the item checks read it.

namespace browse {

struct ImportContext
{
    /// A document just written by an import is being closed (or shown) through the header.
    bool FechamentoViaImportacao = false;
    /// The Multi-CTe import drives the mapping form unattended: errors go to its log row.
    bool ImportacaoMultiCTe = false;

    void clear() { *this = ImportContext{}; }
};

/// The module's one import context.
ImportContext &importContext();

} // namespace browse

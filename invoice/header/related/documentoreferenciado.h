#pragma once

// The editor of one related-document row lives above the header (invoice/subforms): it registers
// its factory here and the related-documents room creates it per add or change and releases it
// afterwards.

#include <platform/db/error.h>
#include <platform/ui/form.h>

#include <QVariant>

#include <functional>

class TF_DetailGrid5;
namespace ui {
class DBDateEdit;
class DBEdit;
class PageControl;
class TabSheet;
} // namespace ui

namespace header {

class HeaderContext;

/// What the header's row checks read of the editor.
class DocumentoReferenciadoServices
{
public:
    virtual ~DocumentoReferenciadoServices() = default;
    virtual ui::Form *form() = 0;
    virtual TF_DetailGrid5 *editor() = 0;

    ui::PageControl *pc_Notas = nullptr;
    ui::TabSheet *ts_nota_entrada = nullptr; // "Nota Entrada"
    ui::TabSheet *ts_nota_saida = nullptr;   // "Nota Saída"
    ui::TabSheet *TabNFP = nullptr;          // "Recebimento de Gado"
    ui::TabSheet *TabNP = nullptr;           // "Nota Fiscal Produtor"
    ui::TabSheet *TabCTe = nullptr;          // "CT-e"
    ui::DBEdit *edt_numero_nota_ne = nullptr;
    ui::DBEdit *edt_numero_nota_ns = nullptr;
    ui::DBEdit *edt_romaneio_ns = nullptr;
    ui::DBDateEdit *AdrockDBDateTimeEdit2 = nullptr;
    /// The key of a note chosen through the editor's own lookups; Null until one is chosen.
    QVariant nota_entrada_relacionada;
    QVariant nota_saida_relacionada;
};

/// Creates the editor with no owner into its global instance.
using DocumentoReferenciadoFactory =
    std::function<DocumentoReferenciadoServices *(HeaderContext &)>;

namespace detail {
inline DocumentoReferenciadoFactory &documentoReferenciadoFactorySlot()
{
    static DocumentoReferenciadoFactory factory;
    return factory;
}
} // namespace detail

inline void registerDocumentoReferenciadoFactory(DocumentoReferenciadoFactory factory)
{
    detail::documentoReferenciadoFactorySlot() = std::move(factory);
}

/// @throw db::UsageError when nobody registered the editor.
inline DocumentoReferenciadoServices *createDocumentoReferenciado(HeaderContext &header)
{
    const DocumentoReferenciadoFactory &factory = detail::documentoReferenciadoFactorySlot();
    DocumentoReferenciadoServices *editor = factory ? factory(header) : nullptr;
    if (!editor)
        throw db::UsageError(QStringLiteral("Editor de documentos relacionados não registrado."));
    return editor;
}

} // namespace header

#pragma once

// What the classic import dialog requires of a mapping form, whatever its layout, and what a
// mapping form reaches of the dialog. The forms register a factory per layout; the dialog creates
// the one its version table names.

#include <platform/xml/document.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace ui {
class Form;
}

namespace xmlimport {

/// The document kinds of the dialog's `RGPTIPO` (its item index).
enum class TipoDocumento { NFe = 0, CTe = 1 };

/// The import dialog as a mapping form sees it (`F_Dados_XML`).
class ImportDialogServices
{
public:
    virtual ~ImportDialogServices() = default;
    /// The kind chosen in `RGPTIPO`.
    virtual TipoDocumento tipoDocumento() const = 0;
    /// The recipient's CNPJ (or CPF) that `ExecutaWS` found.
    virtual void SetCNPJDestinatario(const QString &cnpj) = 0;
    virtual QString CNPJDestinatario() const = 0;
    /// The company the document is recorded for (`codEmpresa`).
    virtual QVariant codigoEmpresa() const = 0;
    /// Clears the access-key field (`edt_ChaveAcesso`), after a successful save.
    virtual void limpaChaveAcesso() = 0;
    /// Moves a CT-e taken from a folder into the backup folder (nothing in other modes).
    /// @throw std::exception when the move fails; the file then stays where it was.
    virtual void moverXML() = 0;
};

/// A mapping form as the import dialog drives it.
class MappingForm
{
public:
    virtual ~MappingForm() = default;

    /// The form's window: shown modally by the dialog, which deletes the form after it closes
    /// (or at once when the document is refused); the form never frees itself.
    virtual ui::Form *form() = 0;

    /// `XMLDocument1`: deactivated, its lines cleared and `text` added as one string.
    virtual void setXMLDocument1(const QString &text) = 0;
    virtual QString XMLDocument1() const = 0;
    /// `XMLDocument1` given as the bytes the document came in (UTF-8, checked, or the ISO-8859-1
    /// they declare): a form that parses bytes keeps them and decodes nothing; by default they
    /// are decoded into the text. `XMLDocument1()` answers the text either way.
    virtual void setXMLBytes(const QByteArray &bytes) { setXMLDocument1(xml::decodeText(bytes)); }

    /// The access key, before `ExecutaWS` (only the first-version form uses it).
    virtual void SetChaveNFe(const QString &) {}

    /// Parses `XMLDocument1` for the dialog's document kind, sets the dialog's
    /// `CNPJDestinatario` and the form's `CNPJEmitente`, and for a CT-e `CNPJEmitenteCTe` and
    /// `CNPJTipoCTe`.
    /// @throw std::exception when the document cannot be read.
    virtual void ExecutaWS() = 0;

    virtual QString CNPJEmitente() const = 0;
    virtual QString CNPJEmitenteCTe() const = 0;
    virtual QString CNPJTipoCTe() const = 0;
    /// `codigo_fornecedor`, written by the dialog once the supplier is known.
    virtual void setCodigoFornecedor(double codigo) = 0;
    virtual double codigoFornecedor() const = 0;
};

/// The layouts of the dialog's version table.
enum class LayoutMapeamento {
    Primeira, ///< NF-e 2.00, CT-e 1.04: `TF_Nota_Entrada_DE_PARA_Produtos`
    Segunda,  ///< NF-e 3.10, CT-e 2.00 and others: `TF_Nota_Entrada_DE_PARA_Produtos_V2`
    Atual,    ///< NF-e 4.00, CT-e 3.00/4.00: `TF_Nota_Entrada_DE_PARA_Produtos_V3`
};

/// Creates the form with the dialog's window as owner; the form keeps `dialog` for its life.
using MappingFormFactory =
    std::function<std::unique_ptr<MappingForm>(QWidget *owner, ImportDialogServices &dialog)>;

namespace detail {
inline MappingFormFactory &mappingFormFactory(LayoutMapeamento layout)
{
    static MappingFormFactory factories[3];
    return factories[static_cast<int>(layout)];
}
} // namespace detail

/// Registers (or, with an empty factory, withdraws) the form of a layout.
inline void registerMappingForm(LayoutMapeamento layout, MappingFormFactory factory)
{
    detail::mappingFormFactory(layout) = std::move(factory);
}

/// True when a form of the layout is registered.
inline bool mappingFormAvailable(LayoutMapeamento layout)
{
    return bool(detail::mappingFormFactory(layout));
}

/// The layout's form; none when no form of that layout is registered.
inline std::unique_ptr<MappingForm> createMappingForm(LayoutMapeamento layout, QWidget *owner,
                                                      ImportDialogServices &dialog)
{
    const MappingFormFactory &factory = detail::mappingFormFactory(layout);
    return factory ? factory(owner, dialog) : nullptr;
}

} // namespace xmlimport

#pragma once

// The classic browse's import dialog (`F_Dados_XML`), which sits above the browse: the browse
// creates its one instance through the factory the XML import registers, and the headers ask
// whether it is on screen.

#include <platform/ui/form.h>

#include <QVariant>

#include <functional>

namespace browse {

class ImportDialog
{
public:
    virtual ~ImportDialog() = default;
    virtual ui::Form *form() = 0;
    /// Prepares the dialog for the company and shows it modally.
    /// @throw std::exception with the first missing middleware setting (the dialog not shown).
    virtual void ImportaXML(QObject *sender, QVariant &codigoEmpresa) = 0;
};

using ImportDialogFactory = std::function<ImportDialog *(QWidget *owner)>;

namespace detail {
inline ImportDialogFactory &importDialogFactory()
{
    static ImportDialogFactory factory;
    return factory;
}
inline ImportDialog *&importDialogInstance()
{
    static ImportDialog *instance = nullptr;
    return instance;
}
} // namespace detail

/// Registers (or replaces) how the classic browse makes its import dialog.
inline void registerImportDialogFactory(ImportDialogFactory factory)
{
    detail::importDialogFactory() = std::move(factory);
}

/// The classic browse's dialog while it lives (nullptr otherwise).
inline ImportDialog *importDialog()
{
    return detail::importDialogInstance();
}

/// The browse's FormCreate: the dialog owned by `owner`; none when nothing is registered.
inline ImportDialog *createImportDialog(QWidget *owner)
{
    const ImportDialogFactory &factory = detail::importDialogFactory();
    detail::importDialogInstance() = factory ? factory(owner) : nullptr;
    return detail::importDialogInstance();
}

/// Sets the dialog the headers ask about (the browse and tests of the headers).
inline void setImportDialog(ImportDialog *dialog)
{
    detail::importDialogInstance() = dialog;
}

/// True while the import dialog is on screen.
inline bool importDialogVisible()
{
    ImportDialog *dialog = importDialog();
    return dialog && dialog->form() && dialog->form()->isVisible();
}

} // namespace browse

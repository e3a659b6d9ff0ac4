#pragma once

// The classic browse's import dialog (`F_Dados_XML`) on screen while it lives, as far as the
// headers can tell: the headers' tests of what an item's save does during an import.

#include <invoice/browse/importdialog.h>
#include <platform/ui/form.h>

namespace headertest {

struct ImportDialogShown : browse::ImportDialog
{
    ui::Form janela{nullptr, QStringLiteral("F_Dados_XML")};
    ImportDialogShown()
    {
        browse::setImportDialog(this);
        janela.show();
    }
    ~ImportDialogShown() override { browse::setImportDialog(nullptr); }
    ui::Form *form() override { return &janela; }
    void ImportaXML(QObject *, QVariant &) override {}
};

} // namespace headertest

#include "sharedinstances.h"

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <framework/reports/C_PesquisaGlobal5Report.h>
#include <framework/suite/U_Erro.h>
#include <integrations/webhooks/Webhooks.API.Reclassificacao.h>
#include <invoice/browse/U_Nota_Entrada.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/header/headereditors.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>
#include <payables/titulopagarfactory.h>
#include <platform/dotmatrix/dialog/previewdialog.h>
#include <platform/dotmatrix/dialog/setupdialog.h>
#include <platform/ui/form.h>
#include <xmlimport/xmlimportfactories.h>

QObject *F_Erro = nullptr;

namespace notaentrada {

namespace {

// The shell's handles of the lookup dialogs; the typed globals follow them (they clear themselves
// when the instance goes).
QObject *pesquisaGlobal = nullptr;
QObject *pesquisaGlobal2 = nullptr;
QObject *pesquisaGlobal5 = nullptr;
QObject *pesquisaGlobal5Report = nullptr;

template <typename T> QObject *lookup(QWidget *owner, QPointer<T> &global)
{
    global = ui::createForm<T>(owner);
    return global;
}

} // namespace

shell::LibraryParts libraryParts()
{
    // The browses reach their headers, and the header its sub-forms, its payables host and its
    // webhook client, through these factories.
    header::registerHeaderEditors();
    subforms::registerSubForms();
    items::registerItemEditor();
    payables::registerTituloPagar();
    xmlimport::registerImportForms();
    webhooks::registerReclassificacao();
    // The printers the module creates (the browses') show the desktop's set-up and preview.
    dotmatrix::installSetupDialog();
    dotmatrix::installPreviewDialog();
    shell::LibraryParts parts;
    // Created in this order; LibExit frees by releaseOrder, F_PesquisaGlobal5Report stays with
    // the application object until the library unloads.
    parts.sharedInstances = {
        {"F_PesquisaGlobal", [](QWidget *o) { return lookup(o, F_PesquisaGlobal); },
         &pesquisaGlobal, true, 1},
        {"F_PesquisaGlobal2", [](QWidget *o) { return lookup(o, F_PesquisaGlobal2); },
         &pesquisaGlobal2, true, 2},
        {"F_PesquisaGlobal5", [](QWidget *o) { return lookup(o, F_PesquisaGlobal5); },
         &pesquisaGlobal5, true, 3},
        {"F_PesquisaGlobal5Report", [](QWidget *o) { return lookup(o, F_PesquisaGlobal5Report); },
         &pesquisaGlobal5Report, false, 0},
        {"F_Erro", [](QWidget *owner) -> QObject * { return ui::createForm<TF_Erro>(owner); },
         &F_Erro, true, 4},
    };
    parts.createClassicBrowse = [](QWidget *owner) -> ui::Form * {
        return ui::createForm<TF_Nota_Entrada>(owner);
    };
    parts.createUnifiedBrowse = [](QWidget *owner) -> ui::Form * {
        return ui::createForm<TF_Nota_Entrada_Novo>(owner);
    };
    parts.installExceptionHandler = [] { installErrorDialog(&F_Erro); };
    return parts;
}

} // namespace notaentrada

/*
 * Connects the browses to the import dialog, the two mapping forms and the automatic tax rules
 * through registered callbacks, so registration must come before their use.
 */
#include "xmlimportfactories.h"

#include "U_Dados_XML.h"
#include "U_Nota_Entrada_DE_PARA_Produtos_V3.h"
#include "U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include <invoice/browse/importdialog.h>
#include <invoice/browse/regrasimpostoautomatico.h>
#include <invoice/items/U_RegraImpostoEntrada.h>
#include <platform/ui/form.h>

namespace xmlimport {

void registerImportForms()
{
    browse::registerImportDialogFactory([](QWidget *owner) -> browse::ImportDialog * {
        auto *dialog = ui::createForm<TF_Dados_XML>(owner);
        // The global follows the newest dialog; creating another replaces the earlier pointer.
        F_Dados_XML = dialog;
        return dialog;
    });
    registerMappingFormV3();
    registerMappingFormV3Novo();
    // Lambdas defer both reads until the callbacks run.
    browse::registerRegrasImpostoAutomatico(
        {[] { return items::ImpostoEntradaAutomaticoAtivo(); },
         [] { return items::InicioImpostoEntradaAutomatico(); }});
}

} // namespace xmlimport

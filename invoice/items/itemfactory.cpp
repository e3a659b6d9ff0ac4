/*
 * Hands the header module the functions that create item editors. Registering creates no form: a
 * form comes into being when its factory is called, and each call points the form's global
 * variable at the new object before returning it.
 */
#include "itemfactory.h"

#include "U_Nota_Entrada_Detalhe_Item.h"
#include "U_Nota_Entrada_Detalhe_Item_Novo.h"

#include <platform/ui/form.h>

namespace items {

void registerItemEditor()
{
    header::registerSubFormFactory(
        header::SubForm::Item, [](header::HeaderContext &context) -> header::SubFormServices * {
            F_Nota_Entrada_Detalhe_Item_Novo =
                ui::createForm<TF_Nota_Entrada_Detalhe_Item_Novo>(context, nullptr);
            return F_Nota_Entrada_Detalhe_Item_Novo;
        });
    header::registerClassicItemEditorFactory(createClassicItemEditor);
}

header::ItemServices *createClassicItemEditor(header::HeaderContext &context)
{
    F_Nota_Entrada_Detalhe_Item = ui::createForm<TF_Nota_Entrada_Detalhe_Item>(context, nullptr);
    return F_Nota_Entrada_Detalhe_Item;
}

} // namespace items

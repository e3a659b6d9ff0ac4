#pragma once

// What the two browse bases share: the commands of the tool bar, the pop-up menu whose items
// click them, and the wiring of the published handlers.

#include <framework/forms/formframe.h>

#include <platform/ui/form.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>

namespace framework {

struct BrowseMenu
{
    ui::PopupMenu *PopupMenu1;
    ui::MenuItem *Novo1;
    ui::MenuItem *Altera1;
    ui::MenuItem *Exclui1;
    ui::MenuItem *N1;
    ui::MenuItem *Filtro1;
    ui::MenuItem *Imprime1;
    ui::MenuItem *N2;
    ui::MenuItem *Sair1;
    ui::MenuItem *N3 = nullptr;
    ui::MenuItem *Permisses1 = nullptr;
};

/// PopupMenu1 as the form's pop-up menu; with permissions, N3 and Permisses1 at its end.
BrowseMenu buildBrowseMenu(ui::Form *form, bool withPermissions);

/// The command buttons of the browses, each with its caption and hint; added in call order.
ui::SpeedButton *addNovoButton(ui::ToolBar *toolBar);
ui::SpeedButton *addAlteraButton(ui::ToolBar *toolBar);
ui::SpeedButton *addExcluiButton(ui::ToolBar *toolBar);
ui::SpeedButton *addFiltroButton(ui::ToolBar *toolBar);
ui::SpeedButton *addPrintButton(ui::ToolBar *toolBar);

/// Copies the menu of a browse into its members and binds the handlers both generations have.
template <typename Browse> void wireBrowse(Browse *form, const BrowseMenu &menu)
{
    form->PopupMenu1 = menu.PopupMenu1;
    form->Novo1 = menu.Novo1;
    form->Altera1 = menu.Altera1;
    form->Exclui1 = menu.Exclui1;
    form->N1 = menu.N1;
    form->Filtro1 = menu.Filtro1;
    form->Imprime1 = menu.Imprime1;
    form->N2 = menu.N2;
    form->Sair1 = menu.Sair1;

    form->B_Altera->onClick = [form] { form->B_AlteraClick(); };
    form->B_Exclui->onClick = [form] { form->B_ExcluiClick(); };
    form->B_Filtro->onClick = [form] { form->B_FiltroClick(); };
    form->B_Print->onClick = [form] { form->B_PrintClick(); };
    form->B_Sair->onClick = [form] { form->B_SairClick(); };
    form->Novo1->onClick = [form] { form->Novo1Click(); };
    form->Altera1->onClick = [form] { form->Altera1Click(); };
    form->Exclui1->onClick = [form] { form->Exclui1Click(); };
    form->Filtro1->onClick = [form] { form->Filtro1Click(); };
    form->Imprime1->onClick = [form] { form->Imprime1Click(); };
    form->Sair1->onClick = [form] { form->Sair1Click(); };
    form->onCreate = [form] { form->FormCreate(); };
    form->onShow = [form] { form->FormShow(); };
    form->onDestroy = [form] { form->FormDestroy(); };
    form->onKeyPress = [form](QObject *sender, QChar &key) { form->FormKeyPress(sender, key); };
}

} // namespace framework

#pragma once

// What the two single-form bases share: their close command and the wiring of their handlers.

#include <framework/forms/formframe.h>

#include <platform/ui/form.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>

namespace framework {

/// Makes B_Sair, PopupMenu3 and Sair1 of a single-form base and binds the published handlers to
/// its virtual members.
template <typename SingleForm>
void buildSingleForm(SingleForm *form, const QString &sairHint, const QString &sairMenuCaption)
{
    form->setKeyPreview(true);
    setBorder(form, Border::Sizeable);
    const ExitCommand sair = addExitCommand(form, form->ToolBar1, sairHint, sairMenuCaption);
    form->B_Sair = sair.B_Sair;
    form->PopupMenu3 = sair.PopupMenu3;
    form->Sair1 = sair.Sair1;

    form->B_Sair->onClick = [form] { form->B_SairClick(); };
    form->Sair1->onClick = [form] { form->Sair1Click(); };
    form->onCreate = [form] { form->FormCreate(); };
    form->onShow = [form] { form->FormShow(); };
    form->onDestroy = [form] { form->FormDestroy(); };
    form->onKeyPress = [form](QObject *sender, QChar &key) { form->FormKeyPress(sender, key); };
}

} // namespace framework

/*
 * Asks for a justification in a modal dialog and hands the text back through
 * JustificativaServices. The registered factory makes the form, B_OKClick or B_CancelaClick ends
 * it with a modal result, and the caller can then read justificativa while the form still exists.
 */
#include "U_Consulta_Divergencia_Baixar.h"

#include <platform/ui/dialogs.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>

TF_Consulta_Divergencia_Baixar *F_Consulta_Divergencia_Baixar = nullptr;

TF_Consulta_Divergencia_Baixar::TF_Consulta_Divergencia_Baixar(QWidget *owner)
    : TFilter(owner, QStringLiteral("F_Consulta_Divergencia_Baixar"))
{
    setCaption(QStringLiteral("Informe uma Justificativa..."));
    resize(420, 220);
    Memo1 = new ui::Memo(this, QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 48, 404, 160);
    Memo1->setMaxLength(250);
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    // Esc works as the shortcut of this menu item, so removing the item or the pop-up menu also
    // takes the key away.
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("&Cancela"),
                                   QKeySequence(Qt::Key_Escape));
    Cancela1->onClick = [this] { B_CancelaClick(); };
    setPopupMenu(PopupMenu1);
}

TF_Consulta_Divergencia_Baixar::~TF_Consulta_Divergencia_Baixar()
{
    // The factory points the global at each new form, so an older form destroyed later must not
    // clear it.
    if (F_Consulta_Divergencia_Baixar == this)
        F_Consulta_Divergencia_Baixar = nullptr;
}

void TF_Consulta_Divergencia_Baixar::B_OKClick()
{
    if (Memo1->text().isEmpty()) {
        ui::dialogs().message(ui::MessageKind::Error, QStringLiteral("Justificativa inválida !"),
                              ui::Buttons::Ok);
        Memo1->setFocus();
        // No modal result is set on this path, so the dialog stays open with the text to be filled
        // in.
        return;
    }
    setModalResult(ui::ModalResult::Ok);
}

void TF_Consulta_Divergencia_Baixar::B_CancelaClick()
{
    setModalResult(ui::ModalResult::Cancel);
}

QString TF_Consulta_Divergencia_Baixar::justificativa() const
{
    return Memo1->text();
}

namespace subforms {

void registerConsultaDivergenciaBaixar()
{
    header::registerJustificativaFactory([]() -> header::JustificativaServices * {
        F_Consulta_Divergencia_Baixar = ui::createForm<TF_Consulta_Divergencia_Baixar>(nullptr);
        return F_Consulta_Divergencia_Baixar;
    });
}

} // namespace subforms

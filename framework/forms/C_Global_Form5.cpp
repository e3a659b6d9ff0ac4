/*
 * Builds the shared tool-bar frame, then adds a white strip 4 pixels high along its bottom.
 */
#include <framework/forms/C_Global_Form5.h>

#include <framework/forms/formframe.h>

#include <platform/ui/panel.h>
#include <platform/ui/vclcolor.h>

TF_Global_Form5::TF_Global_Form5(QWidget *owner, const QString &name) : ui::Form(owner, name)
{
    framework::adoptToolBarFrame(this, framework::buildGlobalFormFrame(this));
    // Needs Panel_ToolBar as its parent, so the frame must be adopted first.
    Panel_Separator_1 = new ui::Panel(Panel_ToolBar, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setColor(ui::clWhite);
    Panel_Separator_1->setHeight(4);
    Panel_Separator_1->setAlign(ui::Align::Bottom);
}

void TF_Global_Form5::B_SairClick()
{
    close();
}

/*
 * Builds the head of a dialog laid out by Qt layouts: a white panel that stacks a tool bar over a
 * bevel and, for the OK/Cancel variant, two buttons on that bar. criaDialogoOkCancela gives the
 * form its layout first and then passes it to criaBarraFerramentas, which needs one to put the
 * panel in. The buttons get no click handlers here.
 */
#include <framework/forms/dialogtoolbar.h>

#include <platform/ui/bevel.h>
#include <platform/ui/form.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/vclcolor.h>

#include <QBoxLayout>

namespace framework {

ui::ToolBar *criaBarraFerramentas(ui::Form *form, QBoxLayout *layout)
{
    auto *panel = new ui::Panel(form, QStringLiteral("Panel_ToolBar"));
    panel->setColor(ui::clWhite);
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *toolBar = new ui::ToolBar(panel, QStringLiteral("ToolBar1"));
    toolBar->setColor(ui::clWhite);
    toolBar->setMinimumHeight(24);
    inner->addWidget(toolBar);
    inner->addWidget(new ui::Bevel(panel, QStringLiteral("Bevel_Panel")));
    layout->addWidget(panel);
    return toolBar;
}

QVBoxLayout *criaDialogoOkCancela(ui::Form *form, const QString &caption, ui::SpeedButton *&B_OK,
                                  ui::SpeedButton *&B_Cancela, ui::ToolBar **toolBar)
{
    form->setCaption(caption);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    ui::ToolBar *bar = criaBarraFerramentas(form, layout);
    B_OK = new ui::SpeedButton(bar, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = new ui::SpeedButton(bar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    // The bar is handed out only on request; the two button references are written on every call.
    if (toolBar)
        *toolBar = bar;
    return layout;
}

} // namespace framework

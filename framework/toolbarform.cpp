/*
 * Builds a form with a white bar docked at its top and lets callers append speed buttons and
 * dividers to it. The constructor creates the whole frame, ToolBar1 included, so the two adding
 * methods can be called as soon as the form exists.
 */
#include "toolbarform.h"
#include "C_FormFrame.h"

#include <platform/ui/bevel.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>
#include <platform/ui/vclcolor.h>

#include <QFont>

namespace framework {

ToolBarForm::ToolBarForm(QWidget *owner, const QString &name, const QString &caption)
    : ui::Form(owner, name)
{
    setCaption(caption);
    Panel_ToolBar = new ui::Panel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAlign(ui::Align::Top);
    Panel_ToolBar->setHeight(44);
    Panel_ToolBar->setColor(ui::clWhite);
    Bevel_Panel = new ui::Bevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"), ui::Bevel::Shape::BottomLine);
    Bevel_Panel->setAlign(ui::Align::Bottom);
    Bevel_Panel->setHeight(2);
    Panel_TopToolBar = new ui::Panel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setAlign(ui::Align::Top);
    Panel_TopToolBar->setHeight(2);
    Panel_TopToolBar->setColor(ui::clWhite);
    // Client alignment gives the tool bar what the docked strips leave: of the panel's height of
    // 44, the bevel and the top strip take 2 each, so at most 40 remain.
    ToolBar1 = new ui::ToolBar(Panel_ToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->setAlign(ui::Align::Client);
    ToolBar1->setColor(ui::clWhite);
}

ui::SpeedButton *ToolBarForm::addButton(const QString &name, const QString &caption, const QString &hint)
{
    return addToolBarButton(ToolBar1, name, caption, hint);
}

ui::ToolButton *ToolBarForm::addDivider(const QString &name)
{
    return new ui::ToolButton(ToolBar1, name, ui::ToolButton::Style::Divider);
}

} // namespace framework

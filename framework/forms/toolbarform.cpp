/*
 * Gives a form the docked tool-bar frame at construction, so that derived classes can call
 * addButton and addDivider, which both work on ToolBar1, as soon as the base constructor has run.
 */
#include <framework/forms/formframe.h>
#include <framework/forms/toolbarform.h>

#include <platform/ui/toolbutton.h>

namespace framework {

ToolBarForm::ToolBarForm(QWidget *owner, const QString &name, const QString &caption)
    : ui::Form(owner, name)
{
    setCaption(caption);
    adoptToolBarFrame(this, buildToolBarFrame(this));
}

ui::SpeedButton *ToolBarForm::addButton(const QString &name, const QString &caption,
                                        const QString &hint)
{
    return addToolBarButton(ToolBar1, name, caption, hint);
}

ui::ToolButton *ToolBarForm::addDivider(const QString &name)
{
    return addToolBarDivider(ToolBar1, name);
}

} // namespace framework

#pragma once

#include <platform/ui/form.h>

namespace ui {
class Bevel;
class Panel;
class SpeedButton;
class ToolBar;
class ToolButton;
} // namespace ui

namespace framework {

/// A form with the white tool-bar frame of the dialog bases at its top: Panel_ToolBar with its
/// bottom line Bevel_Panel, the thin spacer Panel_TopToolBar and ToolBar1 with flat, bold, navy
/// speed buttons.
class ToolBarForm : public ui::Form
{
    Q_OBJECT
public:
    ToolBarForm(QWidget *owner, const QString &name, const QString &caption);

    ui::Panel *Panel_ToolBar;
    ui::Bevel *Bevel_Panel;
    ui::Panel *Panel_TopToolBar;
    ui::ToolBar *ToolBar1;

protected:
    ui::SpeedButton *addButton(const QString &name, const QString &caption,
                               const QString &hint = {});
    ui::ToolButton *addDivider(const QString &name);
};

} // namespace framework

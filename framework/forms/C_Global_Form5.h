#pragma once

#include <platform/ui/form.h>

namespace ui {
class Bevel;
class Panel;
class ToolBar;
} // namespace ui

/// The simplest dialog base (generation 5): the tool-bar frame with a white separator at its
/// bottom, a fixed border, centred on the screen.
class TF_Global_Form5 : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget *owner = nullptr,
                             const QString &name = QStringLiteral("F_Global_Form5"));

    ui::Panel *Panel_ToolBar;
    ui::Bevel *Bevel_Panel;
    ui::Panel *Panel_TopToolBar;
    ui::ToolBar *ToolBar1;
    ui::Panel *Panel_Separator_1;

    /// Closes the form.
    virtual void B_SairClick();
};

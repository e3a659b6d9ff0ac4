#pragma once

#include <platform/ui/form.h>

namespace ui {
class Bevel;
class Panel;
class ToolBar;
} // namespace ui

/// The simplest dialog base (generation 2): the tool-bar frame, a fixed border, centred on the
/// screen. Derived forms put their buttons into ToolBar1.
class TF_Global_Form : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Global_Form(QWidget *owner = nullptr,
                            const QString &name = QStringLiteral("F_Global_Form"));

    ui::Panel *Panel_ToolBar;
    ui::Bevel *Bevel_Panel;
    ui::Panel *Panel_TopToolBar;
    ui::ToolBar *ToolBar1;

    /// Closes the form.
    virtual void B_SairClick();
};

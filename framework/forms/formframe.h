#pragma once

// The frame every base form shares: a white tool bar at the top with flat, bold, navy speed
// buttons, and the window border kinds of the bases.

#include <QString>

namespace ui {
class Bevel;
class Form;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
class ToolButton;
} // namespace ui

namespace framework {

/// The components of the common frame, in the order they are made.
struct ToolBarFrame
{
    ui::Panel *Panel_ToolBar;
    ui::Bevel *Bevel_Panel;
    ui::Panel *Panel_TopToolBar;
    ui::ToolBar *ToolBar1;
};

/// Builds Panel_ToolBar (top, white) holding Bevel_Panel (its bottom line), Panel_TopToolBar
/// (a thin white spacer) and ToolBar1 (white).
ToolBarFrame buildToolBarFrame(ui::Form *form);

/// Builds the frame into the form's members of the same names.
template <typename BaseForm> void adoptToolBarFrame(BaseForm *form, const ToolBarFrame &frame)
{
    form->Panel_ToolBar = frame.Panel_ToolBar;
    form->Bevel_Panel = frame.Bevel_Panel;
    form->Panel_TopToolBar = frame.Panel_TopToolBar;
    form->ToolBar1 = frame.ToolBar1;
}

/// The frame of the simple dialog bases: caption "<Inserir um Título>", fixed border, centred
/// on the screen, and the tool-bar frame.
ToolBarFrame buildGlobalFormFrame(ui::Form *form);

/// The close command of the single-form bases: B_Sair in the tool bar and PopupMenu3, the
/// form's pop-up menu, with Sair1 (Esc).
struct SairCommand
{
    ui::SpeedButton *B_Sair;
    ui::PopupMenu *PopupMenu3;
    ui::MenuItem *Sair1;
};
SairCommand addSairCommand(ui::Form *form, ui::ToolBar *toolBar, const QString &hint,
                           const QString &menuCaption);

/// A speed button of the tool bars: flat, bold, navy, "MS Sans Serif", with its hint.
ui::SpeedButton *addToolBarButton(ui::ToolBar *toolBar, const QString &name, const QString &caption,
                                  const QString &hint);

/// A divider between groups of tool-bar buttons (or a plain separator).
ui::ToolButton *addToolBarDivider(ui::ToolBar *toolBar, const QString &name,
                                  bool separator = false);

/// The border kinds of the bases.
enum class Border {
    /// A fixed-size window with only the close icon.
    Single,
    /// A resizable window with the system menu and the minimise icon.
    Sizeable,
    /// Sizeable, with the maximise icon too.
    SizeableMaximize,
};
void setBorder(ui::Form *form, Border border);

/// The form is placed in the middle of its screen when it is first shown.
void centreOnScreen(ui::Form *form);

} // namespace framework

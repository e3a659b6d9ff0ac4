#pragma once

// The frame every base form shares: a white tool bar at the top with flat, bold, navy speed
// buttons, and the window border kinds of the bases.

#include <QString>

class QBoxLayout;
class QVBoxLayout;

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

/// Builds Panel_ToolBar (top, white, 33 high) holding Bevel_Panel (its bottom line),
/// Panel_TopToolBar (a thin white spacer) and ToolBar1 (white), docked at the top of the form.
/// Forms laid out by Qt's layouts pass theirs: the panel (30 high) heads it instead.
ToolBarFrame buildToolBarFrame(ui::Form *form, QBoxLayout *layout = nullptr);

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

/// The OK/Cancel dialogs laid out by Qt's layouts: the caption, the form's layout (no margins)
/// headed by the tool-bar frame with B_OK "&OK" and B_Cancela "&Cancela". What goes under the
/// tool bar is added to layout.
struct OkCancelaFrame
{
    QVBoxLayout *layout;
    ui::ToolBar *ToolBar1;
    ui::SpeedButton *B_OK;
    ui::SpeedButton *B_Cancela;
};
OkCancelaFrame buildOkCancelaFrame(ui::Form *form, const QString &caption);

/// The close command of the single-form bases: B_Sair in the tool bar and PopupMenu3, the
/// form's pop-up menu, with Sair1 (Esc).
struct ExitCommand
{
    ui::SpeedButton *B_Sair;
    ui::PopupMenu *PopupMenu3;
    ui::MenuItem *Sair1;
};
ExitCommand addExitCommand(ui::Form *form, ui::ToolBar *toolBar, const QString &hint,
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

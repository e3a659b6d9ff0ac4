#pragma once

class QBoxLayout;
class QString;
class QVBoxLayout;

namespace ui {
class Form;
class SpeedButton;
class ToolBar;
} // namespace ui

namespace framework {

/// The white tool bar of the framework's dialogs (Panel_ToolBar with Bevel_Panel and ToolBar1),
/// added at the top of layout. Returns ToolBar1, where the dialog puts its buttons.
ui::ToolBar *criaBarraFerramentas(ui::Form *form, QBoxLayout *layout);

/// The frame of an OK/Cancel dialog: caption, the form's layout and the tool bar with B_OK
/// "&OK" and B_Cancela "&Cancela". Returns the layout, for what goes under the tool bar.
QVBoxLayout *criaDialogoOkCancela(ui::Form *form, const QString &caption, ui::SpeedButton *&B_OK,
                                  ui::SpeedButton *&B_Cancela, ui::ToolBar **toolBar = nullptr);

} // namespace framework

#pragma once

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

/// The components both record-editor bases share, in the order the forms declare them.
struct DetailGridComponents
{
    ui::PopupMenu *PopupMenu1 = nullptr;
    ui::MenuItem *Novo1 = nullptr;
    ui::MenuItem *Grava1 = nullptr;
    ui::MenuItem *N1 = nullptr;
    ui::MenuItem *Sair1 = nullptr;
    ui::PopupMenu *PopupMenu2 = nullptr;
    ui::MenuItem *Adiciona1 = nullptr;
    ui::MenuItem *Modifica1 = nullptr;
    ui::MenuItem *Exclui1 = nullptr;
    ui::Panel *Panel_ToolBar = nullptr;
    ui::Bevel *Bevel_Panel = nullptr;
    ui::Panel *Panel_TopToolBar = nullptr;
    ui::ToolBar *ToolBar1 = nullptr;
    ui::SpeedButton *B_Novo = nullptr;
    ui::SpeedButton *B_Grava = nullptr;
    ui::SpeedButton *B_Sair = nullptr;
};

enum class DetailGridGeneration { Two, Five };

/// Builds the shared components on form with the captions, hints and shortcuts of the
/// generation; generation 5 also gets the two tool-bar separators.
void buildDetailGridComponents(ui::Form *form, DetailGridComponents &c,
                               DetailGridGeneration generation,
                               ui::ToolButton **separator1 = nullptr,
                               ui::ToolButton **separator2 = nullptr);

} // namespace framework

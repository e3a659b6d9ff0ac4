/*
 * Fills a record editor with its two pop-up menus, its tool-bar panel and its buttons, then sets
 * the key preview and window flags. The generation selects shortcuts, hints, separators and
 * border, while the rest is common to both. Handlers are not bound here: the pointers go into the
 * caller's struct, and the form connects them afterwards.
 */
#include <framework/forms/detailgridcomponents.h>
#include <framework/forms/formframe.h>

#include <platform/ui/bevel.h>
#include <platform/ui/form.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>
#include <platform/ui/vclcolor.h>

#include <QScreen>

namespace framework {

// Call it from the form's constructor, before the form is shown, since it replaces the window
// flags. The separator arguments are outputs: they are written only for generation 5 and only
// where the pointer is not null, so otherwise the caller's variable keeps its old value.
void buildDetailGridComponents(ui::Form *form, DetailGridComponents &c,
                               DetailGridGeneration generation, ui::ToolButton **separator1,
                               ui::ToolButton **separator2)
{
    const bool five = generation == DetailGridGeneration::Five;

    c.PopupMenu1 = new ui::PopupMenu(form, QStringLiteral("PopupMenu1"));
    c.Novo1 = c.PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                                    QKeySequence(Qt::Key_Insert));
    c.Grava1 = c.PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                                     QKeySequence(Qt::CTRL | Qt::Key_S));
    c.N1 = c.PopupMenu1->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    c.Sair1 = c.PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                    QKeySequence(Qt::Key_Escape));
    form->setPopupMenu(c.PopupMenu1);

    // Derived editors attach this one to their child grids.
    c.PopupMenu2 = new ui::PopupMenu(form, QStringLiteral("PopupMenu2"));
    // Insert is also the shortcut of Novo1 in PopupMenu1; this menu is not attached to the form
    // itself.
    c.Adiciona1 = c.PopupMenu2->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                        QKeySequence(Qt::Key_Insert));
    // Plain Return opens the row in generation 5, while generation 2 needs Alt with it.
    c.Modifica1 = c.PopupMenu2->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                        five ? QKeySequence(Qt::Key_Return)
                                             : QKeySequence(Qt::ALT | Qt::Key_Return));
    c.Exclui1 = c.PopupMenu2->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                      QKeySequence(Qt::CTRL | Qt::Key_Delete));

    c.Panel_ToolBar = new ui::Panel(form, QStringLiteral("Panel_ToolBar"));
    c.Panel_ToolBar->setAlign(ui::Align::Top);
    // Of the 37 pixels, the top strip takes 5 and the bevel 2, which leaves 30 for ToolBar1.
    c.Panel_ToolBar->setHeight(37);
    c.Panel_ToolBar->setColor(ui::clWhite);
    c.Bevel_Panel =
        new ui::Bevel(c.Panel_ToolBar, QStringLiteral("Bevel_Panel"), ui::Bevel::Shape::BottomLine);
    c.Bevel_Panel->setHeight(2);
    c.Bevel_Panel->setAlign(ui::Align::Bottom);
    c.Panel_TopToolBar = new ui::Panel(c.Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    c.Panel_TopToolBar->setAlign(ui::Align::Top);
    c.Panel_TopToolBar->setHeight(5);
    c.Panel_TopToolBar->setColor(ui::clWhite);
    c.ToolBar1 = new ui::ToolBar(c.Panel_ToolBar, QStringLiteral("ToolBar1"));
    // Client alignment takes what the top and bottom parts leave over.
    c.ToolBar1->setAlign(ui::Align::Client);

    // Created ahead of B_Novo because the order of creation gives the order on the tool bar.
    if (five && separator1)
        *separator1 = new ui::ToolButton(c.ToolBar1, QStringLiteral("Template_Separator1"),
                                         ui::ToolButton::Style::Separator);
    c.B_Novo = addToolBarButton(c.ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                five ? QStringLiteral("Gravar e inserir um registro")
                                     : QStringLiteral("Grava e insere um novo registro"));
    c.B_Grava = addToolBarButton(c.ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                 five ? QStringLiteral("Gravar e fechar a tela")
                                      : QStringLiteral("Grava e fecha a tela"));
    // Sets B_Sair apart from the two saving buttons.
    if (five && separator2)
        *separator2 = new ui::ToolButton(c.ToolBar1, QStringLiteral("Template_Separator2"),
                                         ui::ToolButton::Style::Separator);
    c.B_Sair = addToolBarButton(c.ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                five ? QStringLiteral("Fechar a janela")
                                     : QStringLiteral("Fechar a tela"));

    // The form gets key presses before the focused control does, which its Enter handling relies
    // on.
    form->setKeyPreview(true);
    // CustomizeWindowHint turns off the default title-bar parts, so each wanted one is listed;
    // there is no maximize button among them.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (five)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    // Replaces all flags at once, and Qt hides a window that is visible when its flags change.
    form->setWindowFlags(flags);
}

} // namespace framework

/*
 * Creates the pop-up menu and the tool-bar buttons of a browse form and returns pointers to them
 * without binding handlers. The form stores the buttons in its members before wireBrowse runs,
 * because that template assigns their onClick through those members.
 */
#include <framework/forms/browsebase.h>

namespace framework {

BrowseMenu buildBrowseMenu(ui::Form *form, bool withPermissions)
{
    // Only N3 and Permisses1 have initial values, so every other member must be assigned before
    // the struct is returned.
    BrowseMenu m;
    m.PopupMenu1 = new ui::PopupMenu(form, QStringLiteral("PopupMenu1"));
    m.Novo1 = m.PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                                    QKeySequence(Qt::Key_Insert));
    m.Altera1 = m.PopupMenu1->addItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                                      QKeySequence(Qt::ALT | Qt::Key_Return));
    m.Exclui1 = m.PopupMenu1->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                      QKeySequence(Qt::CTRL | Qt::Key_Delete));
    m.N1 = m.PopupMenu1->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    m.Filtro1 = m.PopupMenu1->addItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"),
                                      QKeySequence(Qt::CTRL | Qt::Key_F));
    m.Imprime1 = m.PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                       QKeySequence(Qt::CTRL | Qt::Key_P));
    m.N2 = m.PopupMenu1->addItem(QStringLiteral("N2"), QStringLiteral("-"));
    m.Sair1 = m.PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                    QKeySequence(Qt::ALT | Qt::Key_F4));
    // Without permissions both pointers stay null. wireBrowse neither copies nor binds them, so a
    // form that asks for them must do so itself.
    if (withPermissions) {
        m.N3 = m.PopupMenu1->addItem(QStringLiteral("N3"), QStringLiteral("-"));
        m.Permisses1 =
            m.PopupMenu1->addItem(QStringLiteral("Permisses1"), QStringLiteral("Permissões"));
    }
    form->setPopupMenu(m.PopupMenu1);
    return m;
}

// wireBrowse binds no click handler to this button, unlike the other four; the form has to set it.
// The caption matches the Novo1 menu item.
ui::SpeedButton *addNovoButton(ui::ToolBar *toolBar)
{
    return addToolBarButton(toolBar, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                            QStringLiteral("Cria um novo registro"));
}

ui::SpeedButton *addAlteraButton(ui::ToolBar *toolBar)
{
    return addToolBarButton(toolBar, QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                            QStringLiteral("Altera o registro corrente"));
}

ui::SpeedButton *addExcluiButton(ui::ToolBar *toolBar)
{
    return addToolBarButton(toolBar, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                            QStringLiteral("Exclui o registro corrente"));
}

ui::SpeedButton *addFiltroButton(ui::ToolBar *toolBar)
{
    return addToolBarButton(toolBar, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"),
                            QStringLiteral("Filtra os dados"));
}

// The form must keep this button as B_Print, the member wireBrowse binds to B_PrintClick; the
// matching menu item is called Imprime1.
ui::SpeedButton *addPrintButton(ui::ToolBar *toolBar)
{
    return addToolBarButton(toolBar, QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprime relatório de conferência"));
}

} // namespace framework

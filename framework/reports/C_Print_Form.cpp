/*
 * Builds the report parameter dialog on its base's toolbar by adding a divider and a popup menu,
 * then passes typed keys to the framework's Enter-key handling. Each time the dialog is shown, one
 * permission lookup decides whether both the preview and the print button can be used.
 */
#include <framework/reports/C_Print_Form.h>

#include <framework/forms/enterkey.h>

#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>
#include <shell/U_NORVA.h>

TF_Print_Form::TF_Print_Form(QWidget *owner, const QString &name)
    : framework::ReportParameterForm(owner, name,
                                     {QStringLiteral("Exibe o relatório no vídeo"),
                                      QStringLiteral("Imprime o relatório"),
                                      QStringLiteral("Fecha a tela")})
{
    addDivider(QStringLiteral("ToolButton7"))->setTag(8);
    // The divider needs its tag before this call, because the toolbar is laid out by tag values.
    ToolBar1->arrangeByTag();

    // The menu's items have no handlers of their own in this base.
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Visualiza1 = PopupMenu1->addItem(QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                                     QKeySequence(Qt::CTRL | Qt::Key_L));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = PopupMenu1->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
    onKeyPress = [this](QObject *, QChar &key) { FormKeyPress(key); };
}

void TF_Print_Form::FormShow()
{
    // The right is looked up under the form's object name, so a form constructed with another name
    // is checked under that name. The answer is fetched again at every show, not kept from
    // construction.
    const bool permitido = VerificaPermissao(QStringLiteral("print"), objectName());
    B_Imprime->setEnabled(permitido);
    B_Visualiza->setEnabled(permitido);
}

void TF_Print_Form::FormKeyPress(QChar &key)
{
    framework::handleEnterKey(this, key, framework::EnterKeyRule::MemoMoves);
}

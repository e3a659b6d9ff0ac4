/*
 * Sets up a closable window through a shared builder and gives it overridable handlers, of which
 * FormShow and FormDestroy start out empty. Sair1Click clicks B_Sair instead of closing the form
 * itself.
 */
#include <framework/forms/C_Form5.h>

#include <framework/forms/enterkey.h>
#include <framework/forms/singleformbase.h>

#include <platform/ui/eventloop.h>
#include <platform/ui/speedbutton.h>

TF_Single_Form5::TF_Single_Form5(QWidget *owner, const QString &name) : TF_Global_Form5(owner, name)
{
    framework::buildSingleForm(this, QStringLiteral("Fechar a tela"), QStringLiteral("&Sair"));
}

TF_Single_Form5::~TF_Single_Form5()
{
    // Once this destructor has finished, virtual calls no longer reach this class's FormDestroy.
    runDestroy();
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::FormCreate()
{
    ui::processEvents();
}

void TF_Single_Form5::FormKeyPress(QObject *, QChar &key)
{
    framework::handleEnterKey(this, key, framework::EnterKeyRule::MemoKeeps);
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

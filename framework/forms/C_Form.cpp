/*
 * Base for a simple form with an exit command: a shared helper builds it with Spanish texts, and
 * the menu item clicks B_Sair so that both exits take one path.
 */
#include <framework/forms/C_Form.h>

#include <framework/forms/enterkey.h>
#include <framework/forms/singleformbase.h>

#include <platform/ui/eventloop.h>
#include <platform/ui/speedbutton.h>

TF_Single_Form::TF_Single_Form(QWidget *owner, const QString &name) : TF_Global_Form(owner, name)
{
    framework::buildSingleForm(this, QStringLiteral("Cerra la pantalla"), QStringLiteral("&Salir"));
}

TF_Single_Form::~TF_Single_Form()
{
    runDestroy();
}

void TF_Single_Form::B_SairClick()
{
    // The inherited handler runs first, before close() starts the closing of the form.
    TF_Global_Form::B_SairClick();
    close();
}

void TF_Single_Form::FormCreate()
{
    ui::processEvents();
}

void TF_Single_Form::FormKeyPress(QObject *, QChar &key)
{
    framework::handleEnterKey(this, key, framework::EnterKeyRule::MemoMoves);
}

void TF_Single_Form::Sair1Click()
{
    B_Sair->click();
}

void TF_Single_Form::FormShow() {}

void TF_Single_Form::FormDestroy() {}

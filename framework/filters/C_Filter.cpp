/*
 * Builds the two buttons and sends their clicks and the form's key presses to methods. The click
 * lambdas call virtual methods, so a derived dialog only overrides them and needs no new
 * connection. An override that skips the base method must end the dialog itself.
 */
#include <framework/filters/C_Filter.h>

#include <framework/forms/enterkey.h>
#include <framework/forms/formframe.h>

#include <platform/ui/speedbutton.h>

TFilter::TFilter(QWidget *owner, const QString &name)
    : framework::ToolBarForm(owner, name, QStringLiteral("Filter"))
{
    framework::setBorder(this, framework::Border::Single);
    framework::centreOnScreen(this);
    B_OK = addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    setKeyPreview(true);
    onKeyPress = [this](QObject *, QChar &key) { FormKeyPress(key); };
}

void TFilter::B_OKClick()
{
    close();
}

void TFilter::B_CancelaClick()
{
    close();
}

void TFilter::FormKeyPress(QChar &key)
{
    framework::handleEnterKey(this, key, framework::EnterKeyRule::MemoKeeps);
}

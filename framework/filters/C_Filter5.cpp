/*
 * Builds the two buttons and sends clicks and key presses to methods, the click ones virtual so
 * that derived dialogs can override them. SpeedButton2 is the OK and SpeedButton1 the Cancel. An
 * override should keep the order: focus out first, modal result after.
 */
#include <framework/filters/C_Filter5.h>

#include <framework/forms/enterkey.h>

#include <platform/ui/speedbutton.h>

TFilter5::TFilter5(QWidget *owner, const QString &name)
    : framework::ToolBarForm(owner, name, QStringLiteral("Filter5"))
{
    SpeedButton2 = addButton(QStringLiteral("SpeedButton2"), QStringLiteral("&OK"));
    SpeedButton1 = addButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"));
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    setKeyPreview(true);
    onKeyPress = [this](QObject *, QChar &key) { FormKeyPress(key); };
}

void TFilter5::SpeedButton2Click()
{
    setActiveControl(nullptr);
    setModalResult(ui::ModalResult::Ok);
}

void TFilter5::SpeedButton1Click()
{
    setActiveControl(nullptr);
    setModalResult(ui::ModalResult::Cancel);
}

void TFilter5::FormKeyPress(QChar &key)
{
    framework::handleEnterKey(this, key, framework::EnterKeyRule::Filter5);
}

/*
 * Builds the tool-bar frame during construction and hands its parts to the form.
 */
#include <framework/forms/C_Global_Form.h>

#include <framework/forms/formframe.h>

TF_Global_Form::TF_Global_Form(QWidget *owner, const QString &name) : ui::Form(owner, name)
{
    framework::adoptToolBarFrame(this, framework::buildGlobalFormFrame(this));
}

void TF_Global_Form::B_SairClick()
{
    close();
}

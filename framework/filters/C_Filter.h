#pragma once

#include <framework/forms/toolbarform.h>

/// The OK/Cancel dialog base of the small modal questions (caption "Filter"). Its buttons close
/// the dialog; derived dialogs set the modal result in their own handlers.
class TFilter : public framework::ToolBarForm
{
    Q_OBJECT
public:
    explicit TFilter(QWidget *owner = nullptr, const QString &name = QStringLiteral("Filter"));

    ui::SpeedButton *B_OK;
    ui::SpeedButton *B_Cancela;

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    void FormKeyPress(QChar &key);
};

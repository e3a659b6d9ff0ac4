#pragma once

#include <framework/forms/toolbarform.h>

/// The OK/Cancel dialog base of the second generation (caption "Filter5"): both buttons post a
/// pending edit first (the focus leaves the active control) and then set the modal result.
class TFilter5 : public framework::ToolBarForm
{
    Q_OBJECT
public:
    explicit TFilter5(QWidget *owner = nullptr, const QString &name = QStringLiteral("Filter5"));

    ui::SpeedButton *SpeedButton2;
    ui::SpeedButton *SpeedButton1;

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    void FormKeyPress(QChar &key);
};

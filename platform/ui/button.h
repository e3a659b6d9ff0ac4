#pragma once

#include "control.h"
#include "modalresult.h"

#include <QPushButton>

namespace ui {

/// A push button (TButton). A button with a modal result closes its modal form with it.
class Button : public QPushButton, public Control
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit Button(QWidget *parent, const QString &name = {}, const QString &caption = {});
    QString caption() const override { return text(); }
    void setCaption(const QString &caption) override { setText(caption); }

    ModalResult modalResult() const { return m_modalResult; }
    void setModalResult(ModalResult result) { m_modalResult = result; }

    /// Sets the form's modal result (when the button has one), then runs OnClick; runs also on
    /// a disabled button, as a click from code does.
    void click();

private:
    ModalResult m_modalResult = ModalResult::None;
};

} // namespace ui

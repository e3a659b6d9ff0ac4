/*
 * Sends user clicks and clicks from code through the same click(), which sets the form's modal
 * result before OnClick, so the handler can still replace it.
 */
#include "button.h"

#include "form.h"

namespace ui {

Button::Button(QWidget *parent, const QString &name, const QString &caption)
    : QPushButton(parent), Control(this, "TButton")
{
    setObjectName(name);
    setText(caption);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { click(); });
}

void Button::click()
{
    if (m_modalResult != ModalResult::None) {
        if (auto *form = qobject_cast<Form *>(window()))
            form->setModalResult(m_modalResult);
    }
    fire(onClick);
}

} // namespace ui

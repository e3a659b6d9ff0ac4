#include "checkbox.h"

#include <QKeyEvent>

namespace ui {

CheckBox::CheckBox(QWidget *parent, const QString &name, const QString &caption)
    : QCheckBox(parent), Control(this, "TCheckBox")
{
    setObjectName(name);
    setText(caption);
    connect(this, &QCheckBox::stateChanged, this, [this] { fire(onClick); });
}

bool CheckBox::hitButton(const QPoint &pos) const
{
    return !m_readOnly && QCheckBox::hitButton(pos);
}

void CheckBox::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly && event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

} // namespace ui

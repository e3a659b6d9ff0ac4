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
    // As in the original, the whole box answers a click, not only its mark and caption.
    return !m_readOnly && rect().contains(pos);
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

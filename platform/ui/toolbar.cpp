#include "toolbar.h"

#include <QChildEvent>
#include <QTimer>

#include <algorithm>

namespace ui {

ToolBar::ToolBar(QWidget *parent, const QString &name) : QWidget(parent), Control(this, "TToolBar")
{
    setObjectName(name);
    resize(parent ? parent->width() : 400, 29);
    setColor(clWhite);
}

QList<QWidget *> ToolBar::buttons() const
{
    QList<QWidget *> list;
    for (const QPointer<QWidget> &w : m_order) {
        if (w)
            list << w.data();
    }
    return list;
}

void ToolBar::arrangeByTag()
{
    QList<QWidget *> list = buttons();
    std::stable_sort(list.begin(), list.end(), [](QWidget *a, QWidget *b) {
        const Control *ca = control(a);
        const Control *cb = control(b);
        return (ca ? ca->tag() : 0) < (cb ? cb->tag() : 0);
    });
    m_order.clear();
    for (QWidget *w : list)
        m_order << w;
    relayout();
}

void ToolBar::relayout()
{
    m_pending = false;
    int x = 0;
    for (QWidget *w : buttons()) {
        if (w->isHidden())
            continue;
        const int width = w->width() > 0 ? w->width() : w->sizeHint().width();
        w->setGeometry(x, 0, width, height());
        x += width;
    }
}

bool ToolBar::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType()) {
            m_order << static_cast<QWidget *>(child);
            child->installEventFilter(this);
        }
    } else if (event->type() == QEvent::ChildRemoved) {
        m_order.removeAll(static_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()));
    }
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Resize ||
        event->type() == QEvent::Show) {
        if (!m_pending) {
            // After the child's constructor: its caption and size are known by then.
            m_pending = true;
            QTimer::singleShot(0, this, [this] { relayout(); });
        }
    }
    return QWidget::event(event);
}

bool ToolBar::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        relayout();
    return false;
}

} // namespace ui

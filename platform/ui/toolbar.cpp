/*
 * Lays child widgets out in a row, using an order list it keeps from Qt's child events. A new
 * child is appended and watched, and a deferred relayout places it; showing or hiding it later
 * triggers a relayout at once. arrangeByTag rewrites the order list and then uses the same layout
 * step.
 */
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
    const QList<QWidget *> list = buttons();
    QList<QWidget *> placed;
    // Children tagged 1, 0, 1 end up as second, first, third: t = 0 picks the second, t = 1 the
    // first, t = 2 none. A child that is not a Control never matches.
    for (int t = 0; t < list.size(); ++t) {
        const auto first = std::find_if(list.begin(), list.end(), [t](QWidget *w) {
            const Control *c = control(w);
            return c && c->tag() == t;
        });
        if (first != list.end() && !(*first)->isHidden())
            placed << *first;
    }
    // Placing a control at the end of those already placed pushes the others right, in their
    // order: the unplaced ones follow the placed ones.
    m_order.clear();
    for (QWidget *w : std::as_const(placed))
        m_order << w;
    for (QWidget *w : list)
        if (!placed.contains(w))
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
        // A child that still has no width takes its size hint, so it does not vanish from the row.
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
        // The flag merges a burst of events, such as many children created in a row, into one
        // relayout.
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
    // Returning false lets the child still receive the event.
    return false;
}

} // namespace ui

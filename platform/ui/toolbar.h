#pragma once

#include "control.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace ui {

/// A tool bar (TToolBar): its visible child controls stand left to right in their order, and
/// hidden ones leave no gap. Children join the order as they are created.
class ToolBar : public QWidget, public Control
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget *parent, const QString &name = {});

    /// The child controls in their order (hidden ones included).
    QList<QWidget *> buttons() const;
    /// For each Tag t from 0 to the number of children - 1, the first child whose Tag is t, when
    /// not hidden, takes the next place from the left; every other child (a Tag out of that
    /// range, a repeated Tag, a hidden first one) keeps its order after them. Then lays them out.
    void arrangeByTag();
    /// Lays the visible children out in their order.
    void relayout();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QWidget>> m_order;
    bool m_pending = false;
};

} // namespace ui

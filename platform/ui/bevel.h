/*
 * Declares a decorative frame whose six shapes fold onto three QFrame styles, while m_shape keeps
 * the exact one asked for.
 */
#pragma once

#include "control.h"

#include <QFrame>

namespace ui {

/// A bevel line or box (TBevel).
class Bevel : public QFrame, public Control
{
    Q_OBJECT

public:
    enum class Shape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine };
    explicit Bevel(QWidget *parent, const QString &name = {}, Shape shape = Shape::Box);

    Shape shape() const { return m_shape; }
    void setShape(Shape shape);

private:
    Shape m_shape;
};

} // namespace ui

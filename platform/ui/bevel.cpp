/*
 * Draws a sunken box or line by mapping the shape onto a QFrame style; the constructor goes
 * through setShape, so frame and stored shape agree from the start.
 */
#include "bevel.h"

namespace ui {

Bevel::Bevel(QWidget *parent, const QString &name, Shape shape)
    : QFrame(parent), Control(this, "TBevel"), m_shape(shape)
{
    setObjectName(name);
    setShape(shape);
}

void Bevel::setShape(Shape shape)
{
    // Kept because the QFrame style alone cannot tell TopLine from BottomLine.
    m_shape = shape;
    switch (shape) {
    case Shape::Box:
    case Shape::Frame:
        setFrameShape(QFrame::Box);
        break;
    case Shape::TopLine:
    case Shape::BottomLine:
        setFrameShape(QFrame::HLine);
        break;
    case Shape::LeftLine:
    case Shape::RightLine:
        setFrameShape(QFrame::VLine);
        break;
    }
    setFrameShadow(QFrame::Sunken);
}

} // namespace ui

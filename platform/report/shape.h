#pragma once

#include "printable.h"

namespace report {

enum class ShapeKind { HorizontalLine, VerticalLine, Rectangle };

/// A line or rectangle (TQRShape); lines run through the middle of the box.
class Shape : public Printable
{
    Q_OBJECT
public:
    explicit Shape(Band *band, const QString &name = {},
                   ShapeKind kind = ShapeKind::HorizontalLine);

    ShapeKind kind() const { return m_kind; }
    void setKind(ShapeKind kind) { m_kind = kind; }
    double penWidth() const { return m_penWidth; }
    void setPenWidth(double width) { m_penWidth = width; }

    void produce(const RenderContext &context, const QPointF &origin, Page &page) const override;

private:
    ShapeKind m_kind;
    double m_penWidth = 1.0;
};

} // namespace report

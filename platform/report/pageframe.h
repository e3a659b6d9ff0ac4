#pragma once

#include <QRectF>
#include <QSizeF>

namespace report {

enum class Orientation { Portrait, Landscape };

/// The paper of a report: A4 in either orientation with margins in millimetres.
struct PageFrame
{
    Orientation orientation = Orientation::Portrait;
    double leftMargin = 10.0;
    double topMargin = 10.0;
    double rightMargin = 10.0;
    double bottomMargin = 10.0;

    /// A4 in millimetres, turned by the orientation.
    QSizeF paperMillimetres() const;
    /// The paper in report units.
    QSizeF paperSize() const;
    /// The printable area inside the margins, in report units.
    QRectF contentRect() const;
    double contentWidth() const { return contentRect().width(); }
};

} // namespace report

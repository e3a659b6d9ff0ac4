#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

namespace report {

/// One thing drawn on a rendered page, in report units from the paper's top-left corner.
struct PageItem
{
    enum class Kind { Text, Image, Line, Rectangle, Fill };

    Kind kind = Kind::Text;
    /// The object name of the printable (or band, for fills) that produced it.
    QString name;
    QRectF rect;
    QString text;
    QFont font;
    /// Qt::Alignment flags plus Qt::TextWordWrap for stretched texts.
    int flags = 0;
    QColor color = Qt::black;
    /// Lines and rectangles: pen width in units.
    double penWidth = 1.0;
    QImage image;
};

} // namespace report

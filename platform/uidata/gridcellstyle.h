#pragma once

#include <QColor>

namespace ui {

/// How one cell is drawn; a custom-draw handler may change any part.
struct GridCellStyle
{
    QColor textColor;
    QColor background;
    bool bold = false;
    bool strikeOut = false;
    /// The cell is in the selected (focused) row.
    bool selected = false;
};

} // namespace ui

#pragma once

#include <QColor>
#include <QFont>

#include <optional>

namespace ui {

/// One style of a grid element: background, text colour and, when assigned, the font.
struct GridStyle
{
    QColor color;
    QColor textColor;
    std::optional<QFont> font;
};

} // namespace ui

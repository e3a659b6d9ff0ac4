/*
 * Looks up element styles; a sheet with only Content gives it to every row, and an empty sheet
 * gives a default GridStyle.
 */
#include "stylesheet.h"

namespace ui {

std::optional<GridStyle> StyleSheet::style(Element element) const
{
    const auto it = m_styles.constFind(element);
    if (it == m_styles.constEnd())
        return std::nullopt;
    return *it;
}

GridStyle StyleSheet::rowStyle(int row) const
{
    if (auto s = style(row % 2 == 0 ? Element::ContentEven : Element::ContentOdd))
        return *s;
    return style(Element::Content).value_or(GridStyle{});
}

} // namespace ui

#pragma once

#include <QFont>

namespace ui {

/// The face and size of every screen: the first of the faces the screens were drawn for that is
/// installed (Tahoma, then the Arial-metric Liberation Sans, then DejaVu Sans Condensed and
/// DejaVu Sans), at the largest pixel size whose average character width stays within the
/// original's 8-point face (about 5 px), so that the pixel widths of columns, labels and check
/// boxes hold the texts they held there.
QFont defaultFont();

/// The average character width of a font in pixels, weighted by the frequency of the lowercase
/// letters and the space, as the original's font metrics measure it.
double averageCharWidth(const QFont &font);

/// Makes defaultFont() the application's font (once; forms and controls call it).
void installDefaultFont();

} // namespace ui

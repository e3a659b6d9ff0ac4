#pragma once

#include <QString>

namespace ui {
struct GridCellStyle;
}

namespace header {

/// The look of a divergence row in every grid that lists them: a selected row white on navy,
/// an obligatory one ("O") in red, any other in black.
void estiloDivergencia(const QString &tipo, ui::GridCellStyle &style);

} // namespace header

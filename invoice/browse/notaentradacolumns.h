#pragma once

// The columns of the unified list `view_NotasEntrada`, in order, with their captions and widths.

namespace ui {
class GridBandedTableView;
}

namespace browse {

/// Creates the columns on view (read-only; the hidden ones hidden).
void createNotasEntradaColumns(ui::GridBandedTableView &view);

} // namespace browse

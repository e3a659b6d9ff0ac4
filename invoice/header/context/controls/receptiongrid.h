#pragma once

// The physical reception's list of both header forms, built once for either layout.

class QWidget;
namespace db {
class DataSource;
}
namespace ui {
class GridBandedTableView;
class GridTableView;
} // namespace ui

namespace header::layout {

/// The physical reception's banded list `view_RecepcaoFisica` filling parent over ds: product,
/// unit and tolerance in the product's band, pieces and weight in each band after it; under a
/// composed product's row its components `view_RecepcaoFisicaDet` over detail (returned in
/// detailView, hidden until the tab change shows it).
ui::GridBandedTableView *receptionGrid(QWidget *parent, db::DataSource *ds, db::DataSource *detail,
                                       ui::GridTableView *&detailView);

} // namespace header::layout

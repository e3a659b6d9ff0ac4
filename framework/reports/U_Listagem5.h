#pragma once

#include <framework/reports/U_Relatorio_Default5.h>
#include <framework/reports/listingbuilder.h>

namespace db {
class DataSource;
}

namespace ui {
class DBGrid;
class GridBandedTableView;
class GridTableView;
} // namespace ui

/// The second-generation listing: TF_Relatorio_Default5 plus a silver column-header band and a
/// detail band built from a data grid, a table view or a banded view.
class TF_Listagem5 : public TF_Relatorio_Default5
{
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject *owner = nullptr);

    report::Band *ColumnHeaderBand1;
    report::Band *DetailBand1;

    /// Every column of the grid, visible or not; numbers right-aligned.
    void CriaRelatorio(ui::DBGrid *Grid);
    /// Every column of the view.
    void CriaRelatorio(ui::GridTableView *cxGridTV);
    /// The view's visible columns.
    void CriaRelatorio(ui::GridBandedTableView *cxGridBDTV);

private:
    framework::ListingBuilder startListing(db::DataSource *source);
    void addViewColumns(ui::GridTableView *view, bool visibleOnly);
};

#pragma once

#include <framework/reports/U_Relatorio_Default.h>

namespace ui {
class DBGrid;
}

/// A listing of a grid's rows: the report frame plus a silver column-header band and a detail
/// band built from the grid's visible columns (CriaRelatorio).
class TF_Listagem : public TF_Relatorio_Default
{
    Q_OBJECT
public:
    explicit TF_Listagem(QObject *owner = nullptr);

    report::Band *ColumnHeaderBand1;
    report::Band *DetailBand1;

    /// Builds the listing from the grid's visible columns; without a dataset only the frame.
    void CriaRelatorio(ui::DBGrid *Grid);
};

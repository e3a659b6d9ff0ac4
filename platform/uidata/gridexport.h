#pragma once

#include <QList>
#include <QString>

namespace db {
class Query;
}

namespace ui {

class DBGrid;
class DataSetModel;
class GridColumn;
class GridTableView;

/// Writes every record of a grid's dataset to an XLSX workbook of one sheet: a header row with
/// the captions of the visible columns in their shown order, then one row per record with typed
/// cells (numbers as numbers in the number format of the field's display format, dates as dates
/// in "dd/mm/yyyy", texts as strings, NULL as blank)
/// and the columns' widths. The file is written beside the target and moved over it only when
/// complete, and gets no execute permission.
/// @throw db::UsageError (Portuguese) when the grid has no open dataset or the file cannot be
/// written.
void exportGridToXlsx(const GridTableView &view, const QString &path);
void exportGridToXlsx(const DBGrid &grid, const QString &path);

/// The Excel number format of a display format ("###,###,##0.00" and ",0.00" give "#,##0.00";
/// sections and literals kept); empty for none.
QString excelNumberFormat(const QString &displayFormat);

/// The same over a model and its columns in the order given (hidden ones are left out).
void exportToXlsx(const DataSetModel &model, const QList<GridColumn *> &columns,
                  const QString &path);

} // namespace ui

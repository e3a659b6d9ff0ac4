#pragma once

#include <QObject>
#include <QPointer>

class QTableView;

namespace ui {

class DataSetModel;
class GridRowsModel;

/// Keeps a table view's current row and the dataset's current row together: the dataset's
/// scroll (locate, next, insert, ...) selects the row in the view, and a click on a row makes it
/// the dataset's current row. When the dataset refuses to move (a failing post), the error goes
/// to the application's handler and the view goes back to the dataset's row.
///
/// With display rows (grouping, details) the view's rows map to records: a scroll to a record of
/// a collapsed group expands that group; a group row leaves the dataset where it is; a detail row
/// makes its master record current.
class GridBinding : public QObject
{
    Q_OBJECT
public:
    GridBinding(QTableView *view, DataSetModel *model, GridRowsModel *rows = nullptr);

    /// Selects the dataset's current row in the view (keeps the current column).
    void syncToDataSet();
    /// Follows the model's data source again (after it changed).
    void connectSource();

    /// Rows the user selected (more than one) stay selected while the dataset moves: only the
    /// current row follows it (a data grid's multi-selection).
    bool keepsSelectedRows = false;

private:
    void viewRowChanged(int row);
    void select(int viewRow);

    QTableView *m_view;
    DataSetModel *m_model;
    GridRowsModel *m_rows;
    QList<QMetaObject::Connection> m_connections;
    bool m_syncing = false;
};

} // namespace ui

/*
 * Keeps the current row of a table view and of its dataset equal in both directions. A row chosen
 * in the view goes through viewRowChanged to the dataset; a move of the dataset or a change of the
 * model's rows runs syncToDataSet, which sets the view. m_syncing stops the second path from
 * setting off the first.
 */
#include "gridbinding.h"

#include "datasetmodel.h"
#include "guard.h"

#include <platform/db/datasource.h>
#include <platform/db/query.h>

#include <QItemSelectionModel>
#include <QTableView>
#include <QTimer>

namespace ui {

GridBinding::GridBinding(QTableView *view, DataSetModel *model) : QObject(view), m_view(view), m_model(model)
{
    // The view needs its model before this point, because setting a model gives it a new selection
    // model.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_syncing && current.isValid())
                    viewRowChanged(current.row());
            });
    connect(model, &QAbstractItemModel::modelReset, this, &GridBinding::syncToDataSet);
    connect(model, &QAbstractItemModel::rowsInserted, this, &GridBinding::syncToDataSet);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &GridBinding::syncToDataSet);
    connectSource();
}

void GridBinding::connectSource()
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (db::DataSource *s = m_model->dataSource())
        m_connections << connect(s, &db::DataSource::currentRowChanged, this, &GridBinding::syncToDataSet);
}

void GridBinding::syncToDataSet()
{
    // Catches a data source that was given to the model after construction.
    if (m_connections.isEmpty() && m_model->dataSource())
        connectSource();
    db::Query *q = m_model->dataSet();
    const int row = q ? q->currentRow() : -1;
    QItemSelectionModel *sel = m_view->selectionModel();
    m_syncing = true;
    if (row < 0 || row >= m_model->rowCount()) {
        sel->clear();
    } else {
        // Keeps the user's column; with no current cell the column is -1 and becomes 0.
        const int column = qMax(0, sel->currentIndex().column());
        const QModelIndex index = m_model->index(row, column);
        if (sel->currentIndex() != index || !sel->isRowSelected(row, {}))
            sel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_syncing = false;
}

void GridBinding::viewRowChanged(int row)
{
    db::Query *q = m_model->dataSet();
    if (!q || row == q->currentRow())
        return;
    guard(m_view, [&] { q->setCurrentRow(row); });
    // The dataset did not take the row, so the view goes back to the dataset's own.
    if (q->currentRow() != row)
        syncToDataSet();
}

} // namespace ui

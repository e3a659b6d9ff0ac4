#include "gridbinding.h"

#include "datasetmodel.h"
#include "gridrowsmodel.h"
#include <platform/ui/guard.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>

#include <QItemSelectionModel>
#include <QTableView>

namespace ui {

GridBinding::GridBinding(QTableView *view, DataSetModel *model, GridRowsModel *rows)
    : QObject(view), m_view(view), m_model(model), m_rows(rows)
{
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_syncing && current.isValid())
                    viewRowChanged(current.row());
            });
    QAbstractItemModel *shown = view->model();
    connect(shown, &QAbstractItemModel::modelReset, this, &GridBinding::syncToDataSet);
    connect(shown, &QAbstractItemModel::rowsInserted, this, &GridBinding::syncToDataSet);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, &GridBinding::syncToDataSet);
    connectSource();
}

void GridBinding::connectSource()
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (db::DataSource *s = m_model->dataSource())
        m_connections << connect(s, &db::DataSource::currentRowChanged, this, [this] {
            // the dataset moved: its record is shown even inside a collapsed group
            db::Query *q = m_model->dataSet();
            if (m_rows && q && q->currentRow() >= 0 && m_rows->rowOfRecord(q->currentRow()) < 0) {
                const bool was = m_syncing;
                m_syncing = true;
                m_rows->setGroupExpanded(m_rows->groupOfRecord(q->currentRow()), true);
                m_syncing = was;
            }
            syncToDataSet();
        });
}

void GridBinding::select(int viewRow)
{
    QItemSelectionModel *sel = m_view->selectionModel();
    if (viewRow < 0 || viewRow >= m_view->model()->rowCount()) {
        sel->clear();
        return;
    }
    const int column = qMax(0, sel->currentIndex().column());
    const QModelIndex index = m_view->model()->index(viewRow, column);
    if (keepsSelectedRows && sel->selectedRows().size() > 1) {
        sel->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        return;
    }
    // A view that selects several rows moved the dataset to the row it made current: the rows
    // selected are its own (a Ctrl click is still to toggle this one).
    if (m_view->selectionMode() != QAbstractItemView::SingleSelection &&
        sel->currentIndex().row() == viewRow)
        return;
    if (sel->currentIndex() != index || !sel->isRowSelected(viewRow, {}))
        sel->setCurrentIndex(index,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GridBinding::syncToDataSet()
{
    if (m_connections.isEmpty() && m_model->dataSource())
        connectSource();
    db::Query *q = m_model->dataSet();
    const int record = q ? q->currentRow() : -1;
    int row = record;
    if (m_rows && record >= 0) {
        row = m_rows->rowOfRecord(record);
        if (row < 0) // inside a collapsed group: its group row
            row = m_rows->rowOfGroup(m_rows->groupOfRecord(record));
    }
    const bool was = m_syncing;
    m_syncing = true;
    if (record < 0 || record >= m_model->rowCount())
        m_view->selectionModel()->clear();
    else
        select(row);
    m_syncing = was;
}

void GridBinding::viewRowChanged(int row)
{
    // A view moves its current row off a row being removed, in the model's numbering from before
    // the removal. The dataset has already chosen its current row; the view follows it once the
    // notification ends.
    if (m_model->isChangingRows())
        return;
    db::Query *q = m_model->dataSet();
    const int record = m_rows ? m_rows->recordAt(row) : row;
    if (!q || record < 0 || record == q->currentRow())
        return;
    guard(m_view, [&] { q->setCurrentRow(record); });
    if (q->currentRow() != record)
        syncToDataSet();
}

} // namespace ui

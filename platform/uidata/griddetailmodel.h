#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace ui {

class DataSetModel;

/// The detail records of one master record: the rows of the detail view's dataset model whose
/// key fields hold the master's key values. Keeps the matching row numbers only; the values are
/// read from the detail model when shown. Follows the detail dataset's changes; empty once the
/// detail model is gone.
class GridDetailModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    GridDetailModel(DataSetModel *detail, const QStringList &keyFields,
                    const QVariantList &keyValues, QObject *parent = nullptr);

    /// The detail rows whose keyFields equal keyValues.
    static std::vector<int> matchingRows(const DataSetModel &detail, const QStringList &keyFields,
                                         const QVariantList &keyValues);

    DataSetModel *detailModel() const;
    /// The detail dataset's row shown in row.
    int recordAt(int row) const
    {
        return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)] : -1;
    }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void refilter();

    QPointer<DataSetModel> m_detail;
    QStringList m_keyFields;
    QVariantList m_keyValues;
    std::vector<int> m_rows;
};

} // namespace ui

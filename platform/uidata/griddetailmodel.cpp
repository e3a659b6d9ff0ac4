/*
 * Narrows a detail dataset's model to the records whose key fields equal one master record's
 * values. matchingRows scans the dataset and returns record numbers in its order; the other
 * methods work from that list and fetch cells and headings from the detail model on demand. A
 * reset, insertion, removal or data change there rescans and resets this model, so a view on it
 * also loses its selection.
 */
#include "griddetailmodel.h"

#include "datasetmodel.h"
#include "gridroles.h"

namespace ui {

namespace {

// Two values that are not text compare as numbers if both convert, so 7 equals 7.0. Otherwise
// their texts compare: "7" equals 7, but "07" does not.
bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return false; // a null key links nothing
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (!aText && !bText) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB)
            return x == y;
    }
    return a.toString() == b.toString();
}

} // namespace

GridDetailModel::GridDetailModel(DataSetModel *detail, const QStringList &keyFields,
                                 const QVariantList &keyValues, QObject *parent)
    : QAbstractTableModel(parent), m_detail(detail), m_keyFields(keyFields), m_keyValues(keyValues)
{
    m_rows = matchingRows(*detail, keyFields, keyValues);
    connect(detail, &QAbstractItemModel::modelReset, this, &GridDetailModel::refilter);
    connect(detail, &QAbstractItemModel::rowsInserted, this, &GridDetailModel::refilter);
    connect(detail, &QAbstractItemModel::rowsRemoved, this, &GridDetailModel::refilter);
    // An edit may touch a key field, so a record can join or leave the list without any row being
    // inserted or removed.
    connect(detail, &QAbstractItemModel::dataChanged, this, &GridDetailModel::refilter);
    connect(detail, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
    connect(detail, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    });
}

DataSetModel *GridDetailModel::detailModel() const
{
    return m_detail;
}

std::vector<int> GridDetailModel::matchingRows(const DataSetModel &detail,
                                               const QStringList &keyFields,
                                               const QVariantList &keyValues)
{
    std::vector<int> rows;
    // Without this check an empty key list would match every record.
    if (keyFields.isEmpty() || keyFields.size() != keyValues.size())
        return rows;
    const int n = detail.rowCount();
    for (int r = 0; r < n; ++r) {
        bool match = true;
        for (int k = 0; k < keyFields.size() && match; ++k)
            match = sameKey(detail.value(r, keyFields.at(k)), keyValues.at(k));
        if (match)
            rows.push_back(r);
    }
    return rows;
}

void GridDetailModel::refilter()
{
    beginResetModel();
    m_rows = m_detail ? matchingRows(*m_detail, m_keyFields, m_keyValues) : std::vector<int>();
    endResetModel();
}

int GridDetailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridDetailModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_detail ? 0 : m_detail->columnCount();
}

QVariant GridDetailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size() || !m_detail)
        return {};
    // The row here is not the record: with matches 4 and 9, row 1 is record 9. Columns are the
    // same in both models.
    const int record = m_rows[size_t(index.row())];
    if (role == SourceRowRole)
        return record;
    return m_detail->data(m_detail->index(record, index.column()), role);
}

QVariant GridDetailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && m_detail)
        return m_detail->headerData(section, orientation, role);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridDetailModel::flags(const QModelIndex &index) const
{
    // Leaves out the editable flag, so the cells are read-only whatever the detail model allows.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace ui

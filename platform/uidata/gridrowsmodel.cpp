/*
 * Maps display rows onto the records of a source model, where a record number is a source row.
 * Groups and the record order are built first, then the row tables that translate between rows and
 * records. In identity mode the row tables stay empty and numbers pass straight through, so the
 * row and record lookups test that mode first. Source signals drive the rebuilds: a new layout
 * goes through a model reset, while expanding one group or detail is announced as a row insertion
 * or removal. After such a rebuild rowsLaidOut follows, once the tables are ready.
 */
#include "gridrowsmodel.h"

#include "datasetmodel.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace ui {

namespace {

// Strict ordering for groups and sorting: nulls come before all values and are equal to each
// other, texts compare by locale, and values that QVariant cannot order fall back to their texts.
// Ascending, null, 3 and 7 stay in that order.
bool lessValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().localeAwareCompare(b.toString()) < 0;
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Unordered)
        return a.toString().localeAwareCompare(b.toString()) < 0;
    return o == QPartialOrdering::Less;
}

} // namespace

GridRowsModel::GridRowsModel(DataSetModel *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    // A source reset may give record numbers to other records, so the expanded details are
    // dropped. Expanded groups survive because they are remembered by text.
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        m_expandedDetails.clear();
        rebuildAfterReset();
    });
    // One to one rows pass the source's insert/remove on; laid-out rows are laid out again.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) {
                // The mode is stored here because the closing handler must end the same operation
                // that was begun, even if the mode has changed by then.
                if ((m_insertingAsIs = isIdentity()))
                    beginInsertRows({}, first, last);
                else
                    beginResetModel();
            });
    connect(source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                if (m_insertingAsIs)
                    return endInsertRows();
                // Records at or after the insertion point have moved down. Inserting two at 2
                // turns an expanded detail of record 3 into one of record 5.
                shiftDetails(first, last - first + 1);
                rebuildAfterReset();
            });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                if ((m_insertingAsIs = isIdentity()))
                    beginRemoveRows({}, first, last);
                else
                    beginResetModel();
                // Forgets the removed records before the later ones shift into their numbers. With
                // details {1, 3, 5}, removing records 2 to 3 drops 3, and the shift by -2 then
                // turns 5 into 3, leaving {1, 3}.
                for (int r = first; r <= last; ++r)
                    m_expandedDetails.remove(r);
            });
    connect(source, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                if (m_insertingAsIs)
                    return endRemoveRows();
                shiftDetails(last + 1, -(last - first + 1));
                rebuildAfterReset();
            });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
                if (isIdentity()) {
                    Q_EMIT dataChanged(index(tl.row(), tl.column()), index(br.row(), br.column()),
                                       roles);
                    return;
                }
                // A changed sort value can move a record anywhere, so the rows are laid out again.
                // Details stay expanded, since the record numbers have not changed.
                if (m_sortColumn >= tl.column() && m_sortColumn <= br.column()) {
                    relayout(false);
                    return;
                }
                // Compares each record's present group key with the key of the group it was put
                // in. Beyond a row difference of 64 the check is skipped and a new layout is made
                // at once.
                if (m_groupColumn >= tl.column() && m_groupColumn <= br.column()) {
                    // a record that changed its group moves; others are only repainted
                    bool moved = br.row() - tl.row() > 64;
                    for (int r = tl.row(); r <= br.row() && !moved; ++r) {
                        const int g = groupOfRecord(r);
                        moved = g < 0 || groupKey(r) != m_groups[size_t(g)].key;
                    }
                    if (moved) {
                        relayout(false);
                        return;
                    }
                }
                // Neighbouring records may be scattered over the display, so a large range is
                // reported as one change over all rows instead of one signal per record.
                if (br.row() - tl.row() > 64) {
                    if (rowCount() > 0)
                        Q_EMIT dataChanged(index(0, tl.column()),
                                           index(rowCount() - 1, br.column()), roles);
                    return;
                }
                // Records in collapsed groups have no display row (-1) and need no repaint.
                for (int r = tl.row(); r <= br.row(); ++r)
                    if (const int row = rowOfRecord(r); row >= 0)
                        Q_EMIT dataChanged(index(row, tl.column()), index(row, br.column()), roles);
            });
    connect(source, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
}

void GridRowsModel::relayout(bool clearDetails)
{
    beginResetModel();
    if (clearDetails)
        m_expandedDetails.clear();
    rebuildAfterReset();
}

// Groups must come first: buildRows reads their records, their expanded state and m_order. The
// signal is sent after endResetModel, so listeners already see the new rows.
void GridRowsModel::rebuildAfterReset()
{
    buildGroups();
    buildRows();
    endResetModel();
    Q_EMIT rowsLaidOut();
}

void GridRowsModel::shiftDetails(int from, int by)
{
    // Collects into a new set, because shifting in place could mix numbers already moved with
    // numbers still to move.
    QSet<int> shifted;
    for (int r : std::as_const(m_expandedDetails))
        shifted.insert(r >= from ? r + by : r);
    m_expandedDetails = shifted;
}

void GridRowsModel::setGroupColumn(int column)
{
    if (column == m_groupColumn)
        return;
    m_groupColumn = column;
    relayout(false);
}

void GridRowsModel::setSortColumn(int column, Qt::SortOrder order)
{
    // Without a sort column the direction has no effect, so a change of order alone causes no
    // reset.
    if (column == m_sortColumn && (column < 0 || order == m_sortOrder))
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    relayout(false);
}

void GridRowsModel::sortRecords(std::vector<int> &records) const
{
    if (m_sortColumn < 0 || m_sortColumn >= m_source->columnCount())
        return;
    // Reads each value once instead of on every comparison. The vector is indexed by record
    // number, so it spans the whole dataset even when records holds a single group.
    std::vector<QVariant> values(size_t(m_source->rowCount()));
    for (int r : records)
        values[size_t(r)] = m_source->data(m_source->index(r, m_sortColumn), Qt::EditRole);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    // Descending swaps the operands instead of negating the result. Equal values therefore still
    // compare as equal and keep the dataset's order, and nulls come last.
    std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
        return descending ? lessValue(values[size_t(b)], values[size_t(a)])
                          : lessValue(values[size_t(a)], values[size_t(b)]);
    });
}

// The marker for null keeps records without a value apart from those with an empty text, which
// would otherwise share a group.
QString GridRowsModel::groupKey(int record) const
{
    const QVariant v = m_source->data(m_source->index(record, m_groupColumn), Qt::EditRole);
    return v.isNull() ? QStringLiteral("\x01") : v.toString();
}

void GridRowsModel::buildGroups()
{
    m_groups.clear();
    m_groupOf.clear();
    m_order.clear();
    const int n = m_source->rowCount();
    if (m_groupColumn < 0 || m_groupColumn >= m_source->columnCount()) {
        // Without grouping, m_order is needed only for a sort; otherwise orderedRecord returns the
        // position itself.
        if (m_sortColumn >= 0) {
            m_order.resize(size_t(n));
            std::iota(m_order.begin(), m_order.end(), 0);
            sortRecords(m_order);
        }
        return;
    }
    m_groupOf.assign(size_t(n), -1);
    // Maps a key to its place in found. These places hold only until the sort below, so m_groupOf
    // is filled after it.
    QHash<QString, int> byKey;
    std::vector<Group> found;
    for (int r = 0; r < n; ++r) {
        const QString key = groupKey(r);
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            it = byKey.insert(key, int(found.size()));
            found.push_back({m_source->data(m_source->index(r, m_groupColumn), Qt::EditRole),
                             key,
                             m_source->displayText(r, m_groupColumn),
                             {},
                             false});
        }
        found[size_t(*it)].records.push_back(r);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Group &a, const Group &b) { return lessValue(a.value, b.value); });
    m_groups = std::move(found);
    for (size_t g = 0; g < m_groups.size(); ++g) {
        sortRecords(m_groups[g].records);
        // Group numbers change between rebuilds, so the expanded state is restored by the group's
        // text.
        m_groups[g].expanded = m_expandedGroups.contains(m_groups[g].text);
        for (int r : m_groups[g].records) {
            m_groupOf[size_t(r)] = int(g);
            // Records of collapsed groups are added too, so m_order covers the whole dataset
            // whatever is expanded.
            m_order.push_back(r);
        }
    }
}

// Lays out the row tables from the current groups, order and details. With group A expanded
// (records 0 and 2, the latter with its detail) and group B collapsed (record 1), the rows are A,
// 0, 2, detail of 2, B. Then m_rowOf is {1, -1, 2} and m_groupRow is {0, 4}.
void GridRowsModel::buildRows()
{
    m_rows.clear();
    m_rowOf.clear();
    m_groupRow.clear();
    if (isIdentity())
        return;
    const int n = m_source->rowCount();
    m_rowOf.assign(size_t(n), -1);
    auto addRecord = [this](int r) {
        // Taken before the push, so the size is the index the record's row is about to get; its
        // detail row follows directly.
        m_rowOf[size_t(r)] = int(m_rows.size());
        m_rows.push_back({GridRowKind::Record, r});
        if (rowsOfRecord(r) == 2)
            m_rows.push_back({GridRowKind::Detail, r});
    };
    if (m_groupColumn >= 0) {
        m_groupRow.assign(m_groups.size(), -1);
        for (size_t g = 0; g < m_groups.size(); ++g) {
            m_groupRow[g] = int(m_rows.size());
            m_rows.push_back({GridRowKind::Group, int(g)});
            if (m_groups[g].expanded)
                for (int r : m_groups[g].records)
                    addRecord(r);
        }
    } else if (m_sortColumn >= 0) {
        for (int r : m_order)
            addRecord(r);
    } else {
        for (int r = 0; r < n; ++r)
            addRecord(r);
    }
}

QString GridRowsModel::groupText(int group) const
{
    return group >= 0 && size_t(group) < m_groups.size() ? m_groups[size_t(group)].text : QString();
}

int GridRowsModel::groupRecordCount(int group) const
{
    return group >= 0 && size_t(group) < m_groups.size()
               ? int(m_groups[size_t(group)].records.size())
               : 0;
}

bool GridRowsModel::isGroupExpanded(int group) const
{
    return group >= 0 && size_t(group) < m_groups.size() && m_groups[size_t(group)].expanded;
}

void GridRowsModel::setGroupExpanded(int group, bool expanded)
{
    if (group < 0 || size_t(group) >= m_groups.size() ||
        m_groups[size_t(group)].expanded == expanded)
        return;
    Group &g = m_groups[size_t(group)];
    // Counts display rows, not records: three records, one with an expanded detail, make four
    // rows, announced as row + 1 to row + 4.
    int count = 0;
    for (int r : g.records)
        count += rowsOfRecord(r);
    const int row = m_groupRow[size_t(group)];
    if (count > 0) {
        if (expanded)
            beginInsertRows({}, row + 1, row + count);
        else
            beginRemoveRows({}, row + 1, row + count);
    }
    g.expanded = expanded;
    if (expanded)
        m_expandedGroups.insert(g.text);
    else
        m_expandedGroups.remove(g.text);
    // Only the rows are rebuilt. The groups stay as they are, which also keeps the reference g
    // valid. The rebuild must fall between the begin and end calls, as Qt requires for a change in
    // the row count.
    buildRows();
    if (count > 0) {
        if (expanded)
            endInsertRows();
        else
            endRemoveRows();
    }
    Q_EMIT rowsLaidOut();
    if (expanded)
        Q_EMIT groupExpanded(group);
    else
        Q_EMIT groupCollapsed(group);
}

int GridRowsModel::groupOfRecord(int record) const
{
    return record >= 0 && size_t(record) < m_groupOf.size() ? m_groupOf[size_t(record)] : -1;
}

void GridRowsModel::setDetailsEnabled(bool enabled)
{
    if (enabled == m_detailsEnabled)
        return;
    beginResetModel();
    m_detailsEnabled = enabled;
    // With details off, leftover entries would keep isIdentity false, so they are cleared along
    // with the switch.
    m_expandedDetails.clear();
    buildRows();
    endResetModel();
    Q_EMIT rowsLaidOut();
}

void GridRowsModel::setDetailExpanded(int record, bool expanded)
{
    if (record < 0 || record >= m_source->rowCount() || (expanded && !m_detailsEnabled) ||
        m_expandedDetails.contains(record) == expanded)
        return;
    // Must be read before the set changes, because that can switch identity mode on or off. In a
    // collapsed group the row is -1: the state is only remembered, and the detail appears when the
    // group is expanded.
    const int row = rowOfRecord(record);
    if (row >= 0) {
        if (expanded)
            beginInsertRows({}, row + 1, row + 1);
        else
            beginRemoveRows({}, row + 1, row + 1);
    }
    if (expanded)
        m_expandedDetails.insert(record);
    else
        m_expandedDetails.remove(record);
    buildRows();
    if (row >= 0) {
        if (expanded)
            endInsertRows();
        else
            endRemoveRows();
    }
    Q_EMIT rowsLaidOut();
}

// Uses one reset in place of a signal pair per group and record; groupExpanded and groupCollapsed
// are not emitted here.
void GridRowsModel::setAllExpanded(bool expanded)
{
    beginResetModel();
    m_expandedGroups.clear();
    for (Group &g : m_groups) {
        g.expanded = expanded;
        if (expanded)
            m_expandedGroups.insert(g.text);
    }
    m_expandedDetails.clear();
    if (expanded && m_detailsEnabled)
        for (int r = 0; r < m_source->rowCount(); ++r)
            m_expandedDetails.insert(r);
    buildRows();
    endResetModel();
    Q_EMIT rowsLaidOut();
}

GridRowKind GridRowsModel::rowKind(int row) const
{
    // Out-of-range rows also count as Record, so a caller that needs a real record must check
    // recordAt for -1.
    if (isIdentity() || row < 0 || size_t(row) >= m_rows.size())
        return GridRowKind::Record;
    return m_rows[size_t(row)].kind;
}

int GridRowsModel::recordAt(int row) const
{
    if (isIdentity())
        return row >= 0 && row < m_source->rowCount() ? row : -1;
    if (row < 0 || size_t(row) >= m_rows.size() || m_rows[size_t(row)].kind == GridRowKind::Group)
        return -1;
    // For a detail row the entry holds its master record, so both rows of a record give the same
    // number.
    return m_rows[size_t(row)].value;
}

int GridRowsModel::groupAt(int row) const
{
    if (isIdentity() || row < 0 || size_t(row) >= m_rows.size() ||
        m_rows[size_t(row)].kind != GridRowKind::Group)
        return -1;
    return m_rows[size_t(row)].value;
}

int GridRowsModel::rowOfRecord(int record) const
{
    if (isIdentity())
        return record >= 0 && record < m_source->rowCount() ? record : -1;
    return record >= 0 && size_t(record) < m_rowOf.size() ? m_rowOf[size_t(record)] : -1;
}

int GridRowsModel::rowOfGroup(int group) const
{
    return group >= 0 && size_t(group) < m_groupRow.size() ? m_groupRow[size_t(group)] : -1;
}

int GridRowsModel::orderedRecordCount() const
{
    return m_source->rowCount();
}

int GridRowsModel::orderedRecord(int position) const
{
    // Follows m_order when grouped or sorted. Expanded details alone do not reorder records, so
    // the position is then the record.
    if (m_groupColumn >= 0 || m_sortColumn >= 0)
        return position >= 0 && size_t(position) < m_order.size() ? m_order[size_t(position)] : -1;
    return position >= 0 && position < m_source->rowCount() ? position : -1;
}

int GridRowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return isIdentity() ? m_source->rowCount() : int(m_rows.size());
}

int GridRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_source->columnCount();
}

// Gives an invalid index for group and detail rows, which have no cell of their own in the source.
// That is also what makes setData refuse them.
QModelIndex GridRowsModel::sourceIndex(const QModelIndex &index) const
{
    if (!index.isValid() || rowKind(index.row()) != GridRowKind::Record)
        return {};
    return m_source->index(recordAt(index.row()), index.column());
}

QVariant GridRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (rowKind(index.row())) {
    case GridRowKind::Record:
        // The expanded state is kept here, so this role is answered before the rest pass to the
        // source. With details disabled the value is invalid rather than 0, which tells "no detail
        // level" from "collapsed".
        if (role == ExpandedRole)
            return m_detailsEnabled ? QVariant(int(isDetailExpanded(recordAt(index.row()))))
                                    : QVariant();
        return m_source->data(sourceIndex(index), role);
    case GridRowKind::Group: {
        const int g = groupAt(index.row());
        switch (role) {
        case Qt::DisplayRole:
            if (index.column() != 0)
                return {};
            // The caption is that of the grouping column, though the text sits in column 0:
            // caption City and value Rio show as "City : Rio".
            return m_source->headerData(m_groupColumn, Qt::Horizontal).toString() +
                   QStringLiteral(" : ") + groupText(g);
        case RowKindRole:
            return int(GridRowKind::Group);
        case SourceRowRole:
            return -1;
        case ExpandedRole:
            return int(isGroupExpanded(g));
        default:
            return {};
        }
    }
    case GridRowKind::Detail:
        if (role == RowKindRole)
            return int(GridRowKind::Detail);
        if (role == SourceRowRole)
            return recordAt(index.row());
        return {};
    }
    return {};
}

QVariant GridRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return m_source->headerData(section, orientation, role);
    // Vertical headers are left to Qt's default, which numbers display rows; the source's sections
    // would be records, and these differ once rows are grouped or sorted.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (rowKind(index.row()) == GridRowKind::Record)
        return m_source->flags(sourceIndex(index));
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool GridRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const QModelIndex source = sourceIndex(index);
    // Emits nothing itself. A change the source reports comes back through the dataChanged
    // handler, which may lay the rows out again, so index may no longer point to the same record
    // afterwards.
    return source.isValid() && m_source->setData(source, value, role);
}

} // namespace ui

#pragma once

#include "gridroles.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QVariant>

#include <vector>

namespace ui {

class DataSetModel;

/// The display rows of a table view over its dataset model: the records, grouped by one column
/// when the view groups (a group row above each group's records; a collapsed group hides them),
/// and a detail row under each record whose detail is expanded.
///
/// Without grouping and expanded details the rows are the records one to one and nothing is kept
/// per row. Otherwise the model keeps one small entry per display row (which record or group it
/// is), never the records' values.
class GridRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridRowsModel(DataSetModel *source, QObject *parent = nullptr);

    DataSetModel *sourceModel() const { return m_source; }

    /// Groups the records by the values of column (-1: no grouping). Groups are ordered by value.
    void setGroupColumn(int column);
    int groupColumn() const { return m_groupColumn; }
    int groupCount() const { return int(m_groups.size()); }
    /// The display text of the group's value.
    QString groupText(int group) const;
    int groupRecordCount(int group) const;
    bool isGroupExpanded(int group) const;
    void setGroupExpanded(int group, bool expanded);
    /// The group holding record (-1 without grouping).
    int groupOfRecord(int record) const;

    /// Orders the records by the values of column (-1: the dataset's order), inside their groups
    /// when grouped; the order is kept when the rows are read again.
    void setSortColumn(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    /// Whether records can show a detail row (the view has a visible detail level).
    void setDetailsEnabled(bool enabled);
    bool detailsEnabled() const { return m_detailsEnabled; }
    bool isDetailExpanded(int record) const { return m_expandedDetails.contains(record); }
    void setDetailExpanded(int record, bool expanded);
    const QSet<int> &expandedDetails() const { return m_expandedDetails; }

    /// Expands (or collapses) every group and, with details enabled, every record's detail.
    void setAllExpanded(bool expanded);

    /// True when the rows are the records one to one (no grouping, no expanded detail).
    bool isIdentity() const
    {
        return m_groupColumn < 0 && m_sortColumn < 0 && m_expandedDetails.isEmpty();
    }

    GridRowKind rowKind(int row) const;
    /// The record of a record row, the master record of a detail row; -1 for a group row.
    int recordAt(int row) const;
    /// The group of a group row (-1 otherwise).
    int groupAt(int row) const;
    /// The display row of record (-1 while its group is collapsed).
    int rowOfRecord(int record) const;
    int rowOfGroup(int group) const;
    /// The records in display order, whether their group is expanded or not.
    int orderedRecordCount() const;
    int orderedRecord(int position) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    /// The rows were laid out again (reset, grouping, expansion): spans, heights and detail
    /// widgets must follow.
    void rowsLaidOut();
    void groupExpanded(int group);
    void groupCollapsed(int group);

private:
    struct Entry
    {
        GridRowKind kind;
        int value; // record or group
    };
    struct Group
    {
        QVariant value;
        QString key;
        QString text;
        std::vector<int> records;
        bool expanded = false;
    };

    QString groupKey(int record) const;
    void buildGroups();
    /// Sorts records by the sort column (stable: equal values keep the dataset's order).
    void sortRecords(std::vector<int> &records) const;
    void buildRows();
    QModelIndex sourceIndex(const QModelIndex &index) const;
    /// Display rows a record takes (1, or 2 with its detail).
    int rowsOfRecord(int record) const
    {
        return m_detailsEnabled && m_expandedDetails.contains(record) ? 2 : 1;
    }
    void shiftDetails(int from, int by);
    void relayout(bool clearDetails);
    /// Lays the rows out and ends the reset begun before.
    void rebuildAfterReset();

    DataSetModel *m_source;
    int m_groupColumn = -1;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<Group> m_groups;
    std::vector<int> m_groupOf;     // per record
    QSet<QString> m_expandedGroups; // by value text, kept across rebuilds
    QSet<int> m_expandedDetails;
    bool m_detailsEnabled = false;
    std::vector<Entry> m_rows;    // empty in identity mode
    std::vector<int> m_rowOf;     // per record, in non-identity mode
    std::vector<int> m_groupRow;  // per group, in non-identity mode
    std::vector<int> m_order;     // records in display order, when grouped or sorted
    bool m_insertingAsIs = false; // the source's pending insert/remove is passed on one to one
};

} // namespace ui

#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTableView;

namespace ui {

class GridRowsModel;
class GridTableView;

/// A master view's detail level (TcxGridLevel under the master's level): the detail view's columns
/// and data source describe the detail records; each expanded master record shows, in the row
/// under it, a table of the detail records whose detail key fields hold the master record's key
/// values. The detail view itself stays hidden; the tables are drawn with its style sheet
/// ("SubGrid") and its custom draw, and a click on a detail row makes it the detail dataset's
/// current row.
class GridDetailLevel : public QObject
{
    Q_OBJECT
public:
    GridDetailLevel(GridTableView *master, GridRowsModel *rows, GridTableView *detail,
                    const QString &masterKeyFields, const QString &detailKeyFields);
    ~GridDetailLevel() override;

    GridTableView *detailView() const { return m_detail; }
    QStringList masterKeys() const { return m_masterKeys; }
    QStringList detailKeys() const { return m_detailKeys; }
    /// The master record's key values.
    QVariantList keyValues(int record) const;
    int detailRecordCount(int record) const;
    /// The detail table shown under an expanded master record (nullptr when collapsed).
    QTableView *table(int record) const { return m_tables.value(record).data(); }

    /// Places the detail tables over their rows again.
    void layout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *createTable(int record);
    int tableHeight(QTableView *table) const;

    GridTableView *m_master;
    GridRowsModel *m_rows;
    QPointer<GridTableView> m_detail;
    QStringList m_masterKeys;
    QStringList m_detailKeys;
    QMap<int, QPointer<QTableView>> m_tables;
    bool m_laying = false;
};

} // namespace ui

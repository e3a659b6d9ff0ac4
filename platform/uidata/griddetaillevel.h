#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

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
    /// The detail table shown under an expanded master record (nullptr when collapsed); made
    /// when asked for before its row came into view.
    QTableView *table(int record);

    /// Places the detail tables over their rows again.
    void layout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *createTable(int record);
    /// What a table of the level measures besides its rows: alike for every table.
    struct Measure
    {
        int header;
        int rowHeight;
        int frame;
    };
    Measure measure(QTableView *table) const;
    /// What the measure depends on: the font and the detail's captions.
    QString measureKey() const;
    int tableHeight(int rows, const Measure &m) const;

    GridTableView *m_master;
    GridRowsModel *m_rows;
    QPointer<GridTableView> m_detail;
    QStringList m_masterKeys;
    QStringList m_detailKeys;
    QMap<int, QPointer<QTableView>> m_tables;
    std::optional<Measure> m_measure;
    QString m_measureKey;
    bool m_laying = false;
};

} // namespace ui

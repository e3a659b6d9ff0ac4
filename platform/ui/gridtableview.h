#pragma once

#include "control.h"
#include "event.h"
#include "gridcellstyle.h"
#include "gridcolumn.h"

#include <QWidget>

class QTableView;

namespace db {
class DataSource;
}

namespace ui {

class DataSetModel;
class GridBinding;
class GridDelegate;
class StyleRepository;
class StyleSheet;

/// The DevExpress data table view (TcxGridDBTableView): a table over a data source's dataset,
/// rows read lazily, with named columns (hidden ones too), the style sheet "Default", custom
/// drawing per cell (colour, background, bold, strike-out), the focused row drawn in the
/// selection colours (white on navy), footer summaries (count or sum with a display format),
/// check columns that post at once, double click, and the current row following the dataset
/// both ways. Best fit works inside beginUpdate/endUpdate.
class GridTableView : public QWidget, public Control
{
    Q_OBJECT
public:
    using CustomDrawCellEvent = Event<GridTableView *, int, GridColumn *, GridCellStyle &>;
    using ColumnEvent = Event<GridColumn *>;

    explicit GridTableView(QWidget *parent, const QString &name = {});
    ~GridTableView() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    DataSetModel *dataModel() const { return m_model; }
    /// The Qt view that shows the rows.
    QTableView *tableView() const { return m_table; }

    /// Adds a column named name (its object name) showing fieldName.
    GridColumn *createColumn(const QString &name, const QString &fieldName, const QString &caption = {},
                             int width = 64);
    const QList<GridColumn *> &columns() const { return m_columns; }
    GridColumn *column(int index) const { return m_columns.value(index); }
    GridColumn *columnByName(const QString &name) const;
    GridColumn *columnByField(const QString &fieldName) const;
    int columnCount() const { return int(m_columns.size()); }

    /// Holds layout and painting until the matching endUpdate (calls nest).
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }
    /// Sets every visible column's width to its widest text (title and every record).
    void applyBestFit();

    /// Applies a style sheet of the style repository by name ("Default", "Default2").
    /// @throw UsageError for an unknown name.
    void setStyleSheetName(const QString &name);
    QString styleSheetName() const;
    const StyleSheet *gridStyleSheet() const { return m_sheet; }
    /// Where style sheets are looked up; by default one holding the built-in sheets.
    void setStyleRepository(const StyleRepository *repository) { m_repository = repository; }
    /// The repository holding the built-in "Default" and "Default2".
    static const StyleRepository *builtInStyles();

    bool isFooterVisible() const { return m_footerVisible; }
    void setFooterVisible(bool visible);
    QString footerText(int column) const;

    /// The records as displayed, in display order (ViewData).
    int displayedRecordCount() const;
    QString displayedText(int record, int column) const;
    QVariant displayedValue(int record, const QString &fieldName) const;
    /// The focused record (-1 when none); setting it moves the dataset.
    int focusedRecordIndex() const;
    void setFocusedRecordIndex(int record);

    /// The style a cell of record and column gets (the same as painting uses).
    GridCellStyle cellStyle(int record, int column) const;

    CustomDrawCellEvent onCustomDrawCell;
    ColumnEvent onColumnHeaderClick;

protected:
    GridTableView(QWidget *parent, const QString &name, const QByteArray &vclClass, const QString &sheet);
    /// Visual order and decorations after a column change.
    virtual void applyColumns();
    QWidget *topBar() const { return m_topBar; }

private:
    void columnChanged();

    DataSetModel *m_model;
    QTableView *m_table;
    GridDelegate *m_delegate;
    GridBinding *m_binding;
    QWidget *m_topBar;
    QWidget *m_footer;
    QList<GridColumn *> m_columns;
    const StyleSheet *m_sheet = nullptr;
    const StyleRepository *m_repository = nullptr;
    bool m_footerVisible = false;
    int m_updateCount = 0;
};

} // namespace ui

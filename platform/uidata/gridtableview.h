#pragma once

#include "gridcellstyle.h"
#include "gridcolumn.h"
#include <platform/ui/control.h>
#include <platform/ui/event.h>

#include <QWidget>

class QTableView;

namespace db {
class DataSource;
}

namespace ui {

class DataSetModel;
class GridBinding;
class GridDelegate;
class GridDetailLevel;
class GridRowsModel;
class StyleRepository;
class StyleSheet;

/// The DevExpress data table view (TcxGridDBTableView): a table over a data source's dataset,
/// rows read lazily, with named columns (hidden ones too), the style sheet "Default", custom
/// drawing per cell (colour, background, bold, strike-out), the focused row drawn in the
/// selection colours (white on navy), footer summaries (count or sum with a display format),
/// check columns that post at once, typing into editable cells (the row posts when left), column
/// editors (button, hyperlink, memo) and hints, grouping by a column with collapsible group rows,
/// a detail level under each master record, double click, and the current row following the
/// dataset both ways. Best fit works inside beginUpdate/endUpdate.
class GridTableView : public QWidget, public Control
{
    Q_OBJECT
public:
    using CustomDrawCellEvent = Event<GridTableView *, int, GridColumn *, GridCellStyle &>;
    using ColumnEvent = Event<GridColumn *>;
    /// A group row expanded or collapsed: the view and the group.
    using GroupEvent = Event<GridTableView *, int>;

    explicit GridTableView(QWidget *parent, const QString &name = {});
    ~GridTableView() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    DataSetModel *dataModel() const { return m_model; }
    /// The display rows (records, group rows, detail rows) the Qt view shows.
    GridRowsModel *rowsModel() const { return m_rows; }
    /// The Qt view that shows the rows.
    QTableView *tableView() const { return m_table; }

    /// Read-only views (OptionsData.Editing off) take no typing; check columns do not change.
    bool isReadOnly() const override { return Control::isReadOnly(); }
    void setReadOnly(bool readOnly) override;

    /// Adds a column named name (its object name) showing fieldName.
    GridColumn *createColumn(const QString &name, const QString &fieldName,
                             const QString &caption = {}, int width = 64);
    const QList<GridColumn *> &columns() const { return m_columns; }
    GridColumn *column(int index) const { return m_columns.value(index); }
    GridColumn *columnByName(const QString &name) const;
    GridColumn *columnByField(const QString &fieldName) const;
    int columnCount() const { return int(m_columns.size()); }

    /// Holds layout and painting until the matching endUpdate (calls nest); columns created
    /// meanwhile reach the model at the end, and the detail tables of records expanded
    /// meanwhile are laid out there once.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }
    /// Sets every visible column's width to its widest text (title and every record).
    void applyBestFit();

    /// Applies a style sheet of the style repository by name ("Default", "Default2", "SubGrid").
    /// @throw UsageError for an unknown name.
    void setStyleSheetName(const QString &name);
    QString styleSheetName() const;
    const StyleSheet *gridStyleSheet() const { return m_sheet; }
    /// Where style sheets are looked up; by default one holding the built-in sheets.
    void setStyleRepository(const StyleRepository *repository) { m_repository = repository; }
    /// The repository holding the built-in "Default", "Default2" and "SubGrid".
    static const StyleRepository *builtInStyles();

    bool isFooterVisible() const { return m_footerVisible; }
    void setFooterVisible(bool visible);
    QString footerText(int column) const;

    /// The records (ViewData): their count, and the record (dataset row) at each position of
    /// the display order (group order when grouped, collapsed groups included; the dataset's
    /// order otherwise).
    int displayedRecordCount() const;
    int displayedRecordIndex(int position) const;
    /// The shown text of a record (dataset row) in column, and a field's value (shown or not).
    QString displayedText(int record, int column) const;
    QVariant displayedValue(int record, const QString &fieldName) const;
    /// The focused record (-1 when none, or a group row is focused); setting it moves the dataset.
    int focusedRecordIndex() const;
    void setFocusedRecordIndex(int record);

    /// Grouping (by the column whose groupIndex is 0; its values are shown in the group rows).
    GridColumn *groupingColumn() const;
    int groupCount() const;
    /// "Caption : value" of a group row.
    QString groupCaption(int group) const;
    bool isGroupExpanded(int group) const;
    void setGroupExpanded(int group, bool expanded);
    /// Expands every group and, with a visible detail level, every master record (ViewData.Expand).
    void fullExpand();
    /// Collapses every group and detail.
    void fullCollapse();
    GroupEvent onGroupRowExpanded;
    GroupEvent onGroupRowCollapsed;

    /// A detail level: detail (a view with its own columns and data source, hidden) lists, under
    /// each expanded record, the detail records whose detailKeyFields equal the record's
    /// masterKeyFields (";" between several).
    void setDetailView(GridTableView *detail, const QString &masterKeyFields,
                       const QString &detailKeyFields);
    GridTableView *detailView() const;
    /// The detail level's Visible: hidden, no record expands.
    bool isDetailVisible() const { return m_detailVisible; }
    void setDetailVisible(bool visible);
    int detailRecordCount(int record) const;
    bool isDetailExpanded(int record) const;
    void setDetailExpanded(int record, bool expanded);
    /// The detail table under an expanded record (nullptr when collapsed).
    QTableView *detailTable(int record) const;

    /// The style a cell of record and column gets (the same as painting uses).
    GridCellStyle cellStyle(int record, int column) const;

    /// The view's own sorting (OptionsCustomize.ColumnSorting): the records shown in the order
    /// of column (nullptr: the dataset's order), kept when the dataset is read again. A click
    /// on a title sorts by its column, a second click the other way, unless
    /// onColumnHeaderClick takes the click.
    void setSortedColumn(GridColumn *column, Qt::SortOrder order = Qt::AscendingOrder);
    GridColumn *sortedColumn() const;
    Qt::SortOrder sortOrder() const;

    CustomDrawCellEvent onCustomDrawCell;
    ColumnEvent onColumnHeaderClick;

protected:
    GridTableView(QWidget *parent, const QString &name, const QByteArray &vclClass,
                  const QString &sheet);
    /// Visual order and decorations after a column change.
    virtual void applyColumns();
    QWidget *topBar() const { return m_topBar; }

private:
    friend class GridDetailLevel;
    void columnChanged();
    void groupingChanged();
    void toggleRow(int row);
    void titleClicked(GridColumn *column);

    DataSetModel *m_model;
    GridRowsModel *m_rows;
    GridDetailLevel *m_level = nullptr;
    int m_detailOf = 0; // levels whose tables show this view's rows
    bool m_detailVisible = true;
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
    bool m_columnsPending = false;
};

/// A view's layout and painting held for a scope (beginUpdate ... endUpdate), also when the scope
/// ends in an exception.
class GridUpdateScope
{
public:
    explicit GridUpdateScope(GridTableView &view) : m_view(view) { m_view.beginUpdate(); }
    ~GridUpdateScope() { m_view.endUpdate(); }
    GridUpdateScope(const GridUpdateScope &) = delete;
    GridUpdateScope &operator=(const GridUpdateScope &) = delete;

private:
    GridTableView &m_view;
};

} // namespace ui

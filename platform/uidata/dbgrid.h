#pragma once

#include "gridcellstyle.h"
#include "gridcolumn.h"
#include <platform/ui/control.h>
#include <platform/ui/event.h>

#include <platform/db/bookmark.h>

#include <QList>
#include <QTableView>

namespace db {
class DataSource;
class Query;
} // namespace db

namespace ui {

class DataSetModel;
class GridBinding;
class GridDelegate;

/// The data grid (TDBGrid): one row per record of the data source's dataset, read lazily;
/// columns with title, field, width, visibility, alignment and read-only flag (without columns
/// of its own it shows every visible field). The current row follows the dataset both ways. A
/// selected column (SelectedIndex) that selectNextColumn() moves right, from the last back to
/// the first (the Enter convention of the forms). Title clicks and a per-cell draw hook. Typing
/// into an editable cell puts the dataset in edit; the text goes to the field when the cell is
/// left and the row posts when it is left (unless the grid is read-only).
class DBGrid : public QTableView, public Control
{
    Q_OBJECT
public:
    using TitleClickEvent = Event<GridColumn *>;
    /// DrawColumnCell: model row, column, style to change.
    using DrawCellEvent = Event<int, GridColumn *, GridCellStyle &>;

    explicit DBGrid(QWidget *parent, const QString &name = {});
    ~DBGrid() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    DataSetModel *dataModel() const { return m_model; }

    /// Adds a column (persistent columns replace the automatic ones).
    GridColumn *addColumn(const QString &fieldName, const QString &caption = {}, int width = 64);
    const QList<GridColumn *> &columns() const;
    GridColumn *column(int index) const;
    GridColumn *columnByField(const QString &fieldName) const;
    int columnCount() const { return int(columns().size()); }

    /// Index of the selected column (-1 when none).
    int selectedIndex() const;
    void setSelectedIndex(int index);
    GridColumn *selectedField() const { return column(selectedIndex()); }
    /// Moves the selected column one to the right among the visible ones, from the last to the
    /// first.
    void selectNextColumn();

    bool isReadOnly() const override { return Control::isReadOnly(); }
    void setReadOnly(bool readOnly) override;

    // Rows selected with Ctrl and Shift (dgMultiSelect).
    /// Lets the user select several rows: a Ctrl click adds or removes a row, a Shift click or
    /// Shift with the arrows selects from the last row clicked.
    void setMultiSelect(bool on);
    bool multiSelect() const;
    /// The selected rows as bookmarks of the dataset, in the dataset's order (not the order of
    /// the clicks); valid until the dataset is reopened.
    QList<db::Bookmark> selectedRows() const;
    int selectedRowCount() const;
    /// Selects every row of the dataset.
    void selectAllRows();

    TitleClickEvent onTitleClick;
    /// ColExit: the column being left, when the selected column changes (the cell's text is the
    /// field's by then, a row left has posted). A handler that throws keeps the column.
    Event<GridColumn *> onColExit;
    /// Per cell; the selected row keeps its white on navy whatever the handler sets.
    DrawCellEvent onDrawColumnCell;

protected:
    void applyColor(const QColor &color) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuildAutoColumns();
    void columnChanged(GridColumn *c);
    void applyColumns();

    DataSetModel *m_model;
    GridDelegate *m_delegate;
    GridBinding *m_binding;
    QList<GridColumn *> m_persistent;
    QList<GridColumn *> m_auto;
    QMetaObject::Connection m_autoColumns;
    int m_selectedIndex = -1;
    bool m_keepingColumn = false;
};

} // namespace ui

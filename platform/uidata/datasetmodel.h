#pragma once

#include "gridcolumn.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <functional>
#include <vector>

#include <platform/db/datasource.h>
#include <platform/db/query.h> // before datasource.h, whose inline dataSet() needs Query

namespace db {
class Field;
class Query;
} // namespace db

namespace ui {

/// A Qt table model over a data source's dataset, for the grids and the lookup lists.
///
/// Rows are read lazily from the dataset (Query::displayTextAt/valueAt) when a view asks: the
/// model copies nothing per row. Columns are GridColumn objects (owned by the grid, not by the
/// model). The dataset reports row changes after it made them; the model turns each into the
/// begin/end notifications of Qt, answering with the rows as they were while the notification
/// runs, so views and persistent indexes stay right.
///
/// The model's view is its parent widget. While that view is not on screen and mayDefer
/// allows, a changed row only marks the model stale: a routine writing many fields of a hidden
/// grid's rows tells no view of each write. The views hear of the rows changed meanwhile in one
/// change when the view is shown, before rows are inserted or removed, or on refresh(). data()
/// answers with the current values all along; footer summaries follow every change at once.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    /// parent: the view (a widget), or nullptr for a model no view owns (it never defers).
    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    db::DataSource *dataSource() const { return m_source; }
    void setDataSource(db::DataSource *source);
    /// The dataset when the data source is enabled and has one; nullptr otherwise.
    db::Query *dataSet() const;

    const QList<GridColumn *> &columns() const { return m_columns; }
    void setColumns(const QList<GridColumn *> &columns);
    GridColumn *column(int index) const { return m_columns.value(index); }
    /// The field shown by column; nullptr when closed or missing.
    db::Field *fieldOf(int column) const;

    /// A read-only model refuses every change (check columns included).
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// A check column posts at once: the row becomes current, goes into edit, takes the value and
    /// is posted. Other editable columns take the typed text (EditRole) into the field and leave
    /// the row in edit: the dataset posts when the row is left. Errors go to the application's
    /// handler; false then.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    /// Whether the user may type into column: not read-only (model, column or field), a data
    /// field (not calculated), not a check column.
    bool isEditable(int column) const;
    /// The user starts typing into row: it becomes the dataset's current row and the dataset goes
    /// into edit (auto-edit). False, with the error shown, when that is refused.
    bool beginEdit(int row);
    /// Writes an edit text (as the editor shows it, mask literals included) to the field of
    /// column in the current row, through the field (mask, conversion, validation).
    /// @throw what the field raises (a text that is no valid value).
    void writeEditText(int column, const QString &text);
    /// Writes value (a list editor's key; null clears) to the field of column in the current row.
    /// @throw what the field raises.
    void writeValue(int column, const QVariant &value);
    /// The edit text of row, column: the field's text without display format.
    QString editText(int row, int column) const;
    /// Whether the field of column in the current row already holds the edit text text.
    bool holdsEditText(int column, const QString &text) const;
    /// The open cell editor's writer, run when the dataset posts or scrolls (its updateData), so a
    /// value still being typed is not lost. Cleared with {} when the editor closes.
    void setOpenEditor(std::function<void()> commit) { m_openEditor = std::move(commit); }

    /// The text shown in row, column: the field's display text, or for a column whose
    /// properties are a list (GridLookupProperties) the list's text of the field's value.
    QString displayText(int row, int column) const;
    /// The value of a field (by name) in row, shown or not.
    QVariant value(int row, const QString &fieldName) const;

    /// The footer summary of column over every row of the dataset (count of rows, or sum of
    /// the non-null values); computed when asked, kept until the rows change.
    double footerValue(int column) const;
    /// The summary with the column's footer format ("Total:,0"); empty for no summary.
    QString footerText(int column) const;

    /// The dataset row of a model row: they differ only inside a row notification (-1 for the
    /// row being removed).
    int sourceRow(int row) const;
    /// True while a row insert or remove is being announced (the dataset has made it already).
    bool isChangingRows() const { return m_pending != Pending::None; }

    /// Whether the views may hear of changed rows later while the view is not on screen: only
    /// for views whose every listener reads the rows when shown (no grouping, no detail tables
    /// following the rows). Unset: never.
    std::function<bool()> mayDefer;
    /// Tells the views of the rows changed while they waited; nothing when none did.
    void refresh();
    /// True while changed rows wait for the view to be shown.
    bool isStale() const { return m_staleFirst >= 0; }

Q_SIGNALS:
    /// Footer summaries must be shown again.
    void footerChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();
    void resolveFields();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

    enum class Pending { None, Insert, Remove };
    QPointer<db::DataSource> m_source;
    QList<GridColumn *> m_columns;
    std::vector<int> m_fieldIndex;
    QList<QMetaObject::Connection> m_connections;
    QList<QMetaObject::Connection> m_columnConnections;
    int m_rowCount = 0;
    bool m_showsNoDataSet = false; // reset last with no open dataset
    Pending m_pending = Pending::None;
    int m_pendingRow = -1;
    QWidget *m_view = nullptr; // the parent; it outlives the model
    int m_staleFirst = -1;     // rows changed while deferred: none
    int m_staleLast = -1;
    mutable std::vector<double> m_footer;
    mutable bool m_footerValid = false;
    bool m_summed = false; // some column has a footer summary
    bool m_readOnly = false;
    std::function<void()> m_openEditor;
    int m_updateHandler = 0;
};

} // namespace ui

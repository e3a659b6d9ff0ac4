/*
 * Shows the records of a data source's dataset in a table view, with DataSetModel supplying the
 * rows, GridDelegate drawing the cells and GridBinding connected to the same source. The columns
 * come from one of two lists: those added through addColumn(), or, while that list is empty,
 * automatic ones built from the dataset's visible fields. Either list is handed to the model, and
 * each model reset applies widths and visibility to the view again. The selected column is the
 * column of the view's current index; m_selectedIndex remembers a requested one for when there is
 * no current index.
 */
#include "dbgrid.h"

#include "datasetmodel.h"
#include "gridbinding.h"
#include "griddelegate.h"
#include "scrollbarpicture.h"
#include <platform/ui/guard.h>

#include <QEvent>

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

#include <QHeaderView>
#include <QItemSelection>

#include <algorithm>

namespace ui {

DBGrid::DBGrid(QWidget *parent, const QString &name)
    : QTableView(parent), Control(this, "TDBGrid"), m_model(new DataSetModel(this)),
      m_delegate(new GridDelegate(this))
{
    setObjectName(name);
    Control::setColor(clWindow);
    setModel(m_model);
    m_delegate->setDataModel(m_model);
    m_delegate->setView(this);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);
    new ScrollBarPicture(horizontalScrollBar());
    new ScrollBarPicture(verticalScrollBar());
    new FramePicture(this);
    m_binding = new GridBinding(this, m_model);
    m_model->mayDefer = [] { return true; }; // off screen, the rows are read again when shown
    m_delegate->customDraw = [this](int row, int col, GridCellStyle &style) {
        if (!onDrawColumnCell)
            return;
        // The style is copied before the handler runs, because the handler receives it by
        // reference and may overwrite the selection colours restored below.
        const GridCellStyle selection = style;
        guard(this, [&] { onDrawColumnCell(row, column(col), style); });
        // The selected row stays white on navy, with or without the focus: a situation colour
        // on navy cannot be read.
        if (selection.selected) {
            style.textColor = selection.textColor;
            style.background = selection.background;
        }
    };
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (GridColumn *c = column(section); c && onTitleClick)
            guard(this, [&] { onTitleClick(c); });
    });
    // setModel() gives the view a new selection model, so this connection has to come after it in
    // the constructor. Only a move between two valid cells in different columns counts as leaving
    // a column; a plain row change or the first selection after a reset does not.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (m_keepingColumn || !onColExit || !previous.isValid() || !current.isValid() ||
                    current.column() == previous.column())
                    return;
                GridColumn *left = column(previous.column());
                if (!left || guard(this, [&] { onColExit(left); }))
                    return;
                // refused: the column left stays selected, on the row current by now, unless
                // the handler chose a column of its own
                const QModelIndex now = currentIndex();
                if (!now.isValid() || now.column() != current.column())
                    return;
                // Setting the index back emits currentChanged again. The flag makes that nested
                // call return at once, so onColExit does not run for the column the user was sent
                // back from.
                m_keepingColumn = true;
                selectionModel()->setCurrentIndex(m_model->index(now.row(), previous.column()),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
                m_keepingColumn = false;
            });
    // A reset clears the view's current index, so the column last passed to setSelectedIndex() is
    // selected again here. Widths and visibility are applied first, since the reset may have
    // brought a different set of columns.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        if (m_selectedIndex >= 0)
            setSelectedIndex(m_selectedIndex);
    });
}

DBGrid::~DBGrid()
{
    m_delegate->release();
}

db::DataSource *DBGrid::dataSource() const
{
    return m_model->dataSource();
}

void DBGrid::setDataSource(db::DataSource *source)
{
    disconnect(m_autoColumns);
    // Connected before the model, so the automatic columns are ready when the model resets.
    if (source)
        m_autoColumns = connect(source, &db::DataSource::rowsReset, this, [this] {
            // Tested when the signal arrives, not when connecting: a column added later through
            // addColumn() stops the automatic ones from being rebuilt.
            if (m_persistent.isEmpty())
                rebuildAutoColumns();
        });
    m_model->setDataSource(source);
    if (m_persistent.isEmpty())
        rebuildAutoColumns();
    m_binding->connectSource();
    m_binding->syncToDataSet();
}

GridColumn *DBGrid::addColumn(const QString &fieldName, const QString &caption, int width)
{
    auto *c = new GridColumn(this);
    c->setFieldName(fieldName);
    c->setCaption(caption);
    c->setWidth(width);
    connect(c, &GridColumn::columnChanged, this, &DBGrid::columnChanged);
    connect(c, &GridColumn::readOnlyChanged, viewport(), qOverload<>(&QWidget::update));
    m_persistent << c;
    m_model->setColumns(m_persistent);
    // The automatic columns are deleted only after the model has been given the persistent list,
    // so the model is not left holding pointers to deleted columns. On later calls m_auto is
    // already empty and this does nothing.
    qDeleteAll(m_auto);
    m_auto.clear();
    applyColumns();
    return c;
}

const QList<GridColumn *> &DBGrid::columns() const
{
    return m_persistent.isEmpty() ? m_auto : m_persistent;
}

// Returns null for an index outside the list, including -1, because QList::value() yields a
// default value there. selectedField() and the header click handler rely on this.
GridColumn *DBGrid::column(int index) const
{
    return columns().value(index);
}

GridColumn *DBGrid::columnByField(const QString &fieldName) const
{
    for (GridColumn *c : columns())
        if (c->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void DBGrid::rebuildAutoColumns()
{
    db::Query *q = m_model->dataSet();
    QStringList names;
    if (q)
        for (db::Field *f : q->fields())
            if (f->isVisible())
                names << f->fieldName();
    QStringList current;
    for (GridColumn *c : std::as_const(m_auto))
        current << c->fieldName();
    // The same fields in the same order keep the existing column objects, and with them any
    // caption or width set on them since they were built.
    if (names == current)
        return;
    QList<GridColumn *> old = m_auto;
    m_auto.clear();
    for (const QString &n : std::as_const(names)) {
        auto *c = new GridColumn(this);
        c->setFieldName(n);
        // The width follows the field's display width, held between 40 and 300 pixels. With an
        // average character of 7 pixels, 10 characters give 7 * 10 + 8 = 78, while 2 characters
        // give 22 and are raised to 40, and 60 give 428 and are cut to 300. q cannot be null here,
        // as names is filled only from a dataset.
        if (db::Field *f = q->findField(n))
            c->setWidth(qBound(40, fontMetrics().averageCharWidth() * f->displayWidth() + 8, 300));
        connect(c, &GridColumn::columnChanged, this, &DBGrid::columnChanged);
        connect(c, &GridColumn::readOnlyChanged, viewport(), qOverload<>(&QWidget::update));
        m_auto << c;
    }
    m_model->setColumns(m_auto);
    // The old columns go last, once the model has switched to the new list; until then it may
    // still refer to them.
    qDeleteAll(old);
}

void DBGrid::columnChanged(GridColumn *)
{
    applyColumns();
}

void DBGrid::applyColumns()
{
    const QList<GridColumn *> &cols = columns();
    for (int i = 0; i < cols.size(); ++i) {
        setColumnHidden(i, !cols.at(i)->isVisible());
        if (horizontalHeader()->sectionSize(i) != cols.at(i)->width())
            setColumnWidth(i, cols.at(i)->width());
    }
}

// Looks first at the current cell, then at the remembered index if it still fits the present
// columns, and otherwise falls back to the first column. The result is -1 only when there are no
// columns and no current cell.
int DBGrid::selectedIndex() const
{
    const QModelIndex i = currentIndex();
    if (i.isValid())
        return i.column();
    if (m_selectedIndex >= 0 && m_selectedIndex < columnCount())
        return m_selectedIndex;
    return columns().isEmpty() ? -1 : 0;
}

void DBGrid::setSelectedIndex(int index)
{
    if (index < 0 || index >= columnCount())
        return;
    // Stored before the row check, so a column chosen while the grid has no rows is not lost: the
    // modelReset handler selects it once rows arrive.
    m_selectedIndex = index;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (row >= m_model->rowCount())
        return;
    selectionModel()->setCurrentIndex(m_model->index(row, index),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
}

// Steps right with wrap-around and skips hidden columns. With three columns and index 2 selected,
// (2 + 1) % 3 gives 0; if column 0 is hidden, the next step gives 1. The loop takes at most n
// steps, so it also ends when every column is hidden, back at the column it started from.
void DBGrid::selectNextColumn()
{
    const int n = columnCount();
    if (n == 0)
        return;
    int i = selectedIndex();
    for (int step = 0; step < n; ++step) {
        i = (i + 1) % n;
        if (column(i)->isVisible())
            break;
    }
    setSelectedIndex(i);
}

void DBGrid::setReadOnly(bool readOnly)
{
    Control::setReadOnly(readOnly);
    m_model->setReadOnly(readOnly);
    // The model and the view are both told: without edit triggers a key press no longer opens a
    // cell editor.
    setEditTriggers(readOnly
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
}

void DBGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
    m_binding->keepsSelectedRows = on;
}

bool DBGrid::multiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

QList<db::Bookmark> DBGrid::selectedRows() const
{
    QList<db::Bookmark> rows;
    db::Query *q = m_model->dataSet();
    if (!q || !q->isActive())
        return rows;
    QList<int> records;
    // View rows are translated to dataset records before sorting, so the result follows the
    // dataset's order and not the order of the clicks. Records that yield a null bookmark are left
    // out.
    for (const QModelIndex &i : selectionModel()->selectedRows())
        records << m_model->sourceRow(i.row());
    std::sort(records.begin(), records.end());
    for (int record : std::as_const(records))
        if (const db::Bookmark b = q->bookmarkAt(record); !b.isNull())
            rows << b;
    return rows;
}

int DBGrid::selectedRowCount() const
{
    return int(selectedRows().size());
}

void DBGrid::selectAllRows()
{
    const int rows = m_model->rowCount();
    if (rows == 0 || columnCount() == 0)
        return;
    selectionModel()->select(
        QItemSelection(m_model->index(0, 0), m_model->index(rows - 1, columnCount() - 1)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void DBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Rows as high as the face, also when the face arrives after the grid.
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void DBGrid::applyColor(const QColor &color)
{
    // A table view paints its cell area with the Base role, so that is the role changed here, not
    // the Window role.
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

} // namespace ui

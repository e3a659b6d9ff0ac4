/*
 * Presents the open dataset of a data source as a Qt table and writes typed text and check toggles
 * back to it. Signals from the source end in reset, rowInserted, rowRemoved or rowChanged, which
 * keep m_rowCount in step with the dataset and tell the views, at once or later. Reads go from
 * data through sourceRow, which maps a model row to a dataset row, and m_fieldIndex, which maps a
 * column to a field. resolveFields must therefore run again whenever the columns or the dataset
 * change. Footer sums are cached until m_footerValid is cleared.
 */
#include "datasetmodel.h"

#include "fieldtext.h"
#include "gridlookupproperties.h"
#include "gridroles.h"
#include <platform/ui/editmask.h>
#include <platform/ui/formats.h>
#include <platform/ui/guard.h>

#include <QEvent>
#include <QWidget>

#include <algorithm>

#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

namespace ui {

// A parent that is no widget leaves m_view null, and rowChanged then announces changes at once.
// The event filter is what later catches the Show event that ends a deferral.
DataSetModel::DataSetModel(QObject *parent)
    : QAbstractTableModel(parent), m_view(qobject_cast<QWidget *>(parent))
{
    if (m_view)
        m_view->installEventFilter(this);
}

DataSetModel::~DataSetModel() = default;

void DataSetModel::setDataSource(db::DataSource *source)
{
    if (m_source == source)
        return;
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    // m_source is a QPointer, so it is null here if the old source has been deleted, and there is
    // no handler left to remove.
    if (m_source && m_updateHandler)
        m_source->removeUpdateDataHandler(m_updateHandler);
    m_updateHandler = 0;
    m_source = source;
    if (source) {
        // m_openEditor is looked up when the handler runs, so an editor opened or closed after
        // this registration is still respected.
        m_updateHandler = source->addUpdateDataHandler(this, [this] {
            if (m_openEditor)
                m_openEditor();
        });
        m_connections << connect(source, &db::DataSource::rowsReset, this, &DataSetModel::reset);
        m_connections << connect(source, &db::DataSource::stateChanged, this, [this] {
            // closing or disabling without a reset of rows (enable/disable of the source)
            if (!dataSet() && m_rowCount > 0)
                reset();
        });
        m_connections << connect(source, &db::DataSource::rowInserted, this,
                                 &DataSetModel::rowInserted);
        m_connections << connect(source, &db::DataSource::rowRemoved, this,
                                 &DataSetModel::rowRemoved);
        m_connections << connect(source, &db::DataSource::rowChanged, this,
                                 &DataSetModel::rowChanged);
        // QPointers are cleared before destroyed is emitted, so dataSet() returns null in this
        // reset and the grid empties.
        m_connections << connect(source, &QObject::destroyed, this, &DataSetModel::reset);
    }
    reset();
}

// The single test for "open": a disabled source, a source without a dataset and an inactive query
// all give null. Other methods rely on this instead of testing m_source themselves.
db::Query *DataSetModel::dataSet() const
{
    if (!m_source || !m_source->isEnabled())
        return nullptr;
    db::Query *q = m_source->dataSet();
    return q && q->isActive() ? q : nullptr;
}

// Replaces the columns inside a model reset. The objects stay owned by the caller, and their
// position is written into m_index, so a column belongs in one place of one list.
void DataSetModel::setColumns(const QList<GridColumn *> &columns)
{
    beginResetModel();
    // The reset makes the views read everything again, so a waiting row range has nothing left to
    // tell.
    m_staleFirst = m_staleLast = -1;
    for (const auto &c : std::as_const(m_columnConnections))
        disconnect(c);
    m_columnConnections.clear();
    m_columns = columns;
    for (int i = 0; i < m_columns.size(); ++i) {
        GridColumn *c = m_columns.at(i);
        c->m_index = i;
        // A changed column may name another field or footer kind, so fields are resolved and the
        // footer dropped before any view is told. The position is searched again from the column
        // itself, and a column no longer in the list ends the work there.
        m_columnConnections << connect(
            c, &GridColumn::columnChanged, this, [this](GridColumn *col) {
                resolveFields();
                m_footerValid = false;
                const int i = int(m_columns.indexOf(col));
                if (i < 0)
                    return;
                Q_EMIT headerDataChanged(Qt::Horizontal, i, i);
                if (m_rowCount > 0)
                    Q_EMIT dataChanged(index(0, i), index(m_rowCount - 1, i));
                Q_EMIT footerChanged();
            });
    }
    resolveFields();
    m_footerValid = false;
    endResetModel();
    Q_EMIT footerChanged();
}

// Fills m_fieldIndex with one entry per column, -1 where the dataset is closed or lacks the field.
// Columns whose fields sit at 2, nowhere and 0 give {2, -1, 0}. Its size always follows m_columns
// here, which lets data and footerValue index it by column without a size check.
void DataSetModel::resolveFields()
{
    m_fieldIndex.assign(size_t(m_columns.size()), -1);
    // Worked out before the dataset test, so it is right for a closed dataset too.
    m_summed = std::any_of(m_columns.begin(), m_columns.end(),
                           [](const GridColumn *c) { return c->footerKind() != FooterKind::None; });
    db::Query *q = dataSet();
    if (!q)
        return;
    for (int i = 0; i < m_columns.size(); ++i)
        if (db::Field *f = q->findField(m_columns.at(i)->fieldName()))
            m_fieldIndex[size_t(i)] = f->index();
}

db::Field *DataSetModel::fieldOf(int column) const
{
    db::Query *q = dataSet();
    if (!q || column < 0 || size_t(column) >= m_fieldIndex.size() ||
        m_fieldIndex[size_t(column)] < 0)
        return nullptr;
    return &q->field(m_fieldIndex[size_t(column)]);
}

// The fallback for any change that cannot be told row by row. It takes the row count afresh and
// drops the pending row, the stale range and the footer cache between the begin and end of the
// reset, so listeners of the end see one consistent state.
void DataSetModel::reset()
{
    // a close tells of its state and of its rows: the views hear of the empty grid once
    if (m_showsNoDataSet && !dataSet())
        return;
    beginResetModel();
    m_staleFirst = m_staleLast = -1; // every row is read again
    m_pending = Pending::None;
    db::Query *q = dataSet();
    m_rowCount = q ? q->rowCount() : 0;
    m_showsNoDataSet = !q;
    resolveFields();
    m_footerValid = false;
    endResetModel();
    Q_EMIT footerChanged();
}

// The dataset has already changed when a notification starts, while Qt still expects the old rows.
// With an insert pending at 2, model row 1 stays 1 and model row 2 reads dataset row 3. With a
// removal pending at 2, row 2 gives -1 and row 3 reads dataset row 2.
int DataSetModel::sourceRow(int row) const
{
    switch (m_pending) {
    case Pending::Insert:
        return row >= m_pendingRow ? row + 1 : row;
    case Pending::Remove:
        return row == m_pendingRow ? -1 : (row > m_pendingRow ? row - 1 : row);
    case Pending::None:
        break;
    }
    return row;
}

void DataSetModel::rowInserted(int row)
{
    db::Query *q = dataSet();
    // Only a growth of exactly one row can be announced as an insert. With 5 rows known the
    // dataset must now have 6, and row may be 0 to 5, where 5 appends. Several changes made before
    // the signal arrives fail this test and end in a reset.
    if (!q || row < 0 || row > m_rowCount || q->rowCount() != m_rowCount + 1) {
        reset();
        return;
    }
    refresh(); // in the rows as they were
    // The shift has to be on only while beginInsertRows runs, because its listeners still ask for
    // the old numbering. It is off and the count raised before endInsertRows, whose listeners ask
    // for the new one.
    m_pending = Pending::Insert;
    m_pendingRow = row;
    beginInsertRows({}, row, row);
    m_pending = Pending::None;
    ++m_rowCount;
    m_footerValid = false;
    endInsertRows();
    Q_EMIT footerChanged();
}

void DataSetModel::rowRemoved(int row)
{
    db::Query *q = dataSet();
    // The mirror of the insert test: from 5 known rows the dataset must be down to 4, and row may
    // be 0 to 4.
    if (!q || row < 0 || row >= m_rowCount || q->rowCount() != m_rowCount - 1) {
        reset();
        return;
    }
    refresh();
    // While beginRemoveRows runs, the row being removed maps to -1 and reads as empty, since the
    // dataset no longer has it. The count falls before endRemoveRows so its listeners see the
    // shorter table.
    m_pending = Pending::Remove;
    m_pendingRow = row;
    beginRemoveRows({}, row, row);
    m_pending = Pending::None;
    --m_rowCount;
    m_footerValid = false;
    endRemoveRows();
    Q_EMIT footerChanged();
}

void DataSetModel::rowChanged(int row)
{
    if (row < 0 || row >= m_rowCount || m_columns.isEmpty())
        return;
    // Cleared before the choice below, so a deferred row still changes the sums.
    m_footerValid = false;
    if (m_view && !m_view->isVisible() && mayDefer && mayDefer()) {
        // One range covers what waits: changes to rows 7 and 3 become 3 to 7, untouched rows
        // between them included. The -1 in m_staleFirst means none and must not win the minimum;
        // in m_staleLast it loses the maximum by itself.
        m_staleFirst = m_staleFirst < 0 ? row : std::min(m_staleFirst, row);
        m_staleLast = std::max(m_staleLast, row);
    } else {
        refresh(); // what waited comes first
        Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    }
    if (m_summed) // without summaries the footer shows nothing a row's values change
        Q_EMIT footerChanged();
}

void DataSetModel::refresh()
{
    if (m_staleFirst < 0)
        return;
    const int first = m_staleFirst;
    // Keeps the range inside the present rows; with no rows left, last is -1 and nothing is sent.
    const int last = std::min(m_staleLast, m_rowCount - 1);
    // Cleared before the signal, so a listener that calls refresh again finds nothing waiting and
    // does not repeat it.
    m_staleFirst = m_staleLast = -1;
    if (first <= last && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
}

bool DataSetModel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Show)
        refresh();
    // The event is only observed: it goes on to the base class, so the view still handles its own
    // Show.
    return QAbstractTableModel::eventFilter(watched, event);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Gives an empty text for a closed dataset, an unresolved column or the row being removed. A
// lookup column shows its list's text for the stored key; other columns show the field's formatted
// text.
QString DataSetModel::displayText(int row, int column) const
{
    db::Query *q = dataSet();
    const int source = sourceRow(row);
    if (!q || source < 0 || source >= q->rowCount() || column < 0 ||
        size_t(column) >= m_fieldIndex.size() || m_fieldIndex[size_t(column)] < 0)
        return {};
    const int f = m_fieldIndex[size_t(column)];
    if (const auto *list = qobject_cast<GridLookupProperties *>(m_columns.at(column)->properties()))
        return list->textOf(q->valueAt(source, f));
    return fieldText(q->field(f), q->valueAt(source, f), true);
}

// Finds the field by name on each call instead of through m_fieldIndex, so the field needs no
// column.
QVariant DataSetModel::value(int row, const QString &fieldName) const
{
    db::Query *q = dataSet();
    const int source = sourceRow(row);
    if (!q || source < 0 || source >= q->rowCount())
        return {};
    db::Field *f = q->findField(fieldName);
    return f ? q->valueAt(source, f->index()) : QVariant();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columns.size())
        return {};
    GridColumn *c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A check column returns no text, so the view draws the box alone; its state comes from
        // CheckStateRole.
        if (c->isCheckBox())
            return {};
        return displayText(index.row(), index.column());
    case Qt::EditRole: {
        db::Query *q = dataSet();
        const int source = sourceRow(index.row());
        const int f = m_fieldIndex[size_t(index.column())];
        if (!q || source < 0 || source >= q->rowCount() || f < 0)
            return {};
        return q->valueAt(source, f);
    }
    case SourceRowRole:
        return sourceRow(index.row());
    case RowKindRole:
        return int(GridRowKind::Record);
    case EditTextRole:
        return editText(index.row(), index.column());
    case InputMaskRole: {
        db::Field *f = fieldOf(index.column());
        return f && !f->editMask().isEmpty() ? EditMask(f->editMask()).qtInputMask() : QString();
    }
    case Qt::ToolTipRole: {
        QString hint = c->hint();
        // The handler starts from the column's own hint and gets the dataset row, not the model
        // row. guard wants a non-const object, hence the cast, and keeps a failing handler from
        // breaking the view's read.
        if (c->onGetCellHint)
            guard(const_cast<DataSetModel *>(this),
                  [&] { c->onGetCellHint(c, sourceRow(index.row()), hint); });
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    case Qt::CheckStateRole:
        if (!c->isCheckBox())
            return {};
        // Compares the displayed text without letter case: with a checked value of "True", a shown
        // "true" is checked. Any other text, an empty one from a null or missing field included,
        // is unchecked unless the checked value is empty as well.
        return displayText(index.row(), index.column())
                           .compare(c->valueChecked(), Qt::CaseInsensitive) == 0
                   ? Qt::Checked
                   : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        // Zero means the column sets no alignment; then numeric fields go right and other or
        // unresolved ones left.
        if (c->alignment())
            return int(c->alignment());
        db::Field *f = fieldOf(index.column());
        return int(Qt::AlignVCenter | (f && f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::ToolTipRole && !m_columns.at(section)->hint().isEmpty())
        return m_columns.at(section)->hint();
    if (role == Qt::TextAlignmentRole)
        return int(m_columns.at(section)->titleAlignment() | Qt::AlignVCenter);
    if (role == Qt::DisplayRole) {
        GridColumn *c = m_columns.at(section);
        // The title falls back from the column's caption to the field's label, and to the plain
        // field name while no field is resolved.
        if (!c->caption().isEmpty())
            return c->caption();
        db::Field *f = fieldOf(section);
        return f ? f->displayLabel() : c->fieldName();
    }
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    GridColumn *c = m_columns.value(index.column());
    // Check columns are toggled, never typed into: they get this flag here, while isEditable
    // refuses them, so no text editor opens on them.
    if (c && c->isCheckBox() && !c->isReadOnly() && !m_readOnly)
        f |= Qt::ItemIsUserCheckable;
    if (isEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::isEditable(int column) const
{
    GridColumn *c = m_columns.value(column);
    db::Field *f = fieldOf(column);
    return c && f && !m_readOnly && !c->isReadOnly() && !c->isCheckBox() && !f->isReadOnly() &&
           !f->isCalculated();
}

// Takes a row in the dataset's settled numbering. An exception from moving or from edit stays in
// guard and leaves editing false.
bool DataSetModel::beginEdit(int row)
{
    db::Query *q = dataSet();
    if (!q || row < 0 || row >= m_rowCount)
        return false;
    bool editing = false;
    guard(this, [&] {
        if (q->currentRow() != row)
            q->setCurrentRow(row);
        // Moving may end on another row than asked, so the position is tested again before edit;
        // otherwise the user's text could land in the wrong record.
        editing = q->currentRow() == row && m_source->edit();
    });
    return editing;
}

namespace {

QString editTextOf(const db::Field &f, const QVariant &value)
{
    const QString text = fieldText(f, value, false);
    return f.editMask().isEmpty() ? text : EditMask(f.editMask()).editText(text);
}

} // namespace

QString DataSetModel::editText(int row, int column) const
{
    db::Query *q = dataSet();
    db::Field *f = fieldOf(column);
    const int source = sourceRow(row);
    if (!q || !f || source < 0 || source >= q->rowCount())
        return {};
    return editTextOf(*f, q->valueAt(source, f->index()));
}

// Converts the current value exactly as editText does, mask included, so an untouched editor
// compares equal and its caller can tell there is nothing to write.
bool DataSetModel::holdsEditText(int column, const QString &text) const
{
    const db::Field *f = fieldOf(column);
    return f && editTextOf(*f, f->value()) == text;
}

void DataSetModel::writeEditText(int column, const QString &text)
{
    db::Field *f = fieldOf(column);
    if (!f)
        return;
    // without the literals the mask does not store
    setFieldText(*f, f->editMask().isEmpty() ? text : EditMask(f->editMask()).value(text));
}

void DataSetModel::writeValue(int column, const QVariant &value)
{
    if (db::Field *f = fieldOf(column))
        f->setValue(value);
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rowCount)
        return false;
    if (role == Qt::EditRole) {
        if (!isEditable(index.column()))
            return false;
        return guard(this, [&] {
            db::Query *q = dataSet();
            // A row already being edited or inserted is left as it is, so earlier values typed
            // into it stay in the same edit.
            if (q->currentRow() != index.row() ||
                (q->state() != db::DataSetState::Edit && q->state() != db::DataSetState::Insert)) {
                if (!beginEdit(index.row()))
                    throw db::Abort();
            }
            writeEditText(index.column(), value.toString());
        });
    }
    if (role != Qt::CheckStateRole)
        return false;
    GridColumn *c = m_columns.at(index.column());
    db::Field *f = fieldOf(index.column());
    db::Query *q = dataSet();
    if (!c->isCheckBox() || c->isReadOnly() || m_readOnly || !f || !q)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    return guard(this, [&] {
        if (q->currentRow() != index.row())
            q->setCurrentRow(index.row());
        if (!m_source->edit())
            return;
        f->setAsString(checked ? c->valueChecked() : c->valueUnchecked());
        // Posting comes before the handler, so onEditValueChanged finds the new value stored; a
        // failing post skips the handler.
        q->post();
        if (c->onEditValueChanged)
            c->onEditValueChanged(c, sourceRow(index.row()));
    });
}

// The first call after a change computes the whole footer in one go, and later calls for other
// columns read the cache. Values 10, null and 5 give a sum of 15 and a count of 3. A closed
// dataset, an unresolved sum column or a column out of range gives 0.
double DataSetModel::footerValue(int column) const
{
    if (!m_footerValid) {
        m_footer.assign(size_t(m_columns.size()), 0.0);
        db::Query *q = dataSet();
        if (q) {
            const int rows = q->rowCount();
            for (int i = 0; i < m_columns.size(); ++i) {
                const int f = m_fieldIndex[size_t(i)];
                switch (m_columns.at(i)->footerKind()) {
                case FooterKind::Count:
                    m_footer[size_t(i)] = rows;
                    break;
                case FooterKind::Sum:
                    if (f >= 0)
                        for (int r = 0; r < rows; ++r) {
                            const QVariant v = q->valueAt(r, f);
                            if (!v.isNull())
                                m_footer[size_t(i)] += v.toDouble();
                        }
                    break;
                case FooterKind::None:
                    break;
                }
            }
        }
        m_footerValid = true;
    }
    return column >= 0 && size_t(column) < m_footer.size() ? m_footer[size_t(column)] : 0.0;
}

QString DataSetModel::footerText(int column) const
{
    GridColumn *c = m_columns.value(column);
    if (!c || c->footerKind() == FooterKind::None)
        return {};
    return formatFloat(c->footerFormat(), footerValue(column));
}

} // namespace ui

/*
 * Shows the detail records of expanded master records in child tables laid over the master's
 * viewport, kept in m_tables by master record number. Almost everything ends in layout(): laid out
 * rows, scrolling, column and viewport resizes and resets of a detail table's model lead there,
 * and it drops, makes, sizes and places the tables. The row under a master row only reserves
 * space, its height set to fit the table floating above it. The tables read the detail view's
 * model, so they are deleted as soon as that view is destroyed.
 */
#include "griddetaillevel.h"

#include "datasetmodel.h"
#include "gridcolumn.h"
#include "griddelegate.h"
#include "griddetailmodel.h"
#include "gridrowsmodel.h"
#include "gridtableview.h"
#include <platform/ui/guard.h>
#include <platform/ui/stylerepository.h>

#include <platform/db/query.h>

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace ui {

namespace {

constexpr int kIndent = 14;
constexpr int kMaxRows = 10;

// "ID; LINE" gives "ID" and "LINE". An empty text gives an empty list, with which matchingRows
// finds no records.
QStringList splitFields(const QString &fields)
{
    QStringList out;
    for (const QString &f : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << f.trimmed();
    return out;
}

} // namespace

GridDetailLevel::GridDetailLevel(GridTableView *master, GridRowsModel *rows, GridTableView *detail,
                                 const QString &masterKeyFields, const QString &detailKeyFields)
    : QObject(master), m_master(master), m_rows(rows), m_detail(detail),
      m_masterKeys(splitFields(masterKeyFields)), m_detailKeys(splitFields(detailKeyFields))
{
    detail->hide();
    ++detail->m_detailOf; // its rows now reach the tables at once
    detail->dataModel()->refresh();
    QTableView *t = master->tableView();
    t->viewport()->installEventFilter(this);
    connect(rows, &GridRowsModel::rowsLaidOut, this, &GridDetailLevel::layout);
    connect(t->verticalScrollBar(), &QScrollBar::valueChanged, this, &GridDetailLevel::layout);
    connect(t->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridDetailLevel::layout);
    connect(t->horizontalHeader(), &QHeaderView::sectionResized, this, &GridDetailLevel::layout);
    // A detail view that goes first takes its tables along (they read its model) and leaves the
    // master without details. Its destroyed() comes before its model goes.
    connect(detail, &QObject::destroyed, this, [this] {
        m_detail = nullptr; // a widget's guards are cleared only after this signal
        for (const QPointer<QTableView> &table : std::as_const(m_tables))
            delete table.data();
        m_tables.clear();
        // m_detail is null by now, so a layout set off by this call returns at once.
        m_rows->setDetailsEnabled(false);
    });
}

GridDetailLevel::~GridDetailLevel()
{
    // Takes back the constructor's increment, unless the detail view went first.
    if (m_detail)
        --m_detail->m_detailOf;
    // The tables are children of the master's viewport, not of this object, so they have to be
    // deleted here. A guard is null where Qt has deleted the table already.
    for (const QPointer<QTableView> &t : std::as_const(m_tables))
        delete t.data();
}

QVariantList GridDetailLevel::keyValues(int record) const
{
    QVariantList values;
    for (const QString &f : m_masterKeys)
        values << m_master->dataModel()->value(record, f);
    return values;
}

// Scans the detail dataset with the same match the table's model uses, so the count equals the
// rows a table would show.
int GridDetailLevel::detailRecordCount(int record) const
{
    if (!m_detail)
        return 0;
    return int(
        GridDetailModel::matchingRows(*m_detail->dataModel(), m_detailKeys, keyValues(record))
            .size());
}

// The caller must store the result in m_tables, or layout() neither places nor deletes it. Model
// and delegate are children of the table and go with it.
QTableView *GridDetailLevel::createTable(int record)
{
    QTableView *master = m_master->tableView();
    auto *t = new QTableView(master->viewport());
    t->setObjectName(m_detail->objectName() + QStringLiteral("_Table%1").arg(record));
    auto *model = new GridDetailModel(m_detail->dataModel(), m_detailKeys, keyValues(record), t);
    t->setModel(model);
    auto *delegate = new GridDelegate(t);
    delegate->setStyleSheet(m_detail->gridStyleSheet());
    delegate->setDataModel(m_detail->dataModel());
    delegate->setView(t);
    // Held weakly by the hook: without the view or a handler the cell keeps the style it came
    // with.
    QPointer<GridTableView> detail = m_detail;
    delegate->customDraw = [detail, t](int row, int col, GridCellStyle &style) {
        if (detail && detail->onCustomDrawCell)
            guard(t, [&] { detail->onCustomDrawCell(detail, row, detail->column(col), style); });
    };
    t->setItemDelegate(delegate);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setWordWrap(false);
    t->verticalHeader()->hide();
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(master->verticalHeader()->defaultSectionSize());
    t->setFont(master->font());
    for (int i = 0; i < m_detail->columnCount(); ++i) {
        t->setColumnHidden(i, !m_detail->column(i)->isVisible());
        t->setColumnWidth(i, m_detail->column(i)->width());
    }
    // Has to follow setModel, which gives the table its selection model. With no current row
    // recordAt returns -1 and the dataset stays where it is; a record that is already current is
    // not set again.
    connect(t->selectionModel(), &QItemSelectionModel::currentRowChanged, t,
            [this, model](const QModelIndex &current) {
                db::Query *q = m_detail ? m_detail->dataModel()->dataSet() : nullptr;
                const int r = model->recordAt(current.row());
                if (q && r >= 0 && q->currentRow() != r)
                    guard(m_master, [&] { q->setCurrentRow(r); });
            });
    // A refilter can change the number of rows, and with it the height the master row must
    // reserve.
    connect(model, &QAbstractItemModel::modelReset, this, &GridDetailLevel::layout);
    return t;
}

QTableView *GridDetailLevel::table(int record)
{
    QTableView *t = m_tables.value(record).data();
    if (t || !m_detail || !m_rows->isDetailExpanded(record) || m_rows->rowOfRecord(record) < 0)
        return t;
    // asked for before its row came into view: made now and placed with the others
    t = createTable(record);
    // Stored before layout() runs, so that the pass finds this table and does not make a second
    // one.
    m_tables[record] = t;
    layout();
    return t;
}

// An empty table still takes one row, and a long one stops at kMaxRows and scrolls. With a header
// of 20, rows of 18 and a frame of 1, 3 records give 20 + 54 + 2 + 2 = 78 and 25 records give 20 +
// 180 + 2 + 2 = 204.
int GridDetailLevel::tableHeight(int rows, const Measure &m) const
{
    return m.header + qBound(1, rows, kMaxRows) * m.rowHeight + 2 * m.frame + 2;
}

GridDetailLevel::Measure GridDetailLevel::measure(QTableView *table) const
{
    return {table->horizontalHeader()->sizeHint().height(),
            table->verticalHeader()->defaultSectionSize(), table->frameWidth()};
}

// The separator keeps captions apart: "AB", "C" and "A", "BC" give different keys.
QString GridDetailLevel::measureKey() const
{
    QString key = m_master->tableView()->font().key();
    for (GridColumn *c : m_detail->columns())
        key += QLatin1Char('\x1f') + c->caption();
    return key;
}

void GridDetailLevel::layout()
{
    // an expansion walk inside the master's update lays out once, at its end
    if (m_laying || !m_detail || m_master->isUpdating())
        return;
    // Setting row heights below can move the scroll bar, whose signal leads back here; the flag
    // ends that nested call.
    m_laying = true;
    // tables of collapsed (or vanished) records go
    for (auto it = m_tables.begin(); it != m_tables.end();) {
        if (!m_rows->isDetailExpanded(it.key())) {
            delete it.value().data();
            it = m_tables.erase(it);
        } else {
            ++it;
        }
    }
    QTableView *master = m_master->tableView();
    const QRect viewport = master->viewport()->rect();
    // Columns 500 wide in a viewport of 400 give min(486, 386) = 386; the width never falls below
    // 80.
    const int width =
        qMax(80, qMin(master->horizontalHeader()->length() - kIndent, viewport.width() - kIndent));
    // A table is made only when its row comes into view (or it is asked for): the rows of the
    // others take the height their tables will have, measured once on a table of the level.
    const QString key = measureKey();
    if (key != m_measureKey) {
        m_measure.reset();
        m_measureKey = key;
    }
    for (int record : m_rows->expandedDetails()) {
        const int masterRow = m_rows->rowOfRecord(record);
        QTableView *t = m_tables.value(record).data();
        if (masterRow < 0) { // inside a collapsed group
            if (t)
                t->hide();
            continue;
        }
        // Without a measure, the first record outside a collapsed group gets a real table even
        // when out of view; the records after it need only their count.
        if (!t && !m_measure) {
            t = createTable(record);
            m_tables[record] = t;
        }
        if (t && !m_measure)
            m_measure = measure(t);
        const int row = masterRow + 1;
        const int height =
            tableHeight(t ? t->model()->rowCount() : detailRecordCount(record), *m_measure);
        // Leaves two pixels above and two below the table. The height is set only when it differs,
        // which spares the master a relayout on each scroll step.
        if (master->rowHeight(row) != height + 4)
            master->setRowHeight(row, height + 4);
        // Follows the master's horizontal scrolling: scrolled by 30, the table starts at 14 - 30 =
        // -16.
        const QRect r(kIndent - master->horizontalHeader()->offset(),
                      master->rowViewportPosition(row) + 2, width, height);
        const bool shown = r.intersects(viewport);
        if (!t && !shown)
            continue;
        if (!t) {
            t = createTable(record);
            m_tables[record] = t;
        }
        t->setGeometry(r);
        // A table that scrolls out of view is hidden, not deleted, so it keeps its current row and
        // scroll position.
        t->setVisible(shown);
    }
    m_laying = false;
}

// Watches the master's viewport. The event always goes on to it, since QObject::eventFilter
// returns false.
bool GridDetailLevel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        layout();
    return QObject::eventFilter(watched, event);
}

} // namespace ui

/*
 * Shows a window of dataset rows as equal-height slots, one above the other. The slot of the
 * current row holds the live panel with its data-aware controls; the other slots hold frames with
 * labels copied from the panel's layout and filled with that row's texts. A new source, a new row
 * count, a resize and the watch on the data source end in refresh(), which scrolls m_topRow and
 * lays out the slots. Clicks and arrow keys go through moveTo(), which only moves the dataset's
 * current row and leaves the redraw to the watch.
 */
#include "dbctrlgrid.h"

#include "dbcontrol.h"
#include "guard.h"
#include "sourcewatch.h"
#include "panel.h"
#include "vclclass.h"

#include <platform/db/datasource.h>
#include <platform/db/query.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace ui {

DBCtrlGrid::DBCtrlGrid(QWidget *parent, const QString &name)
    : QFrame(parent), Control(this, "TDBCtrlGrid")
{
    registerVclClass("TDBCtrlGrid", "TWinControl");
    setVclClass(this, "TDBCtrlGrid");
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    // refresh() uses the panel and one frame per slot without checking, so both must exist before
    // the first resize event.
    m_panel = new ui::Panel(this, name + QStringLiteral("_Panel"));
    buildSlots();
    resize(300, 200);
}

DBCtrlGrid::~DBCtrlGrid() = default;

db::Query *DBCtrlGrid::dataSet() const
{
    // A missing source and a closed dataset both give nullptr, so callers need a single test.
    if (!m_source || m_source->state() == db::DataSetState::Inactive)
        return nullptr;
    return m_source->dataSet();
}

void DBCtrlGrid::setDataSource(db::DataSource *source)
{
    // Without this the previous source would go on refreshing the grid.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source)
        m_connections = watchDataSource(source, this, [this] { refresh(); });
    refresh();
}

void DBCtrlGrid::setRowCount(int count)
{
    // At least one row, because panelHeight() divides by this count. The frames must be rebuilt
    // before refresh(), which indexes one per row.
    m_rowCount = std::max(1, count);
    buildSlots();
    refresh();
}

int DBCtrlGrid::panelHeight() const
{
    // Integer division: 200 pixels for 3 rows give 66 each, with 2 left over at the bottom. The
    // minimum of 1 protects the division in mousePressEvent().
    return std::max(1, contentsRect().height() / m_rowCount);
}

QWidget *DBCtrlGrid::rowPanel(int slot) const
{
    return slot >= 0 && slot < int(m_slots.size()) ? m_slots[size_t(slot)] : nullptr;
}

void DBCtrlGrid::buildSlots()
{
    // Deleting a frame also deletes the labels it owns.
    for (QWidget *w : m_slots)
        delete w;
    m_slots.clear();
    for (int slot = 0; slot < m_rowCount; ++slot) {
        auto *w = new QFrame(this);
        w->setObjectName(objectName() + QStringLiteral("_Row%1").arg(slot));
        w->setFrameShape(QFrame::StyledPanel);
        // Clicks fall through to the grid, which picks the row by position.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_slots.push_back(w);
    }
}

// Needs an open dataset and an existing row; refresh() calls it only for rows below rowCount().
void DBCtrlGrid::fillSlot(int slot, int row)
{
    QWidget *w = m_slots[size_t(slot)];
    // Drops the labels of the previous fill, which would otherwise pile up under the new ones.
    qDeleteAll(w->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    db::Query *q = dataSet();
    const auto &fields = q->fields();
    for (QWidget *child : m_panel->findChildren<QWidget *>()) {
        auto *dbc = dynamic_cast<DBControl *>(child);
        db::Field *f = dbc ? dbc->field() : nullptr;
        if (!f)
            continue;
        // The position in fields() is the column index for displayTextAt(); a field that is not in
        // this dataset gets no label.
        const auto it = std::find(fields.begin(), fields.end(), f);
        if (it == fields.end())
            continue;
        auto *label = new QLabel(q->displayTextAt(row, int(it - fields.begin())), w);
        label->setObjectName(w->objectName() + QLatin1Char('_') + child->objectName());
        // A control may be nested inside the panel, so its position is mapped to the panel, whose
        // rectangle is the same size as the slot's.
        label->setGeometry(QRect(child->mapTo(m_panel, QPoint(0, 0)), child->size()));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->show();
    }
}

void DBCtrlGrid::refresh()
{
    const QRect area = contentsRect();
    const int h = panelHeight();
    db::Query *q = dataSet();
    const int rows = q ? q->rowCount() : 0;
    const int current = q ? q->currentRow() : -1;
    // Keep the current row in view.
    if (current >= 0) {
        // Scrolls just far enough: with 3 slots from row 0, current row 5 moves the top to 3 and
        // shows rows 3 to 5.
        if (current < m_topRow)
            m_topRow = current;
        else if (current >= m_topRow + m_rowCount)
            m_topRow = current - m_rowCount + 1;
    }
    // When rows disappear the top moves back: 4 rows in 3 slots allow at most 1. The inner max
    // keeps the upper bound from going below 0.
    m_topRow = std::clamp(m_topRow, 0, std::max(0, rows - m_rowCount));
    bool panelShown = false;
    for (int slot = 0; slot < m_rowCount; ++slot) {
        const QRect r(area.left(), area.top() + slot * h, area.width(), h);
        const int row = m_topRow + slot;
        QWidget *w = m_slots[size_t(slot)];
        // Without a current row the panel takes the first slot.
        if (row == current || (current < 0 && slot == 0)) {
            m_panel->setGeometry(r);
            panelShown = true;
            w->hide();
        } else if (row < rows) {
            w->setGeometry(r);
            fillSlot(slot, row);
            w->show();
        } else {
            w->hide();
        }
    }
    m_panel->setVisible(panelShown);
}

void DBCtrlGrid::moveTo(int row)
{
    db::Query *q = dataSet();
    // Rows outside the dataset are ignored, so Up on the first row and Down on the last do
    // nothing.
    if (q && row >= 0 && row < q->rowCount() && row != q->currentRow())
        q->setCurrentRow(row);
}

void DBCtrlGrid::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    refresh();
}

void DBCtrlGrid::mousePressEvent(QMouseEvent *event)
{
    // With slots 66 high, a press 140 pixels down gives slot 2; one in the leftover pixels gives 3
    // and is ignored when there are 3 rows.
    const int slot = (event->position().toPoint().y() - contentsRect().top()) / panelHeight();
    if (slot >= 0 && slot < m_rowCount)
        guard(this, [&] { moveTo(m_topRow + slot); });
    QFrame::mousePressEvent(event);
}

void DBCtrlGrid::keyPressEvent(QKeyEvent *event)
{
    db::Query *q = dataSet();
    if (q && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        guard(this, [&] { moveTo(q->currentRow() + step); });
        // Accepted even when the row cannot move, so the arrows do not pass on to the parent.
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace ui

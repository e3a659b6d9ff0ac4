#pragma once

#include <platform/ui/control.h>

#include <QFrame>
#include <QPointer>

#include <vector>

class QLabel;

namespace db {
class DataSource;
class Query;
} // namespace db

namespace ui {

class Panel;

/// A data-aware control grid (TDBCtrlGrid): one panel per row of a data source's dataset,
/// rowCount() of them stacked. The data-aware controls placed on panel() sit on the current row;
/// every other visible row is painted as a look-alike of the panel: each data-aware control drawn
/// as its kind of control (edit, memo, check box, combo, radio group, label) showing that row's
/// value, the other controls as they are, in the same places. The look-alikes are QLabels named
/// "<grid>_Row<slot>_<control>" whose text is the value they show. A click on a row makes it
/// current; Up/Down move.
class DBCtrlGrid : public QFrame, public Control
{
    Q_OBJECT
public:
    explicit DBCtrlGrid(QWidget *parent, const QString &name = {});
    ~DBCtrlGrid() override;

    db::DataSource *dataSource() const { return m_source; }
    void setDataSource(db::DataSource *source);

    /// The panel that carries the data-aware controls of the current row.
    ui::Panel *panel() const { return m_panel; }

    int rowCount() const { return m_rowCount; }
    /// Number of rows shown at once (at least 1).
    void setRowCount(int count);
    /// Height of one row panel.
    int panelHeight() const;

    /// The dataset row shown in the first slot.
    int topRow() const { return m_topRow; }
    /// The read-only row panel of a slot (hidden for the current row's slot and past the end).
    QWidget *rowPanel(int slot) const;

    /// Lays the panels out again and repaints the other rows (called on every notification;
    /// call it after placing controls on panel()).
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    db::Query *dataSet() const;
    void buildSlots();
    void fillSlot(int slot, int row);
    void addLookAlikes(QWidget *slot, QWidget *parent, int row);
    void moveTo(int row);

    QPointer<db::DataSource> m_source;
    ui::Panel *m_panel;
    std::vector<QWidget *> m_slots;
    std::vector<QMetaObject::Connection> m_connections;
    int m_rowCount = 3;
    int m_topRow = 0;
};

} // namespace ui

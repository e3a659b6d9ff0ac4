/*
 * Shows several dataset rows at once with a single set of real controls: the live panel is moved
 * onto the current row's slot, and the other slots hold painted copies. A source notification, a
 * resize or a new row count ends in refresh(), which scrolls, places the panel and rebuilds the
 * copies slot by slot. Each copy gets its row's value by row number when it is built, but asks the
 * live control for style, font and palette when it paints. Clicks and arrow keys change just the
 * dataset's current row; the redraw comes from the notification that follows.
 */
#include "dbctrlgrid.h"

#include "dbcontrol.h"
#include "fieldtext.h"
#include "sourcewatch.h"
#include <platform/ui/guard.h>
#include <platform/ui/panel.h>
#include <platform/ui/vclclass.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>

#include "dbcheckbox.h"
#include "dbcombobox.h"
#include "dbcurrencyedit.h"
#include "dblookupcombobox.h"
#include "dbradiogroup.h"
#include <platform/ui/formats.h>

#include <platform/db/field.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOption>
#include <QTextEdit>

#include <algorithm>

namespace ui {

namespace {

// Static repeats the live control together with its children, Container only the control's own
// surface; the other looks are drawn from the row's value.
enum class Look { Static, Container, Edit, Memo, CheckBox, ComboBox, RadioGroup, Label };

/// One control of another row, painted as the control would paint that row's value. Its text
/// is the value shown.
class LookAlike : public QLabel
{
public:
    // The slot owns the copy as its Qt parent, so deleting the slot or its direct labels deletes
    // the copy.
    LookAlike(QWidget *slot, QWidget *control, const QString &name, Look look, const QString &text,
              const QRect &place)
        : QLabel(text, slot), m_control(control), m_look(look)
    {
        setObjectName(name);
        setPalette(control->palette());
        setFont(control->font());
        setGeometry(place);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child added to a parent that is already visible stays hidden until it is shown.
        show();
    }
    Qt::CheckState checkState = Qt::Unchecked;
    // Index of the radio button drawn as on; -1 leaves them all off.
    int chosen = -1;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void paintEdit(QPainter &p, QLineEdit *edit) const;
    void paintMemo(QPainter &p, QFrame *memo) const;
    void paintCheckBox(QPainter &p, QCheckBox *box) const;
    void paintComboBox(QPainter &p, QComboBox *combo) const;
    void paintRadioGroup(QPainter &p, RadioGroup *group) const;

    // Becomes null when the live control is deleted first; paintEvent() then draws nothing.
    QPointer<QWidget> m_control;
    Look m_look;
};

// Focus and hover belong to the live row only.
template <typename Option> void initFrom(Option &opt, const QWidget *control, const QRect &rect)
{
    opt.initFrom(control);
    // initFrom() took the live control's rectangle; the copy paints in its own coordinates.
    opt.rect = rect;
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
}

void LookAlike::paintEvent(QPaintEvent *)
{
    QWidget *c = m_control;
    if (!c)
        return;
    QPainter p(this);
    p.setFont(c->font());
    // The background the control fills itself (its Color).
    if (c->autoFillBackground() && m_look != Look::Static && m_look != Look::Container)
        p.fillRect(rect(), c->palette().brush(c->backgroundRole()));
    switch (m_look) {
    case Look::Static:
        c->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        break;
    case Look::Container:
        // Children are left out because addLookAlikes() makes a separate copy for each of them.
        c->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        break;
    case Look::Edit:
        paintEdit(p, static_cast<QLineEdit *>(c));
        break;
    case Look::Memo:
        paintMemo(p, static_cast<QFrame *>(c));
        break;
    case Look::CheckBox:
        paintCheckBox(p, static_cast<QCheckBox *>(c));
        break;
    case Look::ComboBox:
        paintComboBox(p, static_cast<QComboBox *>(c));
        break;
    case Look::RadioGroup:
        paintRadioGroup(p, static_cast<RadioGroup *>(c));
        break;
    case Look::Label: {
        auto *label = static_cast<QLabel *>(c);
        c->style()->drawItemText(
            &p, label->contentsRect(),
            int(QStyle::visualAlignment(layoutDirection(), label->alignment())), c->palette(),
            c->isEnabled(), text(), QPalette::WindowText);
        break;
    }
    }
}

void LookAlike::paintEdit(QPainter &p, QLineEdit *edit) const
{
    // A hidden line edit set up as the control paints the text exactly where the control would.
    static QPointer<QLineEdit> twin;
    // One twin serves all copies. It is a child of the copy painted last and dies with it; the
    // QPointer then turns null and the next paint makes a new twin.
    if (!twin) {
        twin = new QLineEdit;
        twin->setAttribute(Qt::WA_DontShowOnScreen);
        twin->setFocusPolicy(Qt::NoFocus);
    }
    twin->setParent(const_cast<LookAlike *>(this));
    twin->hide();
    twin->setFont(edit->font());
    twin->setPalette(edit->palette());
    twin->setFrame(edit->hasFrame());
    twin->setAlignment(edit->alignment());
    twin->setTextMargins(edit->textMargins());
    twin->setReadOnly(edit->isReadOnly());
    twin->setEnabled(edit->isEnabled());
    twin->setLayoutDirection(edit->layoutDirection());
    twin->resize(size());
    twin->setText(text());
    // setText() leaves the cursor at the end, which would scroll a long text; position 0 shows its
    // beginning.
    twin->setCursorPosition(0);
    twin->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground);
}

// Paints the ground, the frame and then the wrapped text. Lines that do not fit are cut off by the
// clip, and no scroll bar is drawn.
void LookAlike::paintMemo(QPainter &p, QFrame *memo) const
{
    QStyleOptionFrame opt;
    initFrom(opt, memo, rect());
    opt.frameShape = memo->frameShape();
    opt.lineWidth = memo->lineWidth();
    opt.midLineWidth = memo->midLineWidth();
    if (memo->frameShadow() == QFrame::Sunken)
        opt.state |= QStyle::State_Sunken;
    else if (memo->frameShadow() == QFrame::Raised)
        opt.state |= QStyle::State_Raised;
    const QRect inside = memo->contentsRect();
    p.fillRect(inside, memo->palette().brush(QPalette::Base));
    memo->style()->drawControl(QStyle::CE_ShapedFrame, &opt, &p, memo);
    p.setPen(memo->palette().color(QPalette::Text));
    p.setClipRect(inside);
    // The margin of 4 on each side turns an inside of 100 by 60 into a text area of 92 by 52.
    p.drawText(inside.adjusted(4, 4, -4, -4), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap),
               text());
}

void LookAlike::paintCheckBox(QPainter &p, QCheckBox *box) const
{
    QStyleOptionButton opt;
    initFrom(opt, box, rect());
    opt.text = box->text();
    opt.icon = box->icon();
    opt.iconSize = box->iconSize();
    // The style option does not carry over the live box's check state, so the row's own state is
    // the one that shows.
    opt.state |= checkState == Qt::Checked     ? QStyle::State_On
                 : checkState == Qt::Unchecked ? QStyle::State_Off
                                               : QStyle::State_NoChange;
    box->style()->drawControl(QStyle::CE_CheckBox, &opt, &p, box);
}

void LookAlike::paintComboBox(QPainter &p, QComboBox *combo) const
{
    QStyle *style = combo->style();
    QStyleOptionComboBox opt;
    initFrom(opt, combo, rect());
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.currentText = text();
    opt.iconSize = combo->iconSize();
    opt.subControls = QStyle::SC_All;
    // No active part, so the arrow is not drawn as pressed or hovered.
    opt.activeSubControls = QStyle::SC_None;
    style->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, combo);
    // The complex control paints the frame and arrow but no text; a fixed list needs the label
    // element for that.
    if (!opt.editable) {
        style->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p, combo);
        return;
    }
    // An editable box shows its text in its edit field.
    const QRect field =
        style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    p.setPen(combo->palette().color(QPalette::Text));
    p.drawText(field.adjusted(2, 0, -2, 0), int(Qt::AlignLeft | Qt::AlignVCenter), text());
}

void LookAlike::paintRadioGroup(QPainter &p, RadioGroup *group) const
{
    QStyleOptionGroupBox box;
    initFrom(box, group, rect());
    box.text = group->title();
    box.lineWidth = 1;
    box.midLineWidth = 0;
    box.textAlignment = Qt::Alignment(group->alignment());
    box.textColor = group->palette().color(QPalette::WindowText);
    box.subControls = QStyle::SC_GroupBoxFrame |
                      (box.text.isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
    if (group->isFlat())
        box.features |= QStyleOptionFrame::Flat;
    group->style()->drawComplexControl(QStyle::CC_GroupBox, &box, &p, group);
    // Relies on button ids being item indexes, since both the loop counter and chosen are indexes.
    const QButtonGroup *buttons = group->findChild<QButtonGroup *>();
    for (int i = 0; buttons && i < int(group->items().size()); ++i) {
        QAbstractButton *b = buttons->button(i);
        if (!b || b->isHidden())
            continue;
        QStyleOptionButton opt;
        // mapTo() gives the button's place within the group, which is also its place within the
        // copy, as both have the same size.
        initFrom(opt, b, QRect(b->mapTo(group, QPoint(0, 0)), b->size()));
        opt.text = b->text();
        opt.state |= i == chosen ? QStyle::State_On : QStyle::State_Off;
        b->style()->drawControl(QStyle::CE_RadioButton, &opt, &p, b);
    }
}

// values is a list separated by semicolons; blanks around an entry and letter case do not count,
// so "S; Sim" matches "sim".
bool matchesOneOf(const QString &values, const QString &text)
{
    for (const QString &v : values.split(QLatin1Char(';')))
        if (v.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The look of a data-aware control for one row's value, as the control would show it.
LookAlike *lookAlikeOf(QWidget *slot, QWidget *control, const db::Query &q, int row)
{
    // The caller has already checked that the control is data-aware and has a field, so neither is
    // tested here.
    auto *dbc = dynamic_cast<DBControl *>(control);
    const int column = dbc->field()->index();
    const QVariant value = q.valueAt(row, column);
    const QString name = slot->objectName() + QLatin1Char('_') + control->objectName();
    // The origin is provisional: addLookAlikes() moves the copy to its place on the panel.
    const QRect place(QPoint(), control->size());
    if (auto *box = qobject_cast<DBCheckBox *>(control)) {
        // NULL and a value found in neither list stay partially checked, which a box without a
        // third state shows as unchecked. With "S;1" as the checked values, "1" is checked, while
        // "X" in neither list ends up partial or unchecked.
        Qt::CheckState state = Qt::PartiallyChecked;
        if (!value.isNull()) {
            // A Boolean field decides by its value alone; the checked and unchecked lists are for
            // other kinds.
            if (dbc->field()->kind() == db::FieldKind::Boolean)
                state = value.toBool() ? Qt::Checked : Qt::Unchecked;
            else if (matchesOneOf(box->valueChecked(), value.toString()))
                state = Qt::Checked;
            else if (matchesOneOf(box->valueUnchecked(), value.toString()))
                state = Qt::Unchecked;
        }
        if (state == Qt::PartiallyChecked && !box->isTristate())
            state = Qt::Unchecked;
        auto *l = new LookAlike(slot, control, name, Look::CheckBox, value.toString(), place);
        l->checkState = state;
        return l;
    }
    if (auto *lookup = qobject_cast<DBLookupComboBox *>(control)) {
        QString shown;
        const db::Query *list = lookup->listSource() ? lookup->listSource()->dataSet() : nullptr;
        const db::Field *key = list ? list->findField(lookup->keyField()) : nullptr;
        const db::Field *text = list ? list->findField(lookup->listField()) : nullptr;
        // Keys are compared as text, so the integer 7 matches the string "7". The first matching
        // row wins; a NULL value, a missing list or an unknown key leaves the text empty.
        for (int r = 0; key && text && !value.isNull() && r < list->rowCount(); ++r)
            if (list->valueAt(r, key->index()).toString() == value.toString()) {
                shown = fieldText(*text, list->valueAt(r, text->index()), true);
                break;
            }
        return new LookAlike(slot, control, name, Look::ComboBox, shown, place);
    }
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        QString shown = value.toString();
        // A fixed list can show only its own items, so a value that is not among them appears
        // blank.
        if (!combo->isEditable() && combo->findText(shown) < 0)
            shown.clear();
        return new LookAlike(slot, control, name, Look::ComboBox, shown, place);
    }
    if (auto *group = qobject_cast<RadioGroup *>(control)) {
        // values() runs parallel to items(): with values A, B, C a field holding "B" gives index
        // 1, the second button. A value not in the list gives -1, no button on.
        const QStringList keys = group->values().isEmpty() ? group->items() : group->values();
        auto *l = new LookAlike(slot, control, name, Look::RadioGroup, value.toString(), place);
        l->chosen = value.isNull() ? -1 : int(keys.indexOf(value.toString()));
        return l;
    }
    // Must come before the QLineEdit test: this class is a line edit too and would lose its own
    // display format there.
    if (auto *currency = qobject_cast<DBCurrencyEdit *>(control)) {
        // The same order of formats as in DBCurrencyEdit::fieldText(), so a copy reads like the
        // live edit out of focus.
        const QString format = !currency->displayFormat().isEmpty() ? currency->displayFormat()
                                                                    : dbc->field()->displayFormat();
        const QString shown = value.isNull() ? QString() : formatFloat(format, value.toDouble());
        return new LookAlike(slot, control, name, Look::Edit, shown, place);
    }
    const QString shown = fieldText(q.field(column), q.valueAt(row, column), true);
    if (qobject_cast<QLineEdit *>(control))
        return new LookAlike(slot, control, name, Look::Edit, shown, place);
    // A memo shows the plain value instead of the formatted field text.
    if (qobject_cast<QPlainTextEdit *>(control) || qobject_cast<QTextEdit *>(control))
        return new LookAlike(slot, control, name, Look::Memo, value.toString(), place);
    return new LookAlike(slot, control, name, Look::Label, shown, place);
}

// Searches at any depth. DBControl is not a QObject, so findChildren() cannot look for it and each
// widget is cast instead.
bool hasDataAwareDescendant(const QWidget *w)
{
    for (QWidget *child : w->findChildren<QWidget *>())
        if (dynamic_cast<DBControl *>(child))
            return true;
    return false;
}

} // namespace

DBCtrlGrid::DBCtrlGrid(QWidget *parent, const QString &name)
    : QFrame(parent), Control(this, "TDBCtrlGrid")
{
    registerVclClass("TDBCtrlGrid", "TWinControl");
    setVclClass(this, "TDBCtrlGrid");
    // Set before buildSlots(), which derives the slot names from it.
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    m_panel = new ui::Panel(this, name + QStringLiteral("_Panel"));
    buildSlots();
    // Comes last because a resize leads to refresh(), which needs the panel and the slots.
    resize(300, 200);
}

DBCtrlGrid::~DBCtrlGrid() = default;

db::Query *DBCtrlGrid::dataSet() const
{
    // An inactive source counts as no dataset, so callers have just one case to test: a null
    // pointer.
    if (!m_source || m_source->state() == db::DataSetState::Inactive)
        return nullptr;
    return m_source->dataSet();
}

void DBCtrlGrid::setDataSource(db::DataSource *source)
{
    // Without this the former source would go on refreshing the grid.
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
    // At least 1, because panelHeight() divides by it.
    m_rowCount = std::max(1, count);
    // refresh() indexes the slots up to m_rowCount, so they must be rebuilt before it runs.
    buildSlots();
    refresh();
}

int DBCtrlGrid::panelHeight() const
{
    // The division drops the remainder: 200 pixels for 3 rows give 66 each, with 2 left empty at
    // the bottom. The minimum of 1 lets mousePressEvent() divide by the result.
    return std::max(1, contentsRect().height() / m_rowCount);
}

QWidget *DBCtrlGrid::rowPanel(int slot) const
{
    return slot >= 0 && slot < int(m_slots.size()) ? m_slots[size_t(slot)] : nullptr;
}

void DBCtrlGrid::buildSlots()
{
    // Deleting a slot also deletes the copies in it.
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

void DBCtrlGrid::fillSlot(int slot, int row)
{
    QWidget *w = m_slots[size_t(slot)];
    // Copies of nested controls are direct children of the slot as well, so this shallow search
    // finds them all.
    qDeleteAll(w->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    addLookAlikes(w, m_panel, row);
}

void DBCtrlGrid::addLookAlikes(QWidget *slot, QWidget *parent, int row)
{
    // Not null here: refresh() fills a slot only for a row that the query has.
    db::Query *q = dataSet();
    // Children come in stacking order, so the copies overlap as the controls do, and a container's
    // copy lies beneath those of its children.
    for (QObject *o : parent->children()) {
        auto *child = qobject_cast<QWidget *>(o);
        // isHidden() is true only for a control that is itself hidden. Testing isVisible() would
        // also drop every child while the panel or the grid is not on screen.
        if (!child || child->isHidden() || child->isWindow())
            continue;
        // Measured from the panel at any depth: an edit at (10, 5) in a box at (20, 30) lands at
        // (30, 35), as the copies are not nested.
        const QRect place(child->mapTo(m_panel, QPoint(0, 0)), child->size());
        const QString name = slot->objectName() + QLatin1Char('_') + child->objectName();
        auto *dbc = dynamic_cast<DBControl *>(child);
        if (dbc && dbc->field() && dbc->fieldLink()->dataSet() == q) {
            lookAlikeOf(slot, child, *q, row)->setGeometry(place);
        } else if (dbc || !hasDataAwareDescendant(child)) {
            // A control bound elsewhere, or one that shows the same on every row.
            new LookAlike(slot, child, name, Look::Static, QString(), place);
        } else {
            // A container of data-aware controls: its own look, then its children's.
            new LookAlike(slot, child, name, Look::Container, QString(), place);
            addLookAlikes(slot, child, row);
        }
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
        // Scrolls no further than needed: with 3 slots and top row 0, current row 5 makes the top
        // row 3, so rows 3 to 5 show.
        if (current < m_topRow)
            m_topRow = current;
        else if (current >= m_topRow + m_rowCount)
            m_topRow = current - m_rowCount + 1;
    }
    // Keeps the slots full after rows disappear: 10 rows in 3 slots allow a top row of at most 7.
    // With fewer rows than slots the upper bound is 0, never negative.
    m_topRow = std::clamp(m_topRow, 0, std::max(0, rows - m_rowCount));
    bool panelShown = false;
    for (int slot = 0; slot < m_rowCount; ++slot) {
        const QRect r(area.left(), area.top() + slot * h, area.width(), h);
        const int row = m_topRow + slot;
        QWidget *w = m_slots[size_t(slot)];
        // Without a current row the live panel stays in the first slot, so its controls remain on
        // view.
        if (row == current || (current < 0 && slot == 0)) {
            m_panel->setGeometry(r);
            panelShown = true;
            w->hide();
        } else if (row < rows) {
            // Other rows stand on the same ground as the panel.
            w->setPalette(m_panel->palette());
            w->setAutoFillBackground(m_panel->autoFillBackground());
            w->setGeometry(r);
            fillSlot(slot, row);
            w->show();
        } else {
            w->hide();
        }
    }
    m_panel->setVisible(panelShown);
}

// Rows out of range are ignored, so Up on the first row and Down on the last do nothing. The
// current row is not set again either.
void DBCtrlGrid::moveTo(int row)
{
    db::Query *q = dataSet();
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
    // With rows 66 high, a click 140 below the top gives slot 2. One at 199 falls in the leftover
    // strip and gives slot 3, which the range check rejects for 3 rows.
    const int slot = (event->position().toPoint().y() - contentsRect().top()) / panelHeight();
    // A slot is relative to the scroll position: slot 2 under top row 4 is dataset row 6.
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
        // Accepted even when the row cannot move, so the key does not travel on to the parent at
        // either end.
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace ui

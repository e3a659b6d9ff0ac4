#include "fieldlink.h"

#include <platform/ui/guard.h>

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>

namespace ui {

bool keyChangesText(const QKeyEvent *e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
        e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) ||
        e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteStartOfWord))
        return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint() &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

FieldLink::FieldLink(QWidget *widget) : QObject(widget), m_widget(widget)
{
    // Installed after the control's own hooks, so it runs first: the field is written before
    // the control's OnExit sees it.
    widget->installEventFilter(this);
}

FieldLink::~FieldLink()
{
    leaveSource();
}

void FieldLink::setDataSource(db::DataSource *source)
{
    if (m_source == source)
        return;
    leaveSource();
    m_source = source;
    if (m_source)
        connectSource();
    reload();
}

void FieldLink::connectSource()
{
    db::DataSource *s = m_source;
    // told of the whole record and of its own field only: a source may feed a hundred controls
    m_watchId = s->watchField(this, m_fieldName, [this](db::Field *f) {
        if (m_storing)
            return;
        if (!f || f == field())
            fieldChanged();
    });
    // A change of state alone shows nothing new: every one that changes the record's values
    // (a post, a cancel, an open or close, the dataset gone) tells the whole record after it.
    m_connections << connect(s, &QObject::destroyed, this, [this] { fieldChanged(); });
    m_handlerId = s->addUpdateDataHandler(this, [this] { store(); });
    m_handlerActive = m_hearsKept = true;
}

void FieldLink::followState()
{
    if (!m_source)
        return;
    // Told again the values it held, a control showing a data field, or none, finds nothing new;
    // one waiting to be shown waits on unless it may no longer wait.
    const bool active = m_modified;
    const bool hears = m_modified || m_shownCalculated || (m_stale && !(mayDefer && mayDefer()));
    if (active != m_handlerActive && m_handlerId) {
        m_source->setUpdateDataHandlerActive(m_handlerId, active);
        m_handlerActive = active;
    }
    if (hears != m_hearsKept && m_watchId) {
        m_source->setWatchHearsKeptRecord(m_watchId, hears);
        m_hearsKept = hears;
    }
}

void FieldLink::setModified(bool modified)
{
    m_modified = modified;
    followState();
}

void FieldLink::leaveSource()
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (m_source && m_handlerId)
        m_source->removeUpdateDataHandler(m_handlerId);
    if (m_source && m_watchId)
        m_source->removeFieldWatch(m_watchId);
    m_handlerId = 0;
    m_watchId = 0;
    m_source = nullptr;
}

void FieldLink::release()
{
    m_widget->removeEventFilter(this);
    leaveSource();
    m_modified = false;
    m_stale = false;
    load = nullptr;
    write = nullptr;
    mayDefer = nullptr;
}

void FieldLink::setDataField(const QString &name)
{
    m_fieldName = name;
    m_lookedUpIn = nullptr;
    if (m_source && m_watchId)
        m_source->setWatchedField(m_watchId, name);
    reload();
}

db::Query *FieldLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

db::Field *FieldLink::field() const
{
    db::Query *q = dataSet();
    if (!q || !q->isActive() || m_fieldName.isEmpty())
        return nullptr;
    // asked at every load, store and key press: looked up by name once per field set
    if (q != m_lookedUpIn || q->fieldSetId() != m_lookedUpSet) {
        m_lookedUp = q->findField(m_fieldName);
        m_lookedUpIn = q;
        m_lookedUpSet = q->fieldSetId();
    }
    return m_lookedUp;
}

bool FieldLink::isReadOnly() const
{
    db::Field *f = field();
    return m_readOnly || !f || f->isReadOnly() || !m_source->isEnabled();
}

bool FieldLink::isEditing() const
{
    if (!m_source)
        return false;
    const db::DataSetState s = m_source->state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

bool FieldLink::edit()
{
    refresh();
    if (isReadOnly())
        return false;
    return m_source->edit();
}

void FieldLink::reload()
{
    m_modified = false;
    m_stale = false;
    show();
}

void FieldLink::show()
{
    if (!load) {
        followState();
        return;
    }
    // taken before the load: a write the load itself causes (an OnChange) loads again and is
    // then what the control shows
    db::Field *f = field();
    m_shownField = f;
    m_shownCalculated = f && f->isCalculated();
    m_shownSet = f ? dataSet()->fieldSetId() : 0;
    m_shown = f ? f->value() : QVariant();
    m_shownFormat = f ? f->displayFormat() : QString();
    noteStamps(f);
    load();
    followState();
}

void FieldLink::noteStamps(const db::Field *f)
{
    const db::Query *q = f ? dataSet() : nullptr;
    m_shownRecordStamp = q ? q->recordStamp() : 0;
    m_shownValueStamp = q ? q->valueStamp(f->index()) : 0;
}

bool FieldLink::showsCurrentValue()
{
    if (m_modified || m_stale)
        return false;
    db::Field *f = field(); // its dataset is m_lookedUpIn
    if (!f || f != m_shownField || m_lookedUpSet != m_shownSet ||
        f->displayFormat() != m_shownFormat)
        return false;
    // Neither the record nor the field changed since the value was taken: it is the same.
    const db::Query *q = m_lookedUpIn;
    if (!f->isCalculated() && q->recordStamp() == m_shownRecordStamp &&
        q->valueStamp(f->index()) == m_shownValueStamp)
        return true;
    const QVariant v = f->value();
    if (v.isNull() != m_shown.isNull() || v.metaType() != m_shown.metaType() || v != m_shown)
        return false;
    noteStamps(f);
    return true;
}

void FieldLink::fieldChanged()
{
    // A write of the value it shows, a post or a scroll to a row of the same value changes
    // nothing on screen.
    if (showsCurrentValue())
        return;
    // Already waiting to be shown (so neither shown nor focused since): it waits on.
    if (m_stale && load && mayDefer && mayDefer())
        return;
    // A focused control is the one the user works in: it always shows what it holds.
    if (load && mayDefer && !m_widget->isVisible() && mayDefer() && !m_widget->hasFocus()) {
        m_modified = false;
        m_stale = true;
        followState();
        return;
    }
    reload();
}

void FieldLink::refresh()
{
    if (!m_stale)
        return;
    m_stale = false;
    // Catching up on changes made while hidden is no change of its own: the control's change
    // events (OnChange) ran, or had no handler, when the field changed.
    const QSignalBlocker quiet(m_widget);
    show();
}

void FieldLink::store()
{
    if (!m_modified || m_storing)
        return;
    db::Field *f = field();
    if (!f || !isEditing() || !write)
        return;
    m_storing = true;
    try {
        write();
    } catch (...) {
        m_storing = false;
        throw;
    }
    m_storing = false;
    m_modified = false;
    m_stale = false;
    show();
}

bool FieldLink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Paint: // a hidden control rendered (grab) shows what it holds too
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            refresh();
            break;
        default:
            break;
        }
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            if (!guard(m_widget, [this] { store(); })) {
                // The text stays as typed and the control gets the focus back; its OnExit
                // does not run.
                QPointer<QWidget> w = m_widget;
                QTimer::singleShot(0, w, [w] {
                    if (w)
                        w->setFocus(Qt::OtherFocusReason);
                });
                return true;
            }
            m_stale = false;
            show(); // the display form of the value (formats differ while focused)
        } else if (event->type() == QEvent::FocusIn) {
            if (!m_modified && load) {
                m_stale = false;
                show();
            } else {
                refresh();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui

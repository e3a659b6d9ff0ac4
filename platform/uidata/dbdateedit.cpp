/*
 * Keeps a masked date text in step with a field and a drop-down calendar. Typed text passes
 * through typedDate() on its way to the field, while a calendar choice goes through setDate(),
 * which asks for edit, sets the text and stores it at once. With focus the text uses the edit date
 * format; without it, the field's display format if there is one.
 */
#include "dbdateedit.h"

#include "fieldtext.h"

#include <platform/ui/datedropdown.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/formats.h>
#include <platform/ui/guard.h>

#include <platform/db/error.h>
#include <platform/db/field.h>

#include <QFocusEvent>
#include <QKeyEvent>

namespace ui {

DBDateEdit::DBDateEdit(QWidget *parent, const QString &name)
    : DBDateEdit(parent, name, "TDBDateEdit")
{}

DBDateEdit::DBDateEdit(QWidget *parent, const QString &name, const QByteArray &vclClass)
    : DBEdit(parent, name, vclClass),
      m_dropDown(new DateDropDown(
          this,
          [this] {
              const QDateTime d = date();
              return d.isValid() ? d.date() : QDate();
          },
          [this](const QDate &d) { guard(this, [&] { setDate(QDateTime(d, QTime())); }); },
          [this] { fire(onCloseUp); }))
{
    // The base constructor has loaded the field already, but virtual calls made there do not reach
    // this class's overrides.
    loadField(); // in the date mask now that this class can say so
}

QString DBDateEdit::editMaskFor(const db::Field *field) const
{
    // The field's own mask wins, focused or not.
    if (field && !field->editMask().isEmpty())
        return field->editMask();
    // The display format cannot live in the mask: it shows only while the date is not edited.
    if (field && !field->displayFormat().isEmpty() && !hasFocus())
        return QString();
    return dateEditMask();
}

QString DBDateEdit::fieldText(const db::Field &field, bool editing) const
{
    const QDateTime v = field.asDateTime();
    if (field.isNull() || !v.isValid())
        return {};
    if (!editing && !field.displayFormat().isEmpty())
        return formatDateTime(field.displayFormat(), v);
    return formatDateTime(editDateFormat(), v);
}

void DBDateEdit::writeText(db::Field &field, const QString &text)
{
    setFieldDateText(field, typedDate(text));
}

QDateTime DBDateEdit::date() const
{
    const std::optional<QDateTime> d = parseDateTime(typedDate(text()));
    return d ? *d : QDateTime();
}

void DBDateEdit::setDate(const QDateTime &date)
{
    const QString shown = date.isValid() ? formatDateTime(editDateFormat(), date) : QString();
    if (!m_link->field()) {
        setText(shown);
        return;
    }
    // Asked before the text changes, so a refusal leaves the old date showing.
    if (!beginChange())
        return;
    setText(shown);
    m_link->setModified();
    // Comes after setText(), because the link's write callback reads the text of the edit.
    m_link->store();
}

void DBDateEdit::showCalendar()
{
    // Only a bound edit is held back; without a field the calendar opens regardless of the link.
    if (m_link->field() && m_link->isReadOnly())
        return;
    m_dropDown->show();
}

void DBDateEdit::chooseInCalendar(const QDate &date)
{
    m_dropDown->choose(date);
}

QCalendarWidget *DBDateEdit::calendar() const
{
    return m_dropDown->calendar();
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    // The drop-down sees each key first; what it handles never reaches the text.
    if (m_dropDown->handleKey(event)) {
        event->accept();
        return;
    }
    DBEdit::keyPressEvent(event);
}

void DBDateEdit::focusInEvent(QFocusEvent *event)
{
    DBEdit::focusInEvent(event);
    selectDateOnEntry(this, event);
}

void DBDateEdit::focusOutEvent(QFocusEvent *event)
{
    DBEdit::focusOutEvent(event);
    noteDateEditLeft(this, event);
}

} // namespace ui

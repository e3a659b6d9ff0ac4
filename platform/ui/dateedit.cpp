/*
 * Turns masked text into a date and back, with the box's text as the only store of the value.
 * Reading strips the mask's blanks before parsing; writing formats the date. The drop-down calls
 * back into these same two paths. Focus handling pairs two free functions through a property on
 * the edit: leaving records the reason, and the next entry reads it to decide whether to select.
 */
#include "dateedit.h"

#include "datedropdown.h"
#include "formats.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>

namespace ui {

DateEdit::DateEdit(QWidget *parent, const QString &name) : DateEdit(parent, name, "TcxDateEdit") {}

// The drop-down takes the edit as QObject parent, so Qt deletes it.
DateEdit::DateEdit(QWidget *parent, const QString &name, const QByteArray &vclClass)
    : Edit(parent, name, vclClass),
      m_dropDown(new DateDropDown(
          this, [this] { return date(); }, [this](const QDate &d) { setDate(d); },
          [this] { fire(onCloseUp); }))
{
    setEditMask(dateEditMask());
}

QDate DateEdit::date() const
{
    const std::optional<QDateTime> d = parseDateTime(typedDate(text()));
    return d ? d->date() : QDate();
}

void DateEdit::setDate(const QDate &date)
{
    // With a valid date, Qt reads the null time as midnight.
    setText(date.isValid() ? formatDateTime(editDateFormat(), QDateTime(date, QTime()))
                           : QString());
}

void DateEdit::showCalendar()
{
    m_dropDown->show();
}

void DateEdit::chooseInCalendar(const QDate &date)
{
    m_dropDown->choose(date);
}

QCalendarWidget *DateEdit::calendar() const
{
    return m_dropDown->calendar();
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    // The opening keys are consumed even when a read-only edit keeps the calendar shut.
    if (m_dropDown->handleKey(event)) {
        event->accept();
        return;
    }
    Edit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    Edit::focusInEvent(event);
    selectDateOnEntry(this, event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    Edit::focusOutEvent(event);
    // The control's event filter has already fired onExit, so its handler sees the text as typed;
    // text that doesn't parse stays unchanged.
    noteDateEditLeft(this, event);
    // "1/2/26" reads as 01/02/2026 and shows so once left.
    if (const QDate d = date(); d.isValid())
        setDate(d);
}

QString typedDate(const QString &text)
{
    // Places of the mask left blank ("1 /2 /2026") are digits not typed; the blank between
    // a date and its time stays.
    static const QRegularExpression blanks(QStringLiteral("\\s+(?=[^\\d\\s])|(?<=[^\\d\\s])\\s+"));
    // "1 /2 /26  " becomes "1/2/26": the pattern drops blanks beside a slash, trimmed() the
    // trailing ones.
    return QString(text).remove(blanks).trimmed();
}

namespace {
// Unset, this reads as false, so a first window activation selects.
constexpr const char *leftWithWindow = "ui_leftWithWindow";
}

void selectDateOnEntry(QLineEdit *edit, const QFocusEvent *event)
{
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
        return;
    case Qt::ActiveWindowFocusReason:
        // Back from another window the selection stays as it was; the first control of a
        // window that shows is entered.
        if (edit->property(leftWithWindow).toBool())
            return;
        break;
    default:
        break;
    }
    edit->selectAll();
}

void noteDateEditLeft(QLineEdit *edit, const QFocusEvent *event)
{
    edit->setProperty(leftWithWindow, event->reason() == Qt::ActiveWindowFocusReason ||
                                          event->reason() == Qt::PopupFocusReason);
}

} // namespace ui

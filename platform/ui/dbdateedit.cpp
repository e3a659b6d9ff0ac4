/*
 * Turns a date-time field into text and back, and offers a drop-down calendar as a second way to
 * enter the date. With a field bound, setDate() and a calendar choice take the same path:
 * beginChange(), new text, setModified(), store(). Without a field they only change the text,
 * which date() parses again on each call.
 */
#include "dbdateedit.h"

#include "formats.h"
#include "guard.h"

#include <platform/db/error.h>
#include <platform/db/field.h>

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>

namespace ui {

DBDateEdit::DBDateEdit(QWidget *parent, const QString &name) : DBDateEdit(parent, name, "TDBDateEdit") {}

DBDateEdit::DBDateEdit(QWidget *parent, const QString &name, const QByteArray &vclClass)
    : DBEdit(parent, name, vclClass)
{
    QAction *button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("dropDown"));
    connect(button, &QAction::triggered, this, [this] { showCalendar(); });
}

QString DBDateEdit::fieldText(const db::Field &field, bool editing) const
{
    const QDateTime v = field.asDateTime();
    if (field.isNull() || !v.isValid())
        return {};
    // While editing, the short date is used even if the field has a display format.
    if (!editing && !field.displayFormat().isEmpty())
        return formatDateTime(field.displayFormat(), v);
    return formatDateTime(formatSettings().shortDateFormat, v);
}

void DBDateEdit::writeText(db::Field &field, const QString &text)
{
    const QString t = text.trimmed();
    // Blank text clears the field instead of being parsed.
    if (t.isEmpty()) {
        field.clear();
        return;
    }
    const std::optional<QDateTime> d = parseDateTime(t);
    // Throws before the field is touched, so it keeps its old value.
    if (!d)
        throw db::UsageError(QStringLiteral("'%1' não é uma data válida").arg(t));
    field.setAsDateTime(*d);
}

QDateTime DBDateEdit::date() const
{
    const std::optional<QDateTime> d = parseDateTime(text().trimmed());
    return d ? *d : QDateTime();
}

void DBDateEdit::setDate(const QDateTime &date)
{
    // An invalid date is shown as empty text.
    const QString shown = date.isValid() ? formatDateTime(formatSettings().shortDateFormat, date) : QString();
    if (!m_link->field()) {
        setText(shown);
        return;
    }
    // Asked before the text changes, so a refusal leaves the edit as it was.
    if (!beginChange())
        return;
    setText(shown);
    m_link->setModified();
    m_link->store();
}

void DBDateEdit::showCalendar()
{
    // Built on first use, then kept as a child of the edit and reused.
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        // A popup is a window of its own, which is why the move below needs global coordinates.
        m_calendar->setWindowFlags(Qt::Popup);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &d) { chooseInCalendar(d); });
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &d) { chooseInCalendar(d); });
    }
    const QDateTime current = date();
    // Empty or unreadable text opens the calendar on today.
    m_calendar->setSelectedDate(current.isValid() ? current.date() : QDate::currentDate());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
}

void DBDateEdit::chooseInCalendar(const QDate &date)
{
    // The choice can also come from code before any calendar was created.
    if (m_calendar)
        m_calendar->hide();
    guard(this, [&] {
        if (m_link->field()) {
            // Leaves the lambda, so a refused change neither alters the text nor fires onCloseUp.
            if (!beginChange())
                return;
            // Qt turns the invalid QTime of a valid date into midnight.
            setText(formatDateTime(formatSettings().shortDateFormat, QDateTime(date, QTime())));
            m_link->setModified();
            m_link->store();
        } else {
            setText(formatDateTime(formatSettings().shortDateFormat, QDateTime(date, QTime())));
        }
        fire(onCloseUp);
    });
}

} // namespace ui

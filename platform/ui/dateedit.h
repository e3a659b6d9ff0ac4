#pragma once

#include "edit.h"

#include <QDate>

class QCalendarWidget;

namespace ui {

class DateDropDown;

/// A date edit with a drop-down calendar (TcxDateEdit). The date is typed into the mask of the
/// short date ("17122026" or "17/12/2026" give 17/12/2026; a two-digit year falls in
/// 1950..2049) or chosen in the calendar; the box may be empty. Entering it by keyboard or code
/// selects the whole date, so typing replaces it. OnChange runs on every change of the text;
/// OnCloseUp when the calendar that dropped down closes, after the chosen date is shown.
class DateEdit : public Edit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent, const QString &name = {});

    /// The date; invalid when the box is empty or its text is no valid date.
    QDate date() const;
    /// Shows the date; an invalid date empties the box.
    void setDate(const QDate &date);
    bool isEmpty() const { return !date().isValid(); }

    /// Drops the calendar down (the button, Alt+Down and F4 do it).
    void showCalendar();
    /// Chooses date in the calendar, as a click on it.
    void chooseInCalendar(const QDate &date);
    /// The calendar; nullptr until it first drops down.
    QCalendarWidget *calendar() const;

    NotifyEvent onCloseUp;

protected:
    DateEdit(QWidget *parent, const QString &name, const QByteArray &vclClass);
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    DateDropDown *m_dropDown;
};

/// Entering a date edit by keyboard or code (or as the first control of a window that shows)
/// selects its date, so what is typed replaces it; a click places the cursor, and coming back
/// from another window or the calendar keeps the selection. Date edits call both.
void selectDateOnEntry(QLineEdit *edit, const QFocusEvent *event);
void noteDateEditLeft(QLineEdit *edit, const QFocusEvent *event);
/// The text of a date edit as a date to read: blank places of the mask dropped.
QString typedDate(const QString &text);

} // namespace ui

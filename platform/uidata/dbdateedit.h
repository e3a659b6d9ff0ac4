#pragma once

#include "dbedit.h"

#include <QDateTime>

class QCalendarWidget;

namespace ui {

class DateDropDown;

/// A data-aware date edit (TDBDateEdit): the date is typed into the mask of the short date
/// ("17122026" or "17/12/2026"; two-digit years allowed) or chosen from the calendar that drops
/// down from its button (Alt+Down, F4); the empty box stores NULL. Out of focus it shows the
/// field's DisplayFormat when it has one, else the short date. Entering it by keyboard or code
/// selects the date, so typing replaces it. Without a data source it works as a plain date edit
/// (date()/setDate()). OnCloseUp runs when the calendar that dropped down closes, after the
/// chosen date went to the field.
class DBDateEdit : public DBEdit
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent, const QString &name = {});

    /// The date shown (invalid when empty or not a date).
    QDateTime date() const;
    /// Shows date; when bound, writes it to the field (the dataset goes into edit).
    void setDate(const QDateTime &date);

    /// Drops the calendar down (the button does it).
    void showCalendar();
    /// Chooses date in the calendar, as a click on it (for the keyboard and tests).
    void chooseInCalendar(const QDate &date);
    /// The calendar; nullptr until it first drops down.
    QCalendarWidget *calendar() const;

    NotifyEvent onCloseUp;

protected:
    DBDateEdit(QWidget *parent, const QString &name, const QByteArray &vclClass);
    QString fieldText(const db::Field &field, bool editing) const override;
    void writeText(db::Field &field, const QString &text) override;
    QString editMaskFor(const db::Field *field) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    DateDropDown *m_dropDown;
};

/// The DevExpress data-aware date edit (TcxDBDateEdit): the same behaviour, its own class.
class CxDBDateEdit : public DBDateEdit
{
    Q_OBJECT
public:
    explicit CxDBDateEdit(QWidget *parent, const QString &name = {})
        : DBDateEdit(parent, name, "TcxDBDateEdit")
    {}
};

} // namespace ui

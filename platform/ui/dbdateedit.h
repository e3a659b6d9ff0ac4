#pragma once

#include "dbedit.h"

#include <QDateTime>

class QCalendarWidget;

namespace ui {

/// A data-aware date edit (TDBDateEdit): a date typed as dd/mm/yyyy (two-digit years allowed),
/// or chosen from the calendar that drops down from its button; the empty text stores NULL.
/// Shows the field's DisplayFormat when it has one, else the short date. Without a data source
/// it works as a plain date edit (date()/setDate()). OnCloseUp runs when the calendar closes
/// with a choice.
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
    /// Chooses date in the open calendar, as a click on it (for the keyboard and tests).
    void chooseInCalendar(const QDate &date);
    QCalendarWidget *calendar() const { return m_calendar; }

    NotifyEvent onCloseUp;

protected:
    DBDateEdit(QWidget *parent, const QString &name, const QByteArray &vclClass);
    QString fieldText(const db::Field &field, bool editing) const override;
    void writeText(db::Field &field, const QString &text) override;

private:
    QCalendarWidget *m_calendar = nullptr;
};

/// The DevExpress data-aware date edit (TcxDBDateEdit): the same behaviour, its own class.
class CxDBDateEdit : public DBDateEdit
{
    Q_OBJECT
public:
    explicit CxDBDateEdit(QWidget *parent, const QString &name = {})
        : DBDateEdit(parent, name, "TcxDBDateEdit")
    {
    }
};

} // namespace ui

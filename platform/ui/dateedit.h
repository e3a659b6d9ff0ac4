#pragma once

#include "control.h"

#include <QDate>
#include <QDateEdit>

namespace ui {

/// A date edit with a drop-down calendar (TcxDateEdit). The date may be empty (null), which
/// shows a blank box. OnChange runs on every change of the date; OnCloseUp after a date is
/// picked in the calendar.
class DateEdit : public QDateEdit, public Control
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent, const QString &name = {});

    /// The date; invalid when empty.
    QDate date() const;
    /// Sets the date; an invalid date empties the box.
    void setDate(const QDate &date);
    bool isEmpty() const { return !date().isValid(); }

    bool isReadOnly() const override { return QDateEdit::isReadOnly(); }
    void setReadOnly(bool readOnly) override { QDateEdit::setReadOnly(readOnly); }

    NotifyEvent onChange;
    NotifyEvent onCloseUp;

protected:
    DateEdit(QWidget *parent, const QString &name, const QByteArray &vclClass);
};

} // namespace ui

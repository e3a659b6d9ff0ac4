#include "dateedit.h"

#include <QCalendarWidget>
#include <QTimer>

namespace ui {

namespace {
// The lowest date stands for "no date" and is shown blank.
const QDate emptyDate(1752, 9, 14);
} // namespace

DateEdit::DateEdit(QWidget *parent, const QString &name) : DateEdit(parent, name, "TcxDateEdit") {}

DateEdit::DateEdit(QWidget *parent, const QString &name, const QByteArray &vclClass)
    : QDateEdit(parent), Control(this, vclClass)
{
    setObjectName(name);
    setColorRole(QPalette::Base);
    setColor(clWindow);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setMinimumDate(emptyDate);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    QDateEdit::setDate(emptyDate);
    connect(this, &QDateEdit::dateChanged, this, [this] { fire(onChange); });
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this] {
        // After the calendar has closed and the date was set.
        QTimer::singleShot(0, this, [this] { fire(onCloseUp); });
    });
}

QDate DateEdit::date() const
{
    const QDate d = QDateEdit::date();
    return d == emptyDate ? QDate() : d;
}

void DateEdit::setDate(const QDate &date)
{
    QDateEdit::setDate(date.isValid() && date > emptyDate ? date : emptyDate);
}

} // namespace ui

#pragma once

#include <QDate>
#include <QObject>

#include <functional>

class QCalendarWidget;
class QKeyEvent;
class QLineEdit;

namespace ui {

/// The calendar that drops down from a date edit: the button at the right of the edit, Alt+Down
/// or F4 open it; a click (or Enter) on a day chooses it. The edit says which date to show and
/// writes the chosen one; the close-up runs once each time an opened calendar closes, chosen
/// or not, after the choice is written.
class DateDropDown : public QObject
{
    Q_OBJECT
public:
    DateDropDown(QLineEdit *edit, std::function<QDate()> current,
                 std::function<void(const QDate &)> choose, std::function<void()> closeUp);

    void show();
    /// Chooses date as a click on the calendar would (closing it when open).
    void choose(const QDate &date);
    /// True when the key opens the calendar (and it did).
    bool handleKey(const QKeyEvent *event);

    bool isOpen() const { return m_open; }
    /// The calendar; nullptr until it first drops down.
    QCalendarWidget *calendar() const { return m_calendar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    std::function<QDate()> m_current;
    std::function<void(const QDate &)> m_choose;
    std::function<void()> m_closeUp;
    QCalendarWidget *m_calendar = nullptr;
    bool m_open = false;
};

} // namespace ui

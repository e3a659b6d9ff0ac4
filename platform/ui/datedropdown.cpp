#include "datedropdown.h"

#include "qttranslations.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace ui {

DateDropDown::DateDropDown(QLineEdit *edit, std::function<QDate()> current,
                           std::function<void(const QDate &)> choose, std::function<void()> closeUp)
    : QObject(edit), m_edit(edit), m_current(std::move(current)), m_choose(std::move(choose)),
      m_closeUp(std::move(closeUp))
{
    QAction *button = edit->addAction(edit->style()->standardIcon(QStyle::SP_ArrowDown),
                                      QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("dropDown"));
    connect(button, &QAction::triggered, this, [this] { show(); });
}

void DateDropDown::show()
{
    if (m_edit->isReadOnly() || !m_edit->isEnabled())
        return;
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(m_edit);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setLocale(dialogsLocale());
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->installEventFilter(this);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &d) { choose(d); });
        connect(m_calendar, &QCalendarWidget::activated, this,
                [this](const QDate &d) { choose(d); });
    }
    const QDate current = m_current();
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_calendar->move(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
    m_calendar->show();
    m_open = m_calendar->isVisible();
}

void DateDropDown::choose(const QDate &date)
{
    m_choose(date);
    if (m_calendar && m_calendar->isVisible())
        m_calendar->hide(); // the close-up follows
}

bool DateDropDown::handleKey(const QKeyEvent *event)
{
    const bool opens = event->key() == Qt::Key_F4 ||
                       (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (!opens)
        return false;
    show();
    return true;
}

bool DateDropDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_calendar && event->type() == QEvent::Hide && m_open) {
        m_open = false;
        m_closeUp();
    }
    return false;
}

} // namespace ui

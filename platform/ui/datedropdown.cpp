#include "datedropdown.h"

#include "qttranslations.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace ui {

namespace {

/// The arrow of style's drop-downs, decoded once and kept by the style: decoding it again for
/// every date edit costs more than the rest of the edit.
QIcon arrowOf(QStyle *style)
{
    static const char *const kProperty = "norva_dateDropDownArrow";
    const QVariant kept = style->property(kProperty);
    if (kept.metaType().id() == QMetaType::QIcon)
        return *static_cast<const QIcon *>(kept.constData());
    const QIcon icon = style->standardIcon(QStyle::SP_ArrowDown);
    // Typed by its id, the value's type is Qt's own: the style outlives this library when the
    // host unloads the module, and a type of the library's making would be freed with it.
    style->setProperty(kProperty, QVariant(QMetaType(QMetaType::QIcon), &icon));
    return icon;
}

} // namespace

DateDropDown::DateDropDown(QLineEdit *edit, std::function<QDate()> current,
                           std::function<void(const QDate &)> choose, std::function<void()> closeUp)
    : QObject(edit), m_edit(edit), m_current(std::move(current)), m_choose(std::move(choose)),
      m_closeUp(std::move(closeUp))
{
    QAction *button = edit->addAction(arrowOf(edit->style()), QLineEdit::TrailingPosition);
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

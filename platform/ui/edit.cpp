#include "edit.h"

namespace ui {

Edit::Edit(QWidget *parent, const QString &name) : Edit(parent, name, "TEdit") {}

Edit::Edit(QWidget *parent, const QString &name, const QByteArray &vclClass)
    : QLineEdit(parent), Control(this, vclClass)
{
    setObjectName(name);
    setColorRole(QPalette::Base);
    setColor(clWindow);
    connect(this, &QLineEdit::textChanged, this, [this] { fire(onChange); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (m_charCase == CharCase::Normal || !m_mask.isEmpty())
            return;
        const QString cased = m_charCase == CharCase::Upper ? typed.toUpper() : typed.toLower();
        if (cased != typed) {
            const int cursor = cursorPosition();
            QLineEdit::setText(cased);
            setCursorPosition(cursor);
        }
    });
}

QString Edit::text() const
{
    syncDisplay();
    if (m_mask.isEmpty())
        return QLineEdit::text();
    return m_mask.value(displayText());
}

void Edit::setText(const QString &text)
{
    syncDisplay(); // what code sets stays, whatever was waiting to be shown
    if (m_mask.isEmpty()) {
        QLineEdit::setText(text);
        return;
    }
    // Qt fills the input places of the mask in order; a blank there leaves the place empty.
    QString places = m_mask.editText(text);
    places.replace(m_mask.blank(), QLatin1Char(' '));
    QLineEdit::setText(places);
}

void Edit::setEditMask(const QString &mask)
{
    const QString value = text();
    m_mask = EditMask(mask);
    setInputMask(m_mask.qtInputMask());
    setText(value);
}

void Edit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Typing into an empty masked edit starts at its first place.
    if (!m_mask.isEmpty() && text().isEmpty())
        setCursorPosition(0);
}

void Edit::setCharCase(CharCase charCase)
{
    m_charCase = charCase;
}

} // namespace ui

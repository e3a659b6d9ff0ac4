#include "combobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <utility>

namespace ui {

ComboBox::ComboBox(QWidget *parent, const QString &name, Style style)
    : ComboBox(parent, name, style, "TComboBox")
{}

ComboBox::ComboBox(QWidget *parent, const QString &name, Style style, const QByteArray &vclClass)
    : QComboBox(parent), Control(this, vclClass)
{
    setObjectName(name);
    setColorRole(QPalette::Base);
    setStyle(style);
    connect(this, &QComboBox::activated, this, [this] { fire(onChange); });
}

void ComboBox::setStyle(Style style)
{
    m_byCode = true;
    setEditable(style == Style::DropDown);
    if (QLineEdit *line = lineEdit()) {
        line->setReadOnly(m_readOnly);
        connect(line, &QLineEdit::textEdited, this, [this] { fire(onChange); });
    }
    m_byCode = false;
}

QStringList ComboBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << itemText(i);
    return list;
}

void ComboBox::setItems(const QStringList &items)
{
    m_byCode = true;
    clear();
    QStringList list = items;
    if (m_sorted)
        list.sort(Qt::CaseInsensitive);
    addItems(list);
    setCurrentIndex(-1);
    m_byCode = false;
}

void ComboBox::setItemIndex(int index)
{
    setCurrentIndex(index);
}

void ComboBox::setText(const QString &text)
{
    const int index = findText(text);
    if (index >= 0 || !isEditable())
        setCurrentIndex(index);
    if (isEditable())
        setEditText(text);
}

void ComboBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted) {
        const QString current = currentText();
        setItems(items());
        setCurrentIndex(findText(current));
    }
}

void ComboBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (QLineEdit *line = lineEdit())
        line->setReadOnly(readOnly);
}

void ComboBox::showPopup()
{
    if (m_readOnly)
        return;
    QComboBox::showPopup();
    if (view() && view()->isVisible())
        m_droppedDown = true;
}

void ComboBox::hidePopup()
{
    // Qt also calls this when the box itself hides (its window closing or being destroyed)
    // without any list open: only a list that dropped down closes up.
    const bool closing = std::exchange(m_droppedDown, false);
    QComboBox::hidePopup();
    if (!closing)
        return;
    // Qt closes the list before it makes the clicked item current: the close-up comes after
    // the choice, as the original's (a box destroyed meanwhile drops it).
    QMetaObject::invokeMethod(
        this, [this] { fire(onCloseUp); }, Qt::QueuedConnection);
}

void ComboBox::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace ui

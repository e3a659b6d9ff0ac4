#include "combobox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace ui {

ComboBox::ComboBox(QWidget *parent, const QString &name, Style style)
    : ComboBox(parent, name, style, "TComboBox")
{
}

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
    if (!m_readOnly)
        QComboBox::showPopup();
}

void ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    fire(onCloseUp);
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

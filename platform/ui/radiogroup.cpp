/*
 * Shows a list of captions as radio buttons, with m_index as the truth and the buttons as its
 * picture. Clicks and setters change the fields, then rebuild() brings the buttons into line with
 * them.
 */
#include "radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

RadioGroup::RadioGroup(QWidget *parent, const QString &name, const QString &caption)
    : GroupBox(parent, name, caption, "TRadioGroup"), m_group(new QButtonGroup(this)),
      m_layout(new QGridLayout(this))
{
    // Qt has already checked the clicked button by now, so a read-only group rebuilds to put the
    // mark back on m_index.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_readOnly) {
            rebuild();
            return;
        }
        setItemIndex(id);
    });
}

void RadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    // A choice that falls off a shorter list is cleared without running onClick.
    if (m_index >= items.size())
        m_index = -1;
    rebuild();
}

void RadioGroup::setItemIndex(int index)
{
    if (index < -1 || index >= m_items.size())
        index = -1;
    if (index == m_index) {
        rebuild();
        return;
    }
    m_index = index;
    rebuild();
    fire(onClick);
}

void RadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    rebuild();
}

QString RadioGroup::value() const
{
    if (m_index < 0)
        return {};
    return m_index < m_values.size() ? m_values.at(m_index) : m_items.at(m_index);
}

// Once Values is filled, captions are no longer searched.
void RadioGroup::setValue(const QString &value)
{
    const QStringList &keys = m_values.isEmpty() ? m_items : m_values;
    setItemIndex(keys.indexOf(value));
}

void RadioGroup::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void RadioGroup::setItemEnabled(int index, bool enabled)
{
    if (enabled)
        m_disabledItems.remove(index);
    else
        m_disabledItems.insert(index);
    rebuild();
}

void RadioGroup::rebuild()
{
    const QList<QAbstractButton *> old = m_group->buttons();
    // Buttons are replaced only when their number changes, so a click, which leaves the items
    // alone, does not delete the button that is still sending its signal.
    if (old.size() != m_items.size()) {
        for (QAbstractButton *b : old) {
            m_group->removeButton(b);
            delete b;
        }
        for (int i = 0; i < m_items.size(); ++i) {
            auto *button = new QRadioButton(this);
            m_group->addButton(button, i);
        }
    }
    // Rounded up, and filled column by column: 5 items in 2 columns give 3 rows, so item 3 goes to
    // row 0, column 1.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    // An exclusive group refuses to uncheck its checked button, so index -1 could not clear the
    // choice.
    m_group->setExclusive(false);
    for (int i = 0; i < m_items.size(); ++i) {
        QAbstractButton *b = m_group->button(i);
        b->setText(m_items.at(i));
        b->setChecked(i == m_index);
        b->setEnabled(itemEnabled(i));
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    m_group->setExclusive(true);
}

} // namespace ui

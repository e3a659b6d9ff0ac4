#pragma once

#include "groupbox.h"

#include <QSet>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace ui {

/// A group of radio buttons (TRadioGroup): Items, ItemIndex (-1 = none), Columns, and Values
/// (the stored value of each item, for the data-aware group).
/// OnClick runs when ItemIndex changes, by the user or by code, as in the original.
class RadioGroup : public GroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(QWidget *parent, const QString &name = {}, const QString &caption = {});

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    int itemIndex() const { return m_index; }
    void setItemIndex(int index);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    QStringList values() const { return m_values; }
    void setValues(const QStringList &values) { m_values = values; }
    /// The value of the chosen item (its caption when Values has none); empty when none chosen.
    QString value() const;
    /// Chooses the item with this value (none when no item has it).
    void setValue(const QString &value);

    bool isReadOnly() const override { return m_readOnly; }
    void setReadOnly(bool readOnly) override;

    /// One item's button enabled or not (Buttons[i].Enabled), kept when the items are set again.
    void setItemEnabled(int index, bool enabled);
    bool itemEnabled(int index) const { return !m_disabledItems.contains(index); }

private:
    void rebuild();

    QStringList m_items;
    QStringList m_values;
    int m_index = -1;
    int m_columns = 1;
    bool m_readOnly = false;
    QSet<int> m_disabledItems;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
};

} // namespace ui

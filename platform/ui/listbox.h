#pragma once

#include "control.h"

#include <QListWidget>
#include <QStringList>

namespace ui {

/// A list box (TListBox): Items, Sorted, ItemIndex, MultiSelect, Selected[i]. OnClick when the
/// user picks an item, OnDblClick on a double click.
class ListBox : public QListWidget, public Control
{
    Q_OBJECT

public:
    explicit ListBox(QWidget *parent, const QString &name = {});

    QStringList items() const;
    void setItems(const QStringList &items);
    void addItem(const QString &text) { QListWidget::addItem(text); }
    bool isSorted() const { return isSortingEnabled(); }
    void setSorted(bool sorted);
    int itemIndex() const { return currentRow(); }
    void setItemIndex(int index) { setCurrentRow(index); }
    bool multiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void setMultiSelect(bool multi);
    bool isSelected(int index) const;
    void setSelected(int index, bool selected);
};

} // namespace ui

/*
 * Adapts QListWidget to Control's click events and to access by index. The constructor ties Qt's
 * item signals to the hooks, so clicks on empty space fire neither.
 */
#include "listbox.h"

namespace ui {

ListBox::ListBox(QWidget *parent, const QString &name)
    : QListWidget(parent), Control(this, "TListBox")
{
    setObjectName(name);
    setColorRole(QPalette::Base);
    setColor(clWindow);
    connect(this, &QListWidget::itemClicked, this, [this] { fire(onClick); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { fire(onDblClick); });
}

QStringList ListBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << item(i)->text();
    return list;
}

void ListBox::setItems(const QStringList &items)
{
    clear();
    // With sorting on, the rows may end up in another order than the given list.
    addItems(items);
}

void ListBox::setSorted(bool sorted)
{
    // Switching sorting off leaves the rows in their current order.
    setSortingEnabled(sorted);
    if (sorted)
        sortItems();
}

void ListBox::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                           : QAbstractItemView::SingleSelection);
}

bool ListBox::isSelected(int index) const
{
    // item() returns null for an index out of range, which therefore counts as not selected.
    const QListWidgetItem *it = item(index);
    return it && it->isSelected();
}

void ListBox::setSelected(int index, bool selected)
{
    if (QListWidgetItem *it = item(index))
        it->setSelected(selected);
}

} // namespace ui

/*
 * Builds pop-up menus and ties them to widgets. The tie is a dynamic property on the widget, which
 * popupMenuOf reads back, plus a connection that opens the menu at the requested point.
 */
#include "popupmenu.h"

#include "menuitem.h"
#include "vclclass.h"

#include <QPointer>

namespace ui {

namespace {
constexpr const char *popupProperty = "ui_popupMenu";
}

PopupMenu::PopupMenu(QWidget *parent, const QString &name) : QMenu(parent)
{
    setObjectName(name);
    setVclClass(this, "TPopupMenu");
}

MenuItem *PopupMenu::addItem(const QString &name, const QString &caption,
                             const QKeySequence &shortcut)
{
    auto *item = new MenuItem(this, name, caption, shortcut);
    addAction(item);
    return item;
}

// Plain QActions put in the menu by other means are skipped.
QList<MenuItem *> PopupMenu::items() const
{
    QList<MenuItem *> list;
    for (QAction *a : actions()) {
        if (auto *item = qobject_cast<MenuItem *>(a))
            list << item;
    }
    return list;
}

// The first match in menu order wins when two items share a key.
MenuItem *PopupMenu::itemForKey(int key, Qt::KeyboardModifiers modifiers) const
{
    for (MenuItem *item : items()) {
        if (item->isEnabled() && item->isVisible() && item->matchesKey(key, modifiers))
            return item;
    }
    return nullptr;
}

void setPopupMenu(QWidget *widget, PopupMenu *menu)
{
    // The QPointer turns null when the menu is deleted, so popupMenuOf then gives nullptr and not
    // a dangling pointer.
    widget->setProperty(popupProperty, QVariant::fromValue(QPointer<QObject>(menu)));
    widget->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    // Without this, attaching a second menu would leave the first one opening too; it drops every
    // receiver of this signal.
    QObject::disconnect(widget, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (menu) {
        // With menu as the context object, the connection ends when the menu is deleted.
        QObject::connect(
            widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint &pos) { menu->popup(widget->mapToGlobal(pos)); });
    }
}

PopupMenu *popupMenuOf(const QWidget *widget)
{
    return qobject_cast<PopupMenu *>(
        widget->property(popupProperty).value<QPointer<QObject>>().data());
}

} // namespace ui

#pragma once

#include <QKeySequence>
#include <QList>
#include <QMenu>

namespace ui {

class MenuItem;

/// A pop-up menu (TPopupMenu) with its items as children. Attached to a form or a control
/// (setPopupMenu), it opens on right click and its item shortcuts work while the focus is in
/// that widget: the focused control's menus are tried first, then its parents', then the form's.
class PopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit PopupMenu(QWidget *parent, const QString &name = {});

    /// Adds an item (a caption of "-" adds a separator).
    MenuItem *addItem(const QString &name, const QString &caption,
                      const QKeySequence &shortcut = {});
    QList<MenuItem *> items() const;

    /// The enabled, visible item whose shortcut is this key; nullptr when none.
    MenuItem *itemForKey(int key, Qt::KeyboardModifiers modifiers) const;
};

/// Attaches menu to widget (right click and shortcuts); nullptr detaches.
void setPopupMenu(QWidget *widget, PopupMenu *menu);
PopupMenu *popupMenuOf(const QWidget *widget);

} // namespace ui

#include "menuitem.h"

#include "guard.h"
#include "vclclass.h"

namespace ui {

MenuItem::MenuItem(QObject *parent, const QString &name, const QString &caption,
                   const QKeySequence &shortcut)
    : QAction(parent)
{
    setObjectName(name);
    setVclClass(this, "TMenuItem");
    setCaption(caption);
    setShortcut(shortcut);
    // Shortcuts are dispatched by the form (the control's menus first, then the form's), not by
    // Qt's shortcut map, so two menus of one form may share a key as in the original.
    setShortcutContext(Qt::WidgetShortcut);
    connect(this, &QAction::triggered, this, [this] { click(); });
}

void MenuItem::setCaption(const QString &caption)
{
    // A separator carries no text: the style would draw it beside the line.
    const bool separator = caption == QLatin1String("-");
    setSeparator(separator);
    setText(separator ? QString() : caption);
}

bool MenuItem::matchesKey(int key, Qt::KeyboardModifiers modifiers) const
{
    if (shortcut().isEmpty() || isSeparator())
        return false;
    auto normal = [](int k) { return k == Qt::Key_Enter ? int(Qt::Key_Return) : k; };
    const QKeyCombination wanted = shortcut()[0];
    const Qt::KeyboardModifiers mask =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return normal(int(wanted.key())) == normal(key) &&
           (wanted.keyboardModifiers() & mask) == (modifiers & mask);
}

void MenuItem::click()
{
    if (onClick)
        guard(this, [this] { onClick(this); });
}

} // namespace ui

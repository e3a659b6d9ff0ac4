#pragma once

#include "event.h"

#include <QAction>
#include <QKeySequence>

namespace ui {

/// A menu item (TMenuItem): caption, shortcut, Enabled, Visible, Checked, Tag and OnClick.
/// A caption of "-" makes a separator.
class MenuItem : public QAction
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit MenuItem(QObject *parent, const QString &name = {}, const QString &caption = {},
                      const QKeySequence &shortcut = {});

    QString caption() const { return isSeparator() ? QStringLiteral("-") : text(); }
    void setCaption(const QString &caption);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    /// True when this item's shortcut is the key with these modifiers (Enter and Return alike).
    bool matchesKey(int key, Qt::KeyboardModifiers modifiers) const;

    /// Runs OnClick through the guard (also when the item is disabled, as a call from code).
    void click();

    NotifyEvent onClick;

private:
    int m_tag = 0;
};

} // namespace ui

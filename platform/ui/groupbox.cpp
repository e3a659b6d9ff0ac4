/*
 * Passes Control the class name that identifies the group box; a derived class supplies its own
 * through the second constructor.
 */
#include "groupbox.h"

namespace ui {

GroupBox::GroupBox(QWidget *parent, const QString &name, const QString &caption)
    : GroupBox(parent, name, caption, "TGroupBox")
{}

GroupBox::GroupBox(QWidget *parent, const QString &name, const QString &caption,
                   const QByteArray &vclClass)
    : QGroupBox(parent), Control(this, vclClass)
{
    setObjectName(name);
    setTitle(caption);
}

} // namespace ui

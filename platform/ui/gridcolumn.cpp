/*
 * Creates a grid column as a named child object of its parent.
 */
#include "gridcolumn.h"

namespace ui {

GridColumn::GridColumn(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
}

} // namespace ui

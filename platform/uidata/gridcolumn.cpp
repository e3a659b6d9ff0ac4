/*
 * Names a column's object and lets a handler replace the default editor for a single record.
 */
#include "gridcolumn.h"

namespace ui {

GridColumn::GridColumn(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
}

GridEditProperties *GridColumn::propertiesFor(int record)
{
    GridEditProperties *p = m_properties;
    onGetProperties(this, record, p);
    return p;
}

} // namespace ui

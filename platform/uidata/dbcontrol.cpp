/*
 * Gate for user changes: passes at once while editing, otherwise asks the link to edit.
 */
#include "dbcontrol.h"

#include <platform/ui/guard.h>

#include <QWidget>

namespace ui {

bool DBControl::beginChange()
{
    if (m_link->isEditing() && !m_link->isReadOnly())
        return true;
    bool ok = false;
    guard(m_self, [&] { ok = m_link->edit(); });
    return ok;
}

} // namespace ui

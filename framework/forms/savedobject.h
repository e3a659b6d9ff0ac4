#pragma once

#include <platform/ui/control.h>
#include <platform/ui/event.h>

#include <QPointer>
#include <QString>
#include <QVector>

/// One component changed by a record editor's read-only lock, with the state to put back.
/// Entry 0 of the list keeps the form's own OnShow handler while the lock is in force.
struct TSavedObject
{
    QPointer<QObject> SavedObject;
    /// The component's class name; it selects how the state is put back.
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    ui::NotifyEvent::Function OnShow;
    // Declared by the lock's record, not used by it.
    ui::NotifyEvent::Function OnEnter;
    ui::NotifyEvent::Function OnExit;
    ui::KeyDownEvent::Function OnKeyDown;
};

using TSavedObjects = QVector<TSavedObject>;

namespace framework {

/// Room for entry 0 and 512 locked components; it grows past that, so that no component stays
/// locked for want of a place to record it.
inline constexpr int SavedObjectsRoom = 513;

} // namespace framework

#pragma once

#include <framework/forms/savedobject.h>

#include <functional>

namespace db {
class Query;
}
namespace ui {
class Form;
}

namespace framework {

/// The hook a record editor calls inside its save transaction: false from a save, true from a
/// delete. A plain function, not a member: it reaches its form through the form's instance.
using CommitHook = void (*)(bool deleting);

/// The user's rights as the session's packages answer them (true = denied).
struct EditorRights
{
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;
};

/// Reads the current user's rights on the database "Data_Base". @throw db::Error
EditorRights readEditorRights();

/// One save of the current row of table in one unit of work (db::SaveScope): post, apply the
/// cached updates, onCommit(false), commit, then clear the cache. A block with its own COMMIT
/// that runs inside commits nothing until the save does. On any failure the unit is rolled back,
/// backToEdit runs (the row returns to edit with the typed values, the cache still pending) and
/// the exception passes on. Inside an outer unit the save joins it and its rows are accepted
/// only for that unit (db::Query::commitUpdatesInUnit): rolled back, they are pending again.
void saveRecord(db::Query &table, CommitHook onCommit, const std::function<void()> &backToEdit);

/// One delete of the current row of table in one unit of work: delete, apply, onCommit(true),
/// commit, clear the cache. On a failure the unit is rolled back, cancelAll runs (the row comes
/// back) and the exception passes on.
void deleteRecord(db::Query &table, CommitHook onCommit, const std::function<void()> &cancelAll);

/// Cancels the row when table is still in insert or edit state (after the modal display).
void cancelRowInEdit(db::Query *table);

/// True when table has pending cached updates or its current row was changed.
bool hasChangesToSave(const db::Query *table);

/// True when the focused control of form is a data-aware control of table holding typing not
/// yet handed to its field (the field gets it only when the focus leaves).
bool focusedControlHasTyping(const ui::Form &form, const db::Query *table);

/// The read-only lock: keeps the form's OnShow handler in entry 0 and detaches it, disables
/// every component of exactly the class "TSpeedButton" (but keepButton) and "TMenuItem" (but
/// keepItem), makes every "TDBGrid" read-only, recording each one with its state. A lock already
/// in force is undone first, so that its locked states are never recorded as the ones to put back.
void lockForReading(ui::Form &form, TSavedObjects &saved, int &count, const QObject *keepButton,
                    const QObject *keepItem);

/// Undoes the lock: entry 0 gives the form its OnShow handler back, every other entry in use
/// gets its recorded state; count becomes 0.
void undoLock(ui::Form &form, TSavedObjects &saved, int &count);

/// Makes the focused control hand its value to its field and run its exit check once: its
/// OnExit (detached only on a data-aware edit) is held back while the focus leaves, run once,
/// then re-attached and the focus given back (its OnEnter held back: the user never left it).
/// anyControl false (generation 2): only a
/// data-aware edit is handled. The handler's exception passes on (a failed exit check stops
/// the save).
void runExitOnce(ui::Form &form, bool anyControl);

} // namespace framework

namespace framework {

/// Shows form modally; afterwards (also when the display fails) a row of table still in insert
/// or edit state is cancelled, so that nothing is written without a save.
void showModalCancellingTheRow(ui::Form &form, db::Query *table);

} // namespace framework

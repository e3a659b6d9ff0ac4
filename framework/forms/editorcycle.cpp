#include <framework/forms/editorcycle.h>

#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/control.h>
#include <platform/ui/form.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/vclclass.h>
#include <platform/uidata/dbcontrol.h>
#include <platform/uidata/fieldlink.h>
#include <shell/U_NORVA.h>

#include <QWidget>

#include <algorithm>

namespace framework {

namespace {

const QString kSpeedButton = QStringLiteral("TSpeedButton");
const QString kMenuItem = QStringLiteral("TMenuItem");
const QString kDBGrid = QStringLiteral("TDBGrid");

// Own Enabled state, whatever the parents' state.
bool ownEnabled(const QObject *object)
{
    if (auto *w = qobject_cast<const QWidget *>(object))
        return ui::ownEnabled(w);
    if (auto *item = qobject_cast<const ui::MenuItem *>(object))
        return item->isEnabled();
    return true;
}

void setOwnEnabled(QObject *object, bool enabled)
{
    if (auto *w = qobject_cast<QWidget *>(object))
        w->setEnabled(enabled);
    else if (auto *item = qobject_cast<ui::MenuItem *>(object))
        item->setEnabled(enabled);
}

// Components of another form (a sub-form created with this form as owner) are its own to lock.
// Menus are windows of their own in Qt, so the test is the nearest form, not the nearest window.
bool belongsTo(const QObject *object, const ui::Form &form)
{
    for (const QObject *o = object->parent(); o; o = o->parent()) {
        if (auto *f = qobject_cast<const ui::Form *>(o))
            return f == &form;
    }
    return false;
}

TSavedObject &entry(TSavedObjects &saved, int index)
{
    if (saved.size() <= index)
        saved.resize(std::max<qsizetype>(index + 1, SavedObjectsRoom));
    return saved[index];
}

} // namespace

EditorRights readEditorRights()
{
    db::Query q;
    q.setSql(QStringLiteral(
        "SELECT NVL(pkg_norva.get_NO_INSERT(),0) NO_INSERT, NVL(pkg_norva.get_NO_UPDATE(),0) "
        "NO_UPDATE, NVL(pkg_norva.get_NO_DELETE(),0) NO_DELETE from DUAL"));
    q.open();
    EditorRights rights;
    rights.noInsert = q.fieldByName(QStringLiteral("NO_INSERT")).asFloat() == 1;
    rights.noUpdate = q.fieldByName(QStringLiteral("NO_UPDATE")).asFloat() == 1;
    rights.noDelete = q.fieldByName(QStringLiteral("NO_DELETE")).asFloat() == 1;
    return rights;
}

namespace {

// One unit of work on table's database: write, apply the cached updates, the hook, commit,
// then clear the cache; on a failure roll back, undo, pass the exception on. A save joined to an
// outer unit accepts its cache only for that unit: when the unit rolls back, the rows are
// pending again and the user can save them again.
void runUnit(db::Query &table, const std::function<void()> &write, CommitHook onCommit,
             bool deleting, const std::function<void()> &undo)
{
    db::SaveScope scope(table.database());
    try {
        write();
        table.applyUpdates();
        if (onCommit)
            onCommit(deleting);
        scope.commit();
    } catch (...) {
        scope.rollback();
        undo();
        throw;
    }
    if (scope.isOutermost())
        table.commitUpdates();
    else
        table.commitUpdatesInUnit(scope);
}

} // namespace

void saveRecord(db::Query &table, CommitHook onCommit, const std::function<void()> &backToEdit)
{
    runUnit(
        table, [&] { table.post(); }, onCommit, false, backToEdit);
}

void deleteRecord(db::Query &table, CommitHook onCommit, const std::function<void()> &cancelAll)
{
    runUnit(
        table, [&] { table.deleteRecord(); }, onCommit, true, cancelAll);
}

void cancelRowInEdit(db::Query *table)
{
    if (table &&
        (table->state() == db::DataSetState::Insert || table->state() == db::DataSetState::Edit))
        table->cancel();
}

bool hasChangesToSave(const db::Query *table)
{
    return table && (table->updatesPending() || RegistroAlterado(table));
}

bool focusedControlHasTyping(const ui::Form &form, const db::Query *table)
{
    for (QWidget *w = form.activeControl(); w && w != &form; w = w->parentWidget()) {
        if (auto *c = dynamic_cast<ui::DBControl *>(w))
            return c->fieldLink()->isModified() && c->fieldLink()->dataSet() == table;
    }
    return false;
}

void lockForReading(ui::Form &form, TSavedObjects &saved, int &count, const QObject *keepButton,
                    const QObject *keepItem)
{
    if (count > 0)
        undoLock(form, saved, count);
    entry(saved, 0) = TSavedObject{};
    entry(saved, 0).OnShow = form.onShow.take();
    count = 1;
    const QList<QObject *> components = form.findChildren<QObject *>();
    for (QObject *c : components) {
        if (!belongsTo(c, form))
            continue;
        const QString cls = QString::fromLatin1(ui::vclClassName(c));
        const bool lockable = (cls == kSpeedButton && c != keepButton) ||
                              (cls == kMenuItem && c != keepItem) || cls == kDBGrid;
        if (!lockable)
            continue;
        TSavedObject &e = entry(saved, count++);
        e = TSavedObject{};
        e.SavedObject = c;
        e.SavedClass = cls;
        if (cls == kDBGrid) {
            ui::Control *grid = ui::control(c);
            e.ReadOnly = grid->isReadOnly();
            grid->setReadOnly(true);
        } else {
            e.Enabled = ownEnabled(c);
            setOwnEnabled(c, false);
        }
    }
}

void undoLock(ui::Form &form, TSavedObjects &saved, int &count)
{
    for (int i = 0; i < count && i < saved.size(); ++i) {
        TSavedObject &e = saved[i];
        if (i == 0) {
            form.onShow = e.OnShow;
            continue;
        }
        if (!e.SavedObject)
            continue;
        if (e.SavedClass == kSpeedButton || e.SavedClass == kMenuItem)
            setOwnEnabled(e.SavedObject, e.Enabled);
        else if (e.SavedClass == kDBGrid)
            ui::control(e.SavedObject)->setReadOnly(e.ReadOnly);
    }
    count = 0;
}

void runExitOnce(ui::Form &form, bool anyControl)
{
    QWidget *active = form.activeControl();
    if (!active)
        return;
    const bool isDBEdit = ui::inheritsVcl(active, "TDBEdit");
    if (!isDBEdit && !anyControl)
        return;
    ui::Control *control = ui::control(active);
    ui::NotifyEvent::Function exit;
    if (isDBEdit && control)
        exit = control->onExit.take();
    QPointer<QWidget> kept(active);
    auto giveBack = [&] {
        if (!kept)
            return;
        if (isDBEdit && control)
            control->onExit = exit;
        if (control ? control->canFocus() : kept->isEnabled() && kept->isVisible()) {
            // The user never left the control: its enter handler would run again on the row
            // about to be saved ("Valor Produtos" clears the products when entered).
            ui::NotifyEvent::Function enter = control ? control->onEnter.take() : nullptr;
            form.setActiveControl(kept);
            if (control)
                control->onEnter = enter;
        }
    };
    try {
        // A text the field refuses stops the command here, with one message: the focus-out
        // would show it and let the command go on to fail on the same text again.
        if (auto *data = dynamic_cast<ui::DBControl *>(active))
            data->fieldLink()->store();
        form.setActiveControl(nullptr);
        if (exit)
            exit(active);
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

} // namespace framework

namespace framework {

void showModalCancellingTheRow(ui::Form &form, db::Query *table)
{
    try {
        form.showModal();
    } catch (...) {
        cancelRowInEdit(table);
        throw;
    }
    cancelRowInEdit(table);
}

} // namespace framework

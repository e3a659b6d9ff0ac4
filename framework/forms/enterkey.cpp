/*
 * Decides what Enter does in a form, from the rule chosen at installation and the control that has
 * the focus. installEnterKey routes the form's key presses to handleEnterKey, which either moves
 * on and clears the key, or returns with the key intact so that the control still receives it.
 */
#include <framework/forms/enterkey.h>

#include <platform/ui/form.h>
#include <platform/ui/vclclass.h>
#include <platform/uidata/dbgrid.h>

namespace framework {

namespace {

// The focus may sit on a child of the grid (its cell editor), so look up the parents.
ui::DBGrid *activeDataGrid(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (ui::inheritsVcl(w, "TDBGrid"))
            return qobject_cast<ui::DBGrid *>(w);
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// Climbs from the focused widget past widgets that have no VCL class name, since the focus may sit
// on an inner part of a memo. The first named class that is not a memo ends the search.
bool isMemo(QWidget *control)
{
    for (QWidget *w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (ui::inheritsVcl(w, "TCustomMemo") || ui::inheritsVcl(w, "TcxCustomMemo"))
            return true;
        if (ui::vclClassName(w).size() > 0)
            return false;
    }
    return false;
}

} // namespace

void handleEnterKey(ui::Form *form, QChar &key, EnterKeyRule rule)
{
    if (key != QLatin1Char('\r'))
        return;
    QWidget *active = form->activeControl();
    // Tested before the grid lookup, because under this rule a grid must give up Enter as well.
    if (rule == EnterKeyRule::AlwaysNextControl) {
        key = QChar();
        form->selectNext();
        return;
    }
    if (ui::DBGrid *grid = activeDataGrid(active)) {
        grid->selectNextColumn();
        return;
    }
    switch (rule) {
    case EnterKeyRule::MemoMoves:
        key = QChar();
        form->selectNext();
        break;
    case EnterKeyRule::MemoKeeps:
        if (isMemo(active))
            return;
        key = QChar();
        form->selectNext();
        break;
    case EnterKeyRule::Filter5:
        if (!active)
            return;
        // Cleared before the attempt, so that Enter stays swallowed even when moving on throws.
        key = QChar();
        try {
            form->selectNext();
        } catch (...) {
            // The filter dialogs ignore a failure of moving on.
        }
        break;
    case EnterKeyRule::AlwaysNextControl:
        break;
    }
}

void installEnterKey(ui::Form *form, EnterKeyRule rule)
{
    form->setKeyPreview(true);
    form->onKeyPress = [form, rule](QObject *, QChar &key) { handleEnterKey(form, key, rule); };
}

} // namespace framework

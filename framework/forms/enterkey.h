#pragma once

#include <QChar>

namespace ui {
class Form;
}

namespace framework {

/// The Enter-key conventions of the base forms (one per group of bases sharing a behaviour).
enum class EnterKeyRule {
    /// TF_Single_Form, TF_EntryGrid5, TF_Print_Form: a memo also moves on.
    MemoMoves,
    /// TF_Single_Form5, TF_DetailGrid2, TF_DetailGrid5, TFilter, TF_Print_Form5: a memo keeps
    /// Enter for a new line.
    MemoKeeps,
    /// TF_EntryGrid2: every control, grids too, moves the focus.
    AlwaysNextControl,
    /// TFilter5: moves only when a control is active; a failure of that step is ignored.
    Filter5,
};

/// Handles one key of a form's key preview under rule. Enter in a data grid selects the next
/// column (from the last back to the first) and leaves the key to the grid; elsewhere it moves
/// the focus to the next control in tab order and swallows the key, as the rule says.
void handleEnterKey(ui::Form *form, QChar &key, EnterKeyRule rule);

/// Installs handleEnterKey as the form's OnKeyPress and turns its key preview on.
void installEnterKey(ui::Form *form, EnterKeyRule rule);

} // namespace framework

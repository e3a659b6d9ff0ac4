#pragma once

#include <Qt>

namespace ui {

/// Item roles the grid models answer beyond Qt's own.
enum GridRole {
    /// The dataset row of a display row (-1 for a group row).
    SourceRowRole = Qt::UserRole + 1,
    /// What the row is (GridRowKind as int).
    RowKindRole,
    /// The field's text as edited (without the display format; the mask places it).
    EditTextRole,
    /// The field's edit mask in Qt's input-mask form (empty for none).
    InputMaskRole,
    /// Group rows, and records of a view with a detail level: 1 expanded, 0 collapsed.
    ExpandedRole,
};

/// Kinds of display rows of a table view.
enum class GridRowKind { Record, Group, Detail };

} // namespace ui

#pragma once

// The refusal a user reads: a message box, then the silent abort (db::Abort) that ends the action
// without a second message. Every check that refuses with a box goes through here.

#include "dialogs.h"

#include <QString>

#include <functional>

namespace ui {

/// The box (title empty: the kind's), then db::Abort.
[[noreturn]] void refuse(MessageKind kind, const QString &text, const QString &title = {});
/// The same with `afterMessage` run once the box is closed, before the abort (the focus given
/// back to the refused control).
[[noreturn]] void refuse(MessageKind kind, const QString &text,
                         const std::function<void()> &afterMessage, const QString &title = {});

} // namespace ui

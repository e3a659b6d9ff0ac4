#pragma once

class QEvent;

namespace ui::detail {

/// Installs (once per application) the filter that runs, for the key events of the focused
/// control: the pop-up menu shortcuts, then the key events of the form (key preview) and of the
/// control in the original's order. Forms and controls call it when they are created.
void installKeyDispatcher();
/// Deletes the filter; the next form or control installs it again.
void releaseKeyDispatcher();

/// True for the key event the dispatcher delivers to the control after it ran the key events
/// (and for that event travelling on to the parents): the control's own hooks skip it.
bool isDispatchedKey(const QEvent *event);

} // namespace ui::detail

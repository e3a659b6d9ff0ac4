#pragma once

namespace ui {

/// The hourglass while an action runs; the cursor comes back when the guard goes, also when
/// the action throws. Guards nest.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    /// Restores the cursor before the guard goes (idempotent).
    void restore();

private:
    bool m_active = true;
};

} // namespace ui

#pragma once

#include "ui_localeguard.h"
#include "ui_memoryclipboard.h"
#include "ui_scripteddialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ui::test {

/// Base fixture of screen tests: the offscreen application, scripted dialogs, a memory
/// clipboard, pt_BR, Portuguese as the active language and the default exception handler.
/// TearDown fails the test for expected dialogs that never appeared and closes what is open.
class ScreenTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedDialogs &dialogs() { return *m_dialogs; }
    MemoryClipboard &clipboard() { return *m_clipboard; }

private:
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::shared_ptr<MemoryClipboard> m_clipboard;
    std::shared_ptr<ui::Dialogs> m_previousDialogs;
    std::shared_ptr<ui::Clipboard> m_previousClipboard;
    std::optional<LocaleGuard> m_locale;
};

} // namespace ui::test

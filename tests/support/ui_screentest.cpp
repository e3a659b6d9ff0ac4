/*
 * Swaps the process-wide dialogs and clipboard for test doubles in SetUp and puts the previous
 * ones back in TearDown.
 */
#include "ui_screentest.h"

#include "ui_application.h"
#include "ui_driver.h"

#include <platform/ui/guard.h>
#include <platform/ui/langdispatcher.h>

#include <QApplication>

namespace ui::test {

void ScreenTest::SetUp()
{
    ensureApplication();
    m_locale.emplace();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    m_clipboard = std::make_shared<MemoryClipboard>();
    m_previousDialogs = ui::setDialogs(m_dialogs);
    m_previousClipboard = ui::setClipboard(m_clipboard);
    ui::setApplicationExceptionHandler({});
    ui::LangDispatcher::defaultDispatcher()->setActiveLanguage(ui::LangDispatcher::Portuguese);
}

void ScreenTest::TearDown()
{
    // Closing comes before the check and the swap back, so a dialog raised while forms close still
    // meets the scripted service.
    closeModalForms();
    QApplication::processEvents();
    m_dialogs->verifyAllShown();
    ui::setApplicationExceptionHandler({});
    ui::setDialogs(m_previousDialogs);
    ui::setClipboard(m_previousClipboard);
    // Override cursors form a stack; one restore removes one level.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    m_locale.reset();
}

} // namespace ui::test

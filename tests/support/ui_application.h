#pragma once

class QApplication;
class QPoint;
class QString;
class QWidget;

namespace ui::test {

/// The one QApplication of a test binary (offscreen under CTest), created on first use with the
/// Fusion style so that sizes and palettes do not depend on the machine. Asked for the X server
/// (QT_QPA_PLATFORM=xcb) where none is given (no DISPLAY), it runs offscreen and the tests that
/// need the X server skip.
QApplication *ensureApplication();

/// The watchdog of the modal windows (started with the application): a modal window (a message
/// box, a dialog, a form shown modally) that stays open longer than the limit while no
/// runModal drives it fails the running test, naming the window and its texts, and is closed,
/// so the binary goes on instead of waiting for CTest to kill it.
void setModalWatchdogLimit(int ms);
int modalWatchdogLimit();

/// Ends the modal loop of a modal window whatever its close handlers say (the safety nets').
void closeModal(QWidget *window);

/// While one lives, the modal windows are its owner's, who has a safety net of its own
/// (runModal).
class DrivenModals
{
public:
    DrivenModals();
    ~DrivenModals();
    DrivenModals(const DrivenModals &) = delete;
    DrivenModals &operator=(const DrivenModals &) = delete;
};

/// True when the application runs on an X server (scripts/test starts Xvfb for the tests of the
/// CTest label "xserver").
bool onXServer();

/// Input as the X server delivers a user's (xdotool): a left click at a point of widget, a key
/// by its X name ("space", "Left"); each waits for the application to take it.
void xClick(QWidget *widget, const QPoint &at);
void xKey(const QString &name);

} // namespace ui::test

/// Skips the current test, saying why, unless it runs on an X server: what it shows differs on
/// the offscreen platform.
#define NORVA_SKIP_WITHOUT_X_SERVER()                                                              \
    do {                                                                                           \
        if (!ui::test::onXServer())                                                                \
            GTEST_SKIP() << "needs an X server: run under Xvfb by scripts/test (CTest label "      \
                            "\"xserver\", QT_QPA_PLATFORM=xcb and DISPLAY set)";                   \
    } while (false)

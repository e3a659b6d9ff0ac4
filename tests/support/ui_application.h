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

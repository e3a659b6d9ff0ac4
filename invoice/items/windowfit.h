#pragma once

// The item editor's height by its visible lower pages, and its window kept on the screen.

#include <invoice/browse/notaentradasql.h>

#include <QRect>
#include <QStringList>

namespace items {

/// When the window is fitted: on show and when a lower page appears or goes (`AjustaForm`: the
/// height follows the pages and the bottom keeps 30 pixels free), or while the user moves it
/// (`WMMove`: the size stays, no margin).
enum class WindowFit { AjustaForm, WMMove };

/// The lower pages whose presence makes the editor tall.
const QStringList &tallLowerPages();

/// The window's new rectangle. The height is 742 when one of tallLowerPages() is among the
/// visible lower pages (captions), else 515 (classic 510); then the window moves into the screen:
/// its right edge within the screen, its bottom within the screen (less 30 pixels when fitted on
/// show) and last its top-left within the screen, so that a window larger than the screen keeps
/// its title bar reachable.
QRect fitWindow(const QRect &window, const QRect &screen, const QStringList &visibleLowerPages,
                browse::Generation generation, WindowFit fit);

} // namespace items

#pragma once

class QApplication;

namespace ui::test {

/// The one QApplication of a test binary (offscreen under CTest), created on first use with the
/// Fusion style so that sizes and palettes do not depend on the machine.
QApplication *ensureApplication();

} // namespace ui::test

#pragma once

#include <QString>

class QWidget;

namespace ui::test {

/// Compares what the widget paints with the reference image `tests/<folder>/golden/<name>.png` of
/// the source tree, pixel by pixel (a shade step of tolerance). A missing reference or any difference fails the test, and
/// the rendering is left as `<name>.actual.png` in the working folder for review. With
/// NORVA_UPDATE_GOLDEN=1 the reference is written instead (by hand only; review its diff).
void expectLooksLike(QWidget *widget, const QString &folder, const QString &name);

} // namespace ui::test

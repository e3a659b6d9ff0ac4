#pragma once

#include <QString>

class QWidget;

namespace ui::test {

/// Compares what the widget paints with the reference image `tests/<folder>/data/<name>.png`
/// (`tests::matchesGoldenImage`). With NORVA_UPDATE_GOLDEN=1 the reference is written instead
/// (by hand only; review its diff).
void expectLooksLike(QWidget *widget, const QString &folder, const QString &name);

} // namespace ui::test

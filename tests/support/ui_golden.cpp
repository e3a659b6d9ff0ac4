/*
 * Turns a widget's current look into a golden-image test expectation.
 */
#include "ui_golden.h"

#include "golden.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

namespace ui::test {

void expectLooksLike(QWidget *widget, const QString &folder, const QString &name)
{
    // Handles pending events first, so queued layout changes reach the grab.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tests::matchesGoldenImage(folder, name, widget->grab().toImage()));
}

} // namespace ui::test

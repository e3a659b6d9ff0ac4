#include "ui_golden.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <cstdlib>

namespace ui::test {

namespace {

// The window shades of the style vary by a step or two with the window's activation history;
// what a look is about (colours, text, lines) differs by far more.
bool alike(QRgb a, QRgb b)
{
    constexpr int step = 3;
    return std::abs(qRed(a) - qRed(b)) <= step && std::abs(qGreen(a) - qGreen(b)) <= step
        && std::abs(qBlue(a) - qBlue(b)) <= step && qAlpha(a) == qAlpha(b);
}

} // namespace

void expectLooksLike(QWidget *widget, const QString &folder, const QString &name)
{
    QCoreApplication::processEvents();
    const QImage actual = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString dir = QStringLiteral(NORVA_SOURCE_DIR "/tests/") + folder + QStringLiteral("/golden");
    const QString reference = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (qEnvironmentVariable("NORVA_UPDATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(dir);
        EXPECT_TRUE(actual.save(reference)) << "cannot write " << reference.toStdString();
        return;
    }
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_ARGB32);
    const QString kept = name + QStringLiteral(".actual.png");
    if (expected.isNull()) {
        actual.save(kept);
        ADD_FAILURE() << "no reference image " << reference.toStdString()
                      << " (NORVA_UPDATE_GOLDEN=1 writes it)";
        return;
    }
    if (expected.size() != actual.size()) {
        actual.save(kept);
        ADD_FAILURE() << name.toStdString() << ": size " << actual.width() << "x" << actual.height()
                      << ", reference " << expected.width() << "x" << expected.height();
        return;
    }
    int differing = 0;
    QRect where;
    QRgb first = 0, firstExpected = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (!alike(actual.pixel(x, y), expected.pixel(x, y))) {
                if (!differing++) {
                    first = actual.pixel(x, y);
                    firstExpected = expected.pixel(x, y);
                }
                where |= QRect(x, y, 1, 1);
            }
    if (differing) {
        actual.save(kept);
        ADD_FAILURE() << name.toStdString() << ": " << differing << " pixels differ from "
                      << reference.toStdString() << " within (" << where.x() << "," << where.y() << " "
                      << where.width() << "x" << where.height() << "), first #" << std::hex << first
                      << " instead of #" << firstExpected << std::dec << "; the rendering is in "
                      << kept.toStdString();
    }
}

} // namespace ui::test

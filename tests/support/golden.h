#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace tests {

/// The reference file of a rendering: tests/<folder>/data/<name> in the source tree.
QString goldenPath(const QString &folder, const QString &name);

/// Compares a rendering (a printed page, a report's text, an exported sheet, a generated file)
/// with tests/<folder>/data/<name>.txt and shows the difference. A missing reference fails;
/// with NORVA_UPDATE_GOLDEN=1 the reference is written from the rendering instead.
///   EXPECT_TRUE(tests::matchesGolden("framework", "listagem_paisagem", text));
::testing::AssertionResult matchesGolden(const QString &folder, const QString &name,
                                         const QString &actual);

/// Printer codes made readable for a golden file: control and high bytes as <XX>, a new line
/// after each LF.
QString readableBytes(const QByteArray &bytes);

/// The same for a rendered widget or page image, against tests/<folder>/data/<name>.png, pixel
/// for pixel within three shade steps; on a difference (or a missing reference) the rendering is
/// left in the working folder as <name>.actual.png for review, and on a difference of two
/// images of one size the difference as <name>.diff.png (differenceImage).
::testing::AssertionResult matchesGoldenImage(const QString &folder, const QString &name,
                                              const QImage &actual);

/// The reference faded to light grey with the pixels that differ from actual in red (images of
/// the same size).
QImage differenceImage(const QImage &expected, const QImage &actual);

} // namespace tests

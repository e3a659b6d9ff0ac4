/*
 * Compares what a test rendered, as text or as an image, with a reference kept in the source tree,
 * and turns a mismatch into a message that shows what changed. Both comparisons ask updating()
 * first: in update mode they overwrite the reference and succeed without comparing. Text must
 * match byte for byte and is reported through the diff program. Images go pixel by pixel through
 * alike(), which differenceImage uses too, so the pixels counted are the ones painted red.
 */
#include "golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <cstdlib>

namespace tests {

namespace {

bool updating()
{
    return qEnvironmentVariable("NORVA_UPDATE_GOLDEN") == QLatin1String("1");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The folder is created first, so a reference can go into a data folder that does not exist
    // yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// diff -u of the two texts, so a failure shows the lines that changed and not two whole files.
QString unifiedDiff(const QByteArray &expected, const QByteArray &actual)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("esperado")),
                  b = dir.filePath(QStringLiteral("obtido"));
    if (!writeFile(a, expected) || !writeFile(b, actual))
        return QStringLiteral("(no diff: temporary files)");
    QProcess p;
    p.start(QStringLiteral("diff"), {QStringLiteral("-u"), a, b});
    // The exit code is not looked at, since diff returns 1 just because the files differ. When the
    // program cannot be started, the text is empty.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The window shades of the style vary by a step or two with the window's activation history;
// what a look is about (colours, text, lines) differs by far more.
bool alike(QRgb a, QRgb b)
{
    // The limit holds for each channel by itself: 200,200,200 and 203,197,203 are alike, but 200
    // against 204 in one channel is not. Alpha must be equal.
    constexpr int step = 3;
    return std::abs(qRed(a) - qRed(b)) <= step && std::abs(qGreen(a) - qGreen(b)) <= step &&
           std::abs(qBlue(a) - qBlue(b)) <= step && qAlpha(a) == qAlpha(b);
}

} // namespace

QImage differenceImage(const QImage &expected, const QImage &actual)
{
    // The reference faded to a quarter of its contrast, the differing pixels in pure red: what
    // changed stands out and where it sits still reads.
    QImage out(expected.size(), QImage::Format_ARGB32);
    // The loop follows the size of expected, so actual must have the same size; matchesGoldenImage
    // calls this only after checking that.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y);
            if (!alike(e, actual.pixel(x, y))) {
                out.setPixel(x, y, qRgb(255, 0, 0));
                continue;
            }
            // qGray gives 0 to 255, so the result runs from 192 for black to 192 + 63 = 255 for
            // white; a middle 128 gives 224.
            const int grey = 192 + qGray(e) / 4;
            out.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return out;
}

QString goldenPath(const QString &folder, const QString &name)
{
    return QStringLiteral(NORVA_SOURCE_DIR "/tests/") + folder + QStringLiteral("/data/") + name;
}

::testing::AssertionResult matchesGolden(const QString &folder, const QString &name,
                                         const QString &actual)
{
    const QString path = goldenPath(folder, name + QStringLiteral(".txt"));
    const QByteArray bytes = actual.toUtf8();
    if (updating()) {
        if (!writeFile(path, bytes))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure()
               << "no reference " << path.toStdString()
               << " (NORVA_UPDATE_GOLDEN=1 writes it); the rendering:\n"
               << bytes.toStdString();
    const QByteArray expected = f.readAll();
    // The file is opened without text mode, so line ends and trailing blanks count as differences
    // too.
    if (expected == bytes)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from " << path.toStdString() << ":\n"
                                         << unifiedDiff(expected, bytes).toStdString();
}

::testing::AssertionResult matchesGoldenImage(const QString &folder, const QString &name,
                                              const QImage &rendered)
{
    const QString path = goldenPath(folder, name + QStringLiteral(".png"));
    // Both images are brought to one format, so pixel() gives comparable values whatever the
    // renderer used or the PNG stores.
    const QImage actual = rendered.convertToFormat(QImage::Format_ARGB32);
    if (updating()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!actual.save(path, "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    // A file that is missing or cannot be decoded gives a null image, which stays null through the
    // conversion.
    const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
    const QString kept = name + QStringLiteral(".actual.png");
    if (expected.isNull()) {
        actual.save(kept, "PNG");
        return ::testing::AssertionFailure()
               << "no reference image " << path.toStdString()
               << " (NORVA_UPDATE_GOLDEN=1 writes it); the rendering is in " << kept.toStdString();
    }
    if (expected.size() != actual.size()) {
        actual.save(kept, "PNG");
        return ::testing::AssertionFailure()
               << name.toStdString() << ": size " << actual.width() << "x" << actual.height()
               << ", reference " << expected.width() << "x" << expected.height()
               << "; the rendering is in " << kept.toStdString();
    }
    int differing = 0;
    // Starts null and is united with each differing pixel, so it ends as their bounding box:
    // differences at (10,5) and (12,9) give 10,5 3x5.
    QRect where;
    QRgb first = 0, firstExpected = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (!alike(actual.pixel(x, y), expected.pixel(x, y))) {
                // The counter is 0 only at the first differing pixel in row order, whose two
                // colours are kept for the message.
                if (!differing++) {
                    first = actual.pixel(x, y);
                    firstExpected = expected.pixel(x, y);
                }
                where |= QRect(x, y, 1, 1);
            }
    if (!differing)
        return ::testing::AssertionSuccess();
    actual.save(kept, "PNG");
    const QString difference = name + QStringLiteral(".diff.png");
    differenceImage(expected, actual).save(difference, "PNG");
    return ::testing::AssertionFailure()
           << name.toStdString() << ": " << differing << " pixels differ from "
           << path.toStdString() << " within (" << where.x() << "," << where.y() << " "
           << where.width() << "x" << where.height() << "), first #"
           << QString::number(first, 16).toStdString() << " instead of #"
           << QString::number(firstExpected, 16).toStdString() << "; the rendering is in "
           << kept.toStdString() << ", the difference in " << difference.toStdString();
}

QString readableBytes(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        // char may be signed, and 0xE9 would then be negative and miss the test for high bytes.
        const auto b = static_cast<unsigned char>(byte);
        // The '<' is escaped as <3C> because it opens an escape itself; otherwise the text "<1B>"
        // could not be told from an ESC byte.
        if (b < 0x20 || b >= 0x7f || b == '<')
            text += QStringLiteral("<%1>").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        else
            text += QChar(b);
        // A line feed shows as <0A> and then breaks the line, so the reference can be compared
        // line by line.
        if (b == '\n')
            text += u'\n';
    }
    return text;
}

} // namespace tests

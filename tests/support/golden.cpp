#include "golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace tests {

namespace {

bool updating()
{
    return qEnvironmentVariable("NORVA_UPDATE_GOLDEN") == QLatin1String("1");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// diff -u of the two texts, so a failure shows the lines that changed and not two whole files.
QString unifiedDiff(const QByteArray &expected, const QByteArray &actual)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("esperado")), b = dir.filePath(QStringLiteral("obtido"));
    if (!writeFile(a, expected) || !writeFile(b, actual))
        return QStringLiteral("(no diff: temporary files)");
    QProcess p;
    p.start(QStringLiteral("diff"), {QStringLiteral("-u"), a, b});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString goldenPath(const QString &folder, const QString &name)
{
    return QStringLiteral(NORVA_SOURCE_DIR "/tests/") + folder + QStringLiteral("/data/") + name;
}

::testing::AssertionResult matchesGolden(const QString &folder, const QString &name, const QString &actual)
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
        return ::testing::AssertionFailure() << "no reference " << path.toStdString()
                                             << " (NORVA_UPDATE_GOLDEN=1 writes it); the rendering:\n"
                                             << bytes.toStdString();
    const QByteArray expected = f.readAll();
    if (expected == bytes)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from " << path.toStdString() << ":\n"
                                         << unifiedDiff(expected, bytes).toStdString();
}

::testing::AssertionResult matchesGoldenImage(const QString &folder, const QString &name, const QImage &actual)
{
    const QString path = goldenPath(folder, name + QStringLiteral(".png"));
    const QImage image = actual.convertToFormat(QImage::Format_ARGB32);
    if (updating()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    QImage expected;
    if (!expected.load(path))
        return ::testing::AssertionFailure() << "no reference " << path.toStdString()
                                             << " (NORVA_UPDATE_GOLDEN=1 writes it)";
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    if (expected == image)
        return ::testing::AssertionSuccess();
    const QString left = name + QStringLiteral(".actual.png");
    image.save(left, "PNG");
    if (expected.size() != image.size())
        return ::testing::AssertionFailure() << "size " << image.width() << "x" << image.height() << " against "
                                             << expected.width() << "x" << expected.height() << " of "
                                             << path.toStdString() << "; the rendering is in " << left.toStdString();
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differing += image.pixel(x, y) != expected.pixel(x, y);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << path.toStdString()
                                         << "; the rendering is in " << left.toStdString();
}

} // namespace tests

/*
 * Runs the command-line tools pdftotext and pdfinfo on a PDF file and returns what they print, so
 * that tests can check its text and page size.
 */
#include "pdf.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace tests {

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfPageSize(const QString &path, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), path});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The pattern expects the page number in the line, as in "Page 1 size: 595 x 842 pts"; without
    // a match the result is empty.
    const auto m =
        QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([0-9.]+ x [0-9.]+)").arg(page))
            .match(out);
    return m.captured(1);
}

} // namespace tests

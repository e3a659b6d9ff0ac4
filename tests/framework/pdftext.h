#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tests {

/// The text pdftotext reads from a PDF file (-layout keeps each printed line together).
inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace tests

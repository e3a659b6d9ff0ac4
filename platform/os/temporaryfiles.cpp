/*
 * Builds paths in the temporary folder from bare names only: "a/b" is rejected because its
 * fileName() is "b", and an empty path comes back.
 */
#include "temporaryfiles.h"

#include <QDir>
#include <QFileInfo>

namespace os {

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && QFileInfo(name).fileName() == name && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QLatin1Char('\\'));
}

QString temporaryFolder()
{
    return QDir::tempPath();
}

QString temporaryFilePath(const QString &name)
{
    return isPlainFileName(name) ? QDir(temporaryFolder()).filePath(name) : QString();
}

} // namespace os

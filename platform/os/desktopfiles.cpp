#include "desktopfiles.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace os {

namespace {
std::shared_ptr<DesktopFiles> &installed()
{
    static std::shared_ptr<DesktopFiles> files;
    return files;
}
} // namespace

bool DesktopFiles::open(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopFiles::print(const QString &path)
{
    // The absolute path never reads as an option of lp.
    return QProcess::execute(QStringLiteral("lp"),
                             {QStringLiteral("--"), QFileInfo(path).absoluteFilePath()}) == 0;
}

DesktopFiles &desktopFiles()
{
    static DesktopFiles desktop;
    const auto &files = installed();
    return files ? *files : desktop;
}

std::shared_ptr<DesktopFiles> setDesktopFiles(std::shared_ptr<DesktopFiles> files)
{
    auto previous = std::move(installed());
    installed() = std::move(files);
    return previous;
}

} // namespace os

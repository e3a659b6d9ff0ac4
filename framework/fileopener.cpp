/*
 * Keeps one shared opener in a function-local static, made on first use. The reference from
 * fileOpener() is valid only while that opener stays installed or someone holds the pointer
 * setFileOpener() returned, so fetch it again for each use.
 */
#include "fileopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace framework {

namespace {

class DesktopOpener : public FileOpener
{
public:
    bool open(const QString &path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

std::shared_ptr<FileOpener> &installed()
{
    static std::shared_ptr<FileOpener> opener = std::make_shared<DesktopOpener>();
    return opener;
}

} // namespace

FileOpener &fileOpener()
{
    return *installed();
}

std::shared_ptr<FileOpener> setFileOpener(std::shared_ptr<FileOpener> opener)
{
    auto previous = installed();
    installed() = opener ? std::move(opener) : std::make_shared<DesktopOpener>();
    return previous;
}

} // namespace framework

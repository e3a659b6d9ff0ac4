/*
 * Hands files and print jobs to the desktop: opening goes through QDesktopServices, while both
 * print calls build an lp argument list and pass it to run(). Since run() is virtual, a
 * replacement sees those commands too. One process-wide slot holds the replacement, and
 * desktopFiles() falls back to a built-in instance while it is empty.
 */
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
    return run(QStringLiteral("lp"), {QStringLiteral("--"), QFileInfo(path).absoluteFilePath()});
}

bool DesktopFiles::printRaw(const QString &queue, const QByteArray &job)
{
    QStringList arguments;
    // The queue name is the value of -d whatever it holds.
    if (!queue.isEmpty())
        arguments << QStringLiteral("-d") << queue;
    arguments << QStringLiteral("-o") << QStringLiteral("raw");
    return run(QStringLiteral("lp"), arguments, job);
}

bool DesktopFiles::run(const QString &program, const QStringList &arguments,
                       const QByteArray &input)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    if (!input.isEmpty())
        process.write(input);
    // Marks the end of input: a program that reads its standard input to the end would otherwise
    // not finish, and the wait below has no time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(-1))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

DesktopFiles &desktopFiles()
{
    static DesktopFiles desktop;
    const auto &files = installed();
    return files ? *files : desktop;
}

std::shared_ptr<DesktopFiles> setDesktopFiles(std::shared_ptr<DesktopFiles> files)
{
    // Moving out leaves the slot null, so ownership of the old service passes to the caller.
    auto previous = std::move(installed());
    installed() = std::move(files);
    return previous;
}

} // namespace os

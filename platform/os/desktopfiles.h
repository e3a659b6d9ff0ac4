#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace os {

/// Opening and printing a file with the desktop's programs; tests install their own.
class DesktopFiles
{
public:
    virtual ~DesktopFiles() = default;
    /// Hands the file to the program the desktop associates with it; false when it refuses.
    virtual bool open(const QString &path);
    /// Sends the file to the default print queue (`lp`); false when the queue refuses it.
    virtual bool print(const QString &path);
    /// Sends a job as it is (the printer's own codes) to a print queue, the default one when
    /// queue is empty (`lp -d <queue> -o raw`, the job on its standard input); false when the
    /// queue refuses it.
    bool printRaw(const QString &queue, const QByteArray &job);

    /// Runs a program with an argument list, never through a shell, writes input to its
    /// standard input and waits for it; true when it ends with status 0.
    virtual bool run(const QString &program, const QStringList &arguments,
                     const QByteArray &input = {});
};

/// The installed service (the desktop's own unless one was installed).
DesktopFiles &desktopFiles();
/// Installs a service and returns the one installed before (nullptr when it was the desktop's
/// own); nullptr restores the desktop's own.
std::shared_ptr<DesktopFiles> setDesktopFiles(std::shared_ptr<DesktopFiles> files);

} // namespace os

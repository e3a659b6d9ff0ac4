#pragma once

#include <QString>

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
};

/// The installed service (the desktop's own unless one was installed).
DesktopFiles &desktopFiles();
/// Installs a service and returns the one installed before (nullptr when it was the desktop's
/// own); nullptr restores the desktop's own.
std::shared_ptr<DesktopFiles> setDesktopFiles(std::shared_ptr<DesktopFiles> files);

} // namespace os

#pragma once

#include <QString>

#include <memory>

namespace framework {

/// Opens a file (a spreadsheet, an attachment) with the program the desktop associates with it. Tests replace it so
/// that nothing is opened.
class FileOpener
{
public:
    virtual ~FileOpener() = default;
    /// True when a program took the file.
    virtual bool open(const QString &path) = 0;
};

/// The installed opener (the desktop's handler unless one was installed).
FileOpener &fileOpener();
/// Installs an opener and returns the previous one; nullptr restores the desktop's handler.
std::shared_ptr<FileOpener> setFileOpener(std::shared_ptr<FileOpener> opener);

} // namespace framework

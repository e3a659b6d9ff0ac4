#pragma once

#include <QString>

namespace os {

/// True when name is the name of one file: not empty, no folder part (neither '/' nor '\'),
/// neither "." nor "..".
bool isPlainFileName(const QString &name);

/// The temporary folder ($TMPDIR, else /tmp).
QString temporaryFolder();

/// The path of a plain file name inside the temporary folder; empty when name is not plain, so
/// that no name leads out of the folder.
QString temporaryFilePath(const QString &name);

} // namespace os

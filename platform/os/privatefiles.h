#pragma once

#include <QByteArray>
#include <QString>

namespace os {

/// This process's own folder for files it fetches and hands on (a DANFE, a download): made on
/// first use inside the temporary folder, readable by the user alone (0700), removed with
/// everything in it when the library unloads. Empty when it cannot be made.
QString privateFolder();

/// Writes content to a new file of the private folder, its name unique (prefix, random part,
/// suffix; prefix and suffix reduced to letters, digits, '-', '_' and '.'), readable by the user
/// alone (0600). Returns its path; empty, with the reason in error, when it cannot be written
/// (no partial file is left).
QString writePrivateFile(const QString &prefix, const QString &suffix, const QByteArray &content,
                         QString *error = nullptr);

} // namespace os

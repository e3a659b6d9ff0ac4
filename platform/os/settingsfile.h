#pragma once

#include <QHash>
#include <QString>

#include <mutex>

namespace os {

/// An INI file of settings kept outside the program: the path in an environment variable, else
/// a file under $XDG_CONFIG_HOME (by default ~/.config). Read at every call, so an edited file
/// counts at once. Values holding commas or semicolons are written between double quotes.
class SettingsFile
{
public:
    /// relativePath is the file under the configuration folder, e.g. "norva/notaentrada.ini".
    SettingsFile(QString environmentVariable, QString relativePath);
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    /// The file in use.
    QString path() const;
    /// The value of `key` (an in-memory override first, then the file); empty when missing.
    QString value(const QString &key) const;

    /// Replaces the file's value of `key` in this process (tests).
    void setOverride(const QString &key, const QString &value);
    void clearOverrides();

private:
    QString m_environmentVariable;
    QString m_relativePath;
    mutable std::mutex m_mutex;
    QHash<QString, QString> m_overrides;
};

} // namespace os

/*
 * Looks up settings in an INI file, with in-memory overrides taking precedence; the path is worked
 * out again whenever the file is consulted, and the mutex guards only the overrides.
 */
#include "settingsfile.h"

#include <QDir>
#include <QSettings>

#include <utility>

namespace os {

SettingsFile::SettingsFile(QString environmentVariable, QString relativePath)
    : m_environmentVariable(std::move(environmentVariable)), m_relativePath(std::move(relativePath))
{}

QString SettingsFile::path() const
{
    const QString explicitPath =
        qEnvironmentVariable(m_environmentVariable.toLocal8Bit().constData());
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QLatin1Char('/') + m_relativePath;
}

QString SettingsFile::value(const QString &key) const
{
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_overrides.constFind(key);
        // Presence decides, not content: an override set to an empty string still hides the file's
        // value.
        if (it != m_overrides.cend())
            return *it;
    }
    const QSettings file(path(), QSettings::IniFormat);
    // QSettings reads an unquoted a,b as a list of two, which toString() turns into an empty
    // string.
    return file.value(key).toString();
}

void SettingsFile::setOverride(const QString &key, const QString &value)
{
    std::lock_guard lock(m_mutex);
    m_overrides.insert(key, value);
}

void SettingsFile::clearOverrides()
{
    std::lock_guard lock(m_mutex);
    m_overrides.clear();
}

} // namespace os

#include "deploymentsettings.h"
#include "error.h"

#include <QDir>
#include <QHash>
#include <QSettings>

#include <mutex>

namespace shell {

namespace {

std::mutex overridesMutex;
QHash<QString, QString> overrides;

} // namespace

QString DeploymentSettings::filePath()
{
    const QString explicitPath = qEnvironmentVariable("NORVA_SETTINGS");
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/norva/notaentrada.ini");
}

QString DeploymentSettings::value(const QString &key)
{
    {
        std::lock_guard lock(overridesMutex);
        const auto it = overrides.constFind(key);
        if (it != overrides.cend())
            return *it;
    }
    const QSettings file(filePath(), QSettings::IniFormat);
    return file.value(key).toString();
}

QString DeploymentSettings::required(const QString &key)
{
    QString result = value(key);
    if (result.isEmpty()) {
        throw Error(
            QStringLiteral("Configuração da instalação ausente: defina \"%1\" no arquivo %2.")
                .arg(key, filePath()));
    }
    return result;
}

void DeploymentSettings::setOverride(const QString &key, const QString &value)
{
    std::lock_guard lock(overridesMutex);
    overrides.insert(key, value);
}

void DeploymentSettings::clearOverrides()
{
    std::lock_guard lock(overridesMutex);
    overrides.clear();
}

} // namespace shell

/*
 * Routes the static accessors to one settings object shared by the whole process, so an override
 * set through one call is seen by later reads.
 */
#include "deploymentsettings.h"
#include "error.h"

#include <platform/os/settingsfile.h>

namespace shell {

namespace {

os::SettingsFile &installationFile()
{
    // Built on first use, so a static initialiser in another source file can already read a
    // setting.
    static os::SettingsFile file(QStringLiteral("NORVA_SETTINGS"),
                                 QStringLiteral("norva/notaentrada.ini"));
    return file;
}

} // namespace

QString DeploymentSettings::filePath()
{
    return installationFile().path();
}

const os::SettingsFile &DeploymentSettings::file()
{
    return installationFile();
}

QString DeploymentSettings::value(const QString &key)
{
    return installationFile().value(key);
}

QString DeploymentSettings::required(const QString &key)
{
    QString result = value(key);
    // An empty value counts as missing; the message names the key and file only.
    if (result.isEmpty()) {
        throw Error(
            QStringLiteral("Configuração da instalação ausente: defina \"%1\" no arquivo %2.")
                .arg(key, filePath()));
    }
    return result;
}

void DeploymentSettings::setOverride(const QString &key, const QString &value)
{
    installationFile().setOverride(key, value);
}

void DeploymentSettings::clearOverrides()
{
    installationFile().clearOverrides();
}

} // namespace shell

#pragma once

#include <QString>

namespace os {
class SettingsFile;
}

namespace shell {

/// Settings of the installation that stay out of the program and the database: secrets such as
/// the scrambler's fixed key and the database role password. Read from an INI file
/// (`os::SettingsFile`): the path in the environment variable NORVA_SETTINGS, else
/// $XDG_CONFIG_HOME/norva/notaentrada.ini (by default ~/.config/norva/notaentrada.ini). Values
/// holding commas or semicolons must be written between double quotes in the file. Values are
/// never logged.
class DeploymentSettings
{
public:
    static constexpr const char *chaveEmbaralha = "seguranca/chave_embaralha";
    static constexpr const char *senhaPapel = "seguranca/senha_papel";

    /// The settings file in use.
    static QString filePath();
    /// The file itself, for readers of their own keys (the HTTP client's settings).
    static const os::SettingsFile &file();

    /// The value of `key` (an in-memory override first, then the file); empty when missing.
    static QString value(const QString &key);

    /// The value of `key`.
    /// @throw shell::Error when the key is missing or empty.
    static QString required(const QString &key);

    /// Replaces the file's value of `key` in this process (tests).
    static void setOverride(const QString &key, const QString &value);
    static void clearOverrides();
};

} // namespace shell

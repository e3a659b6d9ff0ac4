/*
 * Checks where DeploymentSettings finds its values: an ini file in the user's configuration
 * folder, a file named by NORVA_SETTINGS, or an override set in the process. Each test writes its
 * file in a temporary folder and then reads through the static interface, with the fixture
 * redirecting and later restoring the environment.
 */
#include <shell/deploymentsettings.h>
#include <shell/error.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using shell::DeploymentSettings;

// Points the settings at a private folder and restores the environment afterwards.
class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedSettings = qgetenv("NORVA_SETTINGS");
        m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        // A value inherited from the developer's shell would otherwise replace the default path
        // under test.
        qunsetenv("NORVA_SETTINGS");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    void TearDown() override
    {
        // Overrides are static and would carry over into the next test.
        DeploymentSettings::clearOverrides();
        restore("NORVA_SETTINGS", m_savedSettings);
        restore("XDG_CONFIG_HOME", m_savedConfigHome);
    }
    static void restore(const char *name, const QByteArray &value)
    {
        // qgetenv returns a null array for a variable that does not exist, so it is removed again
        // rather than set to empty.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    void write(const QString &path, const QByteArray &contents)
    {
        // QFile does not create missing folders when it opens a file for writing.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QTemporaryDir m_dir;
    QByteArray m_savedSettings;
    QByteArray m_savedConfigHome;
};

TEST_F(SettingsFile, ReadsTheUsersConfigFolderByDefault)
{
    const QString path = m_dir.path() + "/norva/notaentrada.ini";
    write(path, "[seguranca]\nsenha_papel=segredo\n");
    EXPECT_EQ(DeploymentSettings::filePath(), path);
    EXPECT_EQ(DeploymentSettings::value(DeploymentSettings::senhaPapel), "segredo");
}

TEST_F(SettingsFile, ExplicitFileAndQuotedPunctuation)
{
    const QString path = m_dir.path() + "/outro.ini";
    qputenv("NORVA_SETTINGS", path.toUtf8());
    // The quotes keep the comma and semicolon inside one value; the file holds two backslashes,
    // which read back as one.
    write(path, "[seguranca]\nchave_embaralha=\"a,b;c=d#e\\\\f@g\"\n");
    EXPECT_EQ(DeploymentSettings::value(DeploymentSettings::chaveEmbaralha), "a,b;c=d#e\\f@g");
}

TEST_F(SettingsFile, OverrideWinsUntilCleared)
{
    write(m_dir.path() + "/norva/notaentrada.ini", "[seguranca]\nsenha_papel=do-arquivo\n");
    DeploymentSettings::setOverride(DeploymentSettings::senhaPapel, "do-teste");
    EXPECT_EQ(DeploymentSettings::required(DeploymentSettings::senhaPapel), "do-teste");
    DeploymentSettings::clearOverrides();
    EXPECT_EQ(DeploymentSettings::required(DeploymentSettings::senhaPapel), "do-arquivo");
}

TEST_F(SettingsFile, MissingKeyNamesKeyAndFile)
{
    try {
        // No file has been written here, so the error must name the path where one is expected.
        DeploymentSettings::required(DeploymentSettings::chaveEmbaralha);
        ADD_FAILURE() << "no error for a missing key";
    } catch (const shell::Error &e) {
        EXPECT_EQ(
            e.message().toStdString(),
            QString("Configuração da instalação ausente: defina \"seguranca/chave_embaralha\" "
                    "no arquivo %1.")
                .arg(DeploymentSettings::filePath())
                .toStdString());
    }
}

} // namespace

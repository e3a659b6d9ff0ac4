// Where a settings file is found, how its values read, and overrides.
#include "envguard.h"

#include <platform/os/settingsfile.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Replaces the file's contents, creating its parent folders first. The file is closed on return,
// so a read after the call sees the new text. A failed ASSERT leaves only this helper, not the
// test that called it.
void write(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

TEST(SettingsFile, IsFoundByTheVariableElseInTheConfigFolderElseUnderHome)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray root = dir.path().toUtf8();
    struct Case
    {
        const char *variable;
        const char *configHome;
        const char *home;
        const char *expected; // under the folder
    };
    // Each row takes away one more source: first the variable decides, then XDG_CONFIG_HOME with
    // the relative path, then .config under HOME.
    const Case cases[] = {
        {"/explicito.ini", "/config", "/casa", "/explicito.ini"},
        {"", "/config", "/casa", "/config/empresa/modulo.ini"},
        {"", "", "/casa", "/casa/.config/empresa/modulo.ini"},
    };
    // Built once, before the environment is changed, so path() has to look at the variables when
    // it is called.
    const os::SettingsFile settings(QStringLiteral("NORVA_TEST_SETTINGS"),
                                    QStringLiteral("empresa/modulo.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // One guard per row: the three variables are back to their old values before the next row
        // starts.
        EnvGuard env;
        // The first character tells whether the row has a value; for "" an empty array is passed,
        // which EnvGuard takes as unset.
        env.set("NORVA_TEST_SETTINGS", *c.variable ? root + c.variable : QByteArray());
        env.set("XDG_CONFIG_HOME", *c.configHome ? root + c.configHome : QByteArray());
        env.set("HOME", root + c.home);
        const QString expected = dir.path() + QString::fromUtf8(c.expected);
        EXPECT_EQ(settings.path(), expected);
        // Each file holds its own location as the value, so reading the wrong one shows. Files of
        // earlier rows stay on disk: in the third row the other two still exist and must be
        // ignored.
        write(expected, QByteArray("[grupo]\nchave=") + c.expected + '\n');
        EXPECT_EQ(settings.value(QStringLiteral("grupo/chave")), QString::fromUtf8(c.expected));
    }
}

TEST(SettingsFile, ValuesReadAsWrittenAndOverridesWinUntilCleared)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("s.ini"));
    EnvGuard env;
    env.set("NORVA_TEST_SETTINGS", path.toUtf8());
    os::SettingsFile settings(QStringLiteral("NORVA_TEST_SETTINGS"),
                              QStringLiteral("nao/usado.ini"));
    EXPECT_EQ(settings.value(QStringLiteral("a/simples")), QString()) << "no file yet";

    // After C++ escaping the file holds two backslashes before the u, and the value read has one.
    // The quotes keep the comma, semicolon, equals and hash signs as part of the text.
    write(path, "[a]\nsimples=valor\naspas=\"x,y;z=w#v\\\\u@t\"\nvazio=\n");
    struct Case
    {
        const char *key;
        const char *value;
    };
    // A null and an empty QString compare equal, so these rows do not tell an empty value from a
    // missing key or group.
    const Case cases[] = {
        {"a/simples", "valor"}, {"a/aspas", "x,y;z=w#v\\u@t"}, {"a/vazio", ""}, {"a/ausente", ""},
        {"b/simples", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(settings.value(QString::fromUtf8(c.key)), QString::fromUtf8(c.value)) << c.key;

    settings.setOverride(QStringLiteral("a/simples"), QStringLiteral("do teste"));
    settings.setOverride(QStringLiteral("a/ausente"), QStringLiteral("também"));
    EXPECT_EQ(settings.value(QStringLiteral("a/simples")), QStringLiteral("do teste"));
    EXPECT_EQ(settings.value(QStringLiteral("a/ausente")), QStringLiteral("também"));
    // Reads the same file through a second object, which also shows that setOverride() did not
    // write to the file.
    const os::SettingsFile other(QStringLiteral("NORVA_TEST_SETTINGS"),
                                 QStringLiteral("nao/usado.ini"));
    EXPECT_EQ(other.value(QStringLiteral("a/simples")), QStringLiteral("valor"))
        << "overrides belong to one file";
    settings.clearOverrides();
    EXPECT_EQ(settings.value(QStringLiteral("a/simples")), QStringLiteral("valor"));
    EXPECT_EQ(settings.value(QStringLiteral("a/ausente")), QString());

    // The same object must see the edit with no call to reload.
    write(path, "[a]\nsimples=editado\n");
    EXPECT_EQ(settings.value(QStringLiteral("a/simples")), QStringLiteral("editado"))
        << "read at every call";
}

} // namespace

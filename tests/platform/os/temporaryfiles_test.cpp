// Names of files in the temporary folder: only plain names lead into it.
#include "envguard.h"

#include <platform/os/temporaryfiles.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(TemporaryFiles, OnlyAPlainNameGivesAPathInsideTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EnvGuard env;
    // The folder must follow TMPDIR as it is now. The guard is declared after dir, so TMPDIR is
    // restored before the folder is removed.
    env.set("TMPDIR", dir.path().toUtf8());
    EXPECT_EQ(os::temporaryFolder(), dir.path());

    struct Case
    {
        const char *name;
        bool plain;
    };
    // Leading dots are allowed; only "." and ".." themselves are refused. A slash anywhere, even
    // at the end, or a backslash makes a name not plain.
    const Case cases[] = {
        {"nota.pdf", true},
        {"nota fiscal 1.pdf", true},
        {".oculto", true},
        {"..pdf", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../fora.pdf", false},
        {"/tmp/fora.pdf", false},
        {"sub/nota.pdf", false},
        {"a\\b.pdf", false},
        {"nota.pdf/", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(os::isPlainFileName(name), c.plain);
        // A refused name gives an empty path, which callers must check for.
        EXPECT_EQ(os::temporaryFilePath(name),
                  c.plain ? dir.path() + QLatin1Char('/') + name : QString());
    }
}

} // namespace

// Loading a shared library by name or path.
#include <platform/os/sharedlibrary.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The path of the C library this process runs with, as the kernel maps it.
QString loadedLibcPath()
{
    // Only the path at the end of a line in this listing contains a slash, so the text from the
    // first slash on is the path, such as /usr/lib/libc.so.6.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    // Files under /proc report a size of 0, so they are read whole and not in a loop that relies
    // on the size.
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash >= 0 && line.contains("/libc.so"))
            return QString::fromLocal8Bit(line.mid(slash));
    }
    return {};
}

TEST(SharedLibrary, LoadsByNameOrPathAndSaysWhyNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty path would make the second case below meaningless.
    ASSERT_FALSE(loadedLibcPath().isEmpty());
    const QString notALibrary = dir.filePath(QStringLiteral("texto.so"));
    {
        // The inner scope closes the file, so its text is on disk before the loader opens it.
        QFile file(notALibrary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("não é uma biblioteca");
    }
    struct Case
    {
        QString name;
        bool loads;
    };
    // The failures differ in kind: a name that is not found, a path with no file, and a file that
    // exists but is no library.
    const Case cases[] = {
        {QStringLiteral("libc.so.6"), true},
        {loadedLibcPath(), true},
        {QStringLiteral("DLLSafeTrace.dll"), false},
        {dir.filePath(QStringLiteral("nao_existe.so")), false},
        {notALibrary, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const os::SharedLibrary library(c.name);
        EXPECT_EQ(library.isLoaded(), c.loads);
        // The error text is empty exactly when the library loaded, so callers can rely on either.
        EXPECT_EQ(library.errorString().isEmpty(), c.loads) << library.errorString().toStdString();
        if (!c.loads) {
            EXPECT_TRUE(library.errorString().contains(c.name))
                << library.errorString().toStdString();
        }
    }
}

TEST(SharedLibrary, FindsExportedSymbolsByTheirExactName)
{
    const os::SharedLibrary libc(QStringLiteral("libc.so.6"), os::SharedLibrary::Binding::Now);
    ASSERT_TRUE(libc.isLoaded()) << libc.errorString().toStdString();
    EXPECT_NE(libc.symbol("strlen"), nullptr);
    EXPECT_EQ(libc.symbol("STRLEN"), nullptr);
    EXPECT_EQ(libc.symbol("nao_existe"), nullptr);
    const os::SharedLibrary missing(QStringLiteral("nao_existe.so"));
    // The C library is in this process, and on glibc a lookup with a null handle would find strlen
    // there; an object that loaded nothing must answer null all the same.
    EXPECT_EQ(missing.symbol("strlen"), nullptr);
}

} // namespace

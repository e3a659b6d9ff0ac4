// The process's private folder: the user's alone, one unique file per write, gone when the
// process ends, and a forked child's its own.
#include <platform/os/privatefiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Permission bits of a path, without the file type: a regular file's 0100600 gives 0600. A failed
// stat gives 0, which matches none of the modes expected below.
unsigned modo(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(PrivateFiles, EachWriteIsANewFileOnlyTheUserReads)
{
    const QString pasta = os::privateFolder();
    ASSERT_FALSE(pasta.isEmpty());
    EXPECT_EQ(modo(pasta), 0700);
    EXPECT_EQ(os::privateFolder(), pasta);

    // Both writes use the same prefix and suffix, so the difference between the two names has to
    // come from writePrivateFile itself.
    const QString a = os::writePrivateFile(QStringLiteral("DANFE-1"), QStringLiteral(".pdf"), "um");
    const QString b =
        os::writePrivateFile(QStringLiteral("DANFE-1"), QStringLiteral(".pdf"), "dois");
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    for (const QString &f : {a, b}) {
        EXPECT_EQ(QFileInfo(f).absolutePath(), pasta);
        EXPECT_TRUE(QFileInfo(f).fileName().startsWith(QLatin1String("DANFE-1")));
        EXPECT_TRUE(f.endsWith(QLatin1String(".pdf")));
        EXPECT_EQ(modo(f), 0600);
    }
    QFile fa(a);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), QByteArray("um"));

    // Names from outside cannot lead out of the folder.
    const QString c = os::writePrivateFile(QStringLiteral("../../x/"), QStringLiteral("/../y"), "");
    // Empty contents still give a file, so an empty path can only mean failure.
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(QFileInfo(c).absolutePath(), pasta);
}

TEST(PrivateFiles, TheFolderGoesWithTheProcess)
{
    // Asked for before the fork, so the child starts with its parent's folder already known and
    // must still get another.
    const QString mine = os::privateFolder();
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        const QByteArray pasta = os::privateFolder().toUtf8();
        // Puts a file in the folder, so that removing it at exit has to cope with contents.
        os::writePrivateFile(QStringLiteral("x"), QStringLiteral(".pdf"), "conteudo");
        (void)!write(pipefd[1], pasta.constData(), pasta.size());
        close(pipefd[1]);
        // std::exit runs the exit handlers and static destructors, which _exit would skip, and
        // keeps the child from going on into the remaining tests.
        std::exit(0);
    }
    // While the parent holds a write end open, read() never reports the end of the data and the
    // loop below would hang.
    close(pipefd[1]);
    QByteArray pasta;
    char buf[512];
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;)
        pasta.append(buf, n);
    close(pipefd[0]);
    int status = 0;
    // The child closes the pipe before it exits, so only after this wait can its folder be
    // expected to be gone.
    waitpid(child, &status, 0);
    ASSERT_FALSE(pasta.isEmpty());
    EXPECT_NE(QString::fromUtf8(pasta), mine);
    EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(pasta)));
    // the child left its parent's folder alone
    EXPECT_TRUE(QFileInfo::exists(mine));
}

} // namespace

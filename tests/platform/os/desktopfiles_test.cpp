// The desktop's print queue through a stand-in lp on the PATH, and installing a service.
#include "envguard.h"

#include <platform/os/desktopfiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Fixture that lets print() run a shell script named lp in place of the system's. The script and a
// test talk through files in m_bin: answerWith() must set the exit code before print(), and
// arguments() reads what arrived after it.
class DesktopPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bin.isValid());
        ASSERT_TRUE(m_work.isValid());
        // Writes its arguments, one a line, and exits with the code in the file "code".
        QFile lp(m_bin.filePath(QStringLiteral("lp")));
        ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
        lp.write(
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/args'\nexit $(cat '%1/code')\n")
                .arg(m_bin.path())
                .toUtf8());
        // Linux refuses to execute a file that is still open for writing, so the script is closed
        // before anyone runs it.
        lp.close();
        lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // m_bin comes first so that its lp wins over an installed one; the system folders stay
        // because the script needs cat.
        m_env.set("PATH", m_bin.path().toUtf8() + ":/usr/bin:/bin");
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_work.path());
    }
    // Leaves m_work before the members are destroyed, as QTemporaryDir then removes the folder.
    void TearDown() override { QDir::setCurrent(m_previousDir); }

    void answerWith(int code)
    {
        QFile file(m_bin.filePath(QStringLiteral("code")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(code));
    }
    QString arguments() const
    {
        QFile file(m_bin.filePath(QStringLiteral("args")));
        // Empty when lp has not run since "args" was last removed.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_bin;
    QTemporaryDir m_work;
    EnvGuard m_env;
    QString m_previousDir;
};

TEST_F(DesktopPrint, HandsTheAbsolutePathAfterTheEndOfOptionsAndReportsTheQueuesAnswer)
{
    struct Case
    {
        const char *path;
        const char *absolute; // under the working folder
        int code;
        bool printed;
    };
    // The second name begins with a dash and holds spaces: it must arrive as one argument, after
    // "--", and not as an option. The last row has lp exit with 1, so print() must return false
    // although the path was handed over.
    const Case cases[] = {
        {"nota.pdf", "nota.pdf", 0, true},
        {"-d outra nota.pdf", "-d outra nota.pdf", 0, true},
        {"sub/boleto.pdf", "sub/boleto.pdf", 0, true},
        {"nota.pdf", "nota.pdf", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Without this, a case in which lp never ran could pass on the arguments of the case
        // before.
        QFile::remove(m_bin.filePath(QStringLiteral("args")));
        answerWith(c.code);
        EXPECT_EQ(os::desktopFiles().print(QString::fromUtf8(c.path)), c.printed);
        EXPECT_EQ(
            arguments(),
            QStringLiteral("--\n%1/%2\n").arg(QDir::currentPath(), QString::fromUtf8(c.absolute)));
    }
}

TEST_F(DesktopPrint, WithoutAQueueNothingIsPrinted)
{
    // m_work holds no lp. PATH is now saved twice in m_env, which restores in reverse order, so
    // the value from before SetUp is the last one put back.
    m_env.set("PATH", m_work.path().toUtf8());
    EXPECT_FALSE(os::desktopFiles().print(QStringLiteral("nota.pdf")));
}

class Counting : public os::DesktopFiles
{
public:
    bool open(const QString &) override { return ++opened, true; }
    int opened = 0;
};

TEST(DesktopFiles, AnInstalledServiceAnswersUntilThePreviousOneIsPutBack)
{
    // Kept to check at the end that the very same default object is back in use.
    os::DesktopFiles &desktop = os::desktopFiles();
    auto first = std::make_shared<Counting>();
    auto second = std::make_shared<Counting>();

    // The setter returns the service it replaces, or null while the default is in use; passing
    // null therefore brings the default back.
    EXPECT_EQ(os::setDesktopFiles(first), nullptr) << "the desktop's own was in use";
    EXPECT_EQ(&os::desktopFiles(), first.get());
    EXPECT_EQ(os::setDesktopFiles(second), first);
    EXPECT_TRUE(os::desktopFiles().open(QStringLiteral("a.pdf")));
    EXPECT_EQ(os::setDesktopFiles(first), second);
    EXPECT_EQ(os::setDesktopFiles(nullptr), first);
    EXPECT_EQ(&os::desktopFiles(), &desktop);
    EXPECT_EQ(first->opened, 0);
    EXPECT_EQ(second->opened, 1);
}

} // namespace

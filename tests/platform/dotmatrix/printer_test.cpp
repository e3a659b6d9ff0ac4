/*
 * Drives a printer through open, print, page break and close, and compares the text file it leaves
 * with the expected page grid. Text may be placed in any order while a document is open, and the
 * destination is consulted at close, so a failed close can be repeated after choosing another
 * target. Misuse and failed writes raise an error, while closing an empty document succeeds
 * without output. The last test covers the set-up callback, which a printer takes from the process
 * default when it is created.
 */
#include <platform/dotmatrix/error.h>
#include <platform/dotmatrix/printer.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using dotmatrix::Printer;

namespace {

QString readFile(const QString &path)
{
    QFile file(path);
    // A missing file gives a marker with its path, so a comparison fails with a readable message
    // instead of matching an empty text.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file %1>").arg(path);
    return QString::fromUtf8(file.readAll());
}

class PrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        printer.setOutputFile(output());
    }
    QString output() const { return dir.filePath(QStringLiteral("job.txt")); }

    // Declared before the printer, so the folder is destroyed after it.
    QTemporaryDir dir;
    Printer printer;
};

TEST_F(PrinterTest, writesTextGridPagesSeparatedByFormFeeds)
{
    printer.open();
    printer.print(2, 5, QStringLiteral("NOTA"));
    printer.print(1, 1, QStringLiteral("CAB"));
    // "NOTA" fills columns 5 to 8; "XYZ" from column 7 replaces "TA", which gives "NOXYZ".
    printer.print(2, 7, QStringLiteral("XYZ")); // overwrites the end of "NOTA"
    // The style does not widen the text grid: six characters fill columns 3 to 8, and three blanks
    // lead to column 12.
    printer.print(4, 3, QStringLiteral("000123"), dotmatrix::expandido);
    printer.print(4, 12, QStringLiteral("ção"));
    // Control characters must not break the grid: carriage return and line feed become two blanks,
    // and the final form feed leaves nothing, so no extra page appears.
    printer.print(5, 1, QStringLiteral("RUA A\r\nCENTRO\f"));
    printer.newPage();
    // Trailing blanks are dropped from the written line.
    printer.print(3, 2, QStringLiteral("PÁGINA 2  "));
    printer.newPage(); // the layouts break after the last page too
    ASSERT_TRUE(printer.close());

    EXPECT_EQ(readFile(output()), QStringLiteral("CAB\n"
                                                 "    NOXYZ\n"
                                                 "\n"
                                                 "  000123   ção\n"
                                                 "RUA A  CENTRO\n"
                                                 "\f"
                                                 "\n"
                                                 "\n"
                                                 " PÁGINA 2\n"));
    EXPECT_FALSE(printer.isOpen());
    EXPECT_EQ(printer.documentsSent(), 1);
}

TEST_F(PrinterTest, emptyPageBetweenBreaksIsKept)
{
    printer.open();
    printer.print(1, 1, QStringLiteral("A"));
    printer.newPage();
    printer.newPage();
    printer.print(1, 1, QStringLiteral("B"));
    ASSERT_TRUE(printer.close());
    // The empty second page adds no line of its own, so its two form feeds stand side by side.
    EXPECT_EQ(readFile(output()), QStringLiteral("A\n\f\fB\n"));
}

// No blank form is fed for a document on which nothing was placed, whatever its page breaks.
TEST_F(PrinterTest, emptyDocumentIsClosedWithoutSending)
{
    for (const int breaks : {0, 2}) {
        SCOPED_TRACE(breaks);
        printer.open();
        for (int i = 0; i < breaks; ++i)
            printer.newPage();
        EXPECT_TRUE(printer.close());
        EXPECT_FALSE(printer.isOpen());
        EXPECT_FALSE(QFile::exists(output()));
        EXPECT_EQ(printer.documentsSent(), 0);
    }
    // An empty document is dropped in the same way when the destination is a queue.
    printer.setOutputQueue(QString());
    printer.open();
    EXPECT_TRUE(printer.close());
    EXPECT_EQ(printer.documentsSent(), 0);
}

TEST_F(PrinterTest, misuseRaisesAndSendsNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(Printer &)> steps;
    };
    const Case cases[] = {
        {"text without open document", [](Printer &p) { p.print(1, 1, QStringLiteral("X")); }},
        {"page break without open document", [](Printer &p) { p.newPage(); }},
        {"line 0",
         [](Printer &p) {
             p.open();
             p.print(0, 1, QStringLiteral("X"));
         }},
        {"column 0",
         [](Printer &p) {
             p.open();
             p.print(1, 0, QStringLiteral("X"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh printer for each case, since two of the cases leave their document open.
        Printer p;
        p.setOutputFile(output());
        EXPECT_THROW(c.steps(p), dotmatrix::Error);
    }
    Printer notOpened;
    notOpened.setOutputFile(output());
    // Closing what was never opened answers false and does not throw, unlike an empty open
    // document, which closes with true.
    EXPECT_FALSE(notOpened.close());
    EXPECT_FALSE(QFile::exists(output()));
}

TEST_F(PrinterTest, failedWriteKeepsTheDocumentOpen)
{
    const struct
    {
        const char *name;
        QString target;
    } cases[] = {
        {"no output configured", QString()},
        {"folder that does not exist", dir.filePath(QStringLiteral("missing/job.txt"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printer.open();
        printer.print(1, 1, QStringLiteral("A"));
        printer.newPage();
        // The target is changed with the document already open, and close() must use the new one.
        printer.setOutputFile(c.target);
        EXPECT_THROW(printer.close(), dotmatrix::Error);
        EXPECT_TRUE(printer.isOpen());
        // Nothing was lost: the document goes on where it was.
        printer.print(1, 1, QStringLiteral("B"));
        printer.setOutputFile(output());
        ASSERT_TRUE(printer.close());
        // "B" lands on page 2, after the break made before the failed close. The second case
        // expects the same text, so the file is replaced and not appended to.
        EXPECT_EQ(readFile(output()), QStringLiteral("A\n\fB\n"));
    }
}

TEST(PrinterSetupTest, dialogAnswersAndDefaultIsTakenAtCreation)
{
    Printer withoutDialog;
    // With no dialog set there is nothing to ask, and setup() answers true.
    EXPECT_TRUE(withoutDialog.setup());

    int shown = 0;
    Printer::setDefaultSetupDialog([&shown](Printer &p) {
        ++shown;
        return p.tag() == 1;
    });
    Printer created;
    // Cleared before the first setup() call, which shows that the printer took its own copy of the
    // default when it was created.
    Printer::setDefaultSetupDialog({});
    // The tag starts at 0, so the callback answers false; with tag 1 it answers true.
    EXPECT_FALSE(created.setup());
    created.setTag(1);
    EXPECT_TRUE(created.setup());
    EXPECT_EQ(shown, 2);
    // Created before the default was set, so it still has no dialog and the count stays at 2.
    EXPECT_TRUE(withoutDialog.setup());

    // A dialog set on the printer itself replaces the one taken from the default.
    created.setSetupDialog([](Printer &) { return false; });
    EXPECT_FALSE(created.setup());
}

} // namespace

/*
 * Checks the byte stream meant for the printer and where it ends up. Page settings become a run of
 * start codes, placed text follows in a single-byte character set, and a form feed ends each page.
 * The same stream goes to a raw file or to the input of the lp command, while a text file gets the
 * plain grid instead. Commands are caught by a recording desktop, so no real job leaves the tests,
 * and its answer can be set to refuse one. A document that is not closed must leave no trace at
 * any destination.
 */
#include <platform/dotmatrix/error.h>
#include <platform/dotmatrix/printer.h>

#include <tests/support/golden.h>
#include <tests/support/os_recordingdesktop.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using dotmatrix::Printer;

namespace {

QByteArray esc(const char *codes)
{
    // The codes are appended as a C string, which ends at its first zero byte, so a zero cannot be
    // passed here.
    return QByteArray(1, '\x1b') + codes;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A missing file gives a marker, so it cannot be taken for an empty job.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The bytes of the first line of a one-line document.
QByteArray firstLine(const QByteArray &job)
{
    // The character table selection is the last of the start codes, so the first line begins right
    // after it and runs to the first carriage return and line feed. The job must contain both, as
    // a one-line document does.
    const QByteArray table = esc("t\x01");
    const qsizetype start = job.indexOf(table) + table.size();
    return job.mid(start, job.indexOf("\r\n", start) - start);
}

TEST(RawJobTest, pageInPrinterCodesMatchesReference)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.prn"));
    Printer printer;
    printer.setPitch(dotmatrix::Pitch::S20cpp);
    printer.setColumns(160);
    printer.setLines(66);
    printer.setOutputFile(path, Printer::FileFormat::Raw);
    printer.open();
    printer.print(2, 5, QStringLiteral("NOTA FISCAL"), dotmatrix::negrito);
    printer.print(4, 111, QStringLiteral("XX"));
    printer.print(4, 128, QStringLiteral("000123"), dotmatrix::expandido);
    printer.print(4, 150, QStringLiteral("FIM"));
    printer.print(6, 1, QStringLiteral("Operação nº 5 - São João"));
    printer.print(8, 79, QStringLiteral("ABC1234"), dotmatrix::comp12);
    printer.print(8, 105, QStringLiteral("12.345.678/0001-90"));
    // Styles are flags and can be combined on one piece of text.
    printer.print(9, 9, QStringLiteral("TOTAL"), dotmatrix::sublinhado | dotmatrix::italico);
    // A condensed style on a page whose own pitch is already set to another width: the reference
    // fixes how the codes switch between them.
    printer.print(10, 3, QStringLiteral("RESUMO"), dotmatrix::comp17);
    printer.newPage();
    ASSERT_TRUE(printer.close());

    const QByteArray written = readBytes(path);
    // rawDocument() still gives the job after close(), and the file must hold exactly those bytes.
    EXPECT_EQ(written, printer.rawDocument());
    // The bytes are turned into readable text first, so a difference from the reference can be
    // read by eye.
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("platform/dotmatrix"),
                                     QStringLiteral("pagina_codigos"),
                                     tests::readableBytes(written)));
}

// A document with nothing placed is enough here: its raw form is the start codes and one form
// feed.
TEST(RawJobTest, startFollowsThePageSettings)
{
    using dotmatrix::LineSpacing;
    using dotmatrix::Pitch;
    const struct
    {
        Pitch pitch;
        LineSpacing spacing;
        int lines;
        // In order: line spacing, form length, pitch. ESC 2 gives 6 lines to the inch and ESC 0
        // gives 8, so 66 and 88 lines both make 11 inches. ESC P, M and g choose 10, 12 and 15
        // characters to the inch; 0x0f adds condensed, which takes 10 to about 17 and 12 to 20,
        // and 0x12 cancels it. ESC W1 doubles the width, so 10 becomes 5. The length is appended
        // as a single byte, and 127 is the longest form tried that still gets one.
        QByteArray expected;
    } cases[] = {
        {Pitch::S10cpp, LineSpacing::Seis, 66, esc("2") + esc("C") + char(66) + esc("P\x12")},
        {Pitch::S12cpp, LineSpacing::Oito, 88, esc("0") + esc("C") + char(88) + esc("M\x12")},
        {Pitch::S15cpp, LineSpacing::Seis, 44, esc("2") + esc("C") + char(44) + esc("g\x12")},
        {Pitch::S17cpp, LineSpacing::Seis, 66, esc("2") + esc("C") + char(66) + esc("P\x0f")},
        {Pitch::S20cpp, LineSpacing::Oito, 127, esc("0") + esc("C") + char(127) + esc("M\x0f")},
        {Pitch::S05cpp, LineSpacing::Seis, 66,
         esc("2") + esc("C") + char(66) + esc("P\x12") + esc("W1")},
        // A form longer than the codes can say keeps the printer's own length.
        {Pitch::S10cpp, LineSpacing::Seis, 200, esc("2") + esc("P\x12")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        Printer printer;
        printer.setPitch(c.pitch);
        printer.setLineSpacing(c.spacing);
        printer.setLines(c.lines);
        printer.open();
        // ESC @ resets the printer, so it has to come before the settings it would otherwise undo.
        // The document is still open: the raw form can be read without closing.
        EXPECT_EQ(printer.rawDocument(), esc("@") + c.expected + esc("t\x01") + '\f');
    }
}

TEST(RawJobTest, accentsFollowTheSetting)
{
    const struct
    {
        bool transliterate;
        QString text;
        // Without transliteration each letter becomes its one byte in code page 850, such as 0x87
        // for ç and 0xc6 for ã. With it, accented letters and the ordinal signs fall back to plain
        // letters. The last two cases come out alike: × has no plain letter and keeps its byte
        // 0x9e, and €, which the code page lacks, becomes a question mark.
        QByteArray expected;
    } cases[] = {
        {true, QStringLiteral("Ação nº 5ª ÚÇ"), "Acao no 5a UC"},
        {false, QStringLiteral("Ação nº 5ª ÚÇ"), "A\x87\xc6o n\xa7 5\xa6 \xe9\x80"},
        {true, QStringLiteral("€ ×"), "? \x9e"},
        {false, QStringLiteral("€ ×"), "? \x9e"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Printer printer;
        printer.setTransliterateAccents(c.transliterate);
        printer.open();
        printer.print(1, 1, c.text);
        EXPECT_EQ(firstLine(printer.rawDocument()), c.expected);
        // The text grid keeps what was placed.
        EXPECT_EQ(printer.documentText(), c.text + u'\n');
    }
}

class DestinationTest : public ::testing::Test
{
protected:
    QString file() const { return dir.filePath(QStringLiteral("job.txt")); }
    // A document of two pages, the layouts' way (a break after the last page too).
    static void compose(Printer &printer, const QString &text)
    {
        printer.open();
        printer.print(1, 1, text);
        printer.newPage();
        printer.print(2, 3, QStringLiteral("FIM"));
        printer.newPage();
    }

    QTemporaryDir dir;
    // Stands in for the desktop that runs commands: runs keeps the program, arguments and input of
    // each, and answer decides whether a command succeeds.
    tests::RecordingDesktopScope recording;
};

TEST_F(DestinationTest, eachDestinationGetsTheJobWhateverTheSpoolerFlag)
{
    // Blanks, a semicolon and shell signs in the name show that it travels as a single argument
    // and is not split or interpreted on the way.
    const QString queue = QStringLiteral("Fila da Expedição; rm -rf ~ $(id)");
    const struct
    {
        const char *name;
        std::function<void(Printer &)> choose;
        bool textFile;
        bool rawFile;
        QStringList lpArguments; // empty: lp not run
    } cases[] = {
        {"text file", [this](Printer &p) { p.setOutputFile(file()); }, true, false, {}},
        {"raw file",
         [this](Printer &p) { p.setOutputFile(file(), Printer::FileFormat::Raw); },
         false,
         true,
         {}},
        {"named queue",
         [&](Printer &p) { p.setOutputQueue(queue); },
         false,
         false,
         {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")}},
        {"default queue",
         [](Printer &p) { p.setOutputQueue(QString()); },
         false,
         false,
         {QStringLiteral("-o"), QStringLiteral("raw")}},
        {"none", [](Printer &p) { p.setNoOutput(); }, false, false, {}},
    };
    for (const auto &c : cases) {
        // Both values of the flag must give the same result, so the expectations do not depend on
        // it.
        for (const bool spooler : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (spooler ? " spooled" : " direct"));
            // File and recorded commands outlive a pass, so both are cleared before the next one.
            QFile::remove(file());
            recording.desktop->runs.clear();
            Printer printer;
            printer.setUseSpooler(spooler);
            c.choose(printer);
            compose(printer, QStringLiteral("NOTA"));
            ASSERT_TRUE(printer.close());
            // A document closed with no output chosen through setNoOutput() counts as sent too.
            EXPECT_EQ(printer.documentsSent(), 1);
            // The break after the last page does not add a third page.
            EXPECT_EQ(printer.pages().size(), 2);

            if (c.textFile)
                EXPECT_EQ(readBytes(file()), QByteArray("NOTA\n\f\n  FIM\n"));
            else if (c.rawFile)
                EXPECT_EQ(readBytes(file()), printer.rawDocument());
            else
                EXPECT_FALSE(QFile::exists(file()));

            if (c.lpArguments.isEmpty()) {
                EXPECT_TRUE(recording.desktop->runs.isEmpty());
            } else {
                ASSERT_EQ(recording.desktop->runs.size(), 1);
                const auto &run = recording.desktop->runs.first();
                EXPECT_EQ(run.program, QStringLiteral("lp"));
                EXPECT_EQ(run.arguments, c.lpArguments);
                // The job reaches lp through its standard input, not through a temporary file
                // named in the arguments.
                EXPECT_EQ(run.input, printer.rawDocument());
                // The raw form ends both pages with a form feed, where the text file has just one
                // between them.
                EXPECT_EQ(run.input.count('\f'), 2);
            }
        }
    }
}

TEST_F(DestinationTest, refusedJobKeepsTheDocumentOpen)
{
    // Makes the desktop report that lp failed.
    recording.desktop->answer = false;
    Printer printer;
    printer.setOutputQueue(QStringLiteral("matricial"));
    compose(printer, QStringLiteral("NOTA"));
    EXPECT_THROW(printer.close(), dotmatrix::Error);
    EXPECT_TRUE(printer.isOpen());
    EXPECT_EQ(printer.documentsSent(), 0);

    recording.desktop->answer = true;
    ASSERT_TRUE(printer.close());
    // The refused attempt was recorded as well, so the second run is the retry, made without
    // composing the document again.
    EXPECT_EQ(recording.desktop->runs.size(), 2);
}

TEST_F(DestinationTest, documentNotClosedIsNeverSent)
{
    const struct
    {
        const char *name;
        std::function<void(Printer &)> choose;
    } destinations[] = {
        {"file", [this](Printer &p) { p.setOutputFile(file()); }},
        {"raw file", [this](Printer &p) { p.setOutputFile(file(), Printer::FileFormat::Raw); }},
        {"queue", [](Printer &p) { p.setOutputQueue(QStringLiteral("matricial")); }},
    };
    for (const auto &d : destinations) {
        SCOPED_TRACE(d.name);
        QFile::remove(file());
        recording.desktop->runs.clear();
        {
            // Left open (a refused print, an error): the printer goes without sending.
            Printer printer;
            d.choose(printer);
            // Leaving the block destroys the printer with its document still open.
            compose(printer, QStringLiteral("ABANDONADA"));
        }
        EXPECT_FALSE(QFile::exists(file()));
        EXPECT_TRUE(recording.desktop->runs.isEmpty());

        // Opened again: the earlier document is discarded, not even in part sent.
        Printer printer;
        d.choose(printer);
        compose(printer, QStringLiteral("ABANDONADA"));
        // compose() calls open() again while the first document is open, and that call drops it.
        compose(printer, QStringLiteral("NOVA"));
        ASSERT_TRUE(printer.close());
        // A queue leaves its job in the recorded command, the two file destinations leave it on
        // disk.
        const QByteArray sent = recording.desktop->runs.isEmpty()
                                    ? readBytes(file())
                                    : recording.desktop->runs.first().input;
        // Plain letters have the same bytes in the text and raw forms, so one search serves all
        // three destinations.
        EXPECT_TRUE(sent.contains("NOVA"));
        EXPECT_FALSE(sent.contains("ABANDONADA"));
        EXPECT_LE(recording.desktop->runs.size(), 1);
    }
}

TEST(PrinterSettingsTest, startsWithTheComponentDefaults)
{
    // What a printer has before any setter is called. The page is 80 columns at 10 to the inch, 8
    // inches wide, and 66 lines at 6 to the inch, 11 inches long.
    Printer printer;
    EXPECT_EQ(printer.model(), Printer::Model::Epson);
    EXPECT_EQ(printer.port(), QStringLiteral("LPT1"));
    EXPECT_EQ(printer.lines(), 66);
    EXPECT_EQ(printer.columns(), 80);
    EXPECT_EQ(printer.lineSpacing(), dotmatrix::LineSpacing::Seis);
    EXPECT_EQ(printer.pitch(), dotmatrix::Pitch::S10cpp);
    EXPECT_TRUE(printer.usesSpooler());
    EXPECT_TRUE(printer.transliteratesAccents());
    EXPECT_FALSE(printer.preview());
    EXPECT_EQ(printer.tag(), 0);
    // No output until someone chooses one: closing refuses rather than guessing.
    EXPECT_EQ(printer.destination(), Printer::Destination::File);
    EXPECT_TRUE(printer.outputFile().isEmpty());
}

} // namespace

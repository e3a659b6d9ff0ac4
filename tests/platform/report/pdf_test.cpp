/*
 * Exports reports to PDF and reads the files back as text, so the checks cover what ends up on
 * disk and not just the layout in memory. Printing is checked twice: through a Printer that only
 * records what it is given, and by painting onto a QPrinter that writes a PDF. Output goes to
 * temporary folders that vanish with each test.
 */
#include "reporttest.h"

#include <platform/report/pagepainter.h>
#include <platform/report/printer.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// Takes the place of the printer service. The -1 in pages tells a print() that never came from one
// with an empty document, which would give 0.
class RecordingPrinter : public report::Printer
{
public:
    void print(const report::Document &document, int copies) override
    {
        pages = document.pageCount();
        this->copies = copies;
    }
    int pages = -1;
    int copies = 0;
};

} // namespace

TEST_F(ReportTest, PdfHoldsEveryPageTextInOrder)
{
    openRows(100);
    QTemporaryDir dir;
    const QString path = dir.filePath("relatorio.pdf");
    rep->exportPdf(path);
    const QString text = pdfText(path);
    EXPECT_EQ(text.count("Cabeçalho"), 3);
    // The gaps between columns depend on the text extraction, hence \s+. The value is the row
    // number times 1.000,50, so row 100 shows 100.050,00.
    EXPECT_TRUE(text.contains(QRegularExpression("1\\s+Item 1\\s+1.000,50")));
    EXPECT_TRUE(text.contains(QRegularExpression("100\\s+Item 100\\s+100.050,00")));
    // Row 49 is the first on page 2, so the footer of page 1 must come before it.
    EXPECT_LT(text.indexOf("Página 1"), text.indexOf("Item 49"));
    EXPECT_TRUE(text.contains("de 3"));
    EXPECT_TRUE(text.contains("16/12/2026 09:30:05"));
    // The extracted text ends each page with a form feed.
    EXPECT_EQ(text.count(u'\f'), 3);
    // A4 in points: 210 by 297 mm is about 595.3 by 841.9.
    EXPECT_EQ(pdfPageSize(path), "595 x 842");
    EXPECT_FALSE(QFileInfo(path).permissions() &
                 (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
}

TEST_F(ReportTest, LandscapePdfAndAFileThatCannotBeWritten)
{
    openRows(2);
    rep->setOrientation(report::Orientation::Landscape);
    QTemporaryDir dir;
    const QString path = dir.filePath("paisagem.pdf");
    rep->exportPdf(path);
    EXPECT_EQ(pdfPageSize(path), "842 x 595");
    try {
        // The folder "nao" does not exist; the export must throw and not create it.
        rep->exportPdf(dir.filePath("nao/existe.pdf"));
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Não foi possível gravar o arquivo"));
    }
}

TEST_F(ReportTest, APdfReplacesAnOlderFileWholeAndLeavesNoWorkFile)
{
    openRows(2);
    QTemporaryDir dir;
    const QString path = dir.filePath("relatorio.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
        // The old file is made executable so that permissions carried over to the new one would
        // show.
        old.setPermissions(old.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }
    rep->exportPdf(path);
    EXPECT_TRUE(pdfText(path).contains("Item 2"));
    EXPECT_FALSE(QFileInfo(path).permissions() &
                 (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    // Hidden files are listed too, so a leftover work file with a leading dot would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"relatorio.pdf"});
}

TEST_F(ReportTest, PrintGoesToThePrinterServiceAndPaintsOnAQPrinter)
{
    openRows(60);
    auto recording = std::make_shared<RecordingPrinter>();
    auto previous = report::setPrinter(recording);
    rep->print(2);
    // The service is shared by the whole process, so the previous one goes back before anything
    // else runs.
    report::setPrinter(previous);
    EXPECT_EQ(recording->pages, 2);
    EXPECT_EQ(recording->copies, 2);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    report::printDocument(rep->render(), printer);
    const QString text = pdfText(dir.filePath("impresso.pdf"));
    EXPECT_TRUE(text.contains("Item 60"));
    // 60 rows at 48 a page make two pages.
    EXPECT_EQ(text.count(u'\f'), 2);
}

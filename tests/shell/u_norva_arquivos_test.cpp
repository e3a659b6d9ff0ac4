// File routines: grid export through the save dialog, PDF merging, opening, printing, libraries,
// and the focus and tool-bar helpers.
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/os_recordingdesktop.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>
#include <tests/support/xlsx.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

// qpdf's own pointers only; its transitional smart pointer stays out.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

using ui::MessageKind;
using ui::ModalResult;

// Base for the file tests: a screen test with scripted dialogs plus one temporary directory.
// QTemporaryDir deletes itself with the fixture, so what a test writes through path() is gone
// before the next one. JuntaPDFs writes to the system's temporary folder instead, so its tests
// have to look after that output themselves.
class FileRoutines : public ui::test::ScreenTest
{
protected:
    // Only joins the names and creates nothing, so a test can also use it to name a file that must
    // not exist.
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// ---- ExportaGridExcel ----

class GridExport : public FileRoutines
{
protected:
    // Builds the chain the export reads through: the query feeds the data source, and the view
    // takes its rows from that source. The column captions differ from the field names, which lets
    // a test tell which of the two ends up in the sheet.
    void SetUp() override
    {
        FileRoutines::SetUp();
        database = tests::openDatabase();
        q = std::make_unique<db::Query>(*database);
        // Literal rows need no table, and ORDER BY 1 fixes their order, so the expected cells A2
        // and A3 cannot swap.
        q->setSql(QStringLiteral(
            "SELECT 1 AS codigo, 'UM' AS nome UNION ALL SELECT 2, 'DOIS' ORDER BY 1"));
        q->open();
        source.setDataSet(q.get());
        form = std::make_unique<ui::Form>(nullptr, QStringLiteral("F_Teste"));
        view = new ui::GridTableView(form.get(), QStringLiteral("cxGrid1DBTableView1"));
        view->createColumn(QStringLiteral("cxGrid1DBTableView1CODIGO"), QStringLiteral("codigo"),
                           QStringLiteral("Código"));
        view->createColumn(QStringLiteral("cxGrid1DBTableView1NOME"), QStringLiteral("nome"),
                           QStringLiteral("Nome"));
        view->setDataSource(&source);
    }
    void TearDown() override
    {
        // The form has to be gone before the base TearDown runs; left to the member destructors it
        // would still be alive during that call.
        form.reset();
        FileRoutines::TearDown();
    }
    // The order of these members matters because C++ destroys them in reverse: the form first,
    // then the source, then the query, and last the database that the query refers to.
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Query> q;
    db::DataSource source;
    std::unique_ptr<ui::Form> form;
    ui::GridTableView *view = nullptr;
};

TEST_F(GridExport, WritesTheChosenXlsxAndSaysSo)
{
    // The upper-case extension shows that the check for xlsx ignores case.
    const QString file = path(QStringLiteral("notas.XLSX"));
    // The answers are queued before the call because the dialogs come up while ExportaGridExcel is
    // running. They are listed in the order in which they appear: first the file name, then the
    // closing message.
    dialogs().expectSaveFile(file).expectMessage(MessageKind::Information, ModalResult::Ok,
                                                 QStringLiteral("Exportação do grid concluída."));
    ExportaGridExcel(view);
    // Each cell reads as address=type:value, with s for text and n for a number; a bar parts the
    // cells and a line break parts the rows. Row 1 holds the captions, and codigo has to arrive as
    // a number, not as text.
    EXPECT_EQ(tests::xlsxCells(file).toStdString(),
              "A1=s:Código|B1=s:Nome\nA2=n:1|B2=s:UM\nA3=n:2|B3=s:DOIS");
    // An assertion, since front() on an empty list is undefined.
    ASSERT_FALSE(dialogs().shown().empty());
    EXPECT_EQ(dialogs().shown().front().title, QStringLiteral("Exportar dados do grid"));
}

TEST_F(GridExport, AnExistingFileIsReplacedOnlyOnYes)
{
    const QString file = path(QStringLiteral("notas.xlsx"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Six bytes that are no workbook, so the size alone tells later whether the file was touched.
    old.write("antigo");
    // Closing flushes the bytes to disk before the export looks at the file.
    old.close();

    dialogs().expectSaveFile(file).expectMessage(
        MessageKind::Confirmation, ModalResult::No,
        QStringLiteral("Arquivo já existe. Deseja substituí-lo?"));
    ExportaGridExcel(view);
    // After No the old six bytes of "antigo" are still there, and no closing message was expected
    // either.
    EXPECT_EQ(QFileInfo(file).size(), 6);

    // The second round uses the same file and differs only in the answer, so the replacement can
    // be put down to Yes alone.
    dialogs()
        .expectSaveFile(file)
        .expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                       QStringLiteral("Arquivo já existe. Deseja substituí-lo?"))
        .expectMessage(MessageKind::Information, ModalResult::Ok,
                       QStringLiteral("Exportação do grid concluída."));
    ExportaGridExcel(view);
    // The caption row and the two data rows make three lines, so the old content was replaced by a
    // real workbook.
    EXPECT_EQ(tests::xlsxCells(file).split(QLatin1Char('\n')).size(), 3);
}

TEST_F(GridExport, CancelEndsSilentlyAndOtherExtensionsAreRefused)
{
    // An empty file name stands for a cancelled save dialog; the export must then return without a
    // message or an exception.
    dialogs().expectSaveFile(QString());
    ExportaGridExcel(view);
    dialogs().verifyAllShown();

    // The older xls format is refused in both spellings, and a name without an extension is
    // refused as well instead of being completed with one.
    for (const char *name : {"notas.xls", "notas.XLS", "notas.csv", "notas"}) {
        SCOPED_TRACE(name);
        dialogs().expectSaveFile(path(QString::fromLatin1(name)));
        try {
            ExportaGridExcel(view);
            // ADD_FAILURE records the failure and goes on, so the remaining names are still tried;
            // FAIL would leave the test here.
            ADD_FAILURE() << "no error";
        } catch (const shell::Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Extensão de arquivo não suportada!"));
        }
        // The refusal must come before anything is written under the chosen name.
        EXPECT_FALSE(QFileInfo::exists(path(QString::fromLatin1(name))));
    }
}

// ---- JuntaPDFs ----

QString writePdf(const QString &file, int pages)
{
    // The painter is declared after the writer and so is destroyed first, which ends the drawing
    // while the writer still exists. The PDF is therefore complete once the function has returned.
    QPdfWriter pdf(file);
    QPainter p(&pdf);
    for (int i = 0; i < pages; ++i) {
        // The writer begins with its first page already open, so a new one is needed only between
        // pages: for two pages newPage runs once.
        if (i > 0)
            pdf.newPage();
        // The text carries the base name and a page number counted from 1, such as "dois página
        // 2", so the origin of a page can be read back after merging.
        p.drawText(100, 100,
                   QStringLiteral("%1 página %2").arg(QFileInfo(file).baseName()).arg(i + 1));
    }
    // Handing the path back lets a call stand directly as an argument.
    return file;
}

// Counts the pages by parsing the document with qpdf. processFile throws when it cannot read the
// input as a PDF, so a broken merge ends the calling test with an exception instead of a wrong
// count.
int pageCount(const QString &file)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(file).constData());
    return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

TEST_F(FileRoutines, MergedPdfHoldsThePagesInListOrderInTheTemporaryFolder)
{
    const QString um = writePdf(path(QStringLiteral("um.pdf")), 1);
    const QString dois = writePdf(path(QStringLiteral("dois.pdf")), 2);
    // The system's temporary folder is shared, so the process id keeps test runs at the same time
    // from overwriting each other's output.
    const QString nome = QStringLiteral("junta_%1.pdf").arg(QCoreApplication::applicationPid());

    // The list names dois before um, against both the alphabet and the order of creation, so the
    // expected order can come only from the list.
    const QString junto = JuntaPDFs({dois, um}, nome);

    EXPECT_EQ(junto, QDir(QDir::tempPath()).filePath(nome));
    // Two pages from dois and one from um.
    EXPECT_EQ(pageCount(junto), 3);
    QProcess text;
    // Needs the pdftotext program on the search path; the dash sends the text to standard output
    // instead of a file. If the program does not start, the text is empty, both searches give -1,
    // and the comparison below fails.
    text.start(QStringLiteral("pdftotext"), {junto, QStringLiteral("-")});
    text.waitForFinished();
    const QString lido = QString::fromUtf8(text.readAllStandardOutput());
    // The last page of the first document must come before the first page of the second, so the
    // documents are joined whole and not mixed.
    EXPECT_LT(lido.indexOf(QStringLiteral("dois página 2")),
              lido.indexOf(QStringLiteral("um página 1")))
        << lido.toStdString();
    // The merged file must not be executable for its owner, its group or others.
    EXPECT_FALSE(QFile::permissions(junto) &
                 (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    // This output lies outside the fixture's directory, so nothing else would delete it.
    QFile::remove(junto);
}

TEST_F(FileRoutines, MergeRefusesNamesWithFoldersAndReportsUnreadablePdfs)
{
    const QString um = writePdf(path(QStringLiteral("um.pdf")), 1);
    // The name must be a plain file name: a parent folder, an absolute path, the bare "..", an
    // empty name and a backslash are refused. The backslash counts as a separator here even though
    // Linux allows it in a file name.
    for (const char *name : {"../fora.pdf", "/tmp/x/fora.pdf", "..", "", "a\\b.pdf"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(JuntaPDFs({um}, QString::fromLatin1(name)), shell::Error);
    }
    QFile ruim(path(QStringLiteral("ruim.pdf")));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    // Plain text under a pdf name: the file exists and can be opened, but it does not parse.
    ruim.write("não é um PDF");
    ruim.close();
    const QString nome = QStringLiteral("ruim_%1.pdf").arg(QCoreApplication::applicationPid());
    // The good file comes first in the list, so the merge fails only after one input that can be
    // read, and the error must still reach the caller as a shell::Error with the expected opening
    // words.
    try {
        (void)JuntaPDFs({um, ruim.fileName()}, nome);
        ADD_FAILURE() << "no error";
    } catch (const shell::Error &e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Não foi possível juntar os arquivos PDF")))
            << e.what();
    }
    // A failed merge must leave no partial result under the target name.
    EXPECT_FALSE(QFileInfo::exists(QDir(QDir::tempPath()).filePath(nome)));
}

// ---- AbreArquivo, ImprimeArquivo and what has no counterpart here ----

TEST_F(FileRoutines, OpenAndPrintHandOverExistingFilesAndReportTheAnswer)
{
    // The recording desktop keeps the requests in its calls list and gives back a settable answer,
    // so no viewer and no printer is needed.
    tests::RecordingDesktopScope scope;
    const auto &desktop = scope.desktop;
    const QString file = writePdf(path(QStringLiteral("doc.pdf")), 1);
    const QString missing = path(QStringLiteral("nao_existe.pdf"));

    EXPECT_TRUE(AbreArquivo(file));
    EXPECT_TRUE(ImprimeArquivo(file));
    EXPECT_FALSE(AbreArquivo(missing));
    EXPECT_FALSE(ImprimeArquivo(missing));
    // From here the desktop declines each request, which separates "the file exists" from "the
    // file was opened".
    desktop->answer = false;
    EXPECT_FALSE(AbreArquivo(file)) << "a refusal is no success";
    // Five routine calls but only three requests: for the missing file both routines return false
    // without asking the desktop, while the declined request was still passed on.
    EXPECT_EQ(desktop->calls,
              (QStringList{QStringLiteral("open ") + file, QStringLiteral("print ") + file,
                           QStringLiteral("open ") + file}));
}

TEST_F(FileRoutines, RegistrationAndElevationAreNotApplicable)
{
    // Returns false without a dialog; none is queued at this point.
    EXPECT_FALSE(ExecutaComoAdministrador(QStringLiteral("regsvr32"), QStringLiteral("/s x.dll")));
    // With false as the last argument both registration routines do nothing visible, which the two
    // checks after them confirm.
    InstalaPDFSplitMerge(false);
    RegistraDLL(QString(), QStringLiteral("PDFSplitMerge.DLL"), true, false);
    dialogs().verifyAllShown();
    EXPECT_TRUE(dialogs().shown().empty());

    dialogs().expectMessage(
        MessageKind::Information, ModalResult::Ok,
        QStringLiteral("Não se aplica a esta plataforma: o registro de componentes COM e a "
                       "execução como administrador existem apenas no Windows."));
    dialogs().expectMessage(
        MessageKind::Information, ModalResult::Ok,
        QStringLiteral(
            "Não se aplica a esta plataforma: o registro de componentes COM e a execução como "
            "administrador existem apenas no Windows.\rPDFSplitMerge.DLL"));
    // With true as the last argument the same calls explain themselves. RegistraDLL adds a
    // carriage return and the library's name to the common text, so the two expected messages
    // differ and their order counts.
    InstalaPDFSplitMerge(true);
    RegistraDLL(QString(), QStringLiteral("PDFSplitMerge.DLL"), true, true);
}

TEST_F(FileRoutines, LibraryIsAvailableWhenItLoads)
{
    // libc.so.6 is the C library of glibc systems, which ties this test to such a Linux.
    EXPECT_TRUE(DLLDisponivel(QStringLiteral("libc.so.6")));
    EXPECT_FALSE(DLLDisponivel(QStringLiteral("DLLSafeTrace.dll")));
    // The file exists and has a library's extension but holds a PDF, so a mere existence check
    // would wrongly answer true.
    EXPECT_FALSE(DLLDisponivel(writePdf(path(QStringLiteral("nao_e_biblioteca.so")), 1)));
}

// ---- Screens ----

TEST_F(FileRoutines, FocusBringsTheNestedPagesForward)
{
    ui::Form form(nullptr, QStringLiteral("F_Teste"));
    form.resize(400, 300);
    auto *pc1 = new ui::PageControl(&form, QStringLiteral("PageControl1"));
    pc1->setGeometry(0, 0, 400, 300);
    auto *geral = new ui::TabSheet(pc1, QStringLiteral("TS_Geral"), QStringLiteral("Geral"));
    auto *importacao =
        new ui::TabSheet(pc1, QStringLiteral("TS_Importacao"), QStringLiteral("Importação"));
    // The second page control sits on the second sheet of the first, and the target field on the
    // second sheet of that one. Reaching the field therefore takes a page change on both levels.
    auto *pc2 = new ui::PageControl(importacao, QStringLiteral("PageControl2"));
    pc2->setGeometry(0, 0, 380, 250);
    new ui::TabSheet(pc2, QStringLiteral("TabSheet3"), QStringLiteral("Declaração de Importação"));
    auto *valores = new ui::TabSheet(pc2, QStringLiteral("TabSheet11"), QStringLiteral("Valores"));
    auto *iof = new ui::Edit(valores, QStringLiteral("DBEdit64"));
    new ui::Edit(geral, QStringLiteral("DBEdit1"));
    // Qt reports a focus widget only for an active window, so the form is shown and activated
    // before the focus is tested.
    ui::test::showAndActivate(&form);
    // The first sheet has to be in front at the start; otherwise the page changes below would
    // prove nothing.
    ASSERT_EQ(pc1->activePage(), geral);

    FocaCampo(iof);
    // Lets pending show and focus events arrive before the state is read.
    QApplication::processEvents();

    EXPECT_EQ(pc1->activePage(), importacao);
    EXPECT_EQ(pc2->activePage(), valores);
    EXPECT_EQ(QApplication::focusWidget(), iof);
}

// Only the first control of each Tag from 0 to the number of controls - 1 is placed, left to
// right; the others keep their order after the placed ones, also a hidden one shown later.
TEST_F(FileRoutines, ToolBarButtonsFollowTheirTags)
{
    struct Button
    {
        const char *name;
        int tag;
        bool visible;
    };
    struct Case
    {
        const char *name;
        std::vector<Button> buttons; // in the order they were created
        bool showHiddenAfter;        // the hidden ones are shown after the layout
        const char *shown;           // "name@x" of the visible buttons, left to right
    };
    // In the second case four buttons allow the tags 0 to 3. B_Novo takes tag 0 and B_Sair tag 2,
    // with no gap for the unused 1. B_Extra with tag 9 and B_Copia with the repeated 0 follow in
    // the order they were created, at 100 and 150.
    const Case cases[] = {
        {"by tag, hidden ones leave no gap",
         {{"B_Sair", 3, true}, {"B_Novo", 0, true}, {"B_Oculto", 1, false}, {"B_Altera", 2, true}},
         false,
         "B_Novo@0 B_Altera@50 B_Sair@100"},
        {"a repeated tag and a tag out of range keep their order",
         {{"B_Extra", 9, true}, {"B_Sair", 2, true}, {"B_Novo", 0, true}, {"B_Copia", 0, true}},
         false,
         "B_Novo@0 B_Sair@50 B_Extra@100 B_Copia@150"},
        {"a hidden first of its tag, shown after the layout, stays behind the placed ones",
         {{"B_Imprimir", 1, false}, {"B_Novo", 0, true}, {"B_Sair", 2, true}},
         true,
         "B_Novo@0 B_Sair@50 B_Imprimir@100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form form(nullptr, QStringLiteral("F_Teste"));
        auto *bar = new ui::ToolBar(&form, QStringLiteral("ToolBar1"));
        bar->setGeometry(0, 0, 600, 30);
        for (const Button &b : c.buttons) {
            auto *sb =
                new ui::SpeedButton(bar, QString::fromLatin1(b.name), QString::fromLatin1(b.name));
            sb->setTag(b.tag);
            // Equal widths turn the position into a simple number: the third visible button must
            // stand at x = 100.
            sb->setFixedWidth(50);
            sb->setVisible(b.visible);
        }
        ui::test::showAndActivate(&form);

        OrganizaBotoesBarra(bar);
        if (c.showHiddenAfter)
            for (QWidget *w : bar->buttons())
                w->setVisible(true);
        // The layout is applied through events, so x() is read only after they have run.
        QApplication::processEvents();

        QList<QWidget *> widgets = bar->buttons();
        // isHidden is true only for a widget that was itself hidden, not for one whose parent is
        // not shown. Hidden buttons take no place in the bar, so their x says nothing.
        widgets.removeIf([](QWidget *w) { return w->isHidden(); });
        // Sorting by x takes the order from the screen and not from the order of the button list.
        std::sort(widgets.begin(), widgets.end(),
                  [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        QStringList shown;
        for (QWidget *w : widgets)
            shown << QStringLiteral("%1@%2").arg(w->objectName()).arg(w->x());
        EXPECT_EQ(shown.join(QLatin1Char(' ')).toStdString(), c.shown);
    }
}

TEST(NomeEstacao, TerminalClientNameUnlessItIsNoName)
{
    struct Case
    {
        const char *name;
        const char *client;
        const char *expected;
    };
    // A usable client name is trimmed and put in upper case. Otherwise the host name is used, in
    // upper case and cut to 15 characters, so the 20 of "servidor-de-arquivos" become
    // SERVIDOR-DE-ARQ. In the last case the literal is split after \xbf because the letters c and
    // a that follow are hex digits and would be read as part of the escape.
    const Case cases[] = {
        {"terminal client", " estacao07 ", "ESTACAO07"},
        {"empty", "   ", "SERVIDOR-DE-ARQ"},
        {"console", "Console", "SERVIDOR-DE-ARQ"},
        {"font name", "MS Sans Serif", "SERVIDOR-DE-ARQ"},
        {"too short", "abc", "SERVIDOR-DE-ARQ"},
        {"question mark", "est?cao", "SERVIDOR-DE-ARQ"},
        {"y with diaeresis",
         "est\xc3\xbf"
         "cao",
         "SERVIDOR-DE-ARQ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::workstationName(QString::fromUtf8(c.client),
                                         QStringLiteral("servidor-de-arquivos"))
                      .toStdString(),
                  c.expected);
    }
    // NomeEstacao takes the client name from this environment variable. It holds for the whole
    // process, so it is removed again below to keep it from reaching other tests.
    qputenv("ClientName", "terminal01");
    EXPECT_EQ(NomeEstacao(), QStringLiteral("TERMINAL01"));
    qunsetenv("ClientName");
}

} // namespace

// The report parameter dialogs: the click guard, the spreadsheet exports read back from the
// written XLSX and the PDF export read back with pdftotext.
#include "databasescreentest.h"
#include <tests/support/pdf.h>

#include <framework/filters/C_Filter.h>
#include <framework/reports/C_Print_Form.h>
#include <framework/reports/C_Print_Form5.h>
#include <framework/reports/U_Preview.h>
#include <framework/reports/U_RelatorioExportar.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/report/band.h>
#include <platform/report/dbtext.h>
#include <platform/report/previewview.h>
#include <platform/report/report.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/speedbutton.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>
#include <tests/support/os_recordingdesktop.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>
#include <tests/support/xlsx.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

using ui::MessageKind;
using ui::ModalResult;

// A derived dialog whose preview runs a nested event loop, as a real preview window does.
class PrintDialog : public TF_Print_Form
{
public:
    // The handler clicks its own button again, standing for a user who clicks while the preview is
    // open. Without the guard each run would start another; with it the inner click is dropped and
    // runs grows by one per outer click.
    PrintDialog()
    {
        B_Visualiza->onClick = [this](QObject *sender) {
            ++runs;
            EXPECT_EQ(sender, B_Visualiza);
            B_Visualiza->click(); // a second click while the preview is still open
            if (fail)
                throw std::runtime_error("falhou");
        };
    }
    int runs = 0;
    bool fail = false;
};

class PrintFormTest : public ui::test::ScreenTest
{
};

TEST_F(PrintFormTest, ASecondClickWhilePreviewingDoesNothingAndTheGuardIsClearedAfterAnError)
{
    auto *form = ui::createForm<PrintDialog>();
    ui::test::showAndActivate(form);
    form->fail = true;
    // Expected dialogs are queued before the action that opens them, since the click returns only
    // after the dialog has been answered.
    dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, "falhou");
    ui::test::click(form->B_Visualiza);
    EXPECT_EQ(form->runs, 1);
    form->fail = false;
    ui::test::click(form->B_Visualiza);
    // Had the exception left the guard set, this click would be ignored and runs would still be 1.
    EXPECT_EQ(form->runs, 2);
    delete form;
}

TEST_F(PrintFormTest, ParameterDialogsAndTheOkCancelBaseAreFixedWindowsCentredOnTheScreen)
{
    // The forms are owned here, so they are freed even if a check ends the test early.
    std::unique_ptr<ui::Form> forms[] = {
        std::unique_ptr<ui::Form>(ui::createForm<TF_Print_Form>()),
        std::unique_ptr<ui::Form>(ui::createForm<TF_Print_Form5>()),
        std::unique_ptr<ui::Form>(ui::createForm<TFilter>())};
    for (const auto &form : forms) {
        SCOPED_TRACE(form->objectName().toStdString());
        EXPECT_TRUE(form->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
        // Moved to the corner first, so that a centred position can only come from showing the
        // form.
        form->move(0, 0);
        ui::test::showAndActivate(form.get());
        // The whole frame is compared with the area left free by panels and task bars, not with
        // the full screen.
        EXPECT_EQ(form->frameGeometry().center(), form->screen()->availableGeometry().center());
    }
}

// Fixture for the exports: a parameter dialog, two known rows, a report over them, a temporary
// folder for the files and a desktop that records requests to open a file.
class ExportTest : public tests::DatabaseScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        form = ui::createForm<TF_Print_Form5>();
    }
    void TearDown() override
    {
        delete form;
        ScreenTest::TearDown();
    }
    // Two rows chosen for their types: a number, a text that is NULL in the second row, a date at
    // midnight and one with a time, an integer, and texts that look like a number ('12,5') and a
    // date ('05/03/2024'). The where text goes after the derived table, so " WHERE 1 = 2" gives an
    // open query with all five columns and no rows.
    std::unique_ptr<db::Query> rows(const QString &where = {})
    {
        auto q = std::make_unique<db::Query>(*s_db);
        q->setSql(
            QStringLiteral(
                "SELECT CAST(codigo AS numeric) \"CODIGO\", CAST(nome AS varchar(40)) \"NOME\",\n"
                "       CAST(emissao AS timestamp(0)) \"EMISSAO\", CAST(qtd AS int4) \"QTD\",\n"
                "       CAST(texto AS varchar(20)) \"TEXTO\"\n"
                "  FROM (VALUES (1.5, 'Boi gordo', TIMESTAMP '2024-03-05 00:00:00', 7, '12,5'),\n"
                "               (22, NULL, TIMESTAMP '2024-03-06 10:30:00', 8, '05/03/2024')) "
                "t(codigo, nome, emissao, qtd, texto)\n") +
            where);
        q->open();
        return q;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    /// A report of the rows' code and name, one line each.
    static std::unique_ptr<report::Report> nomes(db::Query &q)
    {
        // The report only points to the query, so the caller keeps q alive for as long as the
        // report is in use.
        auto r = std::make_unique<report::Report>();
        r->setDataSet(&q);
        auto *detalhe =
            new report::Band(r.get(), report::BandKind::Detail, QStringLiteral("Detalhe"));
        auto *codigo = new report::DBText(detalhe, QStringLiteral("Codigo"));
        codigo->setDataField(QStringLiteral("CODIGO"));
        codigo->setBounds(0, 0, 60, 17);
        auto *nome = new report::DBText(detalhe, QStringLiteral("Nome"));
        nome->setDataField(QStringLiteral("NOME"));
        // The code ends at 60 and the name starts at 80; the gap keeps them apart in the PDF text,
        // where the tests look for white space between them.
        nome->setBounds(80, 0, 200, 17);
        return r;
    }

    TF_Print_Form5 *form = nullptr;
    // Opening a file is recorded in calls instead of starting a program, and answer decides
    // whether the attempt counts as successful.
    tests::RecordingDesktopScope desktop;

private:
    // The folder and everything written into it are removed when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(ExportTest, AutomationLayoutTypesEachValueByItsTextAndLimitsTheColumns)
{
    struct Case
    {
        const char *name;
        // 0 stands for no limit; 2 stops after CODIGO and NOME.
        int columns;
        const char *sheet; // reference under tests/framework/data
    };
    const Case cases[] = {
        {"every field", 0, "xlsx_automation_layout"},
        {"first two", 2, "xlsx_automation_first_two"},
    };
    // Both cases export the same open query, so the second one also shows that an export starts
    // from the first row, wherever the one before left off.
    auto q = rows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own name, 0.xlsx and 2.xlsx; a name used twice would bring up the
        // question about replacing the file.
        const QString file = path(QStringLiteral("%1.xlsx").arg(c.columns));
        dialogs().expectMessage(MessageKind::Information, ModalResult::Ok,
                                "Relatório exportado com sucesso");
        form->exportar_excel(*q, file, c.columns);
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("framework"), QString::fromLatin1(c.sheet),
                                         tests::xlsxCells(file)));
    }
    // Widths: a name widens to its length + 3, a longer value to its length + 5.
    const QByteArray sheet = tests::zipEntry(path("0.xlsx"), "xl/worksheets/sheet1.xml");
    // "Boi gordo" has 9 characters, so NOME gets 9 + 5 = 14, more than the 4 + 3 = 7 of its
    // heading; the file stores the width with a fraction added.
    EXPECT_TRUE(sheet.contains("<col min=\"2\" max=\"2\" width=\"14.7109375\""))
        << sheet.constData();
    // A date written with its time has 19 characters, which gives 19 + 5 = 24.
    EXPECT_TRUE(sheet.contains("<col min=\"3\" max=\"3\" width=\"24.7109375\""))
        << sheet.constData();
    // The heading CODIGO gives 6 + 3 = 9 and the values are shorter still, so no width is written
    // for the column.
    EXPECT_FALSE(sheet.contains("<col min=\"1\" max=\"1\"")) << "CODIGO fits the default width";
}

TEST_F(ExportTest, AutomationLayoutAsksBeforeReplacingAFile)
{
    const QString file = path("existe.xlsx");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
        // The old file is made executable so that the check after the replacement can tell whether
        // the new one took over its permissions.
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }
    auto q = rows();
    dialogs().expectMessage(
        MessageKind::Warning, ModalResult::No,
        "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
    form->exportar_excel(*q, file, 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Answering No leaves the old content untouched, and no success message is expected.
    EXPECT_EQ(f.readAll(), QByteArray("antigo"));
    f.close();

    // Two dialogs follow one another here, the question and then the success message, queued in
    // that order.
    dialogs().expectMessage(
        MessageKind::Warning, ModalResult::Yes,
        "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
    dialogs().expectMessage(MessageKind::Information, ModalResult::Ok,
                            "Relatório exportado com sucesso");
    form->exportar_excel(*q, file, 1);
    // A limit of one column leaves only CODIGO: the heading as text in row 1, then 1.5 and 22 as
    // numbers in rows 2 and 3.
    EXPECT_EQ(tests::xlsxCells(file), "A1=s:CODIGO\nA2=n:1.5\nA3=n:22");
    EXPECT_FALSE(QFile::permissions(file) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    // Hidden files are listed too, so a temporary file left behind in the folder would show up.
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"existe.xlsx"})
        << "written beside and moved over it";
}

TEST_F(ExportTest, WorkbookLayoutTypesCellsByFieldKindAndOffersToOpenTheFile)
{
    const QString file = path("relatorio.xlsx");
    auto q = rows();
    // Yes to this question is what leads to the recorded "open" call checked below.
    dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                            "Exportação concluída! \nDeseja visualizar a planilha?");
    form->exportar_excel2(*q, file);
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("framework"),
                                     QStringLiteral("xlsx_workbook_layout"),
                                     tests::xlsxCells(file)));
    EXPECT_TRUE(tests::zipEntry(file, "xl/workbook.xml").contains("name=\"Relatório\""));
    EXPECT_EQ(desktop.desktop->calls, QStringList{QStringLiteral("open ") + file});
    // back() is the last dialog shown, here the question itself.
    EXPECT_EQ(dialogs().shown().back().title, QStringLiteral(".:: Processo Concluído ::."));
}

TEST_F(ExportTest, WorkbookLayoutOfNoRowsWritesTheHeaderAndReplacesWithoutAsking)
{
    const QString file = path("vazio.xlsx");
    // The temporary QFile creates an empty file and closes it at the end of the statement. Unlike
    // the other layout this one replaces it without a question, so only the final confirmation is
    // expected.
    QFile(file).open(QIODevice::WriteOnly);
    auto q = rows(QStringLiteral(" WHERE 1 = 2"));
    dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                            "Exportação concluída! \nDeseja visualizar a planilha?");
    form->exportar_excel2(*q, file);
    // The headings come from the query's fields, so they are written even when there is no row.
    EXPECT_EQ(tests::xlsxCells(file), "A1=s:CODIGO|B1=s:NOME|C1=s:EMISSAO|D1=s:QTD|E1=s:TEXTO");
    EXPECT_TRUE(desktop.desktop->calls.isEmpty());
}

TEST_F(ExportTest, FailuresOfTheWorkbookLayoutAndOfOpeningShowTheirMessages)
{
    auto q = rows();
    dialogs().expectMessage(
        MessageKind::Information, ModalResult::Ok,
        "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
        "Office ou OpenOffice.");
    // The folders sem/pasta do not exist, so the file cannot be created. The failure ends in a
    // message and not in an exception for the caller.
    form->exportar_excel2(*q, path("sem/pasta/relatorio.xlsx"));

    // From here on the desktop reports that it could not open the file. The export itself
    // succeeds, so its question comes first, the warning follows the Yes, and the workbook stays
    // on disk.
    desktop.desktop->answer = false;
    dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                            "Exportação concluída! \nDeseja visualizar a planilha?");
    dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                            "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                            "Verifique se algum destes softwares estão instalado!");
    form->exportar_excel2(*q, path("ok.xlsx"));
    EXPECT_EQ(dialogs().shown().back().title, QStringLiteral(".:: Advertência ::."));
    EXPECT_TRUE(QFile::exists(path("ok.xlsx")));
}

} // namespace

namespace {

class RelatorioExportarTest : public ExportTest
{
};

TEST_F(RelatorioExportarTest, SalvarExportsAtThePathTypedAndTheDialogStaysOpen)
{
    auto *dialogo = ui::createForm<TF_RelatorioExportar>();
    auto q = rows();
    // The dialog is given plain pointers to the query and later to the report. Both live until the
    // end of the test, after the dialog has been deleted.
    dialogo->Q_Registro = q.get();
    ui::test::showAndActivate(dialogo);
    EXPECT_EQ(dialogo->cxComboFormaExportar->currentText(), "Excel");

    // With no path typed nothing is exported: the message appears and the focus goes to the field
    // to be filled in.
    dialogs().expectMessage(
        MessageKind::Information, ModalResult::Ok,
        "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
    ui::test::click(dialogo->B_Localiza);
    EXPECT_EQ(QApplication::focusWidget(), dialogo->caminho);

    // The chosen name has no extension; with Excel selected the dialog adds ".xlsx" before showing
    // it in the field.
    dialogs().expectSaveFile(path("escolhido"));
    ui::test::click(dialogo->b_arquivo);
    EXPECT_EQ(dialogo->caminho->text(), path("escolhido.xlsx"));

    dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                            "Exportação concluída! \nDeseja visualizar a planilha?");
    ui::test::click(dialogo->B_Localiza);
    // Only the first line, the headings, is compared; the cell values are covered by the tests of
    // the layouts.
    EXPECT_EQ(tests::xlsxCells(path("escolhido.xlsx")).section('\n', 0, 0),
              "A1=s:CODIGO|B1=s:NOME|C1=s:EMISSAO|D1=s:QTD|E1=s:TEXTO");
    EXPECT_TRUE(dialogo->isVisible());

    // The report goes to the path typed with ".pdf" added, even behind another extension.
    auto relatorio = nomes(*q);
    dialogo->ppRelatorio = relatorio.get();
    // The second entry is the PDF format. The field still holds "escolhido.xlsx", so the file
    // becomes "escolhido.xlsx.pdf".
    dialogo->cxComboFormaExportar->setCurrentIndex(1);
    dialogs().expectMessage(MessageKind::Information, ModalResult::Ok,
                            "Relatório exportado com sucesso");
    ui::test::click(dialogo->B_Localiza);
    EXPECT_TRUE(tests::pdfText(path("escolhido.xlsx.pdf"))
                    .contains(QRegularExpression("1,5\\s+Boi gordo")));
    EXPECT_TRUE(dialogo->isVisible());
    delete dialogo;
    // The exports must leave no form behind in this global. The fixture's own form is still alive
    // at this point and does not count there.
    EXPECT_EQ(F_Print_Form5, nullptr);
}

TEST_F(RelatorioExportarTest, IsAConsultationWithSalvarAsItsSearchCommand)
{
    // Escape only hides the dialog, so it is owned here and can still be asked for its visibility
    // afterwards.
    std::unique_ptr<TF_RelatorioExportar> dialogo(ui::createForm<TF_RelatorioExportar>());
    ui::test::showAndActivate(dialogo.get());
    EXPECT_EQ(dialogo->caption(), "Exportar");
    EXPECT_EQ(dialogo->B_Localiza->caption(), "&Salvar");
    EXPECT_EQ(dialogo->B_Localiza->hint(), "Salvar");
    // A child of a window not yet shown is invisible anyway, so these three checks mean something
    // only because the dialog was shown first.
    EXPECT_FALSE(dialogo->b_detalhe->isVisible());
    EXPECT_FALSE(dialogo->b_imprime->isVisible());
    EXPECT_FALSE(dialogo->b_grafico->isVisible());
    ui::test::pressKey(dialogo->caminho, Qt::Key_Escape);
    EXPECT_FALSE(dialogo->isVisible()) << "Esc closes it, as every single form";
}

TEST_F(ExportTest, PreviewShowsTheReportAndFreesTheWindowAlsoOnError)
{
    auto q = rows();
    auto relatorio = nomes(*q);
    QStringList codigosVistos;
    QTimer watch;
    // Preview blocks until its window closes, so a timer looks for the window every 10 ms from
    // inside that loop, reads the first page and clicks the exit button.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!F_Preview || !F_Preview->isVisible())
            return;
        // Stopped before the click, so that a later tick cannot act on a window that is closing or
        // gone.
        watch.stop();
        const report::Document &doc = F_Preview->ppViewer1->document();
        if (!doc.isEmpty())
            codigosVistos = doc.pages.front().textsOf(QStringLiteral("Codigo"));
        ui::test::click(F_Preview->B_Sair);
    });
    watch.start(10);
    form->Preview(form->B_Visualiza, relatorio.get());
    // The report prints the numeric 1.5 with a decimal comma.
    EXPECT_EQ(codigosVistos, (QStringList{"1,5", "22"}));
    EXPECT_EQ(F_Preview, nullptr);

    // This error is raised while the report is being prepared. It has to reach the caller, with
    // the preview window freed and no modal window left to block the application.
    relatorio->beforePrint = [](report::Report &, bool &) {
        throw std::runtime_error("sem dados");
    };
    EXPECT_THROW(form->Preview(form->B_Visualiza, relatorio.get()), std::runtime_error);
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ExportTest, PdfExportAsksBeforeReplacingAndWritesANonExecutableFileWhole)
{
    auto q = rows();
    auto relatorio = nomes(*q);
    const QString file = path("relatorio.pdf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }
    // The same course as for the automation layout: No keeps the old file, Yes replaces it and
    // brings the success message.
    dialogs().expectMessage(
        MessageKind::Warning, ModalResult::No,
        "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
    form->exportar_pdf(relatorio.get(), file);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("antigo"));
    }

    dialogs().expectMessage(
        MessageKind::Warning, ModalResult::Yes,
        "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
    dialogs().expectMessage(MessageKind::Information, ModalResult::Ok,
                            "Relatório exportado com sucesso");
    form->exportar_pdf(relatorio.get(), file);
    const QString text = tests::pdfText(file);
    EXPECT_TRUE(text.contains(QRegularExpression("1,5\\s+Boi gordo")));
    // The second row has no name, so only its code can be looked for.
    EXPECT_TRUE(text.contains("22"));
    EXPECT_FALSE(QFile::permissions(file) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    // The pattern has a star on both sides, so a temporary file named after the target, with
    // something before or after it, would be found as well.
    EXPECT_EQ(
        QDir(QFileInfo(file).path()).entryList({"*relatorio.pdf*"}, QDir::Files | QDir::Hidden),
        QStringList{"relatorio.pdf"});

    // A folder that does not exist: the report's error reaches the caller, no success message.
    EXPECT_THROW(form->exportar_pdf(relatorio.get(), path("sem/pasta/relatorio.pdf")),
                 std::runtime_error);
}

} // namespace

// XLSX export of every record of a grid, read back from the sheet's XML.
#include "uidatatest.h"

#include <tests/support/golden.h>
#include <tests/support/xlsx.h>

#include <platform/db/error.h>
#include <platform/ui/dialogs.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridexport.h>

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Every file a test writes goes into a temporary folder of its own, which disappears with the
// fixture. The tests fill a grid from the shared dataset, export it there and compare what they
// read back.
class GridExportTest : public UiDataTest
{
protected:
    // Only joins the names and creates nothing, so a name with an unknown subfolder gives a path
    // that cannot be written.
    QString file(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Width attributes of the <col> elements, in column order.
QList<double> columnWidths(const QByteArray &sheet)
{
    QList<double> widths;
    // The match is case sensitive and stays inside one tag, so an attribute such as customWidth is
    // not taken for the width.
    static const QRegularExpression col(QStringLiteral("<col [^>]*width=\"([0-9.]+)\""));
    for (auto it = col.globalMatch(QString::fromUtf8(sheet)); it.hasNext();)
        widths << it.next().captured(1).toDouble();
    return widths;
}

TEST_F(GridExportTest, BandedViewWritesVisibleColumnsInShownOrderWithTypedCells)
{
    auto *view = new ui::GridBandedTableView(form.get(), QStringLiteral("view_Fornecedor"));
    // In Fatal mode the first breach of the model rules ends the run, so it covers the column,
    // edit and header changes below as well.
    QAbstractItemModelTester tester(view->dataModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    view->addBand(QStringLiteral("Fornecedor"));
    view->createColumn(QStringLiteral("view_FornecedorCODIGO"), QStringLiteral("codigo"),
                       QStringLiteral("Código"), 60);
    view->createColumn(QStringLiteral("view_FornecedorNOME"), QStringLiteral("nome"),
                       QStringLiteral("Nome"), 240);
    // Hidden column between two visible ones: it must leave no gap, which is why four widths are
    // expected from five columns.
    view->createColumn(QStringLiteral("view_FornecedorATIVO"), QStringLiteral("ativo"),
                       QStringLiteral("Ativo"))
        ->setVisible(false);
    view->createColumn(QStringLiteral("view_FornecedorVALOR"), QStringLiteral("valor"),
                       QStringLiteral("Valor"), 90);
    view->createColumn(QStringLiteral("view_FornecedorDATA"), QStringLiteral("data"), QString(),
                       90);
    view->setDataSource(ds.get());
    showForm();
    // The user dragged the name before the code.
    QHeaderView *header = view->tableView()->horizontalHeader();
    // Logical section 1 is the name, so the shown order becomes nome, codigo, valor, data, and
    // widths[0] below belongs to the 240 px column.
    header->moveSection(header->visualIndex(1), 0);
    // A row edited in the cache is exported as the grid shows it.
    q->setCurrentRow(1);
    q->edit();
    // The characters &, < and > have a meaning in XML, so this name also shows whether the cell
    // text is escaped.
    q->fieldByName(QStringLiteral("nome"))
        .setAsString(QStringLiteral("FORNECEDOR B & FILHOS <LTDA>"));
    q->post();

    // The format is set on the dataset field and no grid column is told of it.
    q->fieldByName(QStringLiteral("valor")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    ui::exportGridToXlsx(*view, file(QStringLiteral("fornecedores.xlsx")));

    // Money as the grid shows it, dates in a date format.
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("platform/uidata"),
                                     QStringLiteral("xlsx_fornecedores"),
                                     tests::xlsxCells(file(QStringLiteral("fornecedores.xlsx")))));
    const QList<double> widths = columnWidths(
        tests::zipEntry(file(QStringLiteral("fornecedores.xlsx")), "xl/worksheets/sheet1.xml"));
    // Fatal on a wrong count, because the next line indexes the list.
    ASSERT_EQ(widths.size(), 4);
    // The pixel ratio is 240 / 60 = 4; asking only for more than 3 leaves room for padding and
    // rounding in the conversion to sheet units.
    EXPECT_GT(widths[0], widths[1] * 3) << "240 px against 60 px";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST(ExcelNumberFormat, FollowsTheDisplayFormat)
{
    // A comma in a section asks for thousands grouping and comes out as "#,##0", wherever it
    // stood: ",0.00" and "###,###,##0.00" both end as "#,##0.00". Sections between semicolons are
    // converted one by one, and single-quoted text becomes double-quoted. Patterns without a comma
    // or quotes pass unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},
        {"###,###,##0.00", "#,##0.00"},
        {",0.00", "#,##0.00"},
        {",0.000", "#,##0.000"},
        {"0.00", "0.00"},
        {"#.##", "#.##"},
        {"000000", "000000"},
        {",0.00;-,0.00;'zero'", "#,##0.00;-#,##0.00;\"zero\""},
        {"'R$ ',0.00", "\"R$ \"#,##0.00"},
        {"0.00%", "0.00%"},
    };
    for (const auto &[display, excel] : cases)
        EXPECT_EQ(ui::excelNumberFormat(QString::fromUtf8(display)).toStdString(), excel)
            << display;
}

TEST_F(GridExportTest, DataGridWithoutColumnsWritesEveryVisibleField)
{
    // Without created columns the field's own visible flag decides, so empresa must be missing
    // from the header below.
    q->fieldByName(QStringLiteral("empresa")).setVisible(false);
    auto *grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid1"));
    QAbstractItemModelTester tester(grid->dataModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid->setDataSource(ds.get());
    showForm();

    ui::exportGridToXlsx(*grid, file(QStringLiteral("grid.xlsx")));

    const QStringList rows =
        tests::xlsxCells(file(QStringLiteral("grid.xlsx"))).split(QLatin1Char('\n'));
    // One header row plus the three records.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].toStdString(),
              "A1=s:codigo|B1=s:nome|C1=s:valor|D1=s:ativo|E1=s:tipo|F1=s:data");
    // rows[2] is sheet row 3, the second record. Numbers are written as numbers, and the date as a
    // day serial with its format in brackets.
    EXPECT_EQ(rows[2].toStdString(),
              "A3=n:1002|B3=s:FORNECEDOR B|C3=n:10|D3=s:N|E3=s:J|F3=n[dd/mm/yyyy]:46024");
}

TEST_F(GridExportTest, ReplacesAnExecutableFileWithAPlainOneAndAFailureKeepsTheOldFile)
{
    // The form is never shown in this test, so the export has to work from a grid that is not on
    // screen.
    auto *grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid1"));
    grid->setDataSource(ds.get());
    const QString target = file(QStringLiteral("antigo.xlsx"));
    {
        // The inner block closes the file, so its content is on disk before the permissions change
        // and the export replaces it.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner |
                                      QFileDevice::ExeGroup | QFileDevice::ExeOther);

    ui::exportGridToXlsx(*grid, target);
    const auto exec = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther |
                      QFileDevice::ExeUser;
    EXPECT_FALSE(QFile::permissions(target) & exec);
    EXPECT_EQ(tests::xlsxCells(target).split(QLatin1Char('\n')).size(), 4);

    // A closed dataset or a folder that does not exist: a Portuguese message, the old file stays.
    const qint64 written = QFileInfo(target).size();
    q->close();
    EXPECT_THROW(ui::exportGridToXlsx(*grid, target), db::UsageError);
    EXPECT_EQ(QFileInfo(target).size(), written);
    // Reopened so that the next failure can only come from the missing folder.
    q->open();
    // The message is checked too, so the exception is caught by hand; ADD_FAILURE covers the case
    // where nothing is thrown.
    try {
        ui::exportGridToXlsx(*grid, file(QStringLiteral("nao/existe.xlsx")));
        ADD_FAILURE() << "no error";
    } catch (const db::UsageError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo")))
            << e.what();
    }
    // Hidden files are listed as well, so a temporary file left behind by any of the exports would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("antigo.xlsx")});
}

} // namespace

namespace {

// The modal widget that is not the given form, once it shows up (the dialog opened by the step).
QWidget *waitForDialog(QWidget *besides)
{
    // Up to 200 waits of 10 ms, about two seconds. qWait keeps events running, without which the
    // dialog could not open; null means none came.
    for (int i = 0; i < 200; ++i) {
        if (QWidget *w = QApplication::activeModalWidget(); w && w != besides)
            return w;
        QTest::qWait(10);
    }
    return nullptr;
}

TEST_F(GridExportTest, ClosingTheBoxAfterAnExportFromAModelessFormLeavesTheProgramRunning)
{
    ui::setDialogs(nullptr); // the real dialogs
    // As the library builds it: the browse is a modeless window owned by a hidden application
    // object.
    QWidget application(nullptr, Qt::Window);
    application.setAttribute(Qt::WA_DontShowOnScreen);
    auto *browse = new ui::Form(&application, QStringLiteral("F_Browse"));
    browse->setGeometry(300, 200, 700, 400);
    auto *grid = new ui::DBGrid(browse, QStringLiteral("DBGrid1"));
    grid->setDataSource(ds.get());
    browse->show();
    QApplication::setActiveWindow(browse);
    QApplication::processEvents();
    const QString target = file(QStringLiteral("exportado.xlsx"));
    // This setting is global to the application, so it is saved here and put back after the event
    // loop ends.
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

    QString boxText;
    QWidget *boxParent = nullptr;
    QPoint boxCentre;
    // Runs once exec() has started. saveFileName blocks in its own event loop, so the step that
    // answers it must be queued first and then runs inside that loop.
    QTimer::singleShot(0, browse, [&] {
        QTimer::singleShot(0, [&] {
            auto *fileDialog = qobject_cast<QFileDialog *>(waitForDialog(nullptr));
            if (!fileDialog)
                return;
            fileDialog->selectFile(target);
            auto *buttons = fileDialog->findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
        const QString chosen = ui::dialogs().saveFileName(
            QStringLiteral("Exportar dados do grid"), QStringLiteral("Excel XLSX (*.xlsx *.XLSX)"));
        // The file dialog has closed: no window is active at this moment.
        QApplication::setActiveWindow(nullptr);
        ui::exportGridToXlsx(*grid, chosen);
        // Same order as for the file dialog: showInformation blocks until this queued step clicks
        // the button.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(waitForDialog(nullptr));
            if (!box)
                return;
            // Everything is copied out before the click, since the box may be gone afterwards.
            boxText = box->text();
            boxParent = box->parentWidget();
            boxCentre = box->frameGeometry().center();
            QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        });
        ui::showInformation(QStringLiteral("Exportação do grid concluída."));
        // The delay lets a quit caused by the closing box arrive first; exec() would then return
        // something other than 42.
        QTimer::singleShot(200, [] { qApp->exit(42); });
    });
    // If a step fails and a dialog stays open, after ten seconds this closes the modal widgets, so
    // their nested loops can return, and ends with code 1.
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, [] {
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
        qApp->exit(1);
    });
    safetyNet.start(10000);
    const int ended = QApplication::exec();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);

    EXPECT_EQ(ended, 42) << "the program ended when the box closed";
    EXPECT_EQ(lastClosed.count(), 0);
    EXPECT_EQ(boxText.toStdString(), "Exportação do grid concluída.");
    EXPECT_EQ(boxParent, browse);
    // Two pixels of tolerance absorb the rounding when odd sizes are halved.
    EXPECT_LE((boxCentre - browse->frameGeometry().center()).manhattanLength(), 2)
        << "centred on its owner";
    EXPECT_TRUE(browse->isVisible());
    EXPECT_EQ(tests::xlsxCells(target).split(QLatin1Char('\n')).size(), 4);
    delete browse;
}

} // namespace

/*
 * Drives the print preview window through its real widgets and reads back what the user would see.
 * The fixture opens a query of 60 rows, feeds it to a small report and puts a recording printer in
 * place of the real one. Each test hands its steps to execute(), which runs them while the
 * window's modal loop is active, because Execute returns only once the window is closed. The
 * checks compare the viewer's page, zoom and scroll position with the page box, the zoom list and
 * the status label, which have to stay in step.
 */
#include <framework/forms/NumEdit.h>
#include <framework/reports/U_Preview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/report/band.h>
#include <platform/report/dbtext.h>
#include <platform/report/previewview.h>
#include <platform/report/printer.h>
#include <platform/report/report.h>
#include <platform/ui/combobox.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class RecordingPrinter : public report::Printer
{
public:
    // Nothing is printed: a job leaves one line of text, so a test can check the page count and
    // the copies together, as in "3 páginas, 2 cópias".
    void print(const report::Document &document, int copies) override
    {
        printed << QStringLiteral("%1 páginas, %2 cópias").arg(document.pageCount()).arg(copies);
    }
    QStringList printed;
};

// A three-page report (a detail of 40 units per row) in the preview window.
class PreviewTest : public ui::test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        db = tests::openDatabase();
        q = std::make_unique<db::Query>(*db);
        q->setSql(QStringLiteral("SELECT n FROM generate_series(1, 60) AS n ORDER BY n"));
        q->open();
        rep = std::make_unique<report::Report>();
        rep->setDataSet(q.get());
        auto *detail =
            new report::Band(rep.get(), report::BandKind::Detail, QStringLiteral("Detalhe"));
        // 60 rows of 40 units make 2400 units of detail. The tests count on three pages, so a
        // change of the height or of the row count changes the page numbers they expect.
        detail->setHeight(40);
        (new report::DBText(detail, QStringLiteral("Numero")))->setDataField(QStringLiteral("N"));
        preview = new TF_Preview;
        printer = std::make_shared<RecordingPrinter>();
        // setPrinter hands back the printer it replaces; it is kept so that TearDown can put it
        // back for the tests that follow.
        previousPrinter = report::setPrinter(printer);
    }
    void TearDown() override
    {
        report::setPrinter(previousPrinter);
        // Users go before what they use: the window shows the report, the report reads the query
        // and the query runs on the database.
        delete preview;
        rep.reset();
        q.reset();
        db.reset();
        ScreenTest::TearDown();
    }

    /// Runs Execute with the steps inside its modal loop; the window is closed afterwards.
    void execute(const std::function<void()> &steps)
    {
        // The timer can fire only once Execute runs its event loop, so the steps find the window
        // open. Capturing steps by reference works because Execute blocks until then.
        QTimer::singleShot(0, [&] {
            steps();
            // A step may have closed the window itself, as Escape does in the shortcut test.
            if (preview->isVisible())
                preview->close();
        });
        // If the steps leave the loop running, this ends it after 20 s so that the test run does
        // not hang. The timer dies with this call, so a normal run does not trigger it.
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [] { ui::test::closeModalForms(); });
        safety.start(20000);
        preview->Execute(rep.get());
    }

    int page() const { return preview->ppViewer1->currentPage(); }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        ui::test::pressKey(preview->NumEdit1, k, m);
    }

    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Query> q;
    std::unique_ptr<report::Report> rep;
    TF_Preview *preview = nullptr;
    std::shared_ptr<RecordingPrinter> printer;
    std::shared_ptr<report::Printer> previousPrinter;
};

} // namespace

TEST_F(PreviewTest, ButtonsAndThePageBoxPageThrough)
{
    execute([&] {
        EXPECT_EQ(preview->ppViewer1->pageCount(), 3);
        EXPECT_EQ(preview->L_Status->caption(), "Página 1 de 3");
        EXPECT_EQ(preview->AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(preview->NumEdit1->text(), "1");
        EXPECT_FALSE(preview->executed());

        ui::test::click(preview->SpeedButton5);
        EXPECT_EQ(page(), 2);
        EXPECT_EQ(preview->NumEdit1->text(), "2");
        ui::test::click(preview->SpeedButton6);
        EXPECT_EQ(page(), 3);
        // On the last page another click changes nothing.
        ui::test::click(preview->SpeedButton5);
        EXPECT_EQ(page(), 3);
        ui::test::click(preview->SpeedButton3);
        ui::test::click(preview->SpeedButton4);
        EXPECT_EQ(page(), 1);
        EXPECT_EQ(preview->L_Status->caption(), "Página 1 de 3");

        ui::test::focus(preview->AdrockComboBox1);
        ui::test::typeInto(preview->NumEdit1, "3");
        EXPECT_TRUE(preview->executed());
        key(Qt::Key_Return);
        EXPECT_EQ(page(), 3);
        ui::test::focus(preview->NumEdit1);
        // Whether the 9 replaces the 3 or follows it, the number is past the last page: the viewer
        // stays on page 3 and the box shows 3 again.
        QTest::keyClicks(preview->NumEdit1, "9");
        key(Qt::Key_Return);
        EXPECT_EQ(page(), 3);
        EXPECT_EQ(preview->NumEdit1->text(), "3");
        // Leaving the box goes to its page too.
        ui::test::focus(preview->NumEdit1);
        QTest::keyClicks(preview->NumEdit1, "2");
        ui::test::focus(preview->AdrockComboBox1);
        EXPECT_EQ(page(), 2);
    });
}

TEST_F(PreviewTest, KeysOfThePageBoxScrollAndTurnPages)
{
    execute([&] {
        ui::test::focus(preview->NumEdit1);
        // Enlarged, the page is taller than the view, so top and bottom are different positions
        // and scrolling can be told from turning the page.
        preview->ppViewer1->setZoomPercent(150);
        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(page(), 3);
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(page(), 1);
        // With another modifier as well, End and Home only scroll.
        key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(page(), 1);
        EXPECT_TRUE(preview->ppViewer1->isAtBottom());
        key(Qt::Key_Home);
        EXPECT_TRUE(preview->ppViewer1->isAtTop());

        key(Qt::Key_PageDown);
        EXPECT_EQ(page(), 1);
        EXPECT_FALSE(preview->ppViewer1->isAtTop());
        // PageDown turns the page only from the bottom; the one before merely scrolled within page
        // 1. Going back with PageUp lands at the bottom of the earlier page.
        key(Qt::Key_End);
        key(Qt::Key_PageDown);
        EXPECT_EQ(page(), 2);
        EXPECT_TRUE(preview->ppViewer1->isAtTop());
        key(Qt::Key_PageUp);
        EXPECT_EQ(page(), 1);
        EXPECT_TRUE(preview->ppViewer1->isAtBottom());
        key(Qt::Key_Up);
        EXPECT_FALSE(preview->ppViewer1->isAtBottom());
        key(Qt::Key_Down);
        EXPECT_TRUE(preview->ppViewer1->isAtBottom());
    });
}

TEST_F(PreviewTest, ZoomListPrintAndMenuShortcuts)
{
    dialogs().expectPrint(2);
    execute([&] {
        struct Case
        {
            int index;
            int percent;
        };
        for (const Case c : {Case{3, 10}, Case{7, 100}, Case{8, 150}, Case{2, 100}}) {
            ui::test::focus(preview->AdrockComboBox1);
            // The list is set one entry short so that the Down key makes the choice: for index 3
            // it starts at 2, and Down gives 10%. Choosing moves the focus to the page box, so
            // each round focuses the list again.
            preview->AdrockComboBox1->setItemIndex(c.index - 1);
            QTest::keyClick(preview->AdrockComboBox1, Qt::Key_Down);
            EXPECT_EQ(preview->ppViewer1->zoomPercent(), c.percent) << c.index;
            EXPECT_EQ(QApplication::focusWidget(), preview->NumEdit1);
        }
        ui::test::focus(preview->AdrockComboBox1);
        preview->AdrockComboBox1->setItemIndex(0);
        QTest::keyClick(preview->AdrockComboBox1, Qt::Key_Down);
        EXPECT_EQ(preview->ppViewer1->zoomMode(), report::ZoomMode::WholePage);

        key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(printer->printed.join(u';'), "3 páginas, 2 cópias");
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), preview->AdrockComboBox1);
        key(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), preview->NumEdit1);
        // Escape closes the window, and execute() then finds nothing left to close.
        key(Qt::Key_Escape);
        EXPECT_FALSE(preview->isVisible());
    });
}

// The preview of a dot-matrix document as a user drives it: every page shown once per close,
// "&Imprimir" sends the job, "&Fechar" and Esc send nothing.
#include <platform/dotmatrix/dialog/previewdialog.h>
#include <platform/dotmatrix/printer.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>

#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

using dotmatrix::PreviewForm;
using dotmatrix::Printer;
namespace t = ui::test;

namespace {

// Looks the button up by the caption exactly as set, mnemonic ampersand included, and skips hidden
// buttons. A miss is recorded as a test failure and gives null.
QPushButton *button(QWidget *form, const QString &caption)
{
    for (QPushButton *b : form->findChildren<QPushButton *>())
        if (b->isVisible() && b->text() == caption)
            return b;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

// A document of three pages of 166 columns, each marked with its number.
void compose(Printer &printer)
{
    printer.setColumns(166);
    printer.setPreview(true);
    printer.open();
    for (int page = 1; page <= 3; ++page) {
        // Breaks go between the pages, so page 1 starts straight from open().
        if (page > 1)
            printer.newPage();
        printer.print(2, 75, QStringLiteral("XX"));
        printer.print(10, 2, QStringLiteral("MERCADO CENTRAL LTDA"));
        printer.print(22, 1, QStringLiteral("  101 PÁGINA %1").arg(page));
        printer.print(22, 160, QStringLiteral("FIM"));
    }
    // A break after page 3 as well: the preview must still count three pages, as the "Página 1 de
    // 3" caption checks.
    printer.newPage();
}

TEST(PreviewDialog, userPrintsOrClosesThePreview)
{
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.txt"));
    const struct
    {
        const char *name;
        // Runs while the dialog is open and must end by closing it, or close() would not return.
        std::function<void(PreviewForm &)> act;
        bool sent;
    } cases[] = {
        {"printed from the last page",
         [](PreviewForm &f) {
             // Two clicks go from page 1 to page 3, the last, where the button must then be
             // disabled.
             t::click(button(&f, QStringLiteral("&Próxima")));
             t::click(button(&f, QStringLiteral("&Próxima")));
             EXPECT_TRUE(f.M_Pagina->text().contains(QStringLiteral("PÁGINA 3")));
             EXPECT_EQ(f.L_Pagina->caption(), QStringLiteral("Página 3 de 3"));
             EXPECT_FALSE(button(&f, QStringLiteral("&Próxima"))->isEnabled());
             t::click(button(&f, QStringLiteral("&Imprimir")));
         },
         true},
        {"closed", [](PreviewForm &f) { t::click(button(&f, QStringLiteral("&Fechar"))); }, false},
        {"escaped", [](PreviewForm &f) { t::pressKey(f.M_Pagina, Qt::Key_Escape); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so a job left by an earlier case would make the existence
        // check below pass or fail wrongly.
        QFile::remove(job);
        Printer printer;
        printer.setOutputFile(job);
        printer.setPreviewDialog(dotmatrix::showPreviewDialog);
        compose(printer);
        int shown = 0;
        bool closed = false;
        // close() blocks inside the modal dialog, so the checks and the user's action are handed
        // over to run while it is open. The ASSERT leaves just the inner lambda; a missing form
        // then shows up as shown being 0.
        t::duringModal([&] { closed = printer.close(); }, {[&] {
                           auto *form = t::activeDialog<PreviewForm>();
                           ASSERT_NE(form, nullptr);
                           ++shown;
                           // The first page, whole at the page's columns.
                           EXPECT_EQ(form->L_Pagina->caption(), QStringLiteral("Página 1 de 3"));
                           // The page's text ends in a line break that the memo's text does not
                           // have, hence one character less.
                           EXPECT_EQ(form->M_Pagina->text(),
                                     printer.pages().first().text().chopped(1));
                           c.act(*form);
                       }});
        EXPECT_EQ(shown, 1);
        // Declining is no failure: close() returns true and the document is closed in all three
        // cases, and only the job file and the count tell a sent document from a dropped one.
        EXPECT_TRUE(closed);
        EXPECT_FALSE(printer.isOpen());
        EXPECT_EQ(QFile::exists(job), c.sent);
        EXPECT_EQ(printer.documentsSent(), c.sent ? 1 : 0);
    }
}

// The seam: the process default reaches new printers; the preview off, or a document left empty,
// shows nothing.
TEST(PreviewDialog, shownOnlyWithThePreviewOn)
{
    QList<int> shown;
    // Answers false, as a user who declines would, and notes the page count of each call. It holds
    // a reference to the local list, so the default has to be cleared before the test ends.
    Printer::setDefaultPreviewDialog([&](Printer &, const QList<dotmatrix::Page> &pages) {
        shown << int(pages.size());
        return false;
    });
    for (const bool preview : {false, true}) {
        Printer printer;
        printer.setNoOutput();
        compose(printer);
        // Set after compose(), which turns the preview on; close() goes by the value it finds at
        // that moment.
        printer.setPreview(preview);
        printer.close();
        EXPECT_EQ(printer.documentsSent(), preview ? 0 : 1);
        // An empty document on the same printer: with the preview on, a dialog here would add a
        // second entry to the list.
        printer.open();
        printer.close();
    }
    Printer::setDefaultPreviewDialog({});
    // One call in all, from the pass with the preview on, with the three pages of compose().
    EXPECT_EQ(shown, QList<int>{3});
}

// The page whole on the screen: every line and column in view, none behind a scroll bar (the
// tests' screen of 800 by 800 has room for 66 lines; a desk's, for 88).
TEST(PreviewDialog, wholePageInView)
{
    const struct
    {
        int columns;
        int lines;
    } cases[] = {{80, 66}, {166, 66}, {166, 60}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.lines);
        Printer printer;
        printer.setNoOutput();
        printer.setColumns(c.columns);
        printer.setLines(c.lines);
        printer.open();
        printer.print(1, 1, QStringLiteral("XX"));
        // Puts the last letter in the last column of the last line: with 80 columns "FIM" starts
        // at 78 and fills 78 to 80.
        printer.print(c.lines, c.columns - 2, QStringLiteral("FIM"));
        printer.close();
        PreviewForm form(printer.pages(), printer.columns(), printer.lines());
        t::showAndActivate(&form);
        // A scroll bar whose maximum is 0 has nowhere to go, so the whole page fits the view.
        EXPECT_EQ(form.M_Pagina->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(form.M_Pagina->horizontalScrollBar()->maximum(), 0);
    }
}

TEST(PreviewDialog, windowOnScreen)
{
    Printer printer;
    printer.setNoOutput();
    compose(printer);
    // compose() turned the preview on; turned off again, close() opens no dialog, and the form is
    // built by hand from the pages the printer still holds after closing.
    printer.setPreview(false);
    printer.close();
    PreviewForm form(printer.pages(), printer.columns(), printer.lines());
    t::showAndActivate(&form);
    t::expectLaidOut(&form, QStringLiteral("F_VisualizaImpressao"));
    t::expectLooksLike(&form, QStringLiteral("platform/dotmatrix"), QStringLiteral("preview"));
}

} // namespace

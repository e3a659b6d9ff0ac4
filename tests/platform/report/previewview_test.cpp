/*
 * Drives the preview widget through its methods, without a user: it loads a rendered report, turns
 * pages, zooms and scrolls, and compares the page number, status text and signals after each step.
 */
#include "reporttest.h"

#include <platform/report/previewview.h>

#include <QSignalSpy>

TEST_F(ReportTest, ViewerPagesThroughClampsAndReportsItsStatus)
{
    openRows(100);
    report::PreviewView view;
    view.resize(800, 600);
    // Connected before the document is set, so the signal for page 1 is recorded too.
    QSignalSpy pages(&view, &report::PreviewView::pageChanged);
    view.setDocument(rep->render());
    EXPECT_EQ(view.statusText(), "Página 1 de 3");
    view.nextPage();
    view.nextPage();
    view.nextPage();
    EXPECT_EQ(view.currentPage(), 3);
    view.priorPage();
    view.gotoPage(0);
    EXPECT_EQ(view.currentPage(), 1);
    view.lastPage();
    QStringList seen;
    for (const QList<QVariant> &args : pages)
        seen << args.at(0).toString();
    // Loading gives 1, then 2 and 3; the third nextPage() stays on 3 and sends nothing. Then come
    // 2, page 0 clamped to 1, and 3.
    EXPECT_EQ(seen.join(u','), "1,2,3,2,1,3");
    EXPECT_EQ(view.statusText(), "Página 3 de 3");

    view.setZoomPercent(150);
    EXPECT_EQ(view.zoomPercent(), 150);
    EXPECT_TRUE(view.isAtTop());
    view.scrollSteps(0, 3);
    EXPECT_FALSE(view.isAtTop());
    view.scrollToBottom();
    EXPECT_TRUE(view.isAtBottom());
    view.setZoomMode(report::ZoomMode::PageWidth);
    // The page's width is fitted to the viewport less 60 pixels.
    EXPECT_NEAR(view.zoomPercent(),
                (view.viewport()->width() - 60) * 100.0 / report::fromMillimetres(210), 1);
    view.setZoomMode(report::ZoomMode::WholePage);
    EXPECT_LT(view.zoomPercent(), 100);
    EXPECT_FALSE(view.grab().isNull());

    view.setDocument(report::Document{});
    EXPECT_EQ(view.currentPage(), 0);
    EXPECT_EQ(view.statusText(), "Nenhuma página");
}

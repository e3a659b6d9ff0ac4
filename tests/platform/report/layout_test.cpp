/*
 * Renders the fixture's report in memory and checks the resulting Document: how many pages it has,
 * what each one holds and where. A test opens rows or sets its own query, changes bands and
 * options, and only then calls render(); the items are then looked up by the name of the control
 * that made them. In the expected strings "|" separates pages and "," the items of one page.
 * Positions are measured from the page's edge, so they include the 10 mm margin.
 */
#include "reporttest.h"

#include <platform/report/image.h>
#include <platform/report/shape.h>

#include <QImage>

namespace {

int countOf(const report::Page &page, const QString &name)
{
    return int(page.textsOf(name).size());
}

} // namespace

TEST_F(ReportTest, DetailRowsFlowOverPagesWithHeadersAndFootersOnEveryPage)
{
    openRows(100);
    const report::Document doc = rep->render();
    // 100 rows split into 48, 48 and 4. The check is fatal because the pages are indexed below.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(textsOf(doc, "Titulo"), "Cabeçalho|Cabeçalho|Cabeçalho");
    EXPECT_EQ(textsOf(doc, "TituloNumero"), "Número|Número|Número");
    EXPECT_EQ(textsOf(doc, "Pagina"), "Página 1|Página 2|Página 3");
    // Page 1 already shows the total, although it is known only once every row has been placed.
    EXPECT_EQ(textsOf(doc, "Paginas"), "de 3|de 3|de 3");
    EXPECT_EQ(doc.pages[0].textsOf("Emissao").value(0), "16/12/2026 09:30:05");
    // 48 rows of 20 units fit between the headers (50 units under the 10 mm margin) and the footer.
    EXPECT_EQ(countOf(doc.pages[0], "Numero"), 48);
    EXPECT_EQ(countOf(doc.pages[1], "Numero"), 48);
    EXPECT_EQ(countOf(doc.pages[2], "Numero"), 4);
    EXPECT_EQ(doc.pages[1].textsOf("Numero").value(0), "49");
    EXPECT_EQ(doc.pages[0].textsOf("Nome").value(1), "Item 2");
    EXPECT_EQ(doc.pages[0].textsOf("Valor").value(0), "1.000,50");
    const report::PageItem *first = doc.pages[0].find("Numero");
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->rect.top(), report::fromMillimetres(10) + 50, 0.01);
    const report::PageItem *pageNumber = doc.pages[2].find("Pagina");
    // The footer ends at the bottom margin even on page 3, where four rows leave most of the page
    // blank; its top is its height of 20 units higher.
    EXPECT_NEAR(pageNumber->rect.top(), report::fromMillimetres(297 - 10) - 20, 0.01);
    // The dataset's current row is left where it was.
    EXPECT_EQ(q->recNo(), 1);
}

TEST_F(ReportTest, EmptyOrMissingDatasetPrintsTheFrameOrNothing)
{
    struct Case
    {
        const char *name;
        int rows;
        bool printIfEmpty;
        int pages;
    };
    // A row count of -1 stands for no dataset at all, which prints even though printIfEmpty is
    // false; with a dataset of no rows that flag decides.
    const Case cases[] = {
        {"no dataset: the frame and the detail once", -1, false, 1},
        {"empty dataset printed when asked", 0, true, 1},
        {"empty dataset prints nothing", 0, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rows < 0)
            rep->setDataSet(nullptr);
        else
            openRows(c.rows);
        rep->setPrintIfEmpty(c.printIfEmpty);
        const report::Document doc = rep->render();
        ASSERT_EQ(doc.pageCount(), c.pages);
        // With no pages there is nothing to look up, so the page count is the whole check for the
        // last case.
        if (c.pages) {
            EXPECT_EQ(textsOf(doc, "Titulo"), "Cabeçalho");
            EXPECT_EQ(textsOf(doc, "Pagina"), "Página 1");
            EXPECT_EQ(textsOf(doc, "Numero"), "");
        }
    }
}

TEST_F(ReportTest, FirstPageHeaderAndLastPageFooterOptions)
{
    openRows(60);
    rep->setFirstPageHeader(false);
    rep->setLastPageFooter(false);
    const report::Document doc = rep->render();
    // Page 1 takes 50 of the 60 rows: the 30 units of the absent header, together with the space
    // that 48 rows leave over, hold two more rows of 20. The other 10 go to page 2.
    ASSERT_EQ(doc.pageCount(), 2);
    // The empty part before "|" is page 1 without its header; in the next check the empty part
    // after it is page 2 without its footer.
    EXPECT_EQ(textsOf(doc, "Titulo"), "|Cabeçalho");
    EXPECT_EQ(textsOf(doc, "Pagina"), "Página 1|");
    // Without the header, page 1 holds 30 units more: one more row.
    EXPECT_EQ(countOf(doc.pages[0], "Numero"), 50);
}

TEST_F(ReportTest, BeforePrintHandlersCanSkipABandOrTheWholeReport)
{
    openRows(3);
    // The handler answers through the reference: false leaves out this band alone, and the rows
    // still print.
    header->beforePrint = [](report::Band &, bool &print) { print = false; };
    report::Document doc = rep->render();
    EXPECT_EQ(textsOf(doc, "Titulo"), "");
    EXPECT_EQ(textsOf(doc, "Numero"), "1,2,3");
    // On the report itself the same answer gives a document without pages, not one blank page.
    rep->beforePrint = [](report::Report &, bool &print) { print = false; };
    EXPECT_EQ(rep->render().pageCount(), 0);
}

TEST_F(ReportTest, StretchedMemoGrowsItsBandAndPushesTheNextRowDown)
{
    // Row 1 gets 40 words, 320 characters with the spaces, far more than fits across the memo;
    // rows 2 and 3 get one word each.
    q->setSql(
        QStringLiteral("SELECT n, repeat('palavra ', CASE WHEN n = 1 THEN 40 ELSE 1 END) AS texto "
                       "FROM generate_series(1, 3) AS n ORDER BY n"));
    q->open();
    rep->setDataSet(q.get());
    auto *memo = new report::DBText(detail, QStringLiteral("Texto"));
    memo->setDataField(QStringLiteral("TEXTO"));
    memo->setBounds(100, 0, 200, 17);
    // The width must stay at 200 for the text to wrap; stretch then lets the height grow beyond
    // the 17 units set above.
    memo->setAutoSize(false);
    memo->setWordWrap(true);
    memo->setStretch(true);
    const report::Document doc = rep->render();
    ASSERT_EQ(doc.pageCount(), 1);
    std::vector<double> tops;
    for (const report::PageItem &item : doc.pages[0].items)
        if (item.name == "Texto")
            tops.push_back(item.rect.top());
    ASSERT_EQ(tops.size(), 3u);
    // The memo starts at the top of its band, so once it outgrows the band its height is also the
    // distance to the next row.
    const double firstHeight = doc.pages[0].find("Texto")->rect.height();
    EXPECT_GT(firstHeight, 60);
    EXPECT_NEAR(tops[1] - tops[0], firstHeight, 0.01);
    // The growth belongs to row 1 only: the next band is back at 20 units, and does not shrink to
    // the memo's 17.
    EXPECT_NEAR(tops[2] - tops[1], 20, 0.01);
}

TEST_F(ReportTest, GroupHeadersAndFootersFollowTheGroupField)
{
    openRows(25);
    auto *groupHeader =
        new report::Band(rep.get(), report::BandKind::GroupHeader, QStringLiteral("Grupo"));
    groupHeader->setGroupField(QStringLiteral("GRUPO"));
    auto *value = new report::DBText(groupHeader, QStringLiteral("GrupoValor"));
    value->setDataField(QStringLiteral("GRUPO"));
    auto *groupFooter =
        new report::Band(rep.get(), report::BandKind::GroupFooter, QStringLiteral("FimGrupo"));
    new report::Label(groupFooter, QStringLiteral("Fim"), QStringLiteral("fim"));
    // Ties the footer to this header's group, so that it prints when GRUPO changes and after the
    // last row.
    groupHeader->setFooterBand(groupFooter);
    auto *summary =
        new report::Band(rep.get(), report::BandKind::Summary, QStringLiteral("Resumo"));
    new report::Label(summary, QStringLiteral("Total"), QStringLiteral("total"));

    const report::Document doc = rep->render();
    QStringList sequence;
    // Items are read in the order they were placed; of the rows only 9, 10 and 25 are kept, those
    // next to a group's end or start.
    for (const report::PageItem &item : doc.pages[0].items)
        if (item.name == "GrupoValor" || item.name == "Fim" || item.name == "Total" ||
            (item.name == "Numero" && (item.text == "9" || item.text == "10" || item.text == "25")))
            sequence << item.text;
    // Row 10 changes GRUPO from 0 to 1: the old group's footer comes first, then the new header,
    // then the row. After row 25 the last group is closed before the summary prints.
    EXPECT_EQ(sequence.join(u' '), "0 9 fim 1 10 fim 2 25 fim total");
}

TEST_F(ReportTest, ABandTallerThanAPageIsClippedInsteadOfLooping)
{
    openRows(3);
    // Far taller than a page. Moving a band to a new page whenever it does not fit would never end
    // here, so each row must take a page of its own and be cut off there, with the footer still in
    // place.
    detail->setHeight(3000);
    const report::Document doc = rep->render();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(textsOf(doc, "Numero"), "1|2|3");
    EXPECT_EQ(textsOf(doc, "Pagina"), "Página 1|Página 2|Página 3");
}

TEST_F(ReportTest, LandscapeFrameAlignmentToBandImagesAndShapes)
{
    // Without a dataset the bands print once, which gives the single page checked below.
    rep->setDataSet(nullptr);
    rep->setOrientation(report::Orientation::Landscape);
    auto *right = new report::Label(header, QStringLiteral("Direita"), QStringLiteral("à direita"));
    // Aligning to the band overrides the label's own left position: its right edge lands on the
    // right margin.
    right->setAlignToBand(true);
    right->setAlignment(Qt::AlignRight);
    auto *logo = new report::Image(header, QStringLiteral("Logo"));
    logo->setBounds(0, 0, 40, 20);
    logo->setStretch(true);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    logo->setPicture(picture);
    auto *line = new report::Shape(header, QStringLiteral("Linha"));
    // The header's width is read after the orientation was set, so it is already the landscape
    // one: 297 mm less two margins of 10.
    line->setBounds(0, 20, header->width(), 10);
    auto *empty = new report::Image(header, QStringLiteral("SemLogo"));
    (void)empty;

    const report::Document doc = rep->render();
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages[0];
    EXPECT_NEAR(page.size.width(), report::fromMillimetres(297), 0.01);
    const double contentRight = report::fromMillimetres(297 - 10);
    EXPECT_NEAR(page.find("Direita")->rect.right(), contentRight, 0.01);
    // Stretch makes the 10 by 10 picture fill the 40 by 20 bounds without keeping its proportions.
    EXPECT_EQ(page.find("Logo")->rect,
              QRectF(report::fromMillimetres(10), report::fromMillimetres(10), 40, 20));
    const report::PageItem *l = page.find("Linha");
    EXPECT_EQ(l->kind, report::PageItem::Kind::Line);
    // The shape comes out as a horizontal line through the middle of its bounds: 20 + 10 / 2 = 25
    // units below the margin.
    EXPECT_NEAR(l->rect.top(), report::fromMillimetres(10) + 25, 0.01);
    EXPECT_NEAR(l->rect.width(), contentRight - report::fromMillimetres(10), 0.01);
    // An image without a picture leaves no item on the page, not even an empty one.
    EXPECT_EQ(page.find("SemLogo"), nullptr);
}

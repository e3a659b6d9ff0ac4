/*
 * Checks the printed listings built from on-screen grids, from column placement down to the text
 * of the exported PDF. The fixture opens a real database with a three-row query and binds a grid
 * to it through a data source. Each test adds columns, passes a grid or view to CriaRelatorio,
 * then looks at the bands, the rendered pages or the PDF. CriaRelatorio has to come before
 * rendering, export or preview, because it fills the header and detail bands. Expected positions
 * follow one rule: the first column starts at 1 and the next starts 10 after the previous right
 * edge.
 */
#include <tests/support/pdf.h>

#include <framework/reports/U_Listagem.h>
#include <framework/reports/U_Listagem5.h>
#include <framework/reports/U_Preview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/report/band.h>
#include <platform/report/image.h>
#include <platform/report/label.h>
#include <platform/report/sysdata.h>
#include <platform/ui/form.h>
#include <platform/ui/label.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridtableview.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Three products over a grid: code, name, price and date.
class ListingTest : public ui::test::ScreenTest
{
protected:
    // Each object is built on the one before it: the query needs the database, the data source
    // needs the query, and the grid needs both the form and the data source.
    void SetUp() override
    {
        ScreenTest::SetUp();
        db = tests::openDatabase();
        q = std::make_unique<db::Query>(*db);
        // With n from 1 to 3 the prices are 1234.5, 2469 and 3703.5, and the third row's date lies
        // three days after the base date. Tests compare against these values, and ORDER BY keeps
        // the rows in that sequence.
        q->setSql(QStringLiteral(
            "SELECT n AS codigo, 'Produto ' || n AS nome, CAST(n * 1234.5 AS numeric) AS preco, "
            "CAST(DATE '2026-12-01' + n AS timestamp) AS data FROM generate_series(1, 3) AS n "
            "ORDER BY n"));
        q->open();
        ds = std::make_unique<db::DataSource>();
        ds->setDataSet(q.get());
        form = std::make_unique<ui::Form>(nullptr, QStringLiteral("F_Produtos"));
        grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid1"));
        grid->setDataSource(ds.get());
    }
    // Goes backwards through SetUp, so nothing outlives what it reads from: the form with its grid
    // first, then the data source, the query and the database, and the base class last.
    void TearDown() override
    {
        form.reset();
        ds.reset();
        q.reset();
        db.reset();
        ScreenTest::TearDown();
    }

    // The arguments are column widths in listing units, not positions. Widths 60, 200 and 100 give
    // 1..61, 71..271 and 281..381.
    void columns(int codigo, int nome, int preco)
    {
        grid->addColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), codigo);
        grid->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), nome);
        grid->addColumn(QStringLiteral("PRECO"), QStringLiteral("Preço"), preco);
    }

    /// "caption@left..right" of each column title of the listing.
    static QString headerLayout(const report::Band *band)
    {
        QStringList out;
        // The cast is unchecked, so the band passed in may hold nothing but labels. That is true
        // of the column header band, not of the detail band.
        for (const report::Printable *p : band->printables())
            out << QStringLiteral("%1@%2..%3")
                       .arg(static_cast<const report::Label *>(p)->caption())
                       .arg(p->left())
                       .arg(p->right());
        return out.join(u' ');
    }

    // Declared in order of dependency, so plain member destruction also runs from the form back to
    // the database.
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Query> q;
    std::unique_ptr<db::DataSource> ds;
    std::unique_ptr<ui::Form> form;
    // Not owned through this pointer: the grid is created as a child of the form and must not be
    // used once the form is reset.
    ui::DBGrid *grid = nullptr;
};

} // namespace

TEST_F(ListingTest, ColumnsThatFitGiveAPortraitListing)
{
    columns(60, 200, 100);
    grid->column(1)->setVisible(true);
    // A hidden column must leave no gap and no text: the layout below ends with Preço at 381, and
    // the PDF must not contain this title.
    grid->addColumn(QStringLiteral("DATA"), QStringLiteral("Oculta"), 80)->setVisible(false);
    TF_Listagem listing;
    listing.CriaRelatorio(grid);
    listing.QRLabel1->setCaption(QStringLiteral("Listagem Produtos"));
    EXPECT_EQ(listing.orientation(), report::Orientation::Portrait);
    EXPECT_EQ(headerLayout(listing.ColumnHeaderBand1), "Código@1..61 Nome@71..271 Preço@281..381");
    // 430 is the portrait place of this footer label. The landscape test measures its shift from
    // the same number.
    EXPECT_EQ(listing.QRLabel5->left(), 430);

    const report::Document doc = listing.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages[0];
    EXPECT_EQ(page.textsOf("QRDBText_NOME").join(u','), "Produto 1,Produto 2,Produto 3");
    // The comma is both the separator of the join and the decimal sign, so this reads as three
    // values: 1234,5 then 2469 then 3703,5.
    EXPECT_EQ(page.textsOf("QRDBText_PRECO").join(u','), "1234,5,2469,3703,5");
    // The flags may carry vertical alignment bits too, so the horizontal part is masked out before
    // comparing.
    EXPECT_EQ(page.find("QRDBText_PRECO")->flags & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(page.find("QRDBText_NOME")->flags & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(page.textsOf("QRLabel1").join(u','), "Listagem Produtos");
    EXPECT_EQ(page.textsOf("QRSysData2").join(u','), "1");
    EXPECT_EQ(page.find("QRShape1"), nullptr); // the frame's lines are off in a listing
    EXPECT_EQ(page.find("QRShape2"), nullptr);
    EXPECT_TRUE(page.find("ColumnHeaderBand1")); // the silver header

    QTemporaryDir dir;
    listing.exportPdf(dir.filePath("listagem.pdf"));
    const QString text = tests::pdfText(dir.filePath("listagem.pdf"));
    // Text extracted from a PDF has no fixed spacing between columns, hence the pattern with any
    // run of white space. It still proves that the titles follow each other in order.
    EXPECT_TRUE(text.contains(QRegularExpression("Código\\s+Nome\\s+Preço")));
    EXPECT_TRUE(text.contains(QRegularExpression("2\\s+Produto 2\\s+2469")));
    EXPECT_TRUE(text.contains("NORVA - Sistemas Corporativos"));
    EXPECT_FALSE(text.contains("Oculta"));
}

TEST_F(ListingTest, AWideColumnTurnsThePageToLandscapeOnce)
{
    // Widths 300, 300, 200 and 150 end at 301, 611, 821 and 981, too much for portrait but still
    // within landscape.
    columns(300, 300, 200);
    grid->addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 150);
    TF_Listagem listing;
    listing.CriaRelatorio(grid);
    EXPECT_EQ(listing.orientation(), report::Orientation::Landscape);
    EXPECT_EQ(headerLayout(listing.ColumnHeaderBand1),
              "Código@1..301 Nome@311..611 Preço@621..821 Data@831..981");
    // The footer items moved once, by 328, although two columns passed the portrait width.
    EXPECT_EQ(listing.QRLabel5->left(), 430 + 328);
    EXPECT_EQ(listing.QRLabel6->left(), 630 + 328);
    // The label at the left margin stays at 0; the shift applies to the two items further right.
    EXPECT_EQ(listing.QRLabel4->left(), 0);

    QTemporaryDir dir;
    listing.exportPdf(dir.filePath("paisagem.pdf"));
    const QString text = tests::pdfText(dir.filePath("paisagem.pdf"));
    EXPECT_TRUE(text.contains(QRegularExpression("Produto 3\\s+3703,5\\s+04/12/2026")));
}

TEST_F(ListingTest, AColumnThatDoesNotFitEvenInLandscapeIsLeftOut)
{
    // Nome would run from 311 to 1111, which is beyond the landscape page as well.
    columns(300, 800, 100);
    grid->addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 100);
    TF_Listagem listing;
    listing.CriaRelatorio(grid);
    // The columns that remain end at 521, yet the page is turned: the column that gets dropped has
    // already caused the change.
    EXPECT_EQ(listing.orientation(), report::Orientation::Landscape);
    // A dropped column takes no space, so Preço starts at 311, where Nome would have started, and
    // later columns are still tried.
    EXPECT_EQ(headerLayout(listing.ColumnHeaderBand1),
              "Código@1..301 Preço@311..411 Data@421..521");
    EXPECT_EQ(listing.DetailBand1->printables().size(), 3);

    const report::Document doc = listing.render();
    EXPECT_TRUE(doc.pages[0].textsOf("QRDBText_NOME").isEmpty());
    QTemporaryDir dir;
    listing.exportPdf(dir.filePath("sem_coluna.pdf"));
    const QString text = tests::pdfText(dir.filePath("sem_coluna.pdf"));
    EXPECT_FALSE(text.contains("Produto"));
    EXPECT_TRUE(text.contains(QRegularExpression("Código\\s+Preço\\s+Data")));
}

TEST_F(ListingTest, AGridWithoutDatasetGivesOnlyTheFrame)
{
    columns(60, 200, 100);
    // The grid keeps its three columns here; it is the lack of a dataset that leaves the header
    // band empty. The fixed labels print with their design-time captions.
    grid->setDataSource(nullptr);
    TF_Listagem listing;
    listing.CriaRelatorio(grid);
    EXPECT_TRUE(listing.ColumnHeaderBand1->printables().isEmpty());
    const report::Document doc = listing.render();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].textsOf("QRLabel4").join(u','), "NORVA - Sistemas Corporativos");
    EXPECT_EQ(doc.pages[0].textsOf("QRLabel1").join(u','), "Título do Relatório");
}

TEST_F(ListingTest, TheCompanyLogoPrintsWhenThereIsOne)
{
    // The unequal sides, 20 by 10, let the size check below notice a swapped or scaled image.
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // The image goes in as hex text that the server decodes back to bytes. The upsert makes the
    // statement work whether or not company 1 already has a row.
    tests::adminExec(QStringLiteral("INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, "
                                    "logotipo) VALUES (1, 'EMPRESA', "
                                    "decode('%1', 'hex')) ON CONFLICT (codigo_empresa) DO UPDATE "
                                    "SET logotipo = EXCLUDED.logotipo")
                         .arg(QString::fromLatin1(png.toHex())));
    columns(60, 200, 100);
    {
        TF_Listagem listing;
        listing.CriaRelatorio(grid);
        const report::Document doc = listing.render();
        // The item found points into doc, so doc has to stay alive while the image is examined.
        const report::PageItem *image = doc.pages[0].find("QRImage1");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->image.size(), QSize(20, 10));
        EXPECT_EQ(listing.QRImage1->tag(), 1);
    }
    // Two bytes that are no image: the field is not null, yet nothing can be decoded from it. The
    // listing must then render without the logo item instead of failing.
    tests::adminExec(QStringLiteral("UPDATE norva_fis.empresa SET logotipo = decode('00ff', 'hex') "
                                    "WHERE codigo_empresa = 1"));
    TF_Listagem5 broken;
    broken.CriaRelatorio(grid);
    EXPECT_EQ(broken.render().pages[0].find("QRImage1"), nullptr);
}

TEST_F(ListingTest, SecondGenerationTakesColumnsAndAlignmentByItsSource)
{
    columns(60, 200, 100);
    // Hidden on purpose: for a data grid this generation prints the column anyway, so Nome still
    // appears at 71..271.
    grid->column(1)->setVisible(false);
    {
        SCOPED_TRACE("data grid: every column, numbers right");
        TF_Listagem5 listing;
        listing.CriaRelatorio(grid);
        EXPECT_EQ(headerLayout(listing.ColumnHeaderBand1),
                  "Código@1..61 Nome@71..271 Preço@281..381");
        const QList<report::Printable *> &texts = listing.DetailBand1->printables();
        EXPECT_EQ(texts[0]->alignment(), Qt::AlignRight);
        EXPECT_EQ(texts[1]->alignment(), Qt::AlignLeft);
        EXPECT_EQ(listing.ColumnHeaderBand1->printables()[2]->alignment(), Qt::AlignRight);
        EXPECT_EQ(listing.reportTitle(), "Visualização");
    }
    // The same dataset behind another kind of view. Its second column is hidden and must still
    // print, at 161..251 after a first column of 1..151.
    auto *table = new ui::GridTableView(form.get(), QStringLiteral("cxGridTV"));
    table->setDataSource(ds.get());
    table->createColumn(QStringLiteral("cxGridTVNOME"), QStringLiteral("NOME"),
                        QStringLiteral("Nome"), 150);
    table
        ->createColumn(QStringLiteral("cxGridTVDATA"), QStringLiteral("DATA"),
                       QStringLiteral("Data"), 90)
        ->setVisible(false);
    {
        SCOPED_TRACE("table view: every column, texts and dates right");
        TF_Listagem5 listing;
        listing.CriaRelatorio(table);
        EXPECT_EQ(headerLayout(listing.ColumnHeaderBand1), "Nome@1..151 Data@161..251");
        // The name is aligned right here, while the data grid above gave the same field left
        // alignment. The rule depends on the kind of source, not just on the field type.
        EXPECT_EQ(listing.DetailBand1->printables()[0]->alignment(), Qt::AlignRight);
        EXPECT_EQ(listing.DetailBand1->printables()[1]->alignment(), Qt::AlignRight);
    }
    // Built like the table view, with the same widths and the same hidden date column, so the
    // difference in the header comes from the view type alone.
    auto *banded = new ui::GridBandedTableView(form.get(), QStringLiteral("cxGridBDTV"));
    banded->setDataSource(ds.get());
    banded->createColumn(QStringLiteral("cxGridBDTVNOME"), QStringLiteral("NOME"),
                         QStringLiteral("Nome"), 150);
    banded
        ->createColumn(QStringLiteral("cxGridBDTVDATA"), QStringLiteral("DATA"),
                       QStringLiteral("Data"), 90)
        ->setVisible(false);
    {
        SCOPED_TRACE("banded view: visible columns only");
        TF_Listagem5 listing;
        listing.CriaRelatorio(banded);
        EXPECT_EQ(headerLayout(listing.ColumnHeaderBand1), "Nome@1..151");
        // An empty dataset still prints in this generation.
        q->close();
        // The condition is never true, so there are no rows, while the column names stay the same
        // and the bands built earlier still find their fields.
        q->setSql(QStringLiteral(
            "SELECT 1 AS codigo, 'x' AS nome, 1.5 AS preco, LOCALTIMESTAMP AS data WHERE 1 = 0"));
        q->open();
        EXPECT_EQ(listing.render().pageCount(), 1);
    }
}

TEST_F(ListingTest, PreviewShowsTheListingAndFreesTheWindow)
{
    columns(60, 200, 100);
    TF_Listagem listing;
    listing.CriaRelatorio(grid);
    QString status;
    // Preview blocks until its window closes, so this is queued beforehand and runs inside its
    // event loop. The caption must be copied here, because F_Preview is null again once Preview
    // returns.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(F_Preview);
        status = F_Preview->L_Status->caption();
        ui::test::click(F_Preview->B_Sair);
    });
    listing.Preview();
    EXPECT_EQ(status, "Página 1 de 1");
    EXPECT_EQ(F_Preview, nullptr);
}

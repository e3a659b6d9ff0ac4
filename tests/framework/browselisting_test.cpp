// The browses' "&Imprime": the listing of the browse's own grid, read in the preview and as PDF.
#include <tests/support/pdf.h>

#include <framework/forms/C_EntryGrid2.h>
#include <framework/forms/C_EntryGrid5.h>
#include <framework/reports/U_Preview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/report/pagepainter.h>
#include <platform/report/previewview.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

const QString kProdutos = QStringLiteral(
    "SELECT n AS codigo, 'Produto ' || n AS nome, CAST(n * 1234.5 AS numeric) AS preco "
    "FROM generate_series(1, 3) AS n ORDER BY n");

// The kinds of grid a browse can offer as the source of its listing.
enum class Fonte { DBGrid, TableView, BandedView };

// Puts the browse's listing source on its form, over the browse's main dataset.
template <typename Browse> void criaFonte(Browse *browse, db::DataSource *source, Fonte fonte)
{
    // Each case builds one grid with the same three columns and assigns only the browse member of
    // that kind, which is how the listing finds its source.
    switch (fonte) {
    case Fonte::DBGrid: {
        auto *grid = new ui::DBGrid(browse, QStringLiteral("DBGrid1"));
        grid->setDataSource(source);
        grid->addColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60);
        grid->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
        grid->addColumn(QStringLiteral("PRECO"), QStringLiteral("Preço"), 100);
        browse->Grid = grid;
        break;
    }
    case Fonte::TableView: {
        auto *view = new ui::GridTableView(browse, QStringLiteral("cxGridTV"));
        view->setDataSource(source);
        view->createColumn(QStringLiteral("cxGridTVCODIGO"), QStringLiteral("CODIGO"),
                           QStringLiteral("Código"), 60);
        view->createColumn(QStringLiteral("cxGridTVNOME"), QStringLiteral("NOME"),
                           QStringLiteral("Nome"), 200);
        view->createColumn(QStringLiteral("cxGridTVPRECO"), QStringLiteral("PRECO"),
                           QStringLiteral("Preço"), 100);
        browse->cxGridTV = view;
        break;
    }
    case Fonte::BandedView: {
        auto *view = new ui::GridBandedTableView(browse, QStringLiteral("cxGridBandTV"));
        view->setDataSource(source);
        view->createColumn(QStringLiteral("cxGridBandTVCODIGO"), QStringLiteral("CODIGO"),
                           QStringLiteral("Código"), 60);
        view->createColumn(QStringLiteral("cxGridBandTVNOME"), QStringLiteral("NOME"),
                           QStringLiteral("Nome"), 200);
        // The price column exists but is hidden here, so the listing has to leave it out; the
        // banded case in the test expects no price for this reason.
        view->createColumn(QStringLiteral("cxGridBandTVPRECO"), QStringLiteral("PRECO"),
                           QStringLiteral("Preço"), 100)
            ->setVisible(false);
        browse->cxGridBandTV = view;
        break;
    }
    }
}

class Produtos2 : public TF_EntryGrid2
{
public:
    explicit Produtos2(Fonte fonte) : TF_EntryGrid2(nullptr, QStringLiteral("F_Produtos2"))
    {
        setCaption(QStringLiteral("Produtos"));
        Q_Produtos = new db::Query(this);
        Q_Produtos->setSql(kProdutos);
        auto *source = new db::DataSource(this);
        source->setDataSet(Q_Produtos);
        criaFonte(this, source, fonte);
        B_Print->setEnabled(true); // this generation's browses enable it with their source
    }
    // MainTable is assigned after the base's own FormCreate has run. The query already exists by
    // then: the constructor made it, and a virtual call from the base constructor would not reach
    // this override.
    void FormCreate() override
    {
        TF_EntryGrid2::FormCreate();
        MainTable = Q_Produtos;
    }
    db::Query *Q_Produtos;
};

class Produtos5 : public TF_EntryGrid5
{
public:
    explicit Produtos5(Fonte fonte) : TF_EntryGrid5(nullptr, QStringLiteral("F_Produtos5"))
    {
        setCaption(QStringLiteral("Produtos"));
        // The base of this generation brings its own query and data source, so only the SQL text
        // is set and the grid is tied to DS_MainTable.
        MainTable->setSql(kProdutos);
        criaFonte(this, DS_MainTable, fonte);
    }
};

class BrowseListingTest : public ui::test::ScreenTest
{
protected:
    // The connection is opened after the screen setup and released before the screen teardown, in
    // reverse order.
    void SetUp() override
    {
        ScreenTest::SetUp();
        database = tests::openDatabase();
    }
    void TearDown() override
    {
        database.reset();
        ScreenTest::TearDown();
    }

    /// Clicks "&Imprime" and keeps what the preview shows; the preview is closed afterwards.
    report::Document imprime(ui::SpeedButton *B_Print)
    {
        report::Document shown;
        bool previewed = false;
        QTimer watch;
        // The preview holds the flow of control inside the click on the print button, so the rest
        // has to happen from a timer that fires while the preview is open. It polls every 10 ms
        // and does nothing until the preview exists and is visible.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!F_Preview || !F_Preview->isVisible())
                return;
            // Stopped before the click on B_Sair, so that another tick cannot come in while the
            // preview is closing.
            watch.stop();
            previewed = true;
            // Copied into a local before the preview closes, because the form and its viewer are
            // gone when the click on the print button returns.
            shown = F_Preview->ppViewer1->document();
            ui::test::click(F_Preview->B_Sair);
        });
        watch.start(10);
        ui::test::click(B_Print);
        // If the preview never became visible, the flag is still false and the returned document
        // is empty.
        EXPECT_TRUE(previewed) << "the listing opens in the preview";
        EXPECT_EQ(F_Preview, nullptr) << "the preview is freed";
        return shown;
    }

    std::unique_ptr<db::Database> database;
};

TEST_F(BrowseListingTest, ImprimeListsTheBrowsesGridWithItsColumnsAndRows)
{
    struct Case
    {
        const char *name;
        int geracao;
        Fonte fonte;
        const char *sistema; // the footer text tells the two listing frames apart
        // Regular expression for the heading line as read back from the PDF.
        const char *titulos;
        // Whether the price column is visible and so must be listed.
        bool preco;
    };
    // The footer of the first case has no leading space and the other three have one. That space
    // is the difference being tested, so it must not be trimmed.
    const Case cases[] = {
        {"generation 2, data grid", 2, Fonte::DBGrid, "NORVA - Sistemas Corporativos",
         "Código\\s+Nome\\s+Preço", true},
        {"generation 2, table view", 2, Fonte::TableView, " NORVA - Sistemas Corporativos",
         "Código\\s+Nome\\s+Preço", true},
        {"generation 5, data grid", 5, Fonte::DBGrid, " NORVA - Sistemas Corporativos",
         "Código\\s+Nome\\s+Preço", true},
        {"generation 5, banded view", 5, Fonte::BandedView, " NORVA - Sistemas Corporativos",
         "Código\\s+Nome\\s*\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Held as the common form type so that one variable serves both generations; the button is
        // taken from the typed pointer first, because it is reached through the concrete class.
        std::unique_ptr<ui::Form> browse;
        ui::SpeedButton *B_Print = nullptr;
        if (c.geracao == 2) {
            auto *b = ui::createForm<Produtos2>(c.fonte);
            browse.reset(b);
            B_Print = b->B_Print;
        } else {
            auto *b = ui::createForm<Produtos5>(c.fonte);
            browse.reset(b);
            B_Print = b->B_Print;
        }
        ui::test::showAndActivate(browse.get());
        ui::Form *form = browse.get();
        // The casts hold because geracao also chose the class created above.
        db::Query *main = c.geracao == 2 ? static_cast<Produtos2 *>(form)->MainTable
                                         : static_cast<Produtos5 *>(form)->MainTable;
        // The middle of three rows is chosen so that a listing which walks the dataset and leaves
        // it on the first or last row is noticed.
        main->setRecNo(2);
        const report::Document doc = imprime(B_Print);
        EXPECT_EQ(main->recNo(), 2) << "the grid's dataset stays on its row";
        // Must stop the test on failure, since the first page is read right after it.
        ASSERT_EQ(doc.pageCount(), 1);
        const report::Page &page = doc.pages[0];
        EXPECT_EQ(page.textsOf(QStringLiteral("QRLabel1")), QStringList{"Listagem Produtos"});
        EXPECT_EQ(page.textsOf(QStringLiteral("QRLabel4")), QStringList{c.sistema});
        EXPECT_EQ(page.textsOf(QStringLiteral("QRLabel_NOME")), QStringList{"Nome"});
        EXPECT_EQ(page.textsOf(QStringLiteral("QRDBText_NOME")),
                  (QStringList{"Produto 1", "Produto 2", "Produto 3"}));
        // The comma is both decimal mark and separator here: "1234,5,2469,3703,5" is the three
        // values 1234,5 and 2469 and 3703,5. With the column hidden there are no such texts and
        // the join is empty.
        EXPECT_EQ(page.textsOf(QStringLiteral("QRDBText_PRECO")).join(u','),
                  c.preco ? "1234,5,2469,3703,5" : "");

        QTemporaryDir dir;
        // The PDF is written from the document captured in the preview, so both checks look at the
        // same listing. The temporary directory goes with each pass of the loop.
        report::writePdf(doc, dir.filePath(QStringLiteral("listagem.pdf")));
        const QString text = tests::pdfText(dir.filePath(QStringLiteral("listagem.pdf")));
        EXPECT_TRUE(text.contains(QStringLiteral("Listagem Produtos")));
        // Without a price the pattern wants a line end straight after "Nome", so a stray "Preço"
        // heading makes it fail.
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8(c.titulos))))
            << text.toStdString();
        // The same idea for the second row: its code and name are followed either by 2469 or by
        // the end of the line.
        EXPECT_TRUE(
            text.contains(QRegularExpression(c.preco ? QStringLiteral("2\\s+Produto 2\\s+2469")
                                                     : QStringLiteral("2\\s+Produto 2\\s*\n"))))
            << text.toStdString();
    }
}

} // namespace

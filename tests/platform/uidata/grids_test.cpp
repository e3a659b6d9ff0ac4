// Grids over a dataset: rendering, current row both ways, custom draw, footers, Enter wrap, and
// the model's notifications under QAbstractItemModelTester.

#include "uidatatest.h"

#include <platform/db/error.h>
#include <platform/ui/vclclass.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/griddelegate.h>
#include <platform/uidata/gridrowsmodel.h>
#include <platform/uidata/gridtableview.h>
#include <platform/uidata/scrollbarpicture.h>

#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <optional>
#include <utility>
#include <vector>

namespace {

using GridsTest = UiDataTest;

// The rows of a model as "a|b|c" lines.
QString rendered(const QAbstractItemModel &m)
{
    // Reads the display text, so formats apply and a null cell is empty: the supplier without a
    // valor gives "1003|FORNECEDOR C||F". Columns hidden in a view are included, because hiding
    // them doesn't take them out of the model. A model without rows gives an empty string.
    QStringList rows;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m.columnCount(); ++c)
            cells << m.index(r, c).data().toString();
        rows << cells.join('|');
    }
    return rows.join('\n');
}

QPoint cellCenter(QTableView *t, int row, int column)
{
    // The point is in viewport coordinates, so the mouse calls must be sent to t->viewport() and
    // not to the table.
    return t->visualRect(t->model()->index(row, column)).center();
}

TEST_F(GridsTest, TableViewShowsRowsFollowsTheDataSetAndMovesIt)
{
    // The format groups thousands and keeps two decimals: 1234.56 shows as 1.234,56 and 10 as
    // 10,00, while a null stays empty.
    q->fieldByName(QStringLiteral("valor")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Fornecedor"));
    view->resize(600, 300);
    // The columns name their fields in upper case and the test asks the query for them in lower
    // case; both find the same field.
    view->createColumn(QStringLiteral("view_FornecedorCODIGO"), QStringLiteral("CODIGO"),
                       QStringLiteral("Código"), 60);
    view->createColumn(QStringLiteral("view_FornecedorNOME"), QStringLiteral("NOME"),
                       QStringLiteral("Razão Social"), 200);
    view->createColumn(QStringLiteral("view_FornecedorVALOR"), QStringLiteral("VALOR"),
                       QStringLiteral("Valor"), 100);
    view->createColumn(QStringLiteral("view_FornecedorTIPO"), QStringLiteral("TIPO"))
        ->setVisible(false);
    view->setDataSource(ds.get());
    QAbstractItemModelTester tester(view->dataModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    showForm();
    EXPECT_EQ(rendered(*view->dataModel()), QStringLiteral("1001|FORNECEDOR A|1.234,56|F\n"
                                                           "1002|FORNECEDOR B|10,00|J\n"
                                                           "1003|FORNECEDOR C||F"));
    // Hidden on the screen only: the model still gave F and J for this column above.
    EXPECT_TRUE(view->tableView()->isColumnHidden(3));
    EXPECT_EQ(view->tableView()->columnWidth(1), 200);

    // First the dataset moves the grid, then a click in the grid moves the dataset. The locate
    // ends on row 2, so the click on row 1 is a real move.
    ASSERT_TRUE(q->locate(QStringLiteral("codigo"), 1003.0));
    EXPECT_EQ(view->focusedRecordIndex(), 2);
    QTest::mouseClick(view->tableView()->viewport(), Qt::LeftButton, {},
                      cellCenter(view->tableView(), 1, 1));
    EXPECT_EQ(q->currentRow(), 1);

    int doubleClicks = 0;
    view->onDblClick = [&] { ++doubleClicks; };
    QTest::mouseDClick(view->tableView()->viewport(), Qt::LeftButton, {},
                       cellCenter(view->tableView(), 1, 1));
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(GridsTest, GridsAndControlsFormatByTheLayersSettingsWhateverTheLocale)
{
    // The process runs under the C locale; dates and numbers still follow the format settings
    // (dd/mm/yyyy, decimal comma, thousand point), in the grid and in the controls alike.
    QLocale::setDefault(QLocale::c());
    auto *grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid1"));
    grid->resize(600, 200);
    grid->setDataSource(ds.get());
    auto *valor = new ui::DBEdit(form.get(), QStringLiteral("DBE_Valor"));
    valor->move(0, 210);
    valor->setDataSource(ds.get());
    valor->setDataField(QStringLiteral("valor"));
    auto *data = new ui::DBText(form.get(), QStringLiteral("DBT_Data"));
    data->move(0, 240);
    data->setDataSource(ds.get());
    data->setDataField(QStringLiteral("data"));
    showForm();
    // No columns were added, so the grid shows the seven fields. valor has no display format yet:
    // it comes without a thousand point, and 10 without decimals. A date that has no time shows
    // the date alone.
    EXPECT_EQ(rendered(*grid->model()).toStdString(), "1001|FORNECEDOR A|1234,56|S|F|16/12/2026|1\n"
                                                      "1002|FORNECEDOR B|10|N|J|02/01/2026|2\n"
                                                      "1003|FORNECEDOR C||S|F||1");
    EXPECT_EQ(valor->text().toStdString(), "1234,56");
    EXPECT_EQ(data->text().toStdString(), "16/12/2026");

    // Changes what is shown, not what is edited: from here on the cell reads 1.234,56 while the
    // focused edit still offers 1234,56.
    q->fieldByName(QStringLiteral("valor")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    q->edit();
    // The time is not midnight, so that the text has to gain its time part in both the cell and
    // the label.
    q->fieldByName(QStringLiteral("data"))
        .setAsDateTime(QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
    q->post();
    EXPECT_EQ(grid->model()->index(0, 2).data().toString().toStdString(), "1.234,56");
    EXPECT_EQ(grid->model()->index(0, 5).data().toString().toStdString(), "14/12/2026 10:30:00");
    EXPECT_EQ(data->text().toStdString(), "14/12/2026 10:30:00");

    // Typed as the user types under these settings, in the edit and in a grid cell.
    valor->setFocus();
    EXPECT_EQ(valor->text().toStdString(), "1234,56") << "the edit text while focused";
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("48.500,25"));
    // Taking the focus away makes the edit write its field. The point in 48.500,25 is read as a
    // thousand mark, which gives 48500.25, and the edit then shows the formatted text again.
    grid->setFocus();
    EXPECT_DOUBLE_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 48500.25);
    EXPECT_EQ(valor->text().toStdString(), "48.500,25");
    auto *model = qobject_cast<ui::DataSetModel *>(grid->model());
    ASSERT_TRUE(model);
    // editText takes row and column and leaves the thousand point out. writeEditText takes the
    // column alone, and its value goes into the current row.
    EXPECT_EQ(model->editText(0, 2).toStdString(), "48500,25");
    model->writeEditText(2, QStringLiteral("7,5"));
    EXPECT_DOUBLE_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 7.5);
    EXPECT_THROW(model->writeEditText(2, QStringLiteral("1234.56")), db::UsageError)
        << "a point typed for the comma is refused, not read as 123456";
    EXPECT_DOUBLE_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 7.5);
}

TEST_F(GridsTest, CustomDrawFootersAndSelectionColours)
{
    auto *view = new ui::GridBandedTableView(form.get(), QStringLiteral("view_NotasEntrada"));
    EXPECT_EQ(view->styleSheetName(), QStringLiteral("Default2"));
    EXPECT_EQ(ui::vclClassName(view), "TcxGridDBBandedTableView");
    view->resize(600, 300);
    // addBand gives back the index that setBand expects.
    const int band = view->addBand(QStringLiteral("Documento"));
    auto *codigo = view->createColumn(QStringLiteral("c1"), QStringLiteral("codigo"));
    auto *valor = view->createColumn(QStringLiteral("c2"), QStringLiteral("valor"));
    codigo->setBand(band);
    // Text before the comma of a footer format is printed as it stands: "Total:,0" over three rows
    // gives Total:3. The sum is 1234,56 + 10 = 1.244,56, the null valor adding nothing.
    codigo->setFooter(ui::FooterKind::Count, QStringLiteral("Total:,0"));
    valor->setFooter(ui::FooterKind::Sum, QStringLiteral(",0.00"));
    view->setFooterVisible(true);
    QStringList drawn;
    // The handler asks for tipo, a field this view has no column for; displayedValue goes by row
    // and field name. It notes the kind for the codigo column alone, so a row is noted once per
    // painting and not once per cell.
    view->onCustomDrawCell = [&](ui::GridTableView *v, int row, ui::GridColumn *col,
                                 ui::GridCellStyle &s) {
        if (col == codigo)
            drawn << v->displayedValue(row, QStringLiteral("tipo")).toString();
        if (v->displayedValue(row, QStringLiteral("tipo")).toString() == QLatin1String("J")) {
            s.textColor = Qt::red;
            s.bold = true;
        }
    };
    view->setDataSource(ds.get());
    showForm();
    EXPECT_EQ(view->footerText(0), QStringLiteral("Total:3"));
    EXPECT_EQ(view->footerText(1), QStringLiteral("1.244,56"));

    (void)view->grab();
    EXPECT_TRUE(drawn.contains(QStringLiteral("F")) && drawn.contains(QStringLiteral("J")));
    // Row 1 is the supplier of kind J, so its cell is both selected and coloured by the handler.
    // Red replaces the selection's text colour, while the navy background, which the handler
    // doesn't touch, remains.
    q->next();
    const ui::GridCellStyle selected = view->cellStyle(1, 1);
    EXPECT_EQ(selected.textColor, QColor(Qt::red)) << "the handler has the last word";
    EXPECT_TRUE(selected.bold);
    EXPECT_EQ(selected.background, QColor(0x0A, 0x24, 0x6A)) << "selected row on navy";
    // Row 0 is of kind F and not selected, so neither the handler nor the selection changes its
    // style.
    const ui::GridCellStyle plain = view->cellStyle(0, 1);
    EXPECT_EQ(plain.textColor, QColor(Qt::black));

    // The footers have to follow a posted row: the count goes from 3 to 4 and the sum from 1244,56
    // to 1244,56 + 0,44 = 1.245,00.
    q->append();
    q->fieldByName(QStringLiteral("codigo")).setAsFloat(1004);
    q->fieldByName(QStringLiteral("valor")).setAsFloat(0.44);
    q->post();
    EXPECT_EQ(view->footerText(0), QStringLiteral("Total:4"));
    EXPECT_EQ(view->footerText(1), QStringLiteral("1.245,00"));
    EXPECT_THROW(view->setStyleSheetName(QStringLiteral("Nenhum")), std::exception);
}

TEST_F(GridsTest, CheckColumnPostsAtOnce)
{
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Check"));
    view->resize(400, 200);
    view->createColumn(QStringLiteral("c1"), QStringLiteral("codigo"));
    view->createColumn(QStringLiteral("c2"), QStringLiteral("ativo"))
        ->setCheckBox(true, QStringLiteral("S"), QStringLiteral("N"));
    view->setDataSource(ds.get());
    showForm();
    // Row 1 is the supplier whose ativo is N, so its box starts empty. The dataset still stands on
    // row 0, so ticking this cell also has to move it there.
    const QModelIndex cell = view->dataModel()->index(1, 1);
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(view->dataModel()->setData(cell, Qt::Checked, Qt::CheckStateRole));
    // Browse right after the tick means that the row was posted without being left. The change is
    // then held as a pending update of the query.
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    EXPECT_EQ(q->currentRow(), 1);
    EXPECT_EQ(q->fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("S"));
    EXPECT_TRUE(q->updatesPending());
}

TEST_F(GridsTest, CheckColumnTicksByClickAndSpaceAndShowsValuesWrittenByCode)
{
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Check"));
    view->resize(400, 200);
    view->createColumn(QStringLiteral("c1"), QStringLiteral("ativo"), QString(), 30)
        ->setCheckBox(true, QStringLiteral("S"), QStringLiteral("N"));
    view->createColumn(QStringLiteral("c2"), QStringLiteral("nome"), QStringLiteral("Nome"), 150)
        ->setReadOnly(true);
    view->setDataSource(ds.get());
    showForm();
    QTableView *t = view->tableView();
    // ativo reads the dataset's value by row number and shown reads the state of the cell's box.
    // Comparing both catches a value that was written but not displayed.
    auto ativo = [&](int row) {
        return q->valueAt(row, q->fieldByName(QStringLiteral("ativo")).index()).toString();
    };
    auto shown = [&](int row) {
        return t->model()->index(row, 0).data(Qt::CheckStateRole).toInt();
    };

    // A click in the check cell of another row ticks it at once (rows: S, N, S).
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cellCenter(t, 1, 0));
    EXPECT_EQ(ativo(1).toStdString(), "S");
    EXPECT_EQ(shown(1), Qt::Checked);
    EXPECT_EQ(q->state(), db::DataSetState::Browse) << "posted";
    // Space on the focused check cell unticks it.
    ui::test::pressKey(t, Qt::Key_Space);
    // The click left the focus on the check cell of row 1, so Space needs no target of its own.
    EXPECT_EQ(ativo(1).toStdString(), "N");
    EXPECT_EQ(shown(1), Qt::Unchecked);

    // Code marks every row with the controls off, as "Selecionar Todos" does: they look ticked.
    q->disableControls();
    // The controls are off while the rows change, so the new ticks can only appear if
    // enableControls brings the grid up to date. Row 1 is the telling one: Space has just set it
    // to N, and a stale cell would still look empty.
    for (int r = 0; r < q->rowCount(); ++r) {
        q->setCurrentRow(r);
        q->edit();
        q->fieldByName(QStringLiteral("ativo")).setAsString(QStringLiteral("S"));
        q->post();
    }
    q->enableControls();
    for (int r = 0; r < q->rowCount(); ++r)
        EXPECT_EQ(shown(r), Qt::Checked) << "row " << r;
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The user's tick raises the check column's EditValueChanged once its row has posted; a handler
// may undo the tick, and values code writes raise nothing.
TEST_F(GridsTest, CheckColumnEditValueChangedFollowsTheUserOnly)
{
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Check"));
    view->resize(400, 200);
    ui::GridColumn *ativo =
        view->createColumn(QStringLiteral("c1"), QStringLiteral("ativo"), QString(), 30);
    ativo->setCheckBox(true, QStringLiteral("S"), QStringLiteral("N"));
    view->createColumn(QStringLiteral("c2"), QStringLiteral("nome"), QStringLiteral("Nome"), 150)
        ->setReadOnly(true);
    QStringList changes;
    // The handler runs after the post, on the row that was ticked. For record 2 it writes S back,
    // posts and leaves through an Abort, which must not be reported as an error. Its own post must
    // not call it again, or changes would get a third entry.
    ativo->onEditValueChanged = [&](ui::GridColumn *c, int record) {
        EXPECT_EQ(c, ativo);
        EXPECT_EQ(q->state(), db::DataSetState::Browse) << "raised after the post";
        // Noted before the refusal, so record 2 is recorded as N, the value the click gave it.
        db::Field &f = q->fieldByName(QStringLiteral("ativo"));
        changes << QStringLiteral("%1:%2").arg(record).arg(f.asString());
        if (record == 2) { // the handler refuses this row's tick
            q->edit();
            f.setAsString(QStringLiteral("S"));
            q->post();
            throw db::Abort();
        }
    };
    view->setDataSource(ds.get());
    showForm();
    QTableView *t = view->tableView();
    // Row 1 goes from N to S and row 2 from S to N, hence "1:S|2:N". The edit of row 0 that
    // follows is made by code and must leave the list as it is.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cellCenter(t, 1, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cellCenter(t, 2, 0));
    q->setCurrentRow(0);
    q->edit();
    q->fieldByName(QStringLiteral("ativo")).setAsString(QStringLiteral("N"));
    q->post();
    EXPECT_EQ(changes.join(QLatin1Char('|')), QStringLiteral("1:S|2:N"));
    EXPECT_EQ(t->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked)
        << "the handler's value is shown";
    EXPECT_TRUE(errors.isEmpty()) << "an abort is silent";
}

// A scope that holds the view ends the hold also when it ends in an exception.
// What the bar shows against what Qt's own painting of it shows at the same moment.
::testing::AssertionResult paintsAsQtDoes(QScrollBar *bar)
{
    // The picture is a child of the bar and works as its event filter. The bar is grabbed once
    // with the filter and once without it, and the filter is put back before returning, so the
    // check can be repeated on the same bar. Both grabs paint at once, so value and state are the
    // same in the two images.
    auto *picture = bar->findChild<ui::ScrollBarPicture *>();
    if (!picture)
        return ::testing::AssertionFailure() << "the bar keeps no picture";
    const QImage kept = bar->grab().toImage();
    bar->removeEventFilter(picture);
    const QImage own = bar->grab().toImage();
    bar->installEventFilter(picture);
    // Image equality compares size and pixels, so a single differing pixel fails the check.
    if (kept == own)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "value " << bar->value() << " of " << bar->maximum()
                                         << ", " << (bar->isEnabled() ? "enabled" : "disabled");
}

TEST_F(GridsTest, ScrollBarsPaintAsQtDrawsThemAfterEveryScrollResizeAndDisable)
{
    // both grids, each narrower and lower than its rows, so that both bars show
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Estreito"));
    // Three columns of 150 make 450 pixels in a view 220 wide, which leaves the horizontal bar
    // room to scroll.
    for (const char *field : {"CODIGO", "NOME", "VALOR"})
        view->createColumn(QStringLiteral("view_Estreito") + QLatin1String(field),
                           QLatin1String(field), {}, 150);
    view->setDataSource(ds.get());
    view->setGeometry(0, 0, 220, 64);
    auto *grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid1"));
    grid->setDataSource(ds.get());
    grid->setGeometry(0, 100, 220, 64);
    showForm();
    // The view holds a table inside it, while DBGrid is a table itself. The cast gives both
    // elements of the list the same type.
    for (QTableView *table : {view->tableView(), static_cast<QTableView *>(grid)}) {
        SCOPED_TRACE(table->objectName().toStdString());
        for (QScrollBar *bar : {table->horizontalScrollBar(), table->verticalScrollBar()}) {
            ASSERT_TRUE(bar->isVisible());
            // This first check also makes the bar paint at its starting value. After the click the
            // value differs, so a picture kept from here and not renewed would be found out.
            EXPECT_TRUE(paintsAsQtDoes(bar));
            // the arrow at the end of the bar, clicked
            const QPoint arrow = bar->orientation() == Qt::Horizontal
                                     ? QPoint(bar->width() - 4, bar->height() / 2)
                                     : QPoint(bar->width() / 2, bar->height() - 4);
            const int before = bar->value();
            QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
            // The click must really have scrolled; otherwise the next comparison would look at the
            // same bar twice.
            EXPECT_GT(bar->value(), before);
            EXPECT_TRUE(paintsAsQtDoes(bar));
        }
        // Forty pixels less change the length of the horizontal bar, so its picture has to follow
        // the new size.
        table->resize(table->width() - 40, table->height());
        EXPECT_TRUE(paintsAsQtDoes(table->horizontalScrollBar()));
        // Disabling comes after the clicks on both bars, since a disabled bar takes no mouse
        // clicks.
        table->setEnabled(false);
        EXPECT_TRUE(paintsAsQtDoes(table->horizontalScrollBar()));
        EXPECT_TRUE(paintsAsQtDoes(table->verticalScrollBar()));
    }
}

// Counts the paint events that reach the area past its kept frame picture.
class PaintsReaching : public QObject
{
public:
    // Qt asks the filter installed last first. The picture is therefore taken off and put back
    // after this counter, so that it is asked before it, and the counter sees only the paint
    // events the picture lets through. The caller has to make sure that the area has a picture.
    explicit PaintsReaching(QAbstractScrollArea *area) : m_area(area)
    {
        auto *picture = area->findChild<ui::FramePicture *>(QString(), Qt::FindDirectChildrenOnly);
        area->removeEventFilter(picture);
        area->installEventFilter(this);
        area->installEventFilter(picture); // runs first
    }
    ~PaintsReaching() override { m_area->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint event and 0 for others. Returning false passes the
        // event on, so counting doesn't change the painting. Paint events of the viewport go to
        // the viewport, not to the area, and aren't counted.
        count += event->type() == QEvent::Paint;
        return false;
    }

private:
    QAbstractScrollArea *m_area;
};

// The whole area as it paints against Qt's own painting of it at the same moment, and whether its
// frame came from the kept picture.
::testing::AssertionResult paintsAsQtDoes(QAbstractScrollArea *area, bool fromPicture)
{
    // Only direct children are searched, so that the picture of some area nested deeper is not
    // taken for this one's.
    auto *picture = area->findChild<ui::FramePicture *>(QString(), Qt::FindDirectChildrenOnly);
    if (!picture)
        return ::testing::AssertionFailure() << "the area keeps no frame picture";
    // The counter lives until the function returns and so also counts the second grab, where Qt
    // paints by itself. That is why the count is turned into painted before the picture is taken
    // off.
    PaintsReaching reaching(area);
    const QImage kept = area->grab().toImage();
    const bool painted = reaching.count > 0;
    area->removeEventFilter(picture);
    const QImage own = area->grab().toImage();
    // Installed last again, the picture is back in front for the next check.
    area->installEventFilter(picture);
    // Success needs equal pixels and the right painter. With fromPicture true no paint event may
    // get past the picture; with false at least one must. In both cases painted and fromPicture
    // are opposites.
    if (kept == own && painted != fromPicture)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << area->width() << " x " << area->height() << ", "
           << (area->isEnabled() ? "enabled" : "disabled") << (area->hasFocus() ? ", focused" : "")
           << (kept == own ? "" : ", other pixels")
           << (painted == fromPicture ? ", painted by the wrong side" : "");
}

TEST_F(GridsTest, FramesPaintAsQtDrawsThemAfterResizeFocusDisableAndBothBars)
{
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Largo"));
    for (const char *field : {"CODIGO", "NOME", "VALOR"})
        view->createColumn(QStringLiteral("view_Largo") + QLatin1String(field),
                           QLatin1String(field), {}, 150);
    view->setDataSource(ds.get());
    view->setGeometry(0, 0, 400, 200);
    auto *grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid1"));
    grid->setDataSource(ds.get());
    grid->setGeometry(0, 220, 400, 200);
    showForm();
    for (QTableView *table : {view->tableView(), static_cast<QTableView *>(grid)}) {
        SCOPED_TRACE(table->objectName().toStdString());
        EXPECT_TRUE(paintsAsQtDoes(table, true));
        // A style may draw the frame of a focused widget differently, so a picture kept from
        // before the focus can't simply be reused.
        table->setFocus();
        EXPECT_TRUE(paintsAsQtDoes(table, true));
        // narrower than its columns: the horizontal bar shows
        table->resize(200, table->height());
        ASSERT_TRUE(table->horizontalScrollBar()->isVisibleTo(table));
        EXPECT_TRUE(paintsAsQtDoes(table, true));
        // lower than its rows as well: the corner between the bars is Qt's
        table->resize(200, 40);
        // With both bars visible the expectation turns round: the picture has to step aside and
        // let the paint event through.
        ASSERT_TRUE(table->verticalScrollBar()->isVisibleTo(table));
        EXPECT_TRUE(paintsAsQtDoes(table, false));
        table->resize(400, 200);
        table->doItemsLayout(); // the bars follow the new size
        // The vertical bar must be gone before the picture is expected to serve again.
        ASSERT_FALSE(table->verticalScrollBar()->isVisibleTo(table));
        table->setEnabled(false);
        EXPECT_TRUE(paintsAsQtDoes(table, true));
        // The table is still disabled here, so this covers a new frame shape on top of the
        // disabled state.
        table->setFrameShape(QFrame::Box);
        EXPECT_TRUE(paintsAsQtDoes(table, true));
    }
}

TEST_F(GridsTest, UpdateScopeEndsTheHoldOnAnException)
{
    // A local view is destroyed when the test body ends, before the fixture lets go of the form it
    // was built on.
    ui::GridTableView view(form.get(), QStringLiteral("view_Hold"));
    try {
        // Nothing else ends the update. The throw destroys hold on the way to the catch, so the
        // view is free again by the time the last line asks.
        ui::GridUpdateScope hold(view);
        EXPECT_TRUE(view.isUpdating());
        throw db::Abort();
    } catch (const db::Abort &) {
    }
    EXPECT_FALSE(view.isUpdating());
}

TEST_F(GridsTest, ColumnsMadeInsideAnUpdateShowAsColumnsMadeOneByOne)
{
    // The header in visual order (caption, width, hidden) and the rows, of a banded view whose
    // columns were made inside an update or not.
    auto monta = [&](bool dentro) {
        auto *view = new ui::GridBandedTableView(form.get(), QStringLiteral("view_Bandas"));
        view->resize(600, 300);
        // The source is set before any column exists, so without a hold the view has to take in
        // each new column while it is already showing rows.
        view->setDataSource(ds.get());
        view->addBand(QStringLiteral("Um"));
        view->addBand(QStringLiteral("Dois"));
        std::unique_ptr<ui::GridUpdateScope> hold;
        // The scope sits behind a pointer so that one body serves both runs: with dentro false it
        // stays empty and the reset below does nothing.
        if (dentro)
            hold = std::make_unique<ui::GridUpdateScope>(*view);
        // The columns are made against the order of their bands: NOME first but in band 1, CODIGO
        // second but in band 0. The header must therefore read Código, Nome, while the rows keep
        // the order of creation, as in "FORNECEDOR A|1001|F".
        view->createColumn(QStringLiteral("view_BandasNOME"), QStringLiteral("NOME"),
                           QStringLiteral("Nome"), 150)
            ->setBand(1);
        view->createColumn(QStringLiteral("view_BandasCODIGO"), QStringLiteral("CODIGO"),
                           QStringLiteral("Código"), 60)
            ->setBand(0);
        ui::GridColumn *tipo =
            view->createColumn(QStringLiteral("view_BandasTIPO"), QStringLiteral("TIPO"));
        tipo->setBand(1);
        tipo->setVisible(false);
        // Ends the hold before anything is read, so that the header and rows below are those of a
        // finished update.
        hold.reset();
        QStringList cabecalho;
        const QHeaderView *h = view->tableView()->horizontalHeader();
        for (int visual = 0; visual < h->count(); ++visual) {
            // The loop walks the positions on screen and asks for the column standing at each. A
            // hidden section has size 0, which gives "tipo 0 hidden"; that caption is the field's
            // name, since none was given.
            const int i = h->logicalIndex(visual);
            cabecalho << view->dataModel()->headerData(i, Qt::Horizontal).toString() + u' ' +
                             QString::number(h->sectionSize(i)) +
                             (h->isSectionHidden(i) ? QStringLiteral(" hidden") : QString());
        }
        const QString visto = cabecalho.join(u',') + u'\n' + rendered(*view->dataModel());
        // Both runs use the same form and the same view name, so the first view goes before the
        // second is made.
        delete view;
        return visto;
    };
    const QString umAUm = monta(false);
    // The plain way is checked against a literal first. Comparing the two runs alone would also
    // pass if both were wrong alike.
    EXPECT_EQ(umAUm,
              QStringLiteral("Código 60,Nome 150,tipo 0 hidden\n"
                             "FORNECEDOR A|1001|F\nFORNECEDOR B|1002|J\nFORNECEDOR C|1003|F"));
    EXPECT_EQ(monta(true), umAUm);
}

// The grid's header keeps what it measured of its captions: at every change its size is what Qt's
// own header over the same rows measures (a caption of two lines and back, the font, the sort
// mark), also in a second grid that finds the captions measured already.
TEST_F(GridsTest, TheHeaderMeasuresItsCaptionsAsQtsOwnHeader)
{
    // Both grids of the test come from here, with equal captions and widths, so the second one
    // asks for captions the first has already measured.
    auto grade = [&](const QString &nome) {
        auto *view = new ui::GridTableView(form.get(), nome);
        view->setGeometry(0, 0, 600, 150);
        view->createColumn(nome + QStringLiteral("CODIGO"), QStringLiteral("CODIGO"),
                           QStringLiteral("Código"), 60);
        view->createColumn(nome + QStringLiteral("NOME"), QStringLiteral("NOME"),
                           QStringLiteral("Razão Social"), 200);
        view->setDataSource(ds.get());
        return view;
    };
    ui::GridTableView *view = grade(QStringLiteral("view_Cabecalho"));
    auto *qt = new QTableView(form.get());
    qt->setGeometry(0, 200, 600, 150);
    // Qt's header reads the same rows model as the grid, so a changed caption reaches both without
    // being copied.
    qt->setModel(view->rowsModel());
    showForm();
    auto confere = [&](const char *passo) {
        SCOPED_TRACE(passo);
        // The fonts are copied before each comparison, so a difference can only come from the
        // measuring. The size is returned as well, to let the steps be compared with each other.
        qt->setFont(view->tableView()->font());
        qt->horizontalHeader()->setFont(view->tableView()->horizontalHeader()->font());
        EXPECT_EQ(view->tableView()->horizontalHeader()->sizeHint(),
                  qt->horizontalHeader()->sizeHint());
        return view->tableView()->horizontalHeader()->sizeHint();
    };
    const QSize umaLinha = confere("as made");
    // Going to two lines and back checks both directions: the header must grow, and it must not
    // keep the larger size once the caption is short again.
    view->column(1)->setCaption(QStringLiteral("Razão\nSocial"));
    const QSize duasLinhas = confere("a caption of two lines");
    EXPECT_GT(duasLinhas.height(), umaLinha.height());
    view->column(1)->setCaption(QStringLiteral("Razão Social"));
    EXPECT_EQ(confere("the caption back"), umaLinha);
    QFont maior = view->tableView()->horizontalHeader()->font();
    // A font set in pixels has a point size of -1, so the unit in use is the one that is enlarged.
    if (maior.pointSize() > 0)
        maior.setPointSize(maior.pointSize() + 6);
    else
        maior.setPixelSize(maior.pixelSize() + 8);
    view->tableView()->horizontalHeader()->setFont(maior);
    EXPECT_GT(confere("a larger font").height(), umaLinha.height());
    // The larger font has been measured by now; going back must give the first size again and not
    // the last one.
    view->tableView()->horizontalHeader()->setFont(view->tableView()->font());
    EXPECT_EQ(confere("the font back"), umaLinha);
    view->setSortedColumn(view->column(0));
    // Qt's header knows nothing of the view's sorting, so it is given the same mark by hand: first
    // section, ascending.
    qt->horizontalHeader()->setSortIndicatorShown(true);
    qt->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // Qt measures again when a caption changes (not when the mark appears); the sorted column's
    // caption is then the widest
    view->column(1)->setCaption(QStringLiteral("R"));
    confere("the sort mark");

    // This grid has the first captions, the first font and no sort mark. Its size must equal the
    // very first one, whatever the other grid measured in between.
    ui::GridTableView *outra = grade(QStringLiteral("view_Outra"));
    outra->show();
    EXPECT_EQ(outra->tableView()->horizontalHeader()->sizeHint(), umaLinha);
}

// A best fit leaves each visible column as wide as its widest shown text (its title with room for
// the sort mark), whichever row holds it and however often a text repeats; a fit after the rows
// change follows them; a hidden column keeps its width.
TEST_F(GridsTest, BestFitMakesEachColumnAsWideAsItsWidestText)
{
    ui::GridTableView view(form.get(), QStringLiteral("view_Ajuste"));
    view.resize(600, 300);
    view.createColumn(QStringLiteral("c1"), QStringLiteral("codigo"), QStringLiteral("Código"));
    view.createColumn(QStringLiteral("c2"), QStringLiteral("nome"), QStringLiteral("Nome"));
    view.createColumn(QStringLiteral("c3"), QStringLiteral("tipo"), QStringLiteral("Tipo"));
    ui::GridColumn *oculta =
        view.createColumn(QStringLiteral("c4"), QStringLiteral("ativo"), QStringLiteral("A"), 33);
    oculta->setVisible(false);
    view.setDataSource(ds.get());
    // Titles and cells are measured with their own fonts, since the header's may differ from the
    // table's.
    const QFontMetrics titulo(view.tableView()->horizontalHeader()->font());
    const QFontMetrics celula(view.tableView()->font());
    auto precisa = [&](int coluna) {
        // The expected width is worked out apart from the view: the title's advance plus 16, or
        // the widest shown text plus 10, whichever is larger. All displayed rows are visited, so
        // it doesn't matter which of them holds the widest text.
        int w = titulo.horizontalAdvance(view.column(coluna)->caption()) + 16;
        for (int r = 0; r < view.displayedRecordCount(); ++r)
            w = qMax(w, celula.horizontalAdvance(view.displayedText(r, coluna)) + 10);
        return w;
    };
    auto larguras = [&] {
        QStringList out;
        for (int c = 0; c < view.columnCount(); ++c)
            out << QString::number(view.column(c)->width());
        return out.join(u',');
    };
    // The hidden column is expected to stay at 33, the width it was created with, although its
    // title and texts would ask for another.
    auto esperadas = [&] {
        return QStringList{QString::number(precisa(0)), QString::number(precisa(1)),
                           QString::number(precisa(2)), QStringLiteral("33")}
            .join(u',');
    };
    view.applyBestFit();
    EXPECT_EQ(larguras(), esperadas());
    // Makes sure that the names, and not their title, decide the width of column 1; otherwise the
    // fit to the cells would go untested here.
    EXPECT_GT(precisa(1), titulo.horizontalAdvance(QStringLiteral("Nome")) + 16)
        << "the names are wider than their title";

    // the widest name now in the last row, a short one repeated above it
    q->first();
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("WWW"));
    q->post();
    q->next();
    q->edit();
    // The same text again in row 1, so the fit meets a repeated value before it reaches the widest
    // one.
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("WWW"));
    q->post();
    q->last();
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("FORNECEDOR DE CARNES LTDA"));
    q->post();
    // The width still fitted to names such as FORNECEDOR A; the longer name in the last row must
    // push the new one beyond it.
    const int antes = view.column(1)->width();
    view.applyBestFit();
    EXPECT_EQ(larguras(), esperadas());
    EXPECT_GT(view.column(1)->width(), antes);
    // The fit has to reach the header on the screen as well as the column object.
    EXPECT_EQ(view.tableView()->horizontalHeader()->sectionSize(1), view.column(1)->width());
}

TEST_F(GridsTest, DataGridEnterMovesTheSelectedColumnAndWraps)
{
    auto *grid = new ui::DBGrid(form.get(), QStringLiteral("Grid"));
    grid->resize(500, 200);
    grid->setDataSource(ds.get());
    EXPECT_EQ(grid->columnCount(), 7) << "every field without columns of its own";
    // Columns of its own replace the automatic ones. From here on the indexes are 0 codigo, 1
    // nome, 2 tipo, which is hidden, and 3 valor.
    grid->addColumn(QStringLiteral("codigo"), QStringLiteral("Código"));
    grid->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
    grid->addColumn(QStringLiteral("tipo"))->setVisible(false);
    grid->addColumn(QStringLiteral("valor"));
    // With key preview on, the form's handler receives Enter as a carriage return although the
    // grid has the focus. It checks the class of the active control before it moves the selected
    // column.
    form->setKeyPreview(true);
    form->onKeyPress = [&](QObject *, QChar &ch) {
        if (ch == QLatin1Char('\r') && ui::inheritsVcl(form->activeControl(), "TCustomDBGrid"))
            grid->selectNextColumn();
    };
    QStringList titles;
    grid->onTitleClick = [&](ui::GridColumn *c) { titles << c->fieldName(); };
    showForm();
    // The grid must be the active control, or the handler ignores the key.
    grid->setFocus();
    QStringList path;
    // Starting at column 0, the first Enter goes to 1, the second skips the hidden 2 and stops at
    // 3, and the third wraps to 0.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(grid, Qt::Key_Return);
        path << QString::number(grid->selectedIndex());
    }
    EXPECT_EQ(path.join(','), QStringLiteral("1,3,0"))
        << "hidden column skipped, last wraps to first";

    // Five pixels into section 1, so that the click falls on the title of nome and not on the
    // border before it. The position is asked of the header, as it depends on the widths of the
    // columns.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(titles, QStringList{QStringLiteral("nome")});
}

TEST_F(GridsTest, ModelNotifiesInsertCancelDeleteFilterAndReopen)
{
    // The model is used here without any grid. setColumns is given the addresses of the two
    // columns, so they must live for as long as the model reads them.
    ui::DataSetModel model;
    ui::GridColumn codigo, nome;
    codigo.setFieldName(QStringLiteral("codigo"));
    nome.setFieldName(QStringLiteral("nome"));
    model.setColumns({&codigo, &nome});
    model.setDataSource(ds.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Collects the notifications as text: "+1,1" is row 1 inserted, "-2,2" row 2 removed, both
    // bounds included, and "reset" a full reread.
    QStringList spy;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](auto, int a, int b) { spy << QStringLiteral("+%1,%2").arg(a).arg(b); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](auto, int a, int b) { spy << QStringLiteral("-%1,%2").arg(a).arg(b); });
    QObject::connect(&model, &QAbstractItemModel::modelReset,
                     [&] { spy << QStringLiteral("reset"); });

    q->next();
    // The dataset stands on row 1, so the new row goes in there, ahead of 1002, and shows as two
    // empty cells. This is the "+1,1" of the expected list, and the cancel below its "-1,1".
    q->insert();
    EXPECT_EQ(rendered(model),
              QStringLiteral("1001|FORNECEDOR A\n|\n1002|FORNECEDOR B\n1003|FORNECEDOR C"));
    q->cancel();
    q->last();
    // Removes 1003 at row 2, the "-2,2" of the expected list.
    q->deleteRecord();
    EXPECT_EQ(rendered(model), QStringLiteral("1001|FORNECEDOR A\n1002|FORNECEDOR B"));
    // Setting the filter and taking it off are checked by the rows alone. What they notify is in
    // neither of the two parts of the list compared below.
    q->setFilter(QStringLiteral("tipo = 'J'"));
    q->setFiltered(true);
    EXPECT_EQ(rendered(model), QStringLiteral("1002|FORNECEDOR B"));
    q->setFiltered(false);
    q->cancelUpdates();
    // Marks where the notifications of the close and the open begin, so that those of the filter
    // and of cancelUpdates don't count.
    const qsizetype beforeClose = spy.size();
    q->close();
    EXPECT_EQ(model.rowCount(), 0);
    q->open();
    EXPECT_EQ(rendered(model),
              QStringLiteral("1001|FORNECEDOR A\n1002|FORNECEDOR B\n1003|FORNECEDOR C"));
    EXPECT_EQ(spy.mid(0, 3).join(';'), QStringLiteral("+1,1;-1,1;-2,2"));
    // the rows read again once at the close and once at the open
    EXPECT_EQ(spy.mid(beforeClose).join(';'), QStringLiteral("reset;reset"));
}

TEST_F(GridsTest, ADoubleClickOnARowOfEveryGridRunsItsDoubleClickOnThatRow)
{
    auto *grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid1"));
    grid->setGeometry(0, 0, 600, 180);
    grid->setDataSource(ds.get());
    auto *view = new ui::GridTableView(form.get(), QStringLiteral("view_Fornecedor"));
    view->setGeometry(0, 200, 600, 180);
    view->createColumn(QStringLiteral("view_FornecedorNOME"), QStringLiteral("NOME"),
                       QStringLiteral("Nome"), 200);
    view->setDataSource(ds.get());
    showForm();
    // control carries the double-click handler and table receives the mouse. For DBGrid they are
    // the same object, for the view the table is the one inside it.
    struct Case
    {
        const char *name;
        ui::Control *control;
        QTableView *table;
    };
    for (const Case &c :
         {Case{"DBGrid", grid, grid}, Case{"GridTableView", view, view->tableView()}}) {
        SCOPED_TRACE(c.name);
        // Back to row 0 in each pass, so the double click must move the dataset to row 2 before
        // the handler runs. A result of -1 would mean that the handler was not called, and 0 that
        // it ran too early.
        q->setCurrentRow(0);
        int rowAtDblClick = -1;
        c.control->onDblClick = [&] { rowAtDblClick = q->currentRow(); };
        ui::test::doubleClick(c.table->viewport(), cellCenter(c.table, 2, 0));
        EXPECT_EQ(rowAtDblClick, 2);
        // The handler holds a reference to rowAtDblClick, which ends with this pass, so it must
        // not stay on the control.
        c.control->onDblClick.clear();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The classic list colours its rows by situation; the selected row stays white on navy when
// another control has the focus.
TEST_F(GridsTest, DataGridSelectedRowIsWhiteOnNavyAlsoWithoutFocus)
{
    // The whole form is compared with a stored picture, so its size, the column widths and the
    // place of the edit are part of the expected result.
    form->resize(330, 110);
    auto *grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid1"));
    grid->setGeometry(0, 0, 330, 80);
    grid->addColumn(QStringLiteral("codigo"), QStringLiteral("Código"), 60);
    grid->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 150);
    grid->addColumn(QStringLiteral("data"), QStringLiteral("Emissão"), 67);
    grid->setDataSource(ds.get());
    // Asks for red text on every cell, so the picture tells whether the selected row takes the
    // handler's colour or keeps its own.
    grid->onDrawColumnCell = [](int, ui::GridColumn *, ui::GridCellStyle &style) {
        style.textColor = Qt::red;
    };
    auto *other = new ui::DBEdit(form.get(), QStringLiteral("DBEdit1"));
    other->setGeometry(0, 84, 100, 22);
    ui::test::showAndActivate(form.get());
    // The middle row, so that an unselected row stands on either side of it in the picture.
    q->setCurrentRow(1);
    ui::test::focus(other);
    // Stops here if the focus didn't move, since the picture would then be of another state.
    ASSERT_FALSE(grid->hasFocus());
    ui::test::expectLooksLike(form.get(), QStringLiteral("platform/uidata"),
                              QStringLiteral("dbgrid_selection_unfocused"));
}

} // namespace

namespace {

// Rows picked with Ctrl and Shift come back in the dataset's order, whatever the order of the
// clicks, and stay picked while the dataset moves by code (the bookmarks are read that way);
// a plain click picks its row alone; select-all picks every row; a single-selection grid
// never holds more than its current row.
TEST_F(GridsTest, DataGridSelectsRowsWithCtrlAndShiftInListOrder)
{
    auto *grid = new ui::DBGrid(form.get(), QStringLiteral("DBGrid3"));
    grid->setGeometry(0, 0, 500, 200);
    grid->addColumn(QStringLiteral("codigo"), QStringLiteral("Código"), 60);
    grid->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 150);
    grid->setDataSource(ds.get());
    grid->setReadOnly(true);
    showForm();
    // The codes of the selected rows as the dataset reaches them through their bookmarks.
    const auto codes = [&] {
        QStringList c;
        // Reading through the bookmarks moves the dataset, so the position is saved here and put
        // back at the end. The checks after codes() look at the current row, and the selection has
        // to survive these moves too.
        const db::Bookmark current = q->bookmark();
        for (const db::Bookmark &b : grid->selectedRows()) {
            q->gotoBookmark(b);
            c << q->fieldByName(QStringLiteral("codigo")).asString();
        }
        q->gotoBookmark(current);
        return c.join(',');
    };
    const auto clickRow = [&](int row, Qt::KeyboardModifiers keys) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, cellCenter(grid, row, 1));
    };
    // A case is a list of clicks as row and modifier keys, an optional select-all, the codes
    // expected in list order and the code of the current row. The current row need not be
    // selected: in "Ctrl click takes a row off" row 0 is picked, row 1 added and row 0 taken off,
    // which leaves 1002 selected while the dataset stands on 1001.
    const struct
    {
        const char *name;
        bool multi;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
        bool all;
        const char *selected;
        const char *current;
    } cases[] = {
        {"Ctrl clicks backwards",
         true,
         {{2, {}}, {0, Qt::ControlModifier}},
         false,
         "1001,1003",
         "1001"},
        {"Ctrl click takes a row off",
         true,
         {{0, {}}, {1, Qt::ControlModifier}, {0, Qt::ControlModifier}},
         false,
         "1002",
         "1001"},
        {"Shift from the last click",
         true,
         {{2, {}}, {0, Qt::ShiftModifier}},
         false,
         "1001,1002,1003",
         "1001"},
        {"a plain click",
         true,
         {{0, {}}, {2, Qt::ControlModifier}, {1, {}}},
         false,
         "1002",
         "1002"},
        {"select all", true, {{1, {}}}, true, "1001,1002,1003", "1002"},
        {"single selection", false, {{2, {}}, {0, Qt::ControlModifier}}, false, "1001", "1001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid->setMultiSelect(c.multi);
        EXPECT_EQ(grid->multiSelect(), c.multi);
        // One grid serves all the cases, so what the case before picked has to go first.
        grid->clearSelection();
        for (const auto &[row, keys] : c.clicks)
            clickRow(row, keys);
        if (c.all)
            grid->selectAllRows();
        EXPECT_EQ(codes(), QString::fromLatin1(c.selected));
        // The commas plus one give the number of codes: "1001,1003" has one comma and stands for
        // two rows. This works because each case expects at least one row.
        EXPECT_EQ(grid->selectedRowCount(), int(QString::fromLatin1(c.selected).count(',') + 1));
        EXPECT_EQ(q->fieldByName(QStringLiteral("codigo")).asString(),
                  QString::fromLatin1(c.current));
    }
    // Reopened, the dataset's old bookmarks are gone: none is handed out.
    grid->setMultiSelect(true);
    grid->selectAllRows();
    // Taken before the close, while the bookmarks still belong to the open dataset.
    const QList<db::Bookmark> before = grid->selectedRows();
    q->close();
    q->open();
    // The query brings the same rows back, yet a bookmark from before the close must not count as
    // valid.
    for (const db::Bookmark &b : before)
        EXPECT_FALSE(q->bookmarkValid(b));
    // The rows are 0 to 2, so 3 lies just past the end and must give a null bookmark, while row 0
    // gives a usable one.
    EXPECT_EQ(q->bookmarkAt(3).isNull(), true);
    EXPECT_TRUE(q->bookmarkValid(q->bookmarkAt(0)));
}

} // namespace

namespace {

// A cell of text drawn by the grid itself against the style's drawing of the same item: every
// pixel alike, over the texts, alignments, fonts, colours, states and sizes grids paint.
TEST_F(GridsTest, TextCellsDrawnByTheGridMatchTheStylesDrawing)
{
    // The view is never shown. It lends its style, font and palette to both drawings, so these
    // start from the same settings.
    QTableView view;
    view.resize(300, 100);
    QStyle *style = view.style();
    QFont bold = view.font();
    bold.setBold(true);
    QFont struck = view.font();
    struck.setStrikeOut(true);
    QFont link = view.font();
    link.setUnderline(true);
    struct Case
    {
        const char *what;
        QString text;
        Qt::Alignment alignment;
        QFont font;
        QBrush background;
        QStyle::State state;
        QSize size;
        Qt::TextElideMode elide = Qt::ElideRight;
    };
    // These states choose the colour group: on is enabled in an active window, inactive lacks the
    // active flag, and disabled has neither.
    const QStyle::State on = QStyle::State_Enabled | QStyle::State_Active;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment bottomRight = Qt::AlignRight | Qt::AlignBottom;
    const QStyle::State inactive = QStyle::State_Enabled;
    const QStyle::State disabled = QStyle::State_None;
    const QFont font = view.font();
    // A default brush paints nothing, so these cells keep the white of the image behind their
    // text.
    const QBrush none;
    const QBrush navy(QColor(0x0A, 0x24, 0x6A));
    const QString longText = QStringLiteral("Aplicação direta no centro de custo da filial 12");
    // The long text is given 100 pixels so that it has to be cut, once for each way of eliding.
    // The cell 3 pixels wide leaves no room for text between its margins, and the two navy cells
    // have a background with and without text.
    const std::vector<Case> cases = {
        {"short, left", QStringLiteral("Pedido 42"), left, font, none, on, {90, 18}},
        {"number, right", QStringLiteral("1.234,56"), right, font, none, on, {90, 18}},
        {"centred", QStringLiteral("Sim"), Qt::AlignCenter, font, none, on, {60, 18}},
        {"top left", QStringLiteral("Topo"), topLeft, font, none, on, {60, 30}},
        {"bottom right", QStringLiteral("Base"), bottomRight, font, none, on, {60, 30}},
        {"empty with a background", QString(), left, view.font(), navy, on, {40, 18}},
        {"background", QStringLiteral("Linha"), left, view.font(), navy, on, {80, 18}},
        {"bold", QStringLiteral("Total"), right, bold, none, on, {80, 18}},
        {"struck out", QStringLiteral("Cancelado"), left, struck, none, on, {80, 18}},
        {"underlined", QStringLiteral("https://x"), left, link, none, on, {80, 18}},
        {"elided right", longText, left, font, none, on, {100, 18}},
        {"elided, right aligned", longText, right, bold, none, on, {100, 18}},
        {"elided in the middle", longText, left, font, none, on, {100, 18}, Qt::ElideMiddle},
        {"not elided", longText, left, font, none, on, {100, 18}, Qt::ElideNone},
        {"trailing blanks", QStringLiteral("ABC       "), right, font, none, on, {50, 18}},
        {"narrower than its margins", QStringLiteral("X"), left, font, none, on, {3, 18}},
        {"inactive window", QStringLiteral("Inativa"), left, font, none, inactive, {80, 18}},
        {"disabled", QStringLiteral("Desabilitada"), left, font, none, disabled, {80, 18}},
        {"tall row", QStringLiteral("Alta"), left, font, none, on, {80, 40}},
    };
    // Red, dark green and gray differ plainly, so text drawn with the colour of the wrong group
    // can't match.
    QPalette palette = view.palette();
    palette.setColor(QPalette::Active, QPalette::Text, Qt::red);
    palette.setColor(QPalette::Inactive, QPalette::Text, Qt::darkGreen);
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStyleOptionViewItem opt;
        // Comes first because it fills state, palette, rectangle and font metrics from the view;
        // the case's own values below then replace them. The other way round they would be lost.
        opt.initFrom(&view);
        opt.widget = &view;
        opt.state = c.state;
        opt.palette = palette;
        opt.font = c.font;
        // Has to go with the font: text is measured and cut by these metrics, and those of the
        // view's font would be wrong for the bold cases.
        opt.fontMetrics = QFontMetrics(c.font);
        opt.text = c.text;
        // Tells the style that the item has text; without this flag it would draw none. No icon or
        // check box is announced, so the cell is text alone.
        opt.features = QStyleOptionViewItem::HasDisplay;
        opt.displayAlignment = c.alignment;
        opt.textElideMode = c.elide;
        opt.backgroundBrush = c.background;
        opt.showDecorationSelected = true;
        // The cell starts at (7, 5) in an image 14 wider and 10 higher than itself. This leaves a
        // white margin of 7 pixels at the sides and 5 above and below, where paint outside the
        // cell shows up, and it catches drawing that takes the cell to begin at (0, 0).
        opt.rect = QRect(QPoint(7, 5), c.size);
        QImage own(c.size + QSize(14, 10), QImage::Format_ARGB32);
        // The copy shares its pixels until one of the two is filled. A new image has undefined
        // contents, so both must be filled before they can be compared.
        QImage qt = own;
        own.fill(Qt::white);
        qt.fill(Qt::white);
        {
            // Each painter has a block of its own, so that it has finished with its image before
            // the two are compared. The grid's drawing must also return true for every case in the
            // table.
            QPainter p(&own);
            ASSERT_TRUE(ui::paintTextCell(&p, opt, style));
        }
        {
            QPainter p(&qt);
            style->drawControl(QStyle::CE_ItemViewItem, &opt, &p, &view);
        }
        // Compares all the pixels, the white margin included.
        EXPECT_TRUE(own == qt);
    }
}

} // namespace

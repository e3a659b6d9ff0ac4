// Run with QT_QPA_PLATFORM=offscreen and the libpq environment of a private server
// (. $NORVA_PG_DIR/env). The database is a clone of the template, dropped at the end.

#include <framework/reports/U_Listagem.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/report/band.h>
#include <platform/report/label.h>
#include <platform/report/pagepainter.h>
#include <platform/report/units.h>
#include <platform/uidata/dbgrid.h>

#include <tests/support/db_environment.h>

#include <bench/support/benchsupport.h>

#include <QApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Sample data both sides print, in a fixed order. Row 2 gives code 2, value 3.00, active 'S' and
// the time 00:02 of the first day; 2,500 rows fill 50 pages at the 50 rows a page of the bare
// side.
const QString kSql = QStringLiteral(
    "SELECT g AS codigo, 'FORNECEDOR ' || g AS nome, CAST(g * 1.5 AS numeric(12,2)) AS valor, "
    "CASE WHEN g % 2 = 0 THEN 'S' ELSE 'N' END AS ativo, "
    "CAST(TIMESTAMP '2026-01-01' + g * INTERVAL '1 minute' AS timestamp(0)) AS data "
    "FROM generate_series(1, 2500) g ORDER BY g");

struct Column
{
    const char *field;
    const char *caption;
    int width;
};
// The order must follow the select list of kSql, because the bare side takes a cell by its
// position here; the grid side goes by field name. The widths are in report units.
const Column kColumns[] = {{"codigo", "Código", 80},
                           {"nome", "Nome", 250},
                           {"valor", "Valor", 120},
                           {"ativo", "Ativo", 50},
                           {"data", "Data", 150}};

std::unique_ptr<db::Database> g_db;
// Points at a local of main, so it is good only while main runs the benchmarks.
QTemporaryDir *g_dir;

void BM_ListingToPdf(benchmark::State &state)
{
    // The query is declared before the source, grid and listing that lead back to it, so it is
    // destroyed after them.
    db::Query q(*g_db);
    q.setSql(kSql);
    q.open();
    db::DataSource ds;
    ds.setDataSet(&q);
    ui::DBGrid grid(nullptr, QStringLiteral("DBGrid1"));
    grid.setDataSource(&ds);
    for (const Column &c : kColumns)
        grid.addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.caption), c.width);
    TF_Listagem listing;
    listing.CriaRelatorio(&grid);
    listing.QRLabel1->setCaption(QStringLiteral("Listagem Fornecedores"));
    int pages = 0;
    // The query, grid and report are built once, outside the timing; an iteration is one render
    // plus one PDF written to the same path.
    for (auto _ : state) {
        const report::Document doc = listing.render();
        report::writePdf(doc, g_dir->filePath(QStringLiteral("listagem.pdf")));
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ListingToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same texts at the same places with the same fonts, drawn straight on a QPdfWriter.
void BM_BareQPdfWriter(benchmark::State &state)
{
    db::Query q(*g_db);
    q.setSql(kSql);
    q.open();
    const double top = report::fromMillimetres(10);
    const double left = report::fromMillimetres(10);
    const double width = report::fromMillimetres(190);
    const double footerTop = report::fromMillimetres(287) - 24;
    // Must match the rows the report puts on a page, or the two sides draw different documents;
    // the "pages" counters of both show whether they agree.
    const int rowsPerPage = 50;
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(g_dir->filePath(QStringLiteral("bare.pdf")));
        writer.setResolution(1200);
        // No margins here, since the coordinates below already hold the 10 mm ones.
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // Declared after the writer, so it ends first, at the close of the iteration: finishing
        // the document is part of the time measured.
        QPainter p(&writer);
        // Device dots in one report unit; the helpers below multiply by it, so positions stay in
        // the report's units.
        const double s = writer.resolution() / report::unitsPerInch;
        // The units cancel out, leaving resolution over logical DPI: 1 when both are 1200,
        // otherwise the correction that keeps the printed point size.
        const double fontScale = s * report::unitsPerInch / writer.logicalDpiY();
        const auto font = [&](double points, bool bold) {
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(points * fontScale);
            f.setBold(bold);
            return f;
        };
        const auto text = [&](double x, double y, double w, double h, int flags, const QString &t) {
            p.drawText(QRectF(x * s, y * s, w * s, h * s), flags, t);
        };
        const QString when =
            QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        pages = 0;
        // Cells are fetched by row number, so the query opened once serves all iterations without
        // being rewound.
        for (int row = 0; row < q.rowCount(); ++row) {
            if (row % rowsPerPage == 0) {
                // The painter starts on a first page already there; only rows 50, 100 and so on
                // need a new one.
                if (row > 0)
                    writer.newPage();
                ++pages;
                p.setFont(font(14, false));
                text(left + 130, top + 12, width - 130, 24, Qt::AlignRight,
                     QStringLiteral("Listagem Fornecedores"));
                p.fillRect(QRectF(left * s, (top + 50) * s, width * s, 20 * s),
                           QColor(0xC0, 0xC0, 0xC0));
                p.setFont(font(8, true));
                double x = left + 1;
                for (const Column &c : kColumns) {
                    text(x, top + 52, c.width, 16, Qt::AlignLeft, QString::fromUtf8(c.caption));
                    x += c.width + 10;
                }
                p.setFont(font(10, false));
                text(left, footerTop + 6, 220, 17, Qt::AlignLeft,
                     QStringLiteral("NORVA - Sistemas Corporativos"));
                text(left + 430, footerTop + 6, 55, 17, Qt::AlignLeft, QStringLiteral("Emissão:"));
                text(left + 488, footerTop + 6, 125, 17, Qt::AlignLeft, when);
                text(left + 630, footerTop + 6, 50, 17, Qt::AlignLeft, QStringLiteral("Página:"));
                text(left + 683, footerTop + 6, 35, 17, Qt::AlignRight, QString::number(pages));
                p.setFont(font(8, false));
            }
            // Rows are 19 units apart, starting again on a new page: row 0 is at top + 71, row 49
            // at top + 1002, row 50 at top + 71 again.
            const double y = top + 70 + (row % rowsPerPage) * 19 + 1;
            double x = left + 1;
            // Columns 0 and 2, the code and the value, are numbers and go to the right. The 5 is
            // the length of kColumns and changes with it.
            for (int c = 0; c < 5; ++c) {
                text(x, y, kColumns[c].width, 16,
                     (c == 0 || c == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                     q.displayTextAt(row, c));
                x += kColumns[c].width + 10;
            }
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_BareQPdfWriter)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment;
    g_db = tests::openDatabase();
    QTemporaryDir dir;
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The global would outlive main's locals; it is reset here so that the session is closed
    // before environment takes the database down.
    g_db.reset();
    return 0;
}

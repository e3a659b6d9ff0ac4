// XLSX export of 100,000 grid rows against a bare loop over libxlsxwriter writing the same rows
// with the same workbook options (constant memory), formats and cell types.
// Part of bench_ui_grid (its main connects the database).

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/uidata/gridexport.h>
#include <platform/uidata/gridtableview.h>

#include "benchrows.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

// The query is opened here, outside the timed loops, so both benchmarks measure writing the file
// and not running the statement. The temporary directory and the file in it are removed with the
// object.
struct Grid
{
    db::Query q{*g_db};
    db::DataSource ds;
    ui::GridTableView view{nullptr, QStringLiteral("view_Bench")};
    QTemporaryDir dir;
    Grid()
    {
        q.setSql(kSql);
        q.open();
        addBenchColumns(view);
        ds.setDataSet(&q);
        view.setDataSource(&ds);
    }
    QString file() const { return dir.filePath(QStringLiteral("grid.xlsx")); }
};

void BM_BareXlsxLoop(benchmark::State &state)
{
    Grid g;
    const QByteArray file = QFile::encodeName(g.file());
    const char *captions[] = {"Código", "Nome", "Valor", "Ativo", "Data"};
    // Captions and widths repeat those of addBenchColumns; a change there must be made here too,
    // or the two sides write different sheets.
    const uint32_t widths[] = {80, 250, 120, 50, 150};
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In constant memory mode a row is flushed once a later one is started, so cells must be
        // written row by row from the top, as the loop below does.
        options.constant_memory = LXW_TRUE;
        lxw_workbook *wb = workbook_new_opt(file.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(wb, nullptr);
        lxw_format *header = workbook_add_format(wb);
        format_set_bold(header);
        lxw_format *date = workbook_add_format(wb);
        format_set_num_format(date, "dd/mm/yyyy");
        lxw_format *dateTime = workbook_add_format(wb);
        format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
        for (lxw_col_t c = 0; c < 5; ++c) {
            worksheet_set_column_pixels(sheet, c, c, widths[c], nullptr);
            worksheet_write_string(sheet, 0, c, captions[c], header);
        }
        // Sheet row 0 holds the captions, so query row r goes to sheet row r + 1.
        for (int r = 0; r < g.q.rowCount(); ++r) {
            const auto row = lxw_row_t(r + 1);
            worksheet_write_number(sheet, row, 0, g.q.valueAt(r, 0).toDouble(), nullptr);
            // The temporary UTF-8 buffer lives until the end of the full expression, so the
            // pointer is valid for the whole call.
            worksheet_write_string(sheet, row, 1, g.q.valueAt(r, 1).toString().toUtf8().constData(),
                                   nullptr);
            worksheet_write_number(sheet, row, 2, g.q.valueAt(r, 2).toDouble(), nullptr);
            worksheet_write_string(sheet, row, 3, g.q.valueAt(r, 3).toString().toUtf8().constData(),
                                   nullptr);
            const QDateTime dt = g.q.valueAt(r, 4).toDateTime();
            lxw_datetime x{dt.date().year(), dt.date().month(),  dt.date().day(),
                           dt.time().hour(), dt.time().minute(), double(dt.time().second())};
            // Exact midnight gets the date-only format. The timestamps step by one minute from
            // 2026-01-01, so g = 1440 shows as 02/01/2026 and g = 1441 as 02/01/2026 00:01:00.
            worksheet_write_datetime(sheet, row, 4, &x, dt.time() == QTime(0, 0) ? date : dateTime);
        }
        // Closing assembles and writes the file and frees the workbook with its sheet and formats,
        // so it belongs in the timed part and wb can't be used after it.
        if (workbook_close(wb) != LXW_NO_ERROR)
            state.SkipWithError("workbook_close");
    }
}
BENCHMARK(BM_BareXlsxLoop)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Query, columns and data source are set up before the loop, as on the bare side, and each
// iteration writes to the same path.
void BM_ExportGridToXlsx(benchmark::State &state)
{
    Grid g;
    for (auto _ : state)
        ui::exportGridToXlsx(g.view, g.file());
}
BENCHMARK(BM_ExportGridToXlsx)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

// Run with QT_QPA_PLATFORM=offscreen and the libpq environment of a private server
// (. $NORVA_PG_DIR/env). The database is a clone of the template, dropped at the end.

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>

#include <bench/support/benchsupport.h>

#include "benchrows.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// The second field of statm is the resident set in pages, counted here as 4 KB each: 2500 pages
// give 10000. An unreadable file gives 0.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLong() * 4 : 0;
}

// Needs g_db connected first, since q binds to it. Members are destroyed in reverse order, so the
// view goes before the data source and the query they read from. The query is left closed and the
// view unattached; each benchmark does both steps itself.
struct View
{
    db::Query q{*g_db};
    db::DataSource ds;
    ui::GridTableView view{nullptr, QStringLiteral("view_Bench")};
    View()
    {
        q.setSql(kSql);
        view.resize(1000, 700);
        addBenchColumns(view);
        ds.setDataSet(&q);
        view.show();
    }
};

// The baseline for the next benchmark: the same statement with no data source or view attached, so
// the difference is the cost of the grid.
void BM_OpenDataSetAlone(benchmark::State &state)
{
    db::Query q(*g_db);
    q.setSql(kSql);
    for (auto _ : state) {
        q.close();
        q.open();
        benchmark::DoNotOptimize(q.rowCount());
    }
}
BENCHMARK(BM_OpenDataSetAlone)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_OpenDataSetAndPaintView(benchmark::State &state)
{
    View v;
    v.view.setDataSource(&v.ds);
    for (auto _ : state) {
        v.q.close();
        v.q.open();
        // grab() renders into a pixmap at once, so painting falls inside the iteration instead of
        // waiting for an event loop.
        benchmark::DoNotOptimize(v.view.grab());
    }
}
BENCHMARK(BM_OpenDataSetAndPaintView)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ScrollToLastRow(benchmark::State &state)
{
    View v;
    v.view.setDataSource(&v.ds);
    v.q.open();
    (void)v.view.grab();
    // Read after the open and a first paint, so their memory isn't counted as growth from
    // scrolling.
    const long before = residentKb();
    for (auto _ : state) {
        v.q.last();
        benchmark::DoNotOptimize(v.view.grab());
        v.q.first();
        benchmark::DoNotOptimize(v.view.grab());
    }
    // Growth over the whole loop, not per iteration.
    state.counters["rss_growth_kb"] = double(residentKb() - before);
    state.counters["rows"] = v.view.displayedRecordCount();
}
BENCHMARK(BM_ScrollToLastRow)->Unit(benchmark::kMillisecond);

// Grouping 100,000 rows by a column with two values, expanding every group and painting.
void BM_GroupAndExpandAll(benchmark::State &state)
{
    View v;
    v.view.setDataSource(&v.ds);
    v.q.open();
    ui::GridColumn *ativo = v.view.columnByField(QStringLiteral("ativo"));
    for (auto _ : state) {
        ativo->setGroupIndex(0);
        v.view.fullExpand();
        benchmark::DoNotOptimize(v.view.grab());
        // Ungrouping restores the starting state, so every iteration groups from scratch; its cost
        // is part of the time.
        ativo->setGroupIndex(-1);
    }
    // Fixed by the query, which yields only 'S' and 'N' in this column; it isn't measured.
    state.counters["groups"] = 2;
}
BENCHMARK(BM_GroupAndExpandAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin on construction. It replaces
    // any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment;
    g_db = tests::openDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // g_db is global and would outlive main, while environment drops the database when main
    // returns. The session has to close before that.
    g_db.reset();
    return 0;
}

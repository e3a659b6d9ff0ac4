// Opening and walking a large query (10,000 to 1,000,000 rows), and applying many cached inserts,
// against bare libpq loops. Needs the libpq environment of a private server (source
// $NORVA_PG_DIR/env); works in its own clone of the template. `platform_db_bench --peak-memory
// bare|query` measures one open in a process of its own and prints the peak resident size.

#include <bench/support/benchsupport.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>

#include <tests/support/db_environment.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// 1,000,000 rows x 20 columns (numeric, integer, varchar, timestamp) and an empty table for
// inserts. The walks read its first 10,000, 100,000 or 1,000,000 rows.
QString fixture()
{
    QString columns, values;
    for (int i = 1; i <= 20; ++i) {
        const int kind = i % 5;
        const char *type = kind == 0   ? "numeric(15,2)"
                           : kind == 1 ? "integer"
                           : kind == 2 ? "varchar(40)"
                           : kind == 3 ? "timestamp(0)"
                                       : "varchar(60)";
        const QString value =
            kind == 0   ? QStringLiteral("n * 1.25")
            : kind == 1 ? QStringLiteral("n")
            : kind == 2 ? QStringLiteral("'texto ' || n")
            : kind == 3 ? QStringLiteral("TIMESTAMP '2026-01-01' + n * INTERVAL '1 minute'")
                        : QStringLiteral("'descricao mais longa ' || n");
        columns +=
            QStringLiteral("%1c%2 %3").arg(i > 1 ? ", " : "").arg(i).arg(QLatin1String(type));
        values += QStringLiteral("%1%2").arg(i > 1 ? ", " : "").arg(value);
    }
    return QStringLiteral(
               "CREATE TABLE norva.bench_rows (%1);"
               "INSERT INTO norva.bench_rows SELECT %2 FROM generate_series(1, 1000000) n;"
               "CREATE TABLE norva.bench_insert (id numeric PRIMARY KEY, nome varchar(40), valor "
               "numeric(15,2), data timestamp(0));"
               "GRANT ALL ON norva.bench_rows, norva.bench_insert TO norva_user; ANALYZE "
               "norva.bench_rows")
        .arg(columns, values);
}

// The first rows of the table, in the order stored.
bench::Statement selectRows(qint64 rows)
{
    return {"SELECT * FROM norva.bench_rows LIMIT " + QByteArray::number(rows), {}, {}};
}

// The same rows with the four timestamps of a row made distinct (the table repeats each row's
// instant in its four timestamp columns): 1, 2 and 3 seconds added to the last three.
bench::Statement selectDistinctRows(qint64 rows)
{
    QByteArray columns;
    for (int i = 1; i <= 20; ++i) {
        const QByteArray name = "c" + QByteArray::number(i);
        columns += i > 1 ? ", " : "";
        if (i % 5 == 3 && i > 3)
            columns +=
                name + " + INTERVAL '" + QByteArray::number((i - 3) / 5) + " second' " + name;
        else
            columns += name;
    }
    return {
        "SELECT " + columns + " FROM norva.bench_rows LIMIT " + QByteArray::number(rows), {}, {}};
}

const bench::Statement kSelect = selectRows(100000);

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "bench: %s\n", message);
    std::exit(2);
}

PGresult *run(PGconn *c, const bench::Statement &s)
{
    PGresult *r = PQexecParams(c, s.sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        fail(PQresultErrorMessage(r));
    return r;
}

// The layer: open the query and read every field of every row.
size_t queryOpen(db::Database &d, const bench::Statement &s = kSelect)
{
    db::Query q(d);
    q.setSql(QString::fromLatin1(s.sql));
    q.open();
    size_t n = 0;
    const int cols = q.fieldCount();
    for (q.first(); !q.eof(); q.next())
        for (int col = 0; col < cols; ++col) {
            QVariant v = q.field(col).value();
            benchmark::DoNotOptimize(v);
            ++n;
        }
    return n;
}

// Bare libpq, no conversion: every cell's null flag and text read (its first byte), no rows kept.
size_t touchEveryCell(PGconn *c, const bench::Statement &s)
{
    PGresult *r = run(c, s);
    const int rows = PQntuples(r), cols = PQnfields(r);
    unsigned sum = 0;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            if (!PQgetisnull(r, row, col))
                sum += static_cast<unsigned char>(*PQgetvalue(r, row, col));
    benchmark::DoNotOptimize(sum);
    PQclear(r);
    return size_t(rows) * size_t(cols);
}

// Bare libpq decoding every cell into the layer's types the cheapest way (bench::readEveryCell:
// numbers with std::from_chars, texts with one QString::fromUtf8, timestamps as local QDateTime),
// with the zone named in TZ, so that glibc reads it once instead of once per value.
size_t decodeEveryCell(PGconn *c, const bench::Statement &s)
{
    // named for this walk only: the layer's side must find the process as it was
    const bool named = !qEnvironmentVariableIsSet("TZ");
    if (named)
        qputenv("TZ", ":/etc/localtime");
    const size_t rows = bench::readEveryCell(c, s);
    if (named)
        qunsetenv("TZ");
    return rows;
}

// The floor of any client: the server plans and runs the statement, sending no rows.
void BM_ServerOpenFloor(benchmark::State &state)
{
    PGconn *c = bench::bareSession();
    for (auto _ : state)
        state.SetIterationTime(bench::serverMilliseconds(c, kSelect) / 1000);
    PQfinish(c);
}

void BM_BareLibpqOpenAndWalk(benchmark::State &state)
{
    PGconn *c = bench::bareSession();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::readEveryCell(c, kSelect));
    PQfinish(c);
}

// A bare walk: read(c, s) once per iteration, on a session of its own.
template <size_t (*read)(PGconn *, const bench::Statement &)>
void bareWalk(benchmark::State &state, const bench::Statement &s)
{
    PGconn *c = bench::bareSession();
    for (auto _ : state)
        benchmark::DoNotOptimize(read(c, s));
    PQfinish(c);
}

void layerWalk(benchmark::State &state, const bench::Statement &s)
{
    auto d = tests::openDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(queryOpen(*d, s));
}

void BM_BareTouchEveryCell(benchmark::State &state)
{
    bareWalk<touchEveryCell>(state, selectRows(state.range(0)));
}

void BM_BareDecodeEveryCell(benchmark::State &state)
{
    bareWalk<decodeEveryCell>(state, selectRows(state.range(0)));
}

void BM_QueryOpenAndWalk(benchmark::State &state)
{
    layerWalk(state, selectRows(state.range(0)));
}

void BM_BareTouchEveryCellDistinct(benchmark::State &state)
{
    bareWalk<touchEveryCell>(state, selectDistinctRows(state.range(0)));
}

void BM_QueryOpenAndWalkDistinct(benchmark::State &state)
{
    layerWalk(state, selectDistinctRows(state.range(0)));
}

// The two halves of a walk: the statement's rows arriving (bare, and through Query::open) and the
// layer reading every value of a dataset already open.
size_t execOnly(PGconn *c, const bench::Statement &s)
{
    PGresult *r = run(c, s);
    const size_t rows = size_t(PQntuples(r));
    PQclear(r);
    return rows;
}

void BM_BareExecOnly(benchmark::State &state)
{
    bareWalk<execOnly>(state, selectRows(state.range(0)));
}

void BM_QueryOpenOnly(benchmark::State &state)
{
    auto d = tests::openDatabase();
    const bench::Statement s = selectRows(state.range(0));
    for (auto _ : state) {
        db::Query q(*d);
        q.setSql(QString::fromLatin1(s.sql));
        q.open();
        benchmark::DoNotOptimize(q.rowCount());
    }
}

void BM_QueryWalkOpenDataSet(benchmark::State &state)
{
    auto d = tests::openDatabase();
    db::Query q(*d);
    q.setSql(QString::fromLatin1(selectRows(state.range(0)).sql));
    q.open();
    const int cols = q.fieldCount();
    for (auto _ : state)
        for (q.first(); !q.eof(); q.next())
            for (int col = 0; col < cols; ++col) {
                QVariant v = q.field(col).value();
                benchmark::DoNotOptimize(v);
            }
}

constexpr int kInserts = 10000;
constexpr int kBatch = 1000; // rows per pipeline sync, as applyUpdates sends them

// The values of row i as text, as the layer sends them.
struct InsertRow
{
    QByteArray id, nome, valor, data = "2026-12-16 10:00:00";
    explicit InsertRow(int i)
        : id(QByteArray::number(i)), nome("nome " + id), valor(QByteArray::number(i * 1.5, 'g', 17))
    {}
};

// What applyUpdates sends, bare: one pipeline of BEGIN, the prepare, the rows (a sync every
// kBatch rows), DEALLOCATE and COMMIT.
void BM_BarePipelinedInserts(benchmark::State &state)
{
    PGconn *c = bench::bareSession();
    const Oid types[] = {1700, 1043, 1700, 1114};
    for (auto _ : state) {
        PQenterPipelineMode(c);
        PQsendQueryParams(c, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendPrepare(
            c, "ins",
            "INSERT INTO norva.bench_insert (id, nome, valor, data) VALUES ($1, $2, $3, $4)", 4,
            types);
        for (int i = 0; i < kInserts; ++i) {
            const InsertRow row(i);
            const char *values[] = {row.id.constData(), row.nome.constData(), row.valor.constData(),
                                    row.data.constData()};
            PQsendQueryPrepared(c, "ins", 4, values, nullptr, nullptr, 0);
            if ((i + 1) % kBatch == 0)
                bench::readPipeline(c);
        }
        PQsendQueryParams(c, "DEALLOCATE ins", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryParams(c, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
        bench::readPipeline(c);
        PQexitPipelineMode(c);
        state.PauseTiming();
        bench::exec(c, "TRUNCATE norva.bench_insert");
        state.ResumeTiming();
    }
    PQfinish(c);
}

// The floor of bulk inserts: the same rows in one COPY, one transaction.
void BM_CopyInserts(benchmark::State &state)
{
    PGconn *c = bench::bareSession();
    for (auto _ : state) {
        bench::exec(c, "BEGIN");
        PGresult *r = PQexec(c, "COPY norva.bench_insert (id, nome, valor, data) FROM STDIN");
        if (PQresultStatus(r) != PGRES_COPY_IN) {
            std::fprintf(stderr, "bench: %s\n", PQresultErrorMessage(r));
            std::exit(2);
        }
        PQclear(r);
        QByteArray line;
        for (int i = 0; i < kInserts; ++i) {
            const InsertRow row(i);
            line = row.id + '\t' + row.nome + '\t' + row.valor + '\t' + row.data + '\n';
            PQputCopyData(c, line.constData(), int(line.size()));
        }
        PQputCopyEnd(c, nullptr);
        bench::check(PQgetResult(c));
        while (PGresult *rest = PQgetResult(c))
            PQclear(rest);
        bench::exec(c, "COMMIT");
        state.PauseTiming();
        bench::exec(c, "TRUNCATE norva.bench_insert");
        state.ResumeTiming();
    }
    PQfinish(c);
}

void BM_QueryApplyCachedInserts(benchmark::State &state)
{
    auto d = tests::openDatabase();
    db::UpdateSql update;
    update.setInsertSql(QStringLiteral("INSERT INTO norva.bench_insert (id, nome, valor, data) "
                                       "VALUES (:ID, :NOME, :VALOR, :DATA)"));
    const QDateTime when(QDate(2026, 12, 16), QTime(10, 0));
    for (auto _ : state) {
        state.PauseTiming();
        db::Query q(*d);
        q.setSql(QStringLiteral("SELECT id, nome, valor, data FROM norva.bench_insert"));
        q.setCachedUpdates(true);
        q.setUpdateObject(&update);
        q.openEmpty();
        db::Field &id = q.field(0), &nome = q.field(1), &valor = q.field(2), &data = q.field(3);
        for (int i = 0; i < kInserts; ++i) {
            q.append();
            id.setAsFloat(i);
            nome.setAsString(QStringLiteral("nome %1").arg(i));
            valor.setAsFloat(i * 1.5);
            data.setAsDateTime(when);
            q.post();
        }
        state.ResumeTiming();
        {
            db::SaveScope scope(*d);
            q.applyUpdates();
            scope.commit();
        }
        state.PauseTiming();
        q.commitUpdates();
        (void)d->exec(QStringLiteral("TRUNCATE norva.bench_insert"));
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ServerOpenFloor)->Unit(benchmark::kMillisecond)->MinTime(2)->UseManualTime();
BENCHMARK(BM_BareLibpqOpenAndWalk)->Unit(benchmark::kMillisecond)->MinTime(2);
// the walks at 10,000, 100,000 and 1,000,000 rows
BENCHMARK(BM_BareTouchEveryCell)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000);
BENCHMARK(BM_BareDecodeEveryCell)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000);
BENCHMARK(BM_QueryOpenAndWalk)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000);
BENCHMARK(BM_BareTouchEveryCellDistinct)->Unit(benchmark::kMillisecond)->MinTime(2)->Arg(100000);
BENCHMARK(BM_QueryOpenAndWalkDistinct)->Unit(benchmark::kMillisecond)->MinTime(2)->Arg(100000);
BENCHMARK(BM_BareExecOnly)->Unit(benchmark::kMillisecond)->MinTime(2)->Arg(100000);
BENCHMARK(BM_QueryOpenOnly)->Unit(benchmark::kMillisecond)->MinTime(2)->Arg(100000);
BENCHMARK(BM_QueryWalkOpenDataSet)->Unit(benchmark::kMillisecond)->MinTime(2)->Arg(100000);
BENCHMARK(BM_CopyInserts)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BarePipelinedInserts)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_QueryApplyCachedInserts)->Unit(benchmark::kMillisecond)->MinTime(2);

long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool peak = argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0;
    if (!peak)
        benchmark::Initialize(&argc, argv);
    bench::Environment environment(fixture());
    if (peak) {
        const long before = peakKilobytes();
        if (std::strcmp(argv[2], "bare") == 0) {
            PGconn *c = bench::bareSession();
            bench::readEveryCell(c, kSelect);
            PQfinish(c);
        } else {
            auto d = tests::openDatabase();
            queryOpen(*d);
        }
        std::printf("%s peak RSS: %ld kB (before: %ld kB)\n", argv[2], peakKilobytes(), before);
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

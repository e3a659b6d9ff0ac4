/*
 * Gives the database benchmarks their private database, their two sessions (the layer's and a bare
 * libpq one) and the loops that time the same statement on both. statementOf takes the text and
 * bound values out of a layer query; the result is sent whole or prepared over libpq, and
 * decodeEveryCell turns the cells into C++ values so that the bare side pays for conversion too.
 * An Environment has to exist before a session is opened and must outlast it, as the run functions
 * here arrange. A failed statement on the bare side ends the process, so no time is reported for
 * it.
 */
#include "benchsupport.h"

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/db/sqlparser.h>
#include <platform/db/statement.h>
#include <platform/os/memory.h>

#include <tests/support/db_environment.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace bench {

// Initialize takes the benchmark library's own flags out of argv and lowers argc, hence the
// reference.
void runChosenBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// The kernel gives the figure in kB: "VmRSS:  2048 kB" becomes 2097152. The result is -1 where the
// file cannot be opened or has no such line.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Closes both sessions while the caller's Environment still stands. The bare pointer comes by
// value, so the caller's copy must not be used afterwards.
int runBenchmarks(int &argc, char **argv, PGconn *bare, std::unique_ptr<db::Database> &layer)
{
    runChosenBenchmarks(argc, argv);
    PQfinish(bare);
    layer.reset();
    return 0;
}

// The sessions are handed out through references, so benchmarks registered earlier with those
// references find them open when run is called. Both are closed before the Environment, a local,
// is destroyed.
void runOnDatabase(const QString &fill, std::unique_ptr<db::Database> &db, PGconn *&bare,
                   const std::function<void()> &run)
{
    Environment environment(fill);
    db = tests::openDatabase();
    bare = bareSession();
    run();
    PQfinish(bare);
    bare = nullptr;
    db.reset();
}

int runStatementBenchmarks(int argc, char **argv, const QString &fill,
                           std::unique_ptr<db::Database> &db, PGconn *&bare)
{
    QCoreApplication app(argc, argv);
    runOnDatabase(fill, db, bare, [&] { runChosenBenchmarks(argc, argv); });
    return 0;
}

// The base rows go first, so the caller's rows can refer to company 1, supplier 10 or warehouse 1
// and must not insert those keys again.
QString onDocumentBaseRows(const char *rows)
{
    static const char *const base = R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria, ativa_nota_entrada_unificada, compra_grade) VALUES (1, 1, 0);
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais) VALUES (1, 'Frigorífico Um', 'MS', 1);
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (1, '55', 'NF-e');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario)
VALUES (1, 'Compra', 0);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf) VALUES (10, 'FORNECEDOR', '12345678000195', 'MS');
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'Central');
)SQL";
    return QString::fromUtf8(base) + QString::fromUtf8(rows);
}

namespace {

// One for the whole process, set up and torn down by Environment, so two Environments must not be
// alive together.
tests::DbEnvironment g_environment;

[[noreturn]] void die(const char *message)
{
    std::fprintf(stderr, "bench: %s\n", message);
    std::exit(2);
}

// Expects n ASCII digits and does not check them: "2026" goes 2, 20, 202, 2026.
int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// ISO text of a timestamp (datestyle ISO): YYYY-MM-DD[ HH:MM:SS[.fff...]].
QDateTime dateTimeOf(const char *p, int length)
{
    // Text shorter than a date, such as "infinity", gives a null QDateTime.
    if (length < 10)
        return {};
    QTime time(0, 0);
    // A date alone stays at midnight. Of the fraction three digits count, the first worth 100:
    // ".5" is 500 ms, ".123456" is 123 ms.
    if (length >= 19) {
        int msec = 0;
        if (length > 20 && p[19] == '.')
            for (int i = 20, scale = 100; i < length && i < 23 && p[i] >= '0' && p[i] <= '9';
                 ++i, scale /= 10)
                msec += (p[i] - '0') * scale;
        time = QTime(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2), msec);
    }
    return QDateTime(QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2)), time);
}

// The pointers lead into s.values, so s must stay alive and unchanged while they are used. A null
// QByteArray becomes SQL NULL; an empty one that is not null is sent as an empty string.
std::vector<const char *> valuesOf(const Statement &s)
{
    std::vector<const char *> values;
    for (const QByteArray &v : s.values)
        values.push_back(v.isNull() ? nullptr : v.constData());
    return values;
}

// The text comes apart from s so that serverMilliseconds can put EXPLAIN before it and keep the
// same values. Without types the server infers them; the last 0 asks for results as text, which
// decodeEveryCell expects.
PGresult *execParams(PGconn *c, const QByteArray &sql, const Statement &s)
{
    const std::vector<const char *> values = valuesOf(s);
    return PQexecParams(c, sql.constData(), int(values.size()),
                        s.types.empty() ? nullptr : s.types.data(), values.data(), nullptr, nullptr,
                        0);
}

} // namespace

Environment::Environment(const QString &fixture)
{
    // The heap behaves as in the module, whose start-up asks for this.
    os::retainFreedMemory();
    // The database has to be there before the fixture is run in it.
    g_environment.SetUp();
    if (!fixture.isEmpty())
        tests::adminExec(fixture);
}

Environment::~Environment()
{
    g_environment.TearDown();
}

PGconn *bareSession()
{
    return tests::connectAsHost();
}

// Takes over r and clears it. On failure it is not cleared first, because the message belongs to
// it. A null r counts as a failure, as libpq reports a fatal error for it.
void check(PGresult *r)
{
    const auto s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        die(PQresultErrorMessage(r));
    PQclear(r);
}

void exec(PGconn *c, const char *sql)
{
    check(PQexec(c, sql));
}

// For a connection in pipeline mode with its commands already queued. Sends the sync, then checks
// and drops results until the sync's own comes back, leaving the connection ready for the next
// batch.
void readPipeline(PGconn *c)
{
    if (!PQpipelineSync(c))
        die(PQerrorMessage(c));
    while (true) {
        PGresult *r = PQgetResult(c);
        if (!r) { // the end of one command's results
            // A null normally just separates two commands, but a lost connection keeps returning
            // it, and without this test the loop would not end.
            if (PQstatus(c) == CONNECTION_BAD)
                die(PQerrorMessage(c));
            continue;
        }
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            return;
        }
        check(r);
    }
}

// Leaves r to the caller. The kind is looked up once per column rather than per cell, and nulls
// are passed over. DoNotOptimize keeps the compiler from dropping conversions whose results nobody
// uses.
size_t decodeEveryCell(const PGresult *r)
{
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        die(PQresultErrorMessage(r));
    const int rows = PQntuples(r), cols = PQnfields(r);
    std::vector<db::FieldKind> kinds;
    for (int col = 0; col < cols; ++col)
        kinds.push_back(db::detail::kindOfType(PQftype(r, col)));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            if (PQgetisnull(r, row, col))
                continue;
            const char *p = PQgetvalue(r, row, col);
            const int n = PQgetlength(r, row, col);
            switch (kinds[size_t(col)]) {
            case db::FieldKind::Float: {
                double d = 0;
                // Works on pointer and length, without regard to locale; text it cannot parse
                // leaves the 0 set above.
                std::from_chars(p, p + n, d);
                benchmark::DoNotOptimize(d);
                break;
            }
            case db::FieldKind::Integer: {
                int i = 0;
                std::from_chars(p, p + n, i);
                benchmark::DoNotOptimize(i);
                break;
            }
            case db::FieldKind::DateTime: {
                QDateTime t = dateTimeOf(p, n);
                benchmark::DoNotOptimize(t);
                break;
            }
            case db::FieldKind::Boolean: {
                bool b = n > 0 && p[0] == 't';
                benchmark::DoNotOptimize(b);
                break;
            }
            case db::FieldKind::Blob: {
                size_t size = 0;
                // libpq allocates this buffer: the bytes are copied out before PQfreemem releases
                // it.
                unsigned char *raw =
                    PQunescapeBytea(reinterpret_cast<const unsigned char *>(p), &size);
                QByteArray bytes(reinterpret_cast<const char *>(raw), qsizetype(size));
                PQfreemem(raw);
                benchmark::DoNotOptimize(bytes);
                break;
            }
            case db::FieldKind::String:
            case db::FieldKind::Memo: {
                QString text = QString::fromUtf8(p, n);
                benchmark::DoNotOptimize(text);
                break;
            }
            }
        }
    return size_t(rows);
}

namespace {

// decodeEveryCell, then r cleared.
size_t readCells(PGresult *r)
{
    const size_t rows = decodeEveryCell(r);
    PQclear(r);
    return rows;
}

} // namespace

size_t readEveryCell(PGconn *c, const Statement &s)
{
    return readCells(execParams(c, s.sql, s));
}

// The name must be free in the session, so the callers here deallocate it when they finish.
void prepare(PGconn *c, const char *name, const Statement &s)
{
    check(PQprepare(c, name, s.sql.constData(), int(s.values.size()),
                    s.types.empty() ? nullptr : s.types.data()));
}

size_t readEveryCellPrepared(PGconn *c, const char *name, const Statement &s)
{
    const std::vector<const char *> values = valuesOf(s);
    return readCells(
        PQexecPrepared(c, name, int(values.size()), values.data(), nullptr, nullptr, 0));
}

// ANALYZE really runs the statement, with whatever it changes. TIMING OFF spares the clock reading
// at each plan node but keeps the totals: planning 0.5 and execution 12 give 12.5 ms, without
// transfer or decoding.
double serverMilliseconds(PGconn *c, const Statement &s)
{
    PGresult *r = execParams(c, "EXPLAIN (ANALYZE, TIMING OFF, FORMAT JSON) " + s.sql, s);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        die(PQresultErrorMessage(r));
    const QJsonObject plan =
        QJsonDocument::fromJson(QByteArray(PQgetvalue(r, 0, 0))).array().at(0).toObject();
    PQclear(r);
    return plan.value(QStringLiteral("Planning Time")).toDouble() +
           plan.value(QStringLiteral("Execution Time")).toDouble();
}

// A snapshot of the query as it is bound now; later changes to q do not reach it. Types and values
// grow together, one of each per name in the parser's order, which libpq needs to match them to
// the placeholders.
Statement statementOf(db::Query &q)
{
    const db::ParsedSql parsed = db::parseSql(q.sql().text());
    Statement b;
    b.sql = parsed.sql.toUtf8();
    for (const QString &name : parsed.names) {
        const db::Param &p = q.paramByName(name);
        const QVariant v = p.value();
        switch (v.typeId()) {
        case QMetaType::Double:
            b.types.push_back(1700);
            // 17 significant digits bring any double back exactly: 0.1 goes as
            // 0.10000000000000001.
            b.values.push_back(QByteArray::number(v.toDouble(), 'g', 17));
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
            b.types.push_back(20);
            b.values.push_back(QByteArray::number(v.toLongLong()));
            break;
        case QMetaType::QDateTime:
            b.types.push_back(1114);
            b.values.push_back(
                v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
            break;
        default:
            // Type 0 leaves the choice to the server, and a null value goes as SQL NULL.
            b.types.push_back(0);
            b.values.push_back(v.isNull() ? QByteArray() : v.toString().toUtf8());
        }
    }
    return b;
}

// Closing, opening and reading are all timed. The count starts again with each iteration, so the
// counter holds the rows of one walk.
void timeQueryWalk(benchmark::State &state, db::Query &q)
{
    size_t rows = 0;
    for (auto _ : state) {
        q.close();
        q.open();
        rows = 0;
        for (q.first(); !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i)
                benchmark::DoNotOptimize(q.field(i).value());
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

void timeBareWalk(benchmark::State &state, PGconn *c, db::Query &q)
{
    // Taken before the loop, so parsing the text and formatting the values are not timed.
    const Statement s = statementOf(q);
    size_t rows = 0;
    for (auto _ : state)
        rows = readEveryCell(c, s);
    state.counters["rows"] = double(rows);
}

void timeBarePreparedWalk(benchmark::State &state, PGconn *c, db::Query &q, const char *name)
{
    const Statement s = statementOf(q);
    prepare(c, name, s);
    size_t rows = 0;
    for (auto _ : state)
        rows = readEveryCellPrepared(c, name, s);
    // The library may call a benchmark several times to settle its iterations; without this the
    // next prepare would find the name taken.
    exec(c, (QByteArray("DEALLOCATE ") + name).constData());
    state.counters["rows"] = double(rows);
}

// Registers BM_X, BM_BareX and BM_BareXPrepared for the name X. The sessions may still be null
// here: they are held by reference and read when a benchmark runs, so both variables must live
// until then. The lookup is copied.
void registerLookupSides(const char *name, const Lookup &lookup, const char *preparedName,
                         const std::unique_ptr<db::Database> &layer, PGconn *const &bare)
{
    // Each side makes its own query of the layer's session, open only while it runs.
    auto query = [lookup, &layer] {
        auto q = std::make_unique<db::Query>();
        q->setDatabase(layer.get());
        q->setSql(lookup.sql);
        lookup.bind(*q);
        return q;
    };
    const std::string n(name);
    // The query made by query() is a temporary that lives to the end of the full expression, thus
    // through the whole timing call.
    benchmark::RegisterBenchmark(
        ("BM_" + n).c_str(), [query](benchmark::State &state) { timeQueryWalk(state, *query()); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(
        ("BM_Bare" + n).c_str(),
        [query, &bare](benchmark::State &state) { timeBareWalk(state, bare, *query()); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    // Copied into the closure, which runs after this function has returned.
    const std::string prepared(preparedName);
    benchmark::RegisterBenchmark(("BM_Bare" + n + "Prepared").c_str(),
                                 [query, &bare, prepared](benchmark::State &state) {
                                     timeBarePreparedWalk(state, bare, *query(), prepared.c_str());
                                 })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
}

int runLookupBenchmarks(int argc, char **argv, const QString &fill, const char *name,
                        const Lookup &lookup, const char *preparedName)
{
    std::unique_ptr<db::Database> layer;
    PGconn *bare = nullptr;
    // Registered while both are null; runStatementBenchmarks opens them before the benchmarks run.
    registerLookupSides(name, lookup, preparedName, layer, bare);
    return runStatementBenchmarks(argc, argv, fill, layer, bare);
}

// Real time, because by default the library counts this process's CPU time, which leaves out the
// wait for the server.
void wholeRuns(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}

// Times the statements together, one iteration being all of them in order. Returns the rows of the
// last iteration summed over the statements and leaves the counter to the caller.
size_t timeBarePrepared(benchmark::State &state, PGconn *c,
                        const std::vector<Statement> &statements)
{
    std::vector<QByteArray> names;
    for (size_t i = 0; i < statements.size(); ++i) {
        names.push_back("bench_prepared_" + QByteArray::number(qulonglong(i)));
        prepare(c, names.back().constData(), statements[i]);
    }
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (size_t i = 0; i < statements.size(); ++i)
            rows += readEveryCellPrepared(c, names[i].constData(), statements[i]);
    }
    // Drops all prepared statements of the session, not just these, so a caller must not count on
    // its own surviving.
    exec(c, "DEALLOCATE ALL");
    return rows;
}

} // namespace bench

// Opening and walking a large query, and applying many cached inserts, against bare libpq loops.
// Needs the libpq environment of a private server (source $NORVA_PG_DIR/env); works in its own
// clone of the template. `platform_db_bench --peak-memory bare|query` measures one open in a
// process of its own and prints the peak resident size.

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/db/statement.h>
#include <platform/db/updatesql.h>

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QString g_database;

void check(PGconn *c, PGresult *r)
{
    auto s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "bench: %s\n", PQresultErrorMessage(r));
        std::exit(2);
    }
    PQclear(r);
    (void)c;
}

PGconn *connect(const QString &database, const QString &user)
{
    const QByteArray d = database.toUtf8(), u = user.toUtf8();
    const char *keys[] = {"dbname", "user", nullptr};
    const char *values[] = {d.constData(), u.constData(), nullptr};
    PGconn *c = PQconnectdbParams(keys, values, 0);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "bench: %s\n", PQerrorMessage(c));
        std::exit(2);
    }
    return c;
}

// The bench login holds no data rights of its own, as every login: the role gives them.
PGconn *connectUser()
{
    PGconn *c = connect(g_database, qEnvironmentVariable("PGUSER"));
    check(c, PQexec(c, "SET ROLE norva_user"));
    return c;
}

void createDatabase()
{
    g_database = QStringLiteral("norva_bench_%1").arg(getpid());
    PGconn *admin = connect(QStringLiteral("postgres"), qEnvironmentVariable("NORVA_PG_ADMIN"));
    check(admin, PQexec(admin, QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"")
                                   .arg(g_database, qEnvironmentVariable("NORVA_TEMPLATE_DB", QStringLiteral("norva_template")))
                                   .toUtf8()));
    QFile settings(qEnvironmentVariable("NORVA_DB_DIR") + QStringLiteral("/settings.sql"));
    if (!settings.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench: cannot read settings.sql (NORVA_DB_DIR)\n");
        std::exit(2);
    }
    QString sql = QString::fromUtf8(settings.readAll());
    sql.replace(QStringLiteral(":\"dbname\""), QLatin1Char('"') + g_database + QLatin1Char('"'));
    check(admin, PQexec(admin, sql.toUtf8()));
    PQfinish(admin);

    PGconn *owner = connect(g_database, qEnvironmentVariable("NORVA_PG_ADMIN"));
    QString columns, values;
    for (int i = 1; i <= 20; ++i) {
        const int kind = i % 5;
        const char *type = kind == 0 ? "numeric(15,2)" : kind == 1 ? "integer" : kind == 2 ? "varchar(40)"
                           : kind == 3 ? "timestamp(0)" : "varchar(60)";
        const QString value = kind == 0 ? QStringLiteral("n * 1.25") : kind == 1 ? QStringLiteral("n")
                              : kind == 2 ? QStringLiteral("'texto ' || n") : kind == 3 ? QStringLiteral("TIMESTAMP '2026-01-01' + n * INTERVAL '1 minute'")
                                          : QStringLiteral("'descricao mais longa ' || n");
        columns += QStringLiteral("%1c%2 %3").arg(i > 1 ? ", " : "").arg(i).arg(QLatin1String(type));
        values += QStringLiteral("%1%2").arg(i > 1 ? ", " : "").arg(value);
    }
    check(owner, PQexec(owner, QStringLiteral("SET ROLE norva; CREATE TABLE norva.bench_rows (%1);"
                                              "INSERT INTO norva.bench_rows SELECT %2 FROM generate_series(1, 100000) n;"
                                              "CREATE TABLE norva.bench_insert (id numeric PRIMARY KEY, nome varchar(40), valor numeric(15,2), data timestamp(0));"
                                              "GRANT ALL ON norva.bench_rows, norva.bench_insert TO norva_user; ANALYZE norva.bench_rows")
                                   .arg(columns, values)
                                   .toUtf8()));
    PQfinish(owner);
}

void dropDatabase()
{
    PGconn *admin = connect(QStringLiteral("postgres"), qEnvironmentVariable("NORVA_PG_ADMIN"));
    check(admin, PQexec(admin, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(g_database).toUtf8()));
    PQfinish(admin);
}

const char *kSelect = "SELECT * FROM norva.bench_rows";

// The bare loop: one PQexec, every value converted into a vector of QVariant rows.
size_t bareOpen(PGconn *c)
{
    PGresult *r = PQexec(c, kSelect);
    const int rows = PQntuples(r), cols = PQnfields(r);
    std::vector<db::FieldKind> kinds;
    for (int col = 0; col < cols; ++col)
        kinds.push_back(db::detail::kindOfType(PQftype(r, col)));
    std::vector<std::vector<QVariant>> data(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        auto &out = data[size_t(row)];
        out.reserve(size_t(cols));
        for (int col = 0; col < cols; ++col)
            out.push_back(PQgetisnull(r, row, col)
                              ? QVariant()
                              : db::detail::decode(kinds[size_t(col)], PQgetvalue(r, row, col), PQgetlength(r, row, col)));
    }
    PQclear(r);
    size_t n = 0;
    for (const auto &row : data)
        n += row.size();
    return n;
}

// The layer: open the query and read every field of every row.
size_t queryOpen(db::Database &d)
{
    db::Query q(d);
    q.setSql(QString::fromLatin1(kSelect));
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

std::unique_ptr<db::Database> openDatabase()
{
    auto d = std::make_unique<db::Database>();
    d->setParams({QStringLiteral("SERVER NAME=") + g_database,
                  QStringLiteral("USER NAME=") + qEnvironmentVariable("PGUSER")});
    d->afterConnect = [](db::Database &database) { (void)database.exec(QStringLiteral("SET ROLE norva_user")); };
    d->open();
    return d;
}

void BM_BareLibpqOpenAndWalk(benchmark::State &state)
{
    PGconn *c = connectUser();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareOpen(c));
    PQfinish(c);
}

void BM_QueryOpenAndWalk(benchmark::State &state)
{
    auto d = openDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(queryOpen(*d));
}

constexpr int kInserts = 10000;

void BM_BarePreparedInserts(benchmark::State &state)
{
    PGconn *c = connectUser();
    for (auto _ : state) {
        check(c, PQexec(c, "BEGIN"));
        check(c, PQprepare(c, "ins", "INSERT INTO norva.bench_insert (id, nome, valor, data) VALUES ($1, $2, $3, $4)", 4, nullptr));
        for (int i = 0; i < kInserts; ++i) {
            const QByteArray id = QByteArray::number(i), nome = "nome " + id, valor = QByteArray::number(i * 1.5),
                             data = "2026-12-16 10:00:00";
            const char *values[] = {id.constData(), nome.constData(), valor.constData(), data.constData()};
            check(c, PQexecPrepared(c, "ins", 4, values, nullptr, nullptr, 0));
        }
        check(c, PQexec(c, "DEALLOCATE ins"));
        check(c, PQexec(c, "COMMIT"));
        state.PauseTiming();
        check(c, PQexec(c, "TRUNCATE norva.bench_insert"));
        state.ResumeTiming();
    }
    PQfinish(c);
}

void BM_QueryApplyCachedInserts(benchmark::State &state)
{
    auto d = openDatabase();
    db::UpdateSql update;
    update.setInsertSql(QStringLiteral("INSERT INTO norva.bench_insert (id, nome, valor, data) VALUES (:ID, :NOME, :VALOR, :DATA)"));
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

BENCHMARK(BM_BareLibpqOpenAndWalk)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_QueryOpenAndWalk)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BarePreparedInserts)->Unit(benchmark::kMillisecond)->MinTime(2);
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
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) {
        createDatabase();
        const long before = peakKilobytes();
        if (std::strcmp(argv[2], "bare") == 0) {
            PGconn *c = connectUser();
            bareOpen(c);
            PQfinish(c);
        } else {
            auto d = openDatabase();
            queryOpen(*d);
        }
        std::printf("%s peak RSS: %ld kB (before: %ld kB)\n", argv[2], peakKilobytes(), before);
        dropDatabase();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    createDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dropDatabase();
    return 0;
}

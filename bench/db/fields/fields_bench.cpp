// The database layer's per-value paths on a screen-sized result, 300 rows x 40 columns (numeric,
// integer, varchar, and timestamps holding dates at midnight, 30 distinct ones): reading every
// field through the typed getters code uses, and writing every field of every row, against bare
// libpq loops doing the same in one run. Needs the libpq environment of a private server (.
// $NORVA_PG_DIR/env); works in a clone of the template of its own.

#include <bench/support/benchsupport.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>

#include <tests/support/db_environment.h>

#include <QCoreApplication>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 300;
constexpr int kColumns = 40; // the key, then the four kinds in turn

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Column c (1-based past the key): 1 numeric, 2 integer, 3 varchar, 0 timestamp.
int kindOf(int c)
{
    return c % 4;
}

const char *typeOf(int c)
{
    switch (kindOf(c)) {
    case 1:
        return "numeric(15,2)";
    case 2:
        return "integer";
    case 3:
        return "varchar(40)";
    default:
        return "timestamp(0)";
    }
}

QByteArray columnName(int c)
{
    return c == 0 ? QByteArray("id") : "c" + QByteArray::number(c);
}

QString fixture()
{
    QString columns = QStringLiteral("id integer PRIMARY KEY"), values = QStringLiteral("n");
    for (int c = 1; c < kColumns; ++c) {
        columns += QStringLiteral(", c%1 %2").arg(c).arg(QLatin1String(typeOf(c)));
        const QString v = QStringLiteral("(n * 40 + %1)").arg(c);
        switch (kindOf(c)) {
        case 1:
            values += QStringLiteral(", %1 * 0.25").arg(v);
            break;
        case 2:
            values += QStringLiteral(", %1").arg(v);
            break;
        case 3:
            values += QStringLiteral(", 'texto ' || %1").arg(v);
            break;
        default:
            values +=
                QStringLiteral(", TIMESTAMP '2026-01-01' + mod(%1, 30) * INTERVAL '1 day'").arg(v);
        }
    }
    return QStringLiteral(
               "CREATE TABLE norva.bench_fields (%1);"
               "CREATE TABLE norva.bench_fields_insert (%1);"
               "INSERT INTO norva.bench_fields SELECT %2 FROM generate_series(1, %3) n;"
               "GRANT ALL ON norva.bench_fields, norva.bench_fields_insert TO norva_user;"
               "ANALYZE norva.bench_fields")
        .arg(columns, values)
        .arg(kRows);
}

const bench::Statement kSelect{"SELECT * FROM norva.bench_fields ORDER BY id", {}, {}};

// ---------------------------------------------------------------- reading

// Every field of the current row through the getter its kind is read with.
void readRow(const std::vector<db::Field *> &fields)
{
    for (const db::Field *f : fields)
        switch (f->kind()) {
        case db::FieldKind::Float:
            benchmark::DoNotOptimize(f->asFloat());
            break;
        case db::FieldKind::Integer:
            benchmark::DoNotOptimize(f->asInteger());
            break;
        case db::FieldKind::DateTime: {
            QDateTime t = f->asDateTime();
            benchmark::DoNotOptimize(t);
            break;
        }
        default: {
            QString s = f->asString();
            benchmark::DoNotOptimize(s);
        }
        }
}

void walk(db::Query &q)
{
    for (q.first(); !q.eof(); q.next())
        readRow(q.fields());
}

// The statement prepared once, every cell converted to the layer's type.
void BM_BareReadRows(benchmark::State &state)
{
    bench::exec(g_bare, "DEALLOCATE ALL"); // the library runs this function more than once
    bench::prepare(g_bare, "rows", kSelect);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::readEveryCellPrepared(g_bare, "rows", kSelect));
}

// Open (prepared from its second run on), every field of every row read, close.
void BM_QueryReadRows(benchmark::State &state)
{
    db::Query q(*g_db);
    q.setSql(QString::fromLatin1(kSelect.sql));
    for (auto _ : state) {
        q.open();
        walk(q);
        q.close();
    }
}

// The reading alone: every cell of a result already fetched, bare and through an open query.
void BM_BareDecodeRows(benchmark::State &state)
{
    PGresult *r = PQexec(g_bare, kSelect.sql.constData());
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::decodeEveryCell(r));
    PQclear(r);
}

void BM_QueryReadOpenRows(benchmark::State &state)
{
    db::Query q(*g_db);
    q.setSql(QString::fromLatin1(kSelect.sql));
    q.open();
    for (auto _ : state)
        walk(q);
}

// The same with each field found by its name at every read, as most routines read a row.
void BM_QueryReadOpenRowsByName(benchmark::State &state)
{
    db::Query q(*g_db);
    q.setSql(QString::fromLatin1(kSelect.sql));
    q.open();
    std::vector<QByteArray> names;
    for (int c = 0; c < kColumns; ++c)
        names.push_back(columnName(c).toUpper());
    std::vector<db::Field *> one(1);
    for (auto _ : state)
        for (q.first(); !q.eof(); q.next())
            for (const QByteArray &name : names) {
                one[0] = &db::column(q, name.constData());
                readRow(one);
            }
}

void BM_QueryReadOpenValues(benchmark::State &state)
{
    db::Query q(*g_db);
    q.setSql(QString::fromLatin1(kSelect.sql));
    q.open();
    for (auto _ : state)
        for (q.first(); !q.eof(); q.next())
            for (const db::Field *f : q.fields()) {
                QVariant v = f->value();
                benchmark::DoNotOptimize(v);
            }
}

// ---------------------------------------------------------------- writing

// The values of every row and column, made once: typed, and as a user types them.
struct Values
{
    std::vector<QVariant> typed;  // row-major, kRows x kColumns
    std::vector<QString> asTyped; // the same as text in pt_BR ("1.234,50", "15/01/2026")

    Values()
    {
        const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
        for (int row = 1; row <= kRows; ++row)
            for (int c = 0; c < kColumns; ++c) {
                const int n = row * 40 + c;
                if (c == 0) {
                    typed.emplace_back(row);
                    asTyped.push_back(QString::number(row));
                    continue;
                }
                switch (kindOf(c)) {
                case 1:
                    typed.emplace_back(n * 0.25);
                    asTyped.push_back(brazil.toString(n * 0.25, 'f', 2));
                    break;
                case 2:
                    typed.emplace_back(n);
                    asTyped.push_back(QString::number(n));
                    break;
                case 3:
                    typed.emplace_back(QStringLiteral("texto %1").arg(n));
                    asTyped.push_back(QStringLiteral("texto %1").arg(n));
                    break;
                default: {
                    const QDateTime t = start.addDays(n % 30);
                    typed.emplace_back(t);
                    asTyped.push_back(t.toString(QStringLiteral("dd/MM/yyyy")));
                }
                }
            }
    }
    const QVariant &at(int row, int c) const { return typed[size_t(row * kColumns + c)]; }
};

const Values &values()
{
    static const Values v;
    return v;
}

// A value as libpq's text, as a bare client sends it.
QByteArray textOf(const QVariant &v)
{
    char buf[32];
    switch (v.typeId()) {
    case QMetaType::Double: {
        const auto end = std::to_chars(buf, buf + sizeof buf, v.toDouble()).ptr;
        return QByteArray(buf, end - buf);
    }
    case QMetaType::Int: {
        const auto end = std::to_chars(buf, buf + sizeof buf, v.toInt()).ptr;
        return QByteArray(buf, end - buf);
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        const QDate d = t.date();
        const QTime h = t.time();
        const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(),
                                    d.month(), d.day(), h.hour(), h.minute(), h.second());
        return QByteArray(buf, n);
    }
    default:
        return v.toString().toUtf8();
    }
}

QByteArray insertSql(bool bare)
{
    QByteArray names, marks;
    for (int c = 0; c < kColumns; ++c) {
        names += (c ? ", " : "") + columnName(c);
        marks += (c ? ", " : "") +
                 (bare ? "$" + QByteArray::number(c + 1) : ":" + columnName(c).toUpper());
    }
    return "INSERT INTO norva.bench_fields_insert (" + names + ") VALUES (" + marks + ")";
}

// The rows inserted bare: the values written as text, one pipeline in a transaction.
void BM_BareInsertRows(benchmark::State &state)
{
    const Values &v = values();
    bench::exec(g_bare, "DEALLOCATE ALL");
    bench::prepare(g_bare, "ins", {insertSql(true), {}, {}});
    std::vector<QByteArray> texts(kColumns);
    std::vector<const char *> pointers(kColumns);
    for (auto _ : state) {
        PQenterPipelineMode(g_bare);
        PQsendQueryParams(g_bare, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
        for (int row = 0; row < kRows; ++row) {
            for (int c = 0; c < kColumns; ++c) {
                texts[size_t(c)] = textOf(v.at(row, c));
                pointers[size_t(c)] = texts[size_t(c)].constData();
            }
            PQsendQueryPrepared(g_bare, "ins", kColumns, pointers.data(), nullptr, nullptr, 0);
        }
        PQsendQueryParams(g_bare, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
        bench::readPipeline(g_bare);
        PQexitPipelineMode(g_bare);
        state.PauseTiming();
        bench::exec(g_bare, "TRUNCATE norva.bench_fields_insert");
        state.ResumeTiming();
    }
}

// The same rows through the layer: appended, every field set, posted, applied in one unit.
void BM_QueryInsertRows(benchmark::State &state)
{
    const Values &v = values();
    db::UpdateSql update;
    update.setInsertSql(QString::fromLatin1(insertSql(false)));
    db::Query q(*g_db);
    q.setSql(QStringLiteral("SELECT * FROM norva.bench_fields_insert"));
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    for (auto _ : state) {
        q.openEmpty();
        for (int row = 0; row < kRows; ++row) {
            q.append();
            for (int c = 0; c < kColumns; ++c)
                q.field(c).setValue(v.at(row, c));
            q.post();
        }
        {
            db::SaveScope scope(*g_db);
            q.applyUpdates();
            scope.commit();
        }
        q.commitUpdates();
        state.PauseTiming();
        q.close();
        bench::exec(g_bare, "TRUNCATE norva.bench_fields_insert");
        state.ResumeTiming();
    }
}

// The writing alone: every field of every fetched row edited and posted to the cache, with typed
// values and with the texts a control hands over; the cache dropped between runs.
template <bool text> void writeOpenRows(benchmark::State &state)
{
    const Values &v = values();
    db::UpdateSql update;
    db::Query q(*g_db);
    q.setSql(QString::fromLatin1(kSelect.sql));
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    q.open();
    const std::vector<db::Field *> fields = q.fields();
    for (auto _ : state) {
        int row = 0;
        for (q.first(); !q.eof(); q.next(), ++row) {
            q.edit();
            for (int c = 1; c < kColumns; ++c)
                if constexpr (text)
                    fields[size_t(c)]->setAsString(v.asTyped[size_t(row * kColumns + c)]);
                else
                    fields[size_t(c)]->setValue(v.at(row, c));
            q.post();
        }
        state.PauseTiming();
        q.cancelUpdates();
        state.ResumeTiming();
    }
}

void BM_QueryWriteOpenRows(benchmark::State &state)
{
    writeOpenRows<false>(state);
}

void BM_QueryWriteOpenRowsAsText(benchmark::State &state)
{
    writeOpenRows<true>(state);
}

// The floor of holding the written values bare: each written as the text libpq would send.
void BM_BareWriteValues(benchmark::State &state)
{
    const Values &v = values();
    std::vector<QByteArray> texts(size_t(kRows) * kColumns);
    for (auto _ : state)
        for (int row = 0; row < kRows; ++row)
            for (int c = 1; c < kColumns; ++c)
                texts[size_t(row * kColumns + c)] = textOf(v.at(row, c));
    benchmark::DoNotOptimize(texts);
}

BENCHMARK(BM_BareReadRows)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_QueryReadRows)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_BareDecodeRows)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_QueryReadOpenRows)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_QueryReadOpenRowsByName)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_QueryReadOpenValues)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_BareInsertRows)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_QueryInsertRows)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_BareWriteValues)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_QueryWriteOpenRows)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_QueryWriteOpenRowsAsText)->Unit(benchmark::kMicrosecond)->MinTime(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment(fixture());
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}

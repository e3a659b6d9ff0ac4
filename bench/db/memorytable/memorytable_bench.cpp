// A memory table shaped like the import's mapping rows, sorted on "ProdutoPara;
// AgruparMaterial": 1,000, 10,000 and 30,000 rows appended in random order and posted (each goes
// to its place), then as many locates of random materials. `--marginal [runs]` prints the time per
// row of each step from 1,000 to 10,000 and from 10,000 to 30,000 rows, and their ratio, for the
// table and for a bare std::multimap of the same rows; nothing is asserted. No database.

#include <platform/db/field.h>
#include <platform/db/memorytable.h>
#include <platform/os/memory.h>

#include <bench/support/marginal.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kStrings = 12;
constexpr int kFloats = 24;

std::unique_ptr<db::MemoryTable> mappingRows()
{
    auto t = std::make_unique<db::MemoryTable>();
    t->addField(QStringLiteral("ProdutoPara"), db::FieldKind::String);
    t->addField(QStringLiteral("AgruparMaterial"), db::FieldKind::String, 1);
    t->addField(QStringLiteral("id_item"), db::FieldKind::Integer);
    t->addField(QStringLiteral("ProdutoDescricao"), db::FieldKind::String, 40);
    for (int i = 0; i < kStrings; ++i)
        t->addField(QStringLiteral("Texto%1").arg(i), db::FieldKind::String);
    for (int i = 0; i < kFloats; ++i)
        t->addField(QStringLiteral("Valor%1").arg(i), db::FieldKind::Float, 0,
                    QStringLiteral("###,###,###,##0.00"));
    t->open();
    t->setSortFields(QStringLiteral("ProdutoPara; AgruparMaterial"));
    return t;
}

// The materials of n rows, in the order they come: codes as texts, about three rows a material.
std::vector<QString> materials(int n)
{
    std::mt19937 random(20261218);
    std::vector<QString> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(QString::number(100000 + random() % unsigned(qMax(1, n / 3))));
    return out;
}

void fill(db::MemoryTable &t, const std::vector<QString> &codes)
{
    db::Field &para = t.fieldByName(QStringLiteral("ProdutoPara"));
    db::Field &agrupar = t.fieldByName(QStringLiteral("AgruparMaterial"));
    db::Field &item = t.fieldByName(QStringLiteral("id_item"));
    db::Field &descricao = t.fieldByName(QStringLiteral("ProdutoDescricao"));
    std::vector<db::Field *> values;
    for (int i = 0; i < kFloats; ++i)
        values.push_back(&t.fieldByName(QStringLiteral("Valor%1").arg(i)));
    const QString text = QStringLiteral("CARNE BOVINA DESOSSADA CONGELADA CX 20KG");
    int n = 0;
    for (const QString &code : codes) {
        t.append();
        para.setAsString(code);
        agrupar.setAsString(n % 4 == 0 ? QStringLiteral("S") : QStringLiteral("N"));
        item.setAsInteger(++n);
        descricao.setAsString(text);
        for (db::Field *f : values)
            f->setAsFloat(n * 1.25);
        t.post();
    }
}

// As many codes as the table has rows, drawn at random from its codes and copied in the order
// they are looked for: a locate reads its code as a user's typed text comes, not from a random
// place of a list as large as the table, whose misses would be the benchmark's own.
std::vector<QString> wanted(const std::vector<QString> &codes, int seed)
{
    std::mt19937 random{unsigned(seed)};
    std::vector<QString> out;
    out.reserve(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        const QString &code = codes[random() % codes.size()];
        out.push_back(QString(code.constData(), code.size()));
    }
    return out;
}

void locateAll(db::MemoryTable &t, const std::vector<QString> &wanted)
{
    const QString name = QStringLiteral("ProdutoPara");
    for (const QString &code : wanted)
        if (!t.locate(name, code))
            std::abort(); // every code is in the table
}

void BM_SortedInserts(benchmark::State &state)
{
    const std::vector<QString> codes = materials(int(state.range(0)));
    for (auto _ : state) {
        auto t = mappingRows();
        fill(*t, codes);
        benchmark::DoNotOptimize(t->rowCount());
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SortedLocates(benchmark::State &state)
{
    const std::vector<QString> codes = materials(int(state.range(0)));
    auto t = mappingRows();
    fill(*t, codes);
    int seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<QString> codesProcurados = wanted(codes, ++seed);
        state.ResumeTiming();
        locateAll(*t, codesProcurados);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A form's memory table made: n fields declared one by one, then opened.
void BM_DeclareFields(benchmark::State &state)
{
    QStringList names;
    for (int i = 0; i < int(state.range(0)); ++i)
        names << QStringLiteral("Campo%1").arg(i);
    for (auto _ : state) {
        db::MemoryTable t;
        for (int i = 0; i < names.size(); ++i)
            t.addField(names[i], i % 2 ? db::FieldKind::Float : db::FieldKind::String);
        t.open();
        benchmark::DoNotOptimize(t.fieldCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every row of a full table edited and posted in turn, a value written that is no sort field (its
// place stays), as the import's mapping rows are completed after the engine placed them.
void BM_PostsKeepingTheKey(benchmark::State &state)
{
    const std::vector<QString> codes = materials(int(state.range(0)));
    auto t = mappingRows();
    fill(*t, codes);
    db::Field &valor = t->fieldByName(QStringLiteral("Valor3"));
    double v = 0;
    for (auto _ : state) {
        v += 1;
        for (int row = 0; row < t->rowCount(); ++row) {
            t->setCurrentRow(row);
            t->edit();
            valor.setAsFloat(v);
            t->post();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_DeclareFields)->Unit(benchmark::kMicrosecond)->Arg(60)->Arg(120)->Arg(240);
BENCHMARK(BM_PostsKeepingTheKey)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SortedInserts)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000)->Arg(30000);
BENCHMARK(BM_SortedLocates)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000)->Arg(30000);

// The bare side: the same rows (one vector of 40 values each) in a std::multimap keyed by the
// material folded to upper case, inserted and found the same way. A logarithmic tree of the same
// size, to tell the machine's caches from the table's own growth.
using BareRows = std::multimap<QString, std::vector<QVariant>>;

void bareFill(BareRows &rows, const std::vector<QString> &codes)
{
    const QString text = QStringLiteral("CARNE BOVINA DESOSSADA CONGELADA CX 20KG");
    int n = 0;
    for (const QString &code : codes) {
        std::vector<QVariant> values(size_t(4 + kStrings + kFloats));
        values[0] = code;
        values[1] = n % 4 == 0 ? QStringLiteral("S") : QStringLiteral("N");
        values[2] = ++n;
        values[3] = text;
        for (int i = 0; i < kFloats; ++i)
            values[size_t(4 + kStrings + i)] = n * 1.25;
        rows.emplace(code.toUpper(), std::move(values));
    }
}

void bareLocateAll(const BareRows &rows, const std::vector<QString> &wanted)
{
    for (const QString &code : wanted)
        if (rows.find(code.toUpper()) == rows.end())
            std::abort();
}

// The time of one run of what, in milliseconds.
template <class F> double timeMs(F what)
{
    const auto start = std::chrono::steady_clock::now();
    what();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Each run takes every size and every side in turn, so that a slow spell of a shared machine
// falls on all of them alike; the medians of the runs are compared.
void printMarginal(int runs)
{
    const int sizes[] = {1000, 10000, 30000};
    enum { Inserts, Locates, BareInserts, BareLocates, Kinds };
    std::vector<double> times[Kinds][3];
    std::vector<QString> codes[3];
    std::unique_ptr<db::MemoryTable> tables[3];
    BareRows bare[3];
    for (int i = 0; i < 3; ++i) {
        codes[i] = materials(sizes[i]);
        tables[i] = mappingRows();
        fill(*tables[i], codes[i]);
        bareFill(bare[i], codes[i]);
    }
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < 3; ++i) {
            times[BareInserts][i].push_back(timeMs([&] {
                BareRows rows;
                bareFill(rows, codes[i]);
            }));
            times[BareLocates][i].push_back(
                timeMs([&, w = wanted(codes[i], run + 1)] { bareLocateAll(bare[i], w); }));
            times[Inserts][i].push_back(timeMs([&] {
                auto t = mappingRows();
                fill(*t, codes[i]);
            }));
            const std::vector<QString> w = wanted(codes[i], run + 1);
            times[Locates][i].push_back(timeMs([&] { locateAll(*tables[i], w); }));
        }
    }
    std::printf("%-8s %11s %11s %11s   (median of %d runs)\n", "", "1,000", "10,000", "30,000",
                runs);
    bench::printMarginal("inserts", times[Inserts], sizes, "row");
    bench::printMarginal("locates", times[Locates], sizes, "row");
    bench::printMarginal("bare ins", times[BareInserts], sizes, "row");
    bench::printMarginal("bare loc", times[BareLocates], sizes, "row");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    os::retainFreedMemory(); // as the module's start-up does
    if (argc > 1 && std::strcmp(argv[1], "--marginal") == 0) {
        printMarginal(argc > 2 ? std::max(1, std::atoi(argv[2])) : 9);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Posting one changed item of a document of 30, 300 and 990 items on the unified header, as the
// re-posts of the tax and totals screens post it outside the item editor's save: the item's apply,
// the document's totals, the delete of the document's automatic tax lines and their regeneration,
// in one unit; against the statements the post sent (traced), each prepared once on a bare
// session and replayed in the same order and round trips, in the same run. The item checks that run
// before the post are left out of both sides (they are the checks', not the post's). Run with the
// libpq environment of a private server
// (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at the end.
//
// The classic header's post of one item of a document of 30, 100, 300 and 990 items runs with its
// checks: the checks and completion before the post, then the item's apply, the totals, the
// automatic lines deleted and regenerated, against its own statements replayed bare.
//
// BM_Paired*: both sides in one loop, a post and a replay in every iteration, each pair's ratio
// kept; the median ratio and its quartiles are the figures that hold under a changing load.

#include "itembench.h"

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/items/itemeventssql.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>

#include <bench/support/answeringdialogs.h>
#include <bench/support/replay.h>
#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Documents 30, 100, 300 and 990 with as many items over ten CFOPs, their automatic tax lines and
// one typed by hand.
const char *kFill = R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome) SELECT 1000 + m, 'Material ' || m FROM generate_series(1, 990) m;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) SELECT 1000 + m, 1, 1 FROM generate_series(1, 990) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       importada, id_modelo_documento_efd)
SELECT n, 1, n, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 150 * n, 150 * n, 0, 1
  FROM (VALUES (30), (100), (300), (990)) d(n);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       codigo_natureza_operacao, base_calculo_icms, icms, valor_icms_nfe, base_calculo_ipi, ipi, valor_ipi,
       base_calculo_pis, aliquota_percentual_pis, valor_pis_nfe, base_calculo_cofins, aliquota_percentual_cofins,
       valor_cofins_nfe)
SELECT d.n * 1000 + i, d.n, 1000 + i, 1, 10, 10, 10, 15, 15, 150, 150, 1101 + i % 10, 150, 12, 18, 150, 5, 7.5,
       150, 1.65, 2.48, 150, 7.6, 11.4
  FROM (VALUES (30), (100), (300), (990)) d(n), generate_series(1, d.n) i;
CALL pkg_tributacao_entrada.gera_tributacao_item(30);
CALL pkg_tributacao_entrada.gera_tributacao_item(100);
CALL pkg_tributacao_entrada.gera_tributacao_item(300);
CALL pkg_tributacao_entrada.gera_tributacao_item(990);
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
       codigo_tipo_tributacao, codigo_natureza_operacao, base_calculo, imposto_creditado, origem)
VALUES (nextval('norva_mat.sq_tributacao_entrada'), 30, 5, 1, 1101, 10, 1, 'M'),
       (nextval('norva_mat.sq_tributacao_entrada'), 300, 5, 1, 1101, 10, 1, 'M'),
       (nextval('norva_mat.sq_tributacao_entrada'), 990, 5, 1, 1101, 10, 1, 'M');
ANALYZE;
)SQL";

/// One post of the current item with its goods value changed (alternately up and down).
void postGoodsValue(db::Query &items, bool up)
{
    items.edit();
    items.fieldByName(QStringLiteral("VALOR_MERCADORIA")).setAsFloat(up ? 151 : 150);
    items.post();
}

// The unified header on one document (bench::UnifiedHeader).
struct Header : bench::UnifiedHeader
{
    explicit Header(double key) : bench::UnifiedHeader(*g_db, key) {}
    void post(bool up) { postGoodsValue(items, up); }
};

// Every post deletes and writes the document's automatic lines: their dead rows are vacuumed
// every 100 posts outside the timing, as the server's own vacuum would, so that neither side
// pays for the other's.
void vacuum()
{
    tests::adminExec(QStringLiteral("VACUUM norva_mat.tributacao_entrada, norva_mat.item_entrada"));
}

void vacuumEvery100(benchmark::State &state, int64_t &posts)
{
    if (++posts % 100 != 0)
        return;
    state.PauseTiming();
    vacuum();
    state.ResumeTiming();
}

// Posts of one item, alternately up and down, on the header H of the document of range(0) items.
template <class H> void postItem(benchmark::State &state)
{
    H h(double(state.range(0)));
    vacuum();
    bool up = false;
    int64_t posts = 0;
    for (auto _ : state) {
        h.post(up = !up);
        vacuumEvery100(state, posts);
    }
    state.counters["items"] = double(h.items.rowCount());
}

// The statements of a post up and of a post down on H as the layer sent them once its
// statements were kept prepared (two posts each way first), replayed bare in turn.
template <class H> void replayPostItem(benchmark::State &state)
{
    std::vector<bench::Replay> replays;
    {
        H h(double(state.range(0)));
        for (bool up : {true, false, true, false})
            h.post(up);
        for (bool up : {true, false})
            replays.push_back(bench::replayOf(*g_db, g_bare, [&] { h.post(up); }));
    }
    vacuum();
    int64_t posts = 0;
    size_t next = 0;
    for (auto _ : state) {
        replays[next].run();
        next = 1 - next;
        vacuumEvery100(state, posts);
    }
    state.counters["statements"] = double(replays.front().statements());
}

// Wall and this thread's CPU, in milliseconds.
struct Instant
{
    double wall;
    double cpu;
};
Instant now()
{
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const auto wall = std::chrono::steady_clock::now().time_since_epoch();
    return {std::chrono::duration<double, std::milli>(wall).count(),
            double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6};
}

// The value below which a fraction p of the samples lie.
double quantile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const double at = p * double(samples.size() - 1);
    const size_t below = size_t(at);
    const double above = below + 1 < samples.size() ? samples[below + 1] : samples[below];
    return samples[below] + (at - double(below)) * (above - samples[below]);
}

// A post on the layer and the replay of one bare, side by side in every iteration, the side that
// goes first in turn; the ratio of each pair's two, so that a change of the machine's load moves
// both sides of a ratio alike. The database goes up and down in step: the layer posts up, the
// replay down; the replay up, the layer down. Time is the layer's post; the counters are the
// medians of either side (wall and CPU of the process) and of the pairs' ratios, with their
// quartiles as the spread.
template <class H> void pairedPostItem(benchmark::State &state)
{
    H h(double(state.range(0)));
    for (bool up : {true, false, true, false})
        h.post(up);
    std::vector<bench::Replay> replays; // down, then up
    for (bool up : {true, false})
        replays.push_back(bench::replayOf(*g_db, g_bare, [&] { h.post(up); }));
    std::swap(replays[0], replays[1]);
    vacuum();
    std::vector<double> layer, bare, layerCpu, bareCpu, ratios;
    int64_t pairs = 0;
    for (auto _ : state) {
        const bool layerFirst = pairs % 2 == 0;
        double wall[2] = {}, cpu[2] = {}; // layer, bare
        for (int side : {layerFirst ? 0 : 1, layerFirst ? 1 : 0}) {
            const Instant start = now();
            if (side == 0)
                h.post(layerFirst);
            else
                replays[layerFirst ? 0 : 1].run();
            const Instant end = now();
            wall[side] = end.wall - start.wall;
            cpu[side] = end.cpu - start.cpu;
        }
        state.SetIterationTime(wall[0] / 1e3);
        layer.push_back(wall[0]);
        bare.push_back(wall[1]);
        layerCpu.push_back(cpu[0]);
        bareCpu.push_back(cpu[1]);
        ratios.push_back(wall[0] / wall[1]);
        if (++pairs % 50 == 0)
            vacuum();
    }
    state.counters["post_ms"] = quantile(layer, 0.5);
    state.counters["replay_ms"] = quantile(bare, 0.5);
    state.counters["ratio"] = quantile(ratios, 0.5);
    state.counters["ratio_q1"] = quantile(ratios, 0.25);
    state.counters["ratio_q3"] = quantile(ratios, 0.75);
    state.counters["post_cpu_ms"] = quantile(layerCpu, 0.5);
    state.counters["replay_cpu_ms"] = quantile(bareCpu, 0.5);
}

void BM_PostItem(benchmark::State &state)
{
    postItem<Header>(state);
}
BENCHMARK(BM_PostItem)->Arg(30)->Arg(300)->Arg(990)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ReplayPostItem(benchmark::State &state)
{
    replayPostItem<Header>(state);
}
BENCHMARK(BM_ReplayPostItem)
    ->Arg(30)
    ->Arg(300)
    ->Arg(990)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_PairedPostItem(benchmark::State &state)
{
    pairedPostItem<Header>(state);
}
BENCHMARK(BM_PairedPostItem)
    ->Arg(30)
    ->Arg(300)
    ->Arg(990)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

// The messages of the benchmark's header, the last one kept: a refused post names its refusal.
class LastMessage : public bench::AnsweringDialogs
{
public:
    LastMessage() : AnsweringDialogs(ui::ModalResult::Ok) {}
    ui::ModalResult message(ui::MessageKind kind, const QString &text, ui::Buttons buttons,
                            const QString &title) override
    {
        last = text;
        return AnsweringDialogs::message(kind, text, buttons, title);
    }
    QString last;
};
std::shared_ptr<LastMessage> g_messages;

// The classic header on one document of company 1, in edit as "&Altera" leaves it, its items
// open, the first current; the item's checks before the post and the core's events after it, as
// the classic item editor's save runs them.
struct ClassicHeader
{
    browse::NotaEntradaDataSet data{browse::Generation::Classic, nullptr};
    browse::NotaEntradaBrowseContext context{nullptr, data, {}};
    std::unique_ptr<browse::HeaderEditor> editor{
        browse::createHeaderEditor(browse::Generation::Classic, nullptr, context)};
    TF_Nota_Entrada_Detalhe *form = F_Nota_Entrada_Detalhe;
    db::Query &items = *form->Q_Item_Entrada;

    explicit ClassicHeader(double key)
    {
        bench::listDocument(*g_db, data, key);
        form->MainTable = &data.notaEntrada();
        data.notaEntrada().edit();
        form->reabreItens();
        if (!form->itemEditor() || items.rowCount() != int(key))
            throw std::runtime_error("the header has no item editor or not every item");
        // the core's events around the post, as the classic item dataset takes them
        items.beforeEdit = [this](db::Query &q) { form->Q_Item_EntradaBeforeEdit(q); };
        items.afterPost = [this](db::Query &q) { form->Q_Item_EntradaAfterPost(q); };
        items.first();
        post(true);
        if (items.state() != db::DataSetState::Browse || items.updatesPending())
            throw std::runtime_error(
                "the item's post was refused or not applied: " + g_messages->last.toStdString() +
                " state " + std::to_string(int(items.state())) + " unit value " +
                items.fieldByName(QStringLiteral("VALOR_UNITARIO_ITEM")).asString().toStdString());
    }
    ~ClassicHeader()
    {
        data.notaEntrada().cancel();
        delete form;
    }
    ClassicHeader(const ClassicHeader &) = delete;
    ClassicHeader &operator=(const ClassicHeader &) = delete;

    void post(bool up) { postGoodsValue(items, up); }
};

void BM_ClassicPostItem(benchmark::State &state)
{
    postItem<ClassicHeader>(state);
}
// The classic header's documents, for both sides.
void classicDocuments(benchmark::internal::Benchmark *b)
{
    for (int items : {30, 100, 300, 990})
        b->Arg(items);
    b->Unit(benchmark::kMillisecond)->MinTime(1.0);
}
BENCHMARK(BM_ClassicPostItem)->Apply(classicDocuments);

// What a classic post up and a post down sent (the checks' reads among them), replayed bare.
void BM_ReplayClassicPostItem(benchmark::State &state)
{
    replayPostItem<ClassicHeader>(state);
}
BENCHMARK(BM_ReplayClassicPostItem)->Apply(classicDocuments);

void BM_PairedClassicPostItem(benchmark::State &state)
{
    pairedPostItem<ClassicHeader>(state);
}
BENCHMARK(BM_PairedClassicPostItem)->Apply(classicDocuments)->UseManualTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    g_messages = std::make_shared<LastMessage>();
    ui::setDialogs(g_messages);
    return bench::runHeaderBenchmarks(
        argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare, [] {
            // The statements one post of the 300-item document sends, in order.
            Header h(300);
            for (bool up : {true, false, true, false})
                h.post(up);
            const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.post(true); });
            for (const QByteArray &t : replay.texts())
                std::printf("%s\n", t.simplified().left(120).constData());
        });
}

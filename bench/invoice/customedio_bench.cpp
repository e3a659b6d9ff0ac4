// The unit-cost re-posts of an imported document of 300 items on the unified header
// (atualizaDadosCustoMedioUnitario inside one unit, as the close runs it): the items opened twice,
// the first item's situations read, and for every item the item editor's unit cost (the note's
// category and its complement chain both ways) and its post (apply, the delete of the automatic
// tax lines and their regeneration); against the statements the run sent (traced), each prepared
// once on a bare session and replayed in the same order and round trips, in the same run. The item
// checks that run before each post are left out of both sides, as in the item post benchmark (they
// are the checks', not the re-posts'). Run with the libpq environment of a private server (.
// $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at the end.

#include "itembench.h"

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/browse/notaentradasql.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/distribution/rateiosql.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/items/itemeventssql.h>
#include <invoice/header/totals/totaissql.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemfactory.h>
#include <invoice/items/itemvaloressql.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/speedbutton.h>

#include <bench/support/answeringdialogs.h>
#include <bench/support/replay.h>
#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <optional>
#include <stdexcept>

namespace {

constexpr double kDoc = 300;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 300, imported, with 300 items of a taxed ICMS situation over ten CFOPs and their
// automatic tax lines; each item's unit cost already what the re-post computes (15).
const char *kFill = R"SQL(
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1);
INSERT INTO norva_mat.material (codigo_material, nome) SELECT 1000 + m, 'Material ' || m FROM generate_series(1, 300) m;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) SELECT 1000 + m, 1, 1 FROM generate_series(1, 300) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       importada, id_modelo_documento_efd)
VALUES (300, 1, 300, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 45000, 45000, 1, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       codigo_natureza_operacao, codigo_situacao_tributaria, base_calculo_icms, icms, valor_icms_nfe)
SELECT 300000 + i, 300, 1000 + i, 1, 10, 10, 10, 15, 15, 150, 150, 1101 + i % 10, '000', 150, 12, 18
  FROM generate_series(1, 300) i;
CALL pkg_tributacao_entrada.gera_tributacao_item(300);
ANALYZE;
)SQL";

// The unified header on the document (bench::UnifiedHeader).
struct Header : bench::UnifiedHeader
{
    Header() : bench::UnifiedHeader(*g_db, kDoc) {}
    /// The re-posts as the close runs them: inside one unit.
    void reposts()
    {
        db::SaveScope unit(items.database());
        form->atualizaDadosCustoMedioUnitario();
        unit.commit();
    }
};

// Every post deletes and writes the document's automatic lines: their dead rows are vacuumed
// before each run outside the timing, as the server's own vacuum would.
void vacuum(benchmark::State &state)
{
    state.PauseTiming();
    tests::adminExec(QStringLiteral("VACUUM norva_mat.tributacao_entrada, norva_mat.item_entrada"));
    state.ResumeTiming();
}

void BM_CustoMedioUnitario(benchmark::State &state)
{
    Header h;
    for (auto _ : state) {
        vacuum(state);
        h.reposts();
    }
    state.counters["items"] = double(h.items.rowCount());
}
BENCHMARK(BM_CustoMedioUnitario)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The statements one run sent (traced after a first run, so that its statements are kept
// prepared), each prepared once on a bare session and replayed in the same order and round trips.
void BM_ReplayCustoMedioUnitario(benchmark::State &state)
{
    Header h;
    h.reposts();
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.reposts(); });
    for (auto _ : state) {
        vacuum(state);
        replay.run();
    }
    state.counters["statements"] = double(replay.statements());
}
BENCHMARK(BM_ReplayCustoMedioUnitario)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The close of the document as the close button runs it (the stored situation checked, the tax
// lines made again, the checks, the re-posts and the save, one unit), on a header opened afresh
// on the open document outside the timing.
void reopenDocument()
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET situacao = 'A' WHERE sequencial_nota_entrada = 300"));
    tests::adminExec(QStringLiteral(
        "VACUUM norva_mat.tributacao_entrada, norva_mat.item_entrada, norva_mat.nota_entrada"));
}

void checkClosed()
{
    if (g_db->value(QStringLiteral("SELECT situacao FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = 300"))
            .toString() != QLatin1String("F"))
        throw std::runtime_error("the close did not close the document");
}

struct Close
{
    std::optional<Header> h;
    /// A header on the document open again, outside the timing.
    void prepare(benchmark::State *state)
    {
        if (state)
            state->PauseTiming();
        h.reset();
        reopenDocument();
        h.emplace();
        if (state)
            state->ResumeTiming();
    }
    void close() { h->form->b_conferir_nota->click(); }
};

void BM_CloseImported(benchmark::State &state)
{
    Close c;
    for (auto _ : state) {
        c.prepare(&state);
        c.close();
    }
    checkClosed();
    state.counters["items"] = double(c.h->items.rowCount());
}
BENCHMARK(BM_CloseImported)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What one close sent (traced after a first close, so that its statements are kept prepared),
// replayed bare on the document open again.
void BM_ReplayCloseImported(benchmark::State &state)
{
    Close c;
    c.prepare(nullptr);
    c.close();
    c.prepare(nullptr);
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { c.close(); });
    c.h.reset();
    for (auto _ : state) {
        state.PauseTiming();
        reopenDocument();
        state.ResumeTiming();
        replay.run();
    }
    checkClosed();
    state.counters["statements"] = double(replay.statements());
}
BENCHMARK(BM_ReplayCloseImported)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // The close's messages (none when the document closes clean) are answered at once.
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::Yes));
    return bench::runHeaderBenchmarks(
        argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare, [] {
            // The statements one run sends, each text with how often it ran.
            Header h;
            tests::StatementTrace trace(*g_db);
            h.reposts();
            const QList<QByteArray> statements = trace.statements();
            QMap<QByteArray, int> times;
            for (const QByteArray &s : statements)
                ++times[s.simplified().left(100)];
            std::printf("%lld statements\n", static_cast<long long>(statements.size()));
            for (auto it = times.cbegin(); it != times.cend(); ++it)
                std::printf("%5d  %s\n", it.value(), it.key().constData());
        });
}

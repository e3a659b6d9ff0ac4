// GerarBem on an item of 1,000 units whose first asset code another item's asset holds: the
// item's serial rows kept to its quantity, its assets removed and the 1,000 assets created again
// under the register's lock from the next free code (one unit, as the item's save runs it);
// against the statements the run sent (traced), each prepared once on a bare session and
// replayed in the same order and round trips, in the same run. Run with the libpq environment of
// a private server (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at
// the end.

#include "itembench.h"

#include <invoice/items/itemeditor.h>

#include <platform/db/savescope.h>
#include <platform/uidata/dbedit.h>

#include <bench/support/answeringdialogs.h>
#include <bench/support/replay.h>
#include <tests/support/db_statementtrace.h>

#include <stdexcept>

namespace {

constexpr double kDoc = 1;
constexpr int kAssets = 1000;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 1 of an acquisition category of assets with item 100001 of 1,000 units; asset code 1
// belongs to no item, so the item's first code 1 is renumbered.
const char *kFill = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET controle_patrimonial = 1, operacao_controle_patrimonial = 'A'
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (1001, 'Trator');
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (1001, 1, 1);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       id_modelo_documento_efd)
VALUES (1, 1, 1, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 500000, 500000, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       codigo_natureza_operacao, descricao_bem)
VALUES (100001, 1, 1001, 1, 1000, 1000, 1000, 500, 500, 500000, 500000, 1102, 'TRATOR');
INSERT INTO norva_fis.bem (id_bem, codigo_bem, codigo_empresa, descricao) VALUES (1, 1, 1, 'OUTRO');
SELECT setval('norva_fis.sq_bem', 1);
ANALYZE;
)SQL";

// The header on document 1 with the item editor on its item, as the item's save finds it.
struct Header : bench::UnifiedHeader
{
    items::ItemEditor *item = nullptr;
    Header() : bench::UnifiedHeader(*g_db, kDoc)
    {
        item = &bench::itemEditorOn(*this);
        item->controle_patrimonial = 1;
        item->vOperacaoControlePatrimonial = QStringLiteral("A");
        item->findChild<ui::DBEdit *>(QStringLiteral("DBEdit21"))
            ->setText(QStringLiteral("TRATOR"));
    }
    /// GerarBem inside one unit, the first code taken by another item's asset.
    void gera()
    {
        item->codBemNew = QStringLiteral("1");
        db::SaveScope unit(items.database());
        item->GerarBem();
        unit.commit();
        item->chamadas.clear();
    }
};

void checkAssets()
{
    if (g_db->value(QStringLiteral("SELECT count(*) FROM norva_fis.bem WHERE "
                                   "sequencial_item_entrada = 100001"))
            .toInt() != kAssets)
        throw std::runtime_error("GerarBem did not create every asset");
}

// Every run deletes and writes 1,000 assets: their dead rows are vacuumed before each run outside
// the timing, as the server's own vacuum would.
void vacuum(benchmark::State &state)
{
    state.PauseTiming();
    tests::adminExec(QStringLiteral("VACUUM norva_fis.bem, norva_mat.item_entrada_bem"));
    state.ResumeTiming();
}

void BM_GerarBem(benchmark::State &state)
{
    Header h;
    for (auto _ : state) {
        vacuum(state);
        h.gera();
    }
    checkAssets();
    state.counters["assets"] = kAssets;
}
BENCHMARK(BM_GerarBem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The statements one run sent (traced after a first run, so that its statements are kept
// prepared), each prepared once on a bare session and replayed in the same order and round trips.
void BM_ReplayGerarBem(benchmark::State &state)
{
    Header h;
    h.gera();
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.gera(); });
    for (auto _ : state) {
        vacuum(state);
        replay.run();
    }
    checkAssets();
    state.counters["statements"] = double(replay.statements());
}
BENCHMARK(BM_ReplayGerarBem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::Yes));
    return bench::runHeaderBenchmarks(argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare,
                                      [] {
                                          Header h;
                                          h.gera();
                                          tests::StatementTrace trace(*g_db);
                                          h.gera();
                                          for (const QByteArray &s : trace.statements())
                                              std::printf("%s\n", s.simplified().constData());
                                      });
}

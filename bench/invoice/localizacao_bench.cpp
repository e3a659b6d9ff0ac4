// The item editor's close on an item of 1,000 assets placed over 20 location rows of 50 units: the
// hand-out of the cost objects to the assets (the location rows and the assets read again, then
// one statement giving each asset its row's cost object), against the same statements with the
// same values replayed by a bare libpq loop, prepared once as the layer keeps them, in the same
// run. Run with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone
// of the template of its own, dropped at the end.

#include "itembench.h"

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/itemeditor.h>

#include <bench/support/replay.h>

#include <stdexcept>

namespace {

constexpr double kDoc = 1;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 1 with one item of 1,000 units, its 1,000 assets and 20 locations of 50 units, each of
// a cost object of its own.
const char *kFill = R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (1001, 'Trator');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       descontos, id_modelo_documento_efd)
VALUES (1, 1, 1, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 100000, 100000, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total)
VALUES (100, 1, 1001, 1, 1000, 1000, 1000, 100, 100, 100000, 100000);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
SELECT 500 + o, 'Objeto ' || o, 1 FROM generate_series(1, 20) o;
INSERT INTO norva_fis.localizacao_bem (id_localizacao_bem, sequencial_item_entrada, codigo_objeto_custo, quantidade)
SELECT o, 100, 500 + o, 50 FROM generate_series(1, 20) o;
INSERT INTO norva_fis.bem (id_bem, codigo_bem, descricao, sequencial_item_entrada)
SELECT b, b, 'Trator ' || b, 100 FROM generate_series(1, 1000) b;
ANALYZE;
)SQL";

// The header on document 1 with the item editor on its item.
struct Header : bench::UnifiedHeader
{
    items::ItemEditor *item = nullptr;
    Header() : bench::UnifiedHeader(*g_db, kDoc)
    {
        if (form->subForms() && form->subForms()->item())
            item = dynamic_cast<items::ItemEditor *>(form->subForms()->item()->editor());
        if (!item)
            throw std::runtime_error("the header has no item editor");
        item->MainTable = &items;
    }
};

void BM_EntregaBensLocalizacoes(benchmark::State &state)
{
    Header h;
    for (auto _ : state)
        h.item->entregaBensLocalizacoes();
    state.counters["assets"] = 1000;
}
BENCHMARK(BM_EntregaBensLocalizacoes)->Apply(bench::wholeRuns);

void BM_ReplayEntregaBensLocalizacoes(benchmark::State &state)
{
    Header h;
    h.item->entregaBensLocalizacoes();
    h.item->entregaBensLocalizacoes();
    const bench::Replay replay =
        bench::replayOf(*g_db, g_bare, [&] { h.item->entregaBensLocalizacoes(); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayEntregaBensLocalizacoes)->Apply(bench::wholeRuns);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare);
}

// Posting one batch row of an item with 500 batches in the item editor: the row's checks, its
// write and the converted total read again, against the same statements with the same values
// replayed by a bare libpq loop, prepared once as the layer keeps them, in the same run. Run with
// the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the
// template of its own, dropped at the end.

#include "itembench.h"

#include <invoice/items/itemeditor.h>
#include <invoice/items/itemshowpaginassql.h>

#include <platform/db/updatesql.h>

#include <bench/support/replay.h>

#include <stdexcept>

namespace {

constexpr double kDoc = 1;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 1 with one item of 600 KG of a material managed by batch, in 500 batches of one bag
// of 1.2 KG each, with their expiry dates and numbers, some also reaching the item by transfer.
const char *kFill = R"SQL(
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'QUILOGRAMA'), ('SC', 'SACO')
    ON CONFLICT (codigo_unidade_medida) DO NOTHING;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (1001, 'Semente', 'KG', 'S');
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, codigo_produto, descricao, codigo_unidade_medida,
       quantidade_caixa)
VALUES (1001, 1001, 'S1', 'Semente', 'KG', 1), (1002, 1001, 'S2', 'Semente saco', 'SC', 1.2);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       descontos, id_modelo_documento_efd)
VALUES (1, 1, 1, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 600, 600, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       codigo_unidade_medida)
VALUES (100, 1, 1001, 1, 600, 600, 600, 1, 1, 600, 600, 'KG');
INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, sequencial_produto, quantidade,
       data_validade, numero_lote_fabrica)
SELECT l, 100, 1002, 1, current_date + 365, 'L' || l FROM generate_series(1, 500) l;
INSERT INTO norva_mat.lote_validade_transferencia (id_lote_validade_transferencia, id_lote_validade,
       sequencial_item_entrada, quantidade)
SELECT l, l, 100, 1 FROM generate_series(1, 500, 10) l;
SELECT setval('norva_mat.sq_lote_validade', 1000);
ANALYZE;
)SQL";

// The header on document 1 with the item editor on its item, the batch list open as the show
// leaves it, its first batch current.
struct Header : bench::UnifiedHeader
{
    items::ItemEditor &item = bench::itemEditorOn(*this);
    db::Query &lotes = *item.Q_LoteValidade;
    bool meio = false;
    Header() : bench::UnifiedHeader(*g_db, kDoc)
    {
        // the update the show builds for a document of another origin than "R"
        item.findChild<db::UpdateSql *>(QStringLiteral("Upd_LoteValidade"))
            ->setModifySql(QString::fromUtf8(items::paginassql::LoteValidadeModifica));
        lotes.close();
        lotes.paramByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).setValue(100);
        lotes.open();
        if (lotes.recordCount() != 500)
            throw std::runtime_error("the item has not its 500 batches");
    }
    /// The second batch (the item's own) typed from one bag to half a bag and back, and posted.
    void posta()
    {
        lotes.setRecNo(2);
        lotes.edit();
        meio = !meio;
        lotes.fieldByName(QStringLiteral("QUANTIDADE")).setAsFloat(meio ? 0.5 : 1);
        lotes.post();
    }
};

void BM_PostaLote(benchmark::State &state)
{
    Header h;
    for (auto _ : state)
        h.posta();
    state.counters["batches"] = 500;
}
BENCHMARK(BM_PostaLote)->Apply(bench::wholeRuns);

void BM_ReplayPostaLote(benchmark::State &state)
{
    Header h;
    h.posta();
    h.posta();
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.posta(); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayPostaLote)->Apply(bench::wholeRuns);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare);
}

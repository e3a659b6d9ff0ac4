// The quantity exit of the unified item editor on a stored item of a note that complements
// another: the purchase unit's factor, the rounded total, the category's return flag, the walk
// forward and back over the complement chain with the origin note's item, the release boxes and
// the tax refresh; against the same statements with the same values read by a bare libpq loop,
// prepared once as the layer keeps them, in the same run. The exit's statements are counted from
// libpq's trace. Run with the libpq environment of a private server (. $NORVA_PG_DIR/env); works
// in a clone of the template of its own, dropped at the end.

#include "itembench.h"

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemeditor.h>
#include <invoice/items/itemfactory.h>
#include <invoice/items/itemvaloressql.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/uidata/dbedit.h>

#include <bench/support/replay.h>
#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 1 (note 100) with material 1001: 100 KG for 1000.00; document 2 (note 101)
// complements it with 20 items, the first of material 1001 bought in boxes of 12.
const char *kFill = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET devolucao = 0 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'Quilo'), ('CX', 'Caixa')
    ON CONFLICT (codigo_unidade_medida) DO NOTHING;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida)
SELECT 1000 + m, 'Material ' || m, 'KG' FROM generate_series(1, 20) m;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao) VALUES (1001, 'CX', 12);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) SELECT 1000 + m, 1, 1 FROM generate_series(1, 20) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       descontos, despesas_acessorias, frete, importada, id_modelo_documento_efd, nota_complemento, serie_complemento)
VALUES (1, 1, 100, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 1000, 1000, 0, 0, 0, 0, 1, NULL, NULL),
       (2, 1, 101, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 1000, 1000, 0, 0, 0, 0, 1, 100, '1');
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       codigo_unidade_medida, quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item,
       valor_mercadoria, valor_total, valor_desconto_item, percentual_desconto_item, valor_ipi, valor_icms_st, valor_frete)
VALUES (101, 1, 1001, 1, 'KG', 100, 100, 100, 10, 10, 1000, 1000, 0, 0, 0, 0, 0);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       codigo_unidade_medida, quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item,
       valor_mercadoria, valor_total, valor_desconto_item, percentual_desconto_item, valor_ipi, valor_icms_st, valor_frete)
SELECT 200 + i, 2, 1000 + i, 1, CASE WHEN i = 1 THEN 'CX' ELSE 'KG' END, 1, CASE WHEN i = 1 THEN 12 ELSE 1 END, 1,
       50, 50, 50, 50, 0, 0, 0, 0, 0
  FROM generate_series(1, 20) i;
ANALYZE;
)SQL";

// The unified header on document 2 in edit as "&Altera" leaves it, its items open and the item
// editor's row, the first item, in edit.
struct Header
{
    browse::NotaEntradaDataSet data{browse::Generation::Unified, nullptr};
    browse::NotaEntradaBrowseContext context{nullptr, data, {}};
    std::unique_ptr<browse::HeaderEditor> editor{
        browse::createHeaderEditor(browse::Generation::Unified, nullptr, context)};
    TF_Nota_Entrada_Detalhe_Novo *form = F_Nota_Entrada_Detalhe_Novo;
    db::Query &items = *form->Q_Item_Entrada;
    items::ItemEditor *item = nullptr;

    Header()
    {
        const QDate today = g_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)"))
                                .toDateTime()
                                .date();
        data.empresa().open();
        data.empresa().locate(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        data.setListParameters(1, browse::SituationFlags::all(), today.addDays(-10), today);
        data.notaEntrada().open();
        if (!data.notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 2.0))
            throw std::runtime_error("document not listed");
        form->MainTable = &data.notaEntrada();
        data.notaEntrada().edit();
        form->reabreItens();
        if (form->subForms() && form->subForms()->item())
            item = dynamic_cast<items::ItemEditor *>(form->subForms()->item()->editor());
        if (!item || !items.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 201.0))
            throw std::runtime_error("the header has no item editor or no item 201");
        item->MainTable = &items;
        items.edit();
    }
    ~Header()
    {
        items.cancel();
        data.notaEntrada().cancel();
        delete form;
    }
    /// The quantity entered, changed to quantity and left.
    void quantidade(double quantity)
    {
        item->DBEdit13Enter(item->DBEdit13);
        items.fieldByName(QStringLiteral("QUANTIDADE_CONVERSAO")).setAsFloat(quantity);
        item->DBEdit13Exit(item->DBEdit13);
        item->chamadas.clear();
    }
};

/// Statements the layer ran while fn ran, from libpq's trace: one Bind each, whether the text is
/// parsed then or kept prepared (the exit sends no transaction control).
int statementsOf(const std::function<void()> &fn)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *trace = open_memstream(&buffer, &size);
    PQtrace(g_db->handle(), trace);
    fn();
    PQuntrace(g_db->handle());
    std::fclose(trace);
    int n = 0;
    for (const QByteArray &line : QByteArray(buffer, qsizetype(size)).split('\n'))
        if (line.contains("\tF\t") && line.contains("\tBind\t"))
            ++n;
    std::free(buffer);
    return n;
}

void BM_QuantityExit(benchmark::State &state)
{
    Header h;
    bool up = false;
    // the first exit parses every statement once
    const int statements = statementsOf([&] { h.quantidade(2); });
    for (auto _ : state)
        h.quantidade((up = !up) ? 3 : 2);
    state.counters["statements"] = statements;
    state.counters["unit cost"] = h.items.fieldByName(QStringLiteral("VALOR_UNITARIO")).asFloat();
}
BENCHMARK(BM_QuantityExit)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// What one exit sent (traced after two exits, so that its statements are kept prepared),
// replayed bare: the factor, the rounded total, the category's return flag, the complements of
// note 101 (none), its origin (note 100), note 100's item of the material and note 100's origin.
void BM_ReplayQuantityExit(benchmark::State &state)
{
    Header h;
    h.quantidade(2);
    h.quantidade(3);
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.quantidade(2); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayQuantityExit)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare);
}

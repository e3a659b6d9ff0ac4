// The items' distribution check before payables are added (verificaDivergenciaRateioItem) on the
// unified header, on a document of 300 items in a category that asks for cost objects, every
// item's distribution matching so that every item is read and none stops the walk; against the
// same statements with the same values (the category, then each item's distribution sum) sent by
// a bare libpq loop, as they are and prepared once, in the same run. Run with the libpq
// environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template of its
// own, dropped at the end.

#include "itembench.h"

#include <invoice/header/distribution/rateiosql.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/items/itemchecksql.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>

namespace {

constexpr double kDoc = 300;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 300 with 300 items of 150 plus 1.5 of freight, each distributed over two cost objects.
const char *kFill = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome) SELECT 1000 + m, 'Material ' || m FROM generate_series(1, 300) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       descontos, id_modelo_documento_efd)
VALUES (300, 1, 300, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 45450, 45000, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       valor_frete, desconto_nota, despesas_acessorias)
SELECT 300000 + i, 300, 1000 + i, 1, 10, 10, 10, 15, 15, 150, 150, 1.5, 0, 0 FROM generate_series(1, 300) i;
INSERT INTO norva_mat.objeto_custo_item_entrada (sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor)
SELECT 300, 1000 + i, 1, v FROM generate_series(1, 300) i, (VALUES (100), (51.5)) x(v);
ANALYZE;
)SQL";

void BM_VerificaDivergenciaRateioItem(benchmark::State &state)
{
    bench::UnifiedHeader h(*g_db, kDoc);
    for (auto _ : state)
        h.form->verificaDivergenciaRateioItem();
    state.counters["items"] = double(h.items.rowCount());
}
BENCHMARK(BM_VerificaDivergenciaRateioItem)->Apply(bench::wholeRuns);

// The statements of one check with their values: the category's flag, then each item's
// distribution sum.
std::vector<bench::Statement> statementsOfOneCheck()
{
    std::vector<bench::Statement> statements;
    bench::UnifiedHeader h(*g_db, kDoc);
    statements.push_back(
        bench::boundStatement(*g_db, header::itemchecksql::CategoriaItem,
                              {{QStringLiteral("sequencial_categoria_entrada"), 1.0}}));
    for (h.items.first(); !h.items.eof(); h.items.next()) {
        auto chave = [&h](const char *nome) {
            return h.items.fieldByName(QString::fromLatin1(nome)).value();
        };
        statements.push_back(bench::boundStatement(
            *g_db, header::rateiosql::TotalRateio,
            {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), chave("SEQUENCIAL_NOTA_ENTRADA")},
             {QStringLiteral("CODIGO_MATERIAL"), chave("CODIGO_MATERIAL")},
             {QStringLiteral("CODIGO_ALMOXARIFADO"), chave("CODIGO_ALMOXARIFADO")}}));
    }
    return statements;
}

// The same statements bare, sent as they are.
void BM_BareVerificaDivergenciaRateioItemStatements(benchmark::State &state)
{
    const std::vector<bench::Statement> statements = statementsOfOneCheck();
    for (auto _ : state)
        bench::sendAll(g_bare, statements);
    state.counters["statements"] = double(statements.size());
}
BENCHMARK(BM_BareVerificaDivergenciaRateioItemStatements)->Apply(bench::wholeRuns);

// The same, the two texts prepared once, as the layer keeps a statement it runs again.
void BM_BareVerificaDivergenciaRateioItemPrepared(benchmark::State &state)
{
    const std::vector<bench::Statement> statements = statementsOfOneCheck();
    bench::prepare(g_bare, "bench_categoria", statements.front());
    bench::prepare(g_bare, "bench_rateio", statements.back());
    for (auto _ : state) {
        bench::readEveryCellPrepared(g_bare, "bench_categoria", statements.front());
        for (size_t i = 1; i < statements.size(); ++i)
            bench::readEveryCellPrepared(g_bare, "bench_rateio", statements[i]);
    }
    bench::exec(g_bare, "DEALLOCATE ALL");
    state.counters["statements"] = double(statements.size());
}
BENCHMARK(BM_BareVerificaDivergenciaRateioItemPrepared)->Apply(bench::wholeRuns);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare);
}

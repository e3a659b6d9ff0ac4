// The trip-expense dialog of the distribution page over a carrier's open expenses: "Selecionar
// Todos" (and the other two selection commands) at 100 and 500 rows, which send no statement and
// must grow with the rows, and "&Grava" with 500 ticked (a line per expense, the expenses' links,
// one unit), against the same statements with the same values replayed by a bare libpq loop,
// prepared once as the layer keeps them, in the same run. What a run writes is removed outside
// the timing. Run with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in
// a clone of the template of its own, dropped at the end.

#include "itembench.h"

#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h>

#include <platform/db/column.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/speedbutton.h>

#include <bench/support/answeringdialogs.h>
#include <bench/support/replay.h>

#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 300 with one item; supplier 10 has 500 open expenses on five accounts of company 1
// (two with a commitment), supplier 11 has 100; each on a truck and a cost object.
const char *kFill = R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (3001, 'Frete');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       descontos, valor_servico, importada, id_modelo_documento_efd)
VALUES (300, 1, 300, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 50000, 50000, 0, 0, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       codigo_natureza_operacao)
VALUES (300001, 300, 3001, 1, 1, 1, 1, 50000, 50000, 50000, 50000, 1102);
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao)
SELECT 3000 + c, 1, 3000 + c, 'Conta ' || c FROM generate_series(1, 5) c;
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_conta_contabil)
VALUES (3001, 'Combustíveis', 1, 1, 3001), (3002, 'Pedágios', 1, 1, 3002);
INSERT INTO norva_fis.bem (id_bem, codigo_bem, codigo_empresa, descricao)
SELECT 3000 + b, 3000 + b, 1, 'Caminhão ' || b FROM generate_series(1, 20) b;
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
SELECT 3000 + o, 'Frota ' || o, 1 FROM generate_series(1, 10) o;
INSERT INTO norva_fis.cte_viagem_despesa (id_cte_viagem_despesa, id_cte_viagem, codigo_fornecedor, id_bem,
       codigo_conta_contabil, codigo_objeto_custo, quantidade, despesa_valor)
SELECT d, 300 + d / 10, CASE WHEN d <= 500 THEN 10 ELSE 11 END, 3001 + d % 20, 3001 + d % 5, 3001 + d % 10, d % 50,
       10 + d % 97
  FROM generate_series(1, 600) d;
ANALYZE;
)SQL";

items::ItemDaDespesa item(double fornecedor)
{
    return {300, 3001, 1, 1, fornecedor};
}

// The dialog shown over the supplier's open expenses.
struct Dialogo
{
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo> form;
    explicit Dialogo(double fornecedor)
        : form(ui::createForm<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo>(item(fornecedor)))
    {
        form->abreDespesas();
        form->show();
    }
    int linhas() const { return form->Q_ViagemDespesa->rowCount(); }
};

// What "&Grava" wrote, removed.
void desfaz()
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_fis.cte_viagem_despesa SET id_objeto_custo_item_entrada = NULL;"
        "DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 300"));
}

// "Selecionar Todos" over every row, then the others in turn (the last unticks every row, so the
// next run starts as the first did).
void BM_Selecao(benchmark::State &state)
{
    Dialogo d(state.range(0) == 500 ? 10 : 11);
    if (d.linhas() != state.range(0))
        throw std::runtime_error("the list holds another number of expenses");
    for (auto _ : state) {
        d.form->btnSelecionarTodos->click();
        d.form->btnInverterSelecao->click();
        d.form->btnSelecionarTodos->click();
        d.form->btnDesmarcarTodos->click();
    }
    state.counters["rows"] = double(d.linhas());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Selecao)->Arg(100)->Arg(500)->Apply(bench::wholeRuns);

// "&Grava" with every one of 500 expenses ticked.
void BM_Grava(benchmark::State &state)
{
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::Ok));
    std::unique_ptr<Dialogo> d;
    for (auto _ : state) {
        state.PauseTiming();
        d.reset();
        desfaz();
        d = std::make_unique<Dialogo>(10);
        d->form->btnSelecionarTodos->click();
        state.ResumeTiming();
        d->form->btnGravar->click();
    }
    d.reset();
    if (g_db->value(QStringLiteral("SELECT count(*) FROM norva_fis.cte_viagem_despesa WHERE "
                                   "id_objeto_custo_item_entrada IS NOT NULL"))
            .toInt() != 500)
        throw std::runtime_error("\"&Grava\" did not distribute every expense");
    desfaz();
    state.counters["rows"] = 500;
}
BENCHMARK(BM_Grava)->Apply(bench::wholeRuns);

void BM_ReplayGrava(benchmark::State &state)
{
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::Ok));
    desfaz();
    std::unique_ptr<bench::Replay> replay;
    {
        Dialogo d(10);
        d.form->btnSelecionarTodos->click();
        replay = std::make_unique<bench::Replay>(
            bench::replayOf(*g_db, g_bare, [&] { d.form->btnGravar->click(); }));
    }
    for (auto _ : state) {
        state.PauseTiming();
        desfaz();
        state.ResumeTiming();
        replay->run();
    }
    desfaz();
    state.counters["statements"] = double(replay->statements());
}
BENCHMARK(BM_ReplayGrava)->Apply(bench::wholeRuns);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare);
}

// RecalculaImpostoItens of the unified and the classic header on a document of 300 items after
// its discount changed: every item's shares and ICMS written, its distribution call, the
// remainder's statements and (unified) the delete of the automatic tax lines and their
// regeneration, in one unit; against the statements the run sent (traced), each prepared once on
// a bare session and replayed in the same order and round trips, in the same run. Run with the
// libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template
// of its own, dropped at the end.

#include "itembench.h"

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/items/itemeventssql.h>
#include <invoice/header/taxation/tributacaosql.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>

#include <bench/support/replay.h>
#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <stdexcept>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 300 with as many items over ten CFOPs, their automatic tax lines and one typed by
// hand.
const char *kFill = R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome) SELECT 1000 + m, 'Material ' || m FROM generate_series(1, 300) m;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) SELECT 1000 + m, 1, 1 FROM generate_series(1, 300) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       importada, id_modelo_documento_efd)
SELECT n, 1, n, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 150 * n, 150 * n, 0, 1
  FROM (VALUES (300)) d(n);
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao) VALUES ('000', 'Tributada', 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       codigo_natureza_operacao, base_calculo_icms, icms, valor_icms_nfe, base_calculo_ipi, ipi, valor_ipi,
       base_calculo_pis, aliquota_percentual_pis, valor_pis_nfe, base_calculo_cofins, aliquota_percentual_cofins,
       valor_cofins_nfe, codigo_situacao_tributaria, tributacao_alterada_manual)
SELECT d.n * 1000 + i, d.n, 1000 + i, 1, 10, 10, 10, 15, 15, 150, 150, 1101 + i % 10, 150, 12, 18, 150, 5, 7.5,
       150, 1.65, 2.48, 150, 7.6, 11.4, '000', 0
  FROM (VALUES (300)) d(n), generate_series(1, d.n) i;
CALL pkg_tributacao_entrada.gera_tributacao_item(300);
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
       codigo_tipo_tributacao, codigo_natureza_operacao, base_calculo, imposto_creditado, origem)
VALUES (nextval('norva_mat.sq_tributacao_entrada'), 300, 5, 1, 1101, 10, 1, 'M');
ANALYZE;
)SQL";

// A header of either generation on the document in edit as "&Altera" leaves it.
struct Header
{
    explicit Header(browse::Generation generation)
        : data(generation, nullptr), context(nullptr, data, {}),
          editor(browse::createHeaderEditor(generation, nullptr, context))
    {
        if (generation == browse::Generation::Classic) {
            form = F_Nota_Entrada_Detalhe;
            widget = F_Nota_Entrada_Detalhe;
        } else {
            form = F_Nota_Entrada_Detalhe_Novo;
            widget = F_Nota_Entrada_Detalhe_Novo;
        }
        const QDate today = g_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)"))
                                .toDateTime()
                                .date();
        data.empresa().open();
        data.empresa().locate(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        data.setListParameters(1, browse::SituationFlags::all(), today.addDays(-10), today);
        data.notaEntrada().open();
        if (!data.notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 300.0))
            throw std::runtime_error("document not listed");
        widget->MainTable = &data.notaEntrada();
        data.notaEntrada().edit();
    }
    ~Header()
    {
        data.notaEntrada().cancel();
        delete widget;
    }
    /// The discount changed from the last run's value to discount.
    void recalcula(double discount)
    {
        data.notaEntrada().fieldByName(QStringLiteral("DESCONTOS")).setValue(discount);
        form->old_total_produtos = form->new_total_produtos = 45000;
        form->new_descontos = discount;
        form->RecalculaImpostoItens();
    }

    browse::NotaEntradaDataSet data;
    browse::NotaEntradaBrowseContext context;
    std::unique_ptr<browse::HeaderEditor> editor;
    header::HeaderBase *form = nullptr;
    TF_DetailGrid2 *widget = nullptr;
};

void vacuum()
{
    tests::adminExec(QStringLiteral("VACUUM norva_mat.tributacao_entrada, norva_mat.item_entrada"));
}

double distributionCalls()
{
    return g_db
        ->value(QStringLiteral("SELECT count(*) FROM norva.chamada_pacote WHERE rotina = "
                               "'pkg_item_entrada.atualizar_distribuicao_financ'"))
        .toDouble();
}

void recalculaRuns(benchmark::State &state, browse::Generation generation)
{
    Header h(generation);
    vacuum();
    bool up = false;
    const double before = distributionCalls();
    int64_t runs = 0;
    for (auto _ : state) {
        ++runs;
        h.recalcula((up = !up) ? 300 : 150);
        state.PauseTiming();
        vacuum();
        state.ResumeTiming();
    }
    // every run reached every item
    state.counters["item calls per run"] = (distributionCalls() - before) / double(runs);
}

// What a run with the discount up and one with it down sent (traced after a first pair, so that
// their statements are kept prepared), replayed bare in turn: the two reads of the run, the
// header's item query before and after, the items read, per item its update and its
// distribution call, the remainder's statements and, on the unified header, the delete of the
// automatic lines and the regeneration.
void replayRuns(benchmark::State &state, browse::Generation generation)
{
    std::vector<bench::Replay> replays;
    {
        Header h(generation);
        h.recalcula(300);
        h.recalcula(150);
        for (double desconto : {300.0, 150.0})
            replays.push_back(bench::replayOf(*g_db, g_bare, [&] { h.recalcula(desconto); }));
    }
    vacuum();
    size_t next = 0;
    for (auto _ : state) {
        replays[next].run();
        next = 1 - next;
        state.PauseTiming();
        vacuum();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(replays.front().statements());
}

void BM_RecalculaImpostoItens(benchmark::State &state)
{
    recalculaRuns(state, browse::Generation::Unified);
}
BENCHMARK(BM_RecalculaImpostoItens)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReplayRecalcula(benchmark::State &state)
{
    replayRuns(state, browse::Generation::Unified);
}
BENCHMARK(BM_ReplayRecalcula)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The classic header on the same document, side by side with its own statements bare.
void BM_RecalculaImpostoItensClassico(benchmark::State &state)
{
    recalculaRuns(state, browse::Generation::Classic);
}
BENCHMARK(BM_RecalculaImpostoItensClassico)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReplayRecalculaClassico(benchmark::State &state)
{
    replayRuns(state, browse::Generation::Classic);
}
BENCHMARK(BM_ReplayRecalculaClassico)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare);
}

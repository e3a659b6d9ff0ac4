// The unified list over 100,000 documents (2,000 of them in the last 60 days): the first showing's
// open with the grid's first paint, and the key search, each against the same statement with the
// same bound values read by a bare libpq loop in the same process (sent as the layer sends it, and
// prepared once) and the server's own time of it; and the browse's whole FormShow, as a figure.
// Run with --benchmark_enable_random_interleaving so that neither side always runs second. Run with
// the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template
// of its own, dropped at the end.

#include <bench/support/benchsupport.h>
#include <bench/support/replay.h>

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/browse/browsesearch.h>
#include <invoice/browse/notaentradacolumns.h>
#include <invoice/browse/notaentradadataset.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/db/statement.h>
#include <platform/uidata/gridbandedtableview.h>
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;
QDate g_today;
QString g_key;

const char *kFill = R"SQL(
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais) VALUES (1, 'Frigorífico Um', 'MS', 1), (2, 'Frigorífico Dois', 'MT', 1);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario, id_modelo_documento_efd)
SELECT c, 'Categoria ' || c, CASE WHEN c = 5 THEN 1 ELSE 0 END, 1 FROM generate_series(1, 5) c;
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (1, '55', 'NF-e');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade)
SELECT f, 'FORNECEDOR ' || f, lpad(CAST(f AS text), 14, '0'), 'MS', NULL FROM generate_series(1, 2000) f;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, chave_acesso_nfe, data_emissao, data_entrada, valor_total, total_produtos, importada)
SELECT g, 1 + g % 2, g, '1', 'NFE', 1 + g % 5, (ARRAY['A','D','V','F','C','R','O','L'])[1 + g % 8], 'M', 1, 1 + g % 2000,
       '50261212345678000195550010' || lpad(CAST(g AS text), 18, '0'),
       CASE WHEN g <= 2000 THEN current_date - (g % 60) ELSE current_date - 61 - (g % 3000) END,
       CASE WHEN g <= 2000 THEN current_date - (g % 60) ELSE current_date - 61 - (g % 3000) END,
       g * 1.5, g * 1.5, g % 2
  FROM generate_series(1, 100000) g;
INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento, data_evento)
SELECT chave_acesso_nfe, CASE WHEN sequencial_nota_entrada % 3 = 0 THEN 'CO' ELSE 'CC' END, data_entrada
  FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada % 4 = 0;
INSERT INTO norva_fis.mde_consultaretorno (codigo_empresa, chave, dhemi, tipo_consulta, nnf, situacao_nfe)
SELECT codigo_empresa, chave_acesso_nfe, data_emissao, 'NFE', nota_entrada, 'AUTORIZADA'
  FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada % 2 = 0;
SELECT setval('norva_mat.sq_nota_entrada', 100000);
ANALYZE;
)SQL";

// The browse's list and grid, set as the first showing sets them.
struct List
{
    browse::NotaEntradaDataSet data{browse::Generation::Unified, nullptr};
    ui::GridBandedTableView view{nullptr, QStringLiteral("view_NotasEntrada")};
    List()
    {
        browse::createNotasEntradaColumns(view);
        view.resize(1400, 700);
        view.show();
        data.empresa().open();
        data.empresa().locate(QStringLiteral("CODIGO_EMPRESA"), EmpresaAtual());
        data.setListParameters(data.selectedCompany(), browse::SituationFlags(),
                               g_today.addDays(-60), g_today);
        view.setDataSource(&data.dsNotaEntrada());
    }
    void open()
    {
        data.notaEntrada().close();
        data.notaEntrada().open();
        benchmark::DoNotOptimize(view.grab());
    }
    browse::SearchRequest keySearch() const
    {
        browse::SearchRequest r;
        r.field = browse::SearchField::ChaveAcesso;
        r.op = browse::SearchOperator::Igual;
        r.text = g_key;
        r.dataInicial = g_today.addDays(-60);
        r.dataFinal = g_today;
        return r;
    }
};

void BM_ListFirstShowingAndPaint(benchmark::State &state)
{
    List l;
    l.open();
    for (auto _ : state)
        l.open();
    state.counters["rows"] = l.data.notaEntrada().rowCount();
}
BENCHMARK(BM_ListFirstShowingAndPaint)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The open alone, without the paint.
void BM_ListFirstShowing(benchmark::State &state)
{
    List l;
    l.open();
    for (auto _ : state) {
        l.data.notaEntrada().close();
        l.data.notaEntrada().open();
    }
    state.counters["rows"] = l.data.notaEntrada().rowCount();
}
BENCHMARK(BM_ListFirstShowing)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BareListFirstShowing(benchmark::State &state)
{
    List l;
    l.open();
    const bench::Statement b = bench::statementOf(l.data.notaEntrada());
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCell(g_bare, b);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareListFirstShowing)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The statement prepared once on the bare session, then run with its values, every cell read.
void runBarePrepared(benchmark::State &state, const bench::Statement &b)
{
    bench::prepare(g_bare, "bench_prepared", b);
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCellPrepared(g_bare, "bench_prepared", b);
    bench::exec(g_bare, "DEALLOCATE bench_prepared");
    state.counters["rows"] = double(rows);
}

void BM_BareListFirstShowingPrepared(benchmark::State &state)
{
    List l;
    l.open();
    runBarePrepared(state, bench::statementOf(l.data.notaEntrada()));
}
BENCHMARK(BM_BareListFirstShowingPrepared)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The server's planning and execution of that statement: the floor of any client.
void BM_ServerListFirstShowing(benchmark::State &state)
{
    List l;
    l.open();
    const bench::Statement b = bench::statementOf(l.data.notaEntrada());
    for (auto _ : state)
        state.SetIterationTime(bench::serverMilliseconds(g_bare, b) / 1000);
}
BENCHMARK(BM_ServerListFirstShowing)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

void BM_KeySearch(benchmark::State &state)
{
    List l;
    const QString original = l.data.notaEntrada().sql().text();
    for (auto _ : state) {
        browse::searchNotasEntrada(l.data, original, l.keySearch());
        benchmark::DoNotOptimize(l.view.grab());
    }
    state.counters["rows"] = l.data.notaEntrada().rowCount();
}
BENCHMARK(BM_KeySearch)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The paint alone: the grid with the key search's row grabbed again and again.
void BM_KeySearchPaintOnly(benchmark::State &state)
{
    List l;
    browse::searchNotasEntrada(l.data, l.data.notaEntrada().sql().text(), l.keySearch());
    for (auto _ : state)
        benchmark::DoNotOptimize(l.view.grab());
    state.counters["rows"] = l.data.notaEntrada().rowCount();
}
BENCHMARK(BM_KeySearchPaintOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The paint after the search's statement sent bare (prepared) instead of the search: what a paint
// costs after a wait on the server, none of the layer's or the grid's work between.
void BM_BareKeySearchPreparedAndPaint(benchmark::State &state)
{
    List l;
    browse::searchNotasEntrada(l.data, l.data.notaEntrada().sql().text(), l.keySearch());
    const bench::Statement b = bench::statementOf(l.data.notaEntrada());
    bench::prepare(g_bare, "bench_prepared", b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::readEveryCellPrepared(g_bare, "bench_prepared", b));
        benchmark::DoNotOptimize(l.view.grab());
    }
    bench::exec(g_bare, "DEALLOCATE bench_prepared");
    state.counters["rows"] = l.data.notaEntrada().rowCount();
}
BENCHMARK(BM_BareKeySearchPreparedAndPaint)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The search rebuilt and opened, without the paint.
void BM_KeySearchOpen(benchmark::State &state)
{
    List l;
    const QString original = l.data.notaEntrada().sql().text();
    for (auto _ : state)
        browse::searchNotasEntrada(l.data, original, l.keySearch());
    state.counters["rows"] = l.data.notaEntrada().rowCount();
}
BENCHMARK(BM_KeySearchOpen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The search's statement as the search left it (text and bound values), through a plain Query
// of the layer: close, open and every value of its row read, without the browse's events.
void BM_KeySearchStatementQuery(benchmark::State &state)
{
    List l;
    browse::searchNotasEntrada(l.data, l.data.notaEntrada().sql().text(), l.keySearch());
    db::Query &searched = l.data.notaEntrada();
    db::Query q(*g_db);
    q.setSql(searched.sql().text());
    for (const QString &name : q.params().names()) {
        const db::Param &from = searched.paramByName(name);
        db::Param &to = q.paramByName(name);
        to.setDataType(from.dataType());
        to.setValue(from.value());
    }
    for (auto _ : state) {
        q.close();
        q.open();
        for (int col = 0; col < q.fieldCount(); ++col) {
            QVariant v = q.field(col).value();
            benchmark::DoNotOptimize(v);
        }
    }
    state.counters["rows"] = q.rowCount();
}
BENCHMARK(BM_KeySearchStatementQuery)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BareKeySearch(benchmark::State &state)
{
    List l;
    browse::searchNotasEntrada(l.data, l.data.notaEntrada().sql().text(), l.keySearch());
    const bench::Statement b = bench::statementOf(l.data.notaEntrada());
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCell(g_bare, b);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareKeySearch)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BareKeySearchPrepared(benchmark::State &state)
{
    List l;
    browse::searchNotasEntrada(l.data, l.data.notaEntrada().sql().text(), l.keySearch());
    runBarePrepared(state, bench::statementOf(l.data.notaEntrada()));
}
BENCHMARK(BM_BareKeySearchPrepared)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// What one search sent (traced after a first search, so that its statements are kept prepared):
// the list's statement and the company parameters the dataset reads after each open, replayed
// bare.
void BM_ReplayKeySearch(benchmark::State &state)
{
    List l;
    const QString original = l.data.notaEntrada().sql().text();
    browse::searchNotasEntrada(l.data, original, l.keySearch());
    const bench::Replay replay = bench::replayOf(
        *g_db, g_bare, [&] { browse::searchNotasEntrada(l.data, original, l.keySearch()); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayKeySearch)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ServerKeySearch(benchmark::State &state)
{
    List l;
    browse::searchNotasEntrada(l.data, l.data.notaEntrada().sql().text(), l.keySearch());
    const bench::Statement b = bench::statementOf(l.data.notaEntrada());
    for (auto _ : state)
        state.SetIterationTime(bench::serverMilliseconds(g_bare, b) / 1000);
}
BENCHMARK(BM_ServerKeySearch)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

// The whole showing of the unified browse on the open form (as the import forms run it again):
// captions, company list, the list with its first paint, the supply mode, the company parameters.
// A figure with no target.
void BM_FormShow(benchmark::State &state)
{
    std::unique_ptr<TF_Nota_Entrada_Novo> f(ui::createForm<TF_Nota_Entrada_Novo>(nullptr));
    f->show();
    for (auto _ : state) {
        f->FormShow();
        benchmark::DoNotOptimize(f->view_NotasEntrada->grab());
    }
    state.counters["rows"] = f->Q_Nota_Entrada->rowCount();
}
BENCHMARK(BM_FormShow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment(QString::fromUtf8(kFill));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    g_today =
        g_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)")).toDateTime().date();
    g_key = g_db->value(QStringLiteral("SELECT chave_acesso_nfe FROM norva_mat.nota_entrada WHERE "
                                       "sequencial_nota_entrada = 77776"))
                .toString();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}

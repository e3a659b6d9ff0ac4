// Opening the unified header (and the classic one, on the first document) on a document with 300
// and one with 990 items, each with 40 tax lines and 30 payables, up to the first painted screen,
// against the statements the opening sent (traced), each prepared once on a bare session and
// replayed in the same order and round trips, and the server's own time of the child queries. Run
// with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the
// template of its own, dropped at the end.

#include <bench/support/benchsupport.h>
#include <bench/support/replay.h>

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

const char *kFill = R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria, ativa_nota_entrada_unificada) VALUES (1, 1);
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais) VALUES (1, 'Frigorífico Um', 'MS', 1);
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (1, '55', 'NF-e');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario)
VALUES (1, 'Compra', 0);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf) VALUES (10, 'FORNECEDOR', '12345678000195', 'MS');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       importada, id_modelo_documento_efd)
VALUES (1, 1, 4242, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 45000, 45000, 0, 1),
       (2, 1, 4243, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 148500, 148500, 0, 1);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'CENTRAL');
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida)
SELECT 1000 + i, 'MATERIAL ' || i, 'UN' FROM generate_series(1, 990) i;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade, quantidade_und, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       codigo_natureza_operacao, base_calculo_icms, icms, valor_icms_nfe)
SELECT d.n * 1000 + i, d.doc, 1000 + i, 1, 10, 10, 15, 15, 150, 150, 1101 + i % 10, 150, 12, 18
  FROM (VALUES (1, 300), (2, 990)) d(doc, n), generate_series(1, d.n) i;
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
       codigo_tipo_tributacao, codigo_natureza_operacao, base_calculo, aliquota, imposto_creditado, imposto_calculado, origem)
SELECT d * 100 + t, d, (ARRAY[1, 2, 3, 4])[1 + t % 4], 1, 1101 + t / 4, 4500, 12, 540, 540, 'A'
  FROM generate_series(1, 2) d, generate_series(0, 39) t;
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, codigo_fornecedor, codigo_empresa,
       sequencial_nota_entrada, data_emissao, data_vencimento, valor, origem)
SELECT d * 100 + p, (4241 + d) || '/' || p, 10, 1, d, current_date, current_date + 30 * p, 1500, 'M'
  FROM generate_series(1, 2) d, generate_series(1, 30) p;
ANALYZE;
)SQL";

// Notes the first paint of a form: a showing's first frame on the screen.
class FirstFrame : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The header of one generation's browse dataset, on document key (1: 300 items, 2: 990) in edit
// as "&Altera" leaves it.
template <typename Form, browse::Generation generation> struct HeaderOf
{
    browse::NotaEntradaDataSet data{generation, nullptr};
    browse::NotaEntradaBrowseContext context{nullptr, data, {}};
    std::unique_ptr<browse::HeaderEditor> editor{
        browse::createHeaderEditor(generation, nullptr, context)};
    Form *form = globalForm();
    ui::NotifyEvent showing;

    static Form *globalForm()
    {
        if constexpr (generation == browse::Generation::Unified)
            return F_Nota_Entrada_Detalhe_Novo;
        else
            return F_Nota_Entrada_Detalhe;
    }

    explicit HeaderOf(double key)
    {
        const QDate today = g_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)"))
                                .toDateTime()
                                .date();
        data.empresa().open();
        data.empresa().locate(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        data.setListParameters(1, browse::SituationFlags::all(), today.addDays(-10), today);
        data.notaEntrada().open();
        data.notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), key);
        form->MainTable = &data.notaEntrada();
        data.notaEntrada().edit();
        showing = form->onShow.take(); // the iterations run the showing themselves
        form->show();
    }
    ~HeaderOf()
    {
        data.notaEntrada().cancel();
        form->hide();
        delete form;
    }
    void open()
    {
        form->FormShow();
        benchmark::DoNotOptimize(form->grab());
    }
    // What "&Altera" does to the hidden form: shown (its showing runs on the show), then the
    // event loop until the window's first frame is painted into its backing store.
    void showToFirstFrame()
    {
        FirstFrame frame;
        form->installEventFilter(&frame);
        form->onShow = showing;
        form->show();
        QElapsedTimer waited;
        waited.start();
        while (!frame.painted && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
        form->onShow = {};
        form->removeEventFilter(&frame);
        if (!frame.painted)
            throw std::runtime_error("the header was never painted");
    }
    // The child queries the showing left open, as the layer sends them.
    std::vector<bench::Statement> childStatements()
    {
        std::vector<bench::Statement> s;
        for (db::Query *q : form->template findChildren<db::Query *>())
            if (q->isActive())
                s.push_back(bench::statementOf(*q));
        return s;
    }
};

using Header = HeaderOf<TF_Nota_Entrada_Detalhe_Novo, browse::Generation::Unified>;
using ClassicHeader = HeaderOf<TF_Nota_Entrada_Detalhe, browse::Generation::Classic>;

void BM_HeaderOpenAndPaint(benchmark::State &state)
{
    Header h(double(state.range(0)));
    h.open();
    for (auto _ : state)
        h.open();
    state.counters["items"] = h.form->Q_Item_Entrada->rowCount();
    state.counters["queries"] = double(h.childStatements().size());
}
BENCHMARK(BM_HeaderOpenAndPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The honest opening: the hidden header shown as "&Altera" shows it, up to its first frame (the
// paint of what is on the screen: hidden tabs are not painted). Hiding it again is not timed.
void BM_HeaderShowToFirstFrame(benchmark::State &state)
{
    Header h(double(state.range(0)));
    h.open();
    for (auto _ : state) {
        state.PauseTiming();
        h.form->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        h.showToFirstFrame();
    }
}
BENCHMARK(BM_HeaderShowToFirstFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same opening of the classic header, on the document of 300 items.
void BM_ClassicHeaderShowToFirstFrame(benchmark::State &state)
{
    ClassicHeader h(double(state.range(0)));
    h.open();
    for (auto _ : state) {
        state.PauseTiming();
        h.form->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        h.showToFirstFrame();
    }
}
BENCHMARK(BM_ClassicHeaderShowToFirstFrame)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// What one classic opening sent, replayed bare.
void BM_ReplayClassicHeaderOpen(benchmark::State &state)
{
    ClassicHeader h(double(state.range(0)));
    h.open();
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.open(); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayClassicHeaderOpen)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The paint alone of the shown header (a figure: how much of the opening is the screen's).
void BM_HeaderPaintOnly(benchmark::State &state)
{
    Header h(double(state.range(0)));
    h.open();
    for (auto _ : state)
        benchmark::DoNotOptimize(h.form->grab());
}
BENCHMARK(BM_HeaderPaintOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// What one opening sent (traced after a first opening, so that its statements are kept
// prepared), replayed bare.
void BM_ReplayHeaderOpen(benchmark::State &state)
{
    Header h(double(state.range(0)));
    h.open();
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.open(); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayHeaderOpen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The server's planning and execution of those statements: the floor of any client.
void BM_ServerChildQueries(benchmark::State &state)
{
    Header h(double(state.range(0)));
    h.open();
    const std::vector<bench::Statement> statements = h.childStatements();
    for (auto _ : state) {
        double ms = 0;
        for (const bench::Statement &s : statements)
            ms += bench::serverMilliseconds(g_bare, s);
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_ServerChildQueries)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment(QString::fromUtf8(kFill));
    header::registerHeaderEditors();
    subforms::registerSubForms();
    items::registerItemEditor();
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}

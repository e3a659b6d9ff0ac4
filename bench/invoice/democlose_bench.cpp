// The header's close of the demo's destined NF-e of 300 items (supplier 103, category 3: use and
// consumption, so every item has its DIFAL and its asset rows), on the demo database as the
// scripts make it. The NF-e is imported once through the desk as the user does it ("&Gerar Nota
// Entrada", the entry date and category 3 typed, "&Importar"); the close that runs after the
// save's commit is timed once (`import_close_ms`, from the commit to the header shown). Then the
// document is set open again, and the close button of a header opened on it is timed against
// the statements one such close sent, replayed bare in the same run. Run with the libpq
// environment of a private server (. $NORVA_PG_DIR/env); the demo database is built for the run
// and dropped at the end.

#include "itembench.h"

#include <bench/support/answeringdialogs.h>
#include <bench/support/replay.h>

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/browse/importcontext.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <shell/U_Library.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/xmlimportfactories.h>

#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/ui_driver.h>

#include <QDate>
#include <QElapsedTimer>
#include <QMap>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Every message answered with Yes; NORVA_DEMO_CLOSE_MESSAGES=1 prints them.
class Respostas : public bench::AnsweringDialogs
{
public:
    Respostas() : bench::AnsweringDialogs(ui::ModalResult::Yes) {}
    ui::ModalResult message(ui::MessageKind kind, const QString &text, ui::Buttons buttons,
                            const QString &caption) override
    {
        if (qEnvironmentVariableIntValue("NORVA_DEMO_CLOSE_MESSAGES"))
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return bench::AnsweringDialogs::message(kind, text, buttons, caption);
    }
};

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;
QString g_demo;
double g_nota = 0;
double g_fechamentoDaImportacao = -1;
int g_itens = 0;

/// The demo's NF-e 7801 imported from the desk; the close after the commit timed, in ms.
bool importaDaMesa()
{
    using namespace ui::test;
    TF_Nota_Entrada_Novo *b = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    F_Nota_Entrada_Novo = b;
    showAndActivate(b);
    b->pgPrincipal->setActivePage(b->tsImportacaoXML);
    click(b->btnLocaliza);
    QTableView *t = b->view_ImportacaoXml->tableView();
    const int check = b->view_ImportacaoXml->columnByField(QStringLiteral("check"))->index();
    db::Query *q = b->Q_ImportaXML;
    for (int linha = 0; linha < q->rowCount(); ++linha)
        if (q->valueAt(linha, q->fieldByName(QStringLiteral("NNF")).index()).toInt() == 7801) {
            t->scrollTo(t->model()->index(linha, check));
            clickCheckBox(t, linha, check);
        }
    QElapsedTimer relogio;
    qint64 commit = -1, cabecalho = -1;
    duringModal([&] { click(b->b_importa_nota); },
                {[&] {
                     auto *u = qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(
                         QApplication::activeModalWidget());
                     if (!u)
                         return;
                     typeDate(u->edt_Data, QDate::currentDate());
                     retype(u->edt_CategoriaEntrada, QStringLiteral("3"));
                     pressKey(u->edt_CategoriaEntrada, Qt::Key_Tab);
                     g_itens = u->RxMemoryData->rowCount();
                     relogio.start();
                     g_db->setCommitWatcher([&] {
                         if (commit < 0)
                             commit = relogio.nsecsElapsed();
                     });
                     click(u->B_Grava);
                 },
                 [&] {
                     cabecalho = relogio.nsecsElapsed();
                     g_db->setCommitWatcher({});
                     if (TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo)
                         h->setModalResult(ui::ModalResult::Cancel);
                 }},
                600000);
    g_db->setCommitWatcher({});
    F_Nota_Entrada_Novo = nullptr;
    delete b;
    // the closes that follow are the close button's, not the import's
    browse::importContext().clear();
    g_nota = g_db->value(QStringLiteral("SELECT sequencial_nota_entrada FROM "
                                        "norva_mat.nota_entrada WHERE codigo_empresa = 1 AND "
                                        "nota_entrada = 7801 AND situacao = 'F'"))
                 .toDouble();
    if (g_nota <= 0 || commit < 0 || cabecalho < 0)
        return false;
    g_fechamentoDaImportacao = double(cabecalho - commit) / 1e6;
    return true;
}

void reabre()
{
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = 'A' WHERE "
                                    "sequencial_nota_entrada = %1")
                         .arg(g_nota, 0, 'f', 0),
                     g_demo);
    tests::adminExec(QStringLiteral("VACUUM norva_mat.tributacao_entrada, norva_mat.item_entrada, "
                                    "norva_mat.nota_entrada"),
                     g_demo);
}

void fechada()
{
    if (g_db->value(QStringLiteral("SELECT situacao FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = :n"),
                    {{QStringLiteral("n"), g_nota}})
            .toString() != QLatin1String("F"))
        throw std::runtime_error("the close did not close the document");
}

/// The unified header on the demo's invoice as "&Altera" leaves it, every check in place.
struct Cabecalho : bench::UnifiedHeader
{
    Cabecalho() : bench::UnifiedHeader(*g_db, g_nota, g_itens, ItemChecks::Kept) {}
};

struct Fechamento
{
    std::optional<Cabecalho> h;
    /// A header on the invoice open again, outside the timing.
    void prepara(benchmark::State *state)
    {
        if (state)
            state->PauseTiming();
        h.reset();
        reabre();
        h.emplace();
        if (state)
            state->ResumeTiming();
    }
    void fecha() { h->form->b_conferir_nota->click(); }
    /// What one close sends, traced after a first close so that its statements are kept
    /// prepared; the header closed, the invoice not open again.
    bench::Replay tracaFechamento()
    {
        prepara(nullptr);
        fecha();
        prepara(nullptr);
        bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { fecha(); });
        h.reset();
        return replay;
    }
};

void BM_DemoClose(benchmark::State &state)
{
    Fechamento f;
    for (auto _ : state) {
        f.prepara(&state);
        f.fecha();
    }
    fechada();
    state.counters["items"] = g_itens;
    state.counters["import_close_ms"] = g_fechamentoDaImportacao;
}
BENCHMARK(BM_DemoClose)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// What one close sent, replayed bare on the invoice open again.
void BM_ReplayDemoClose(benchmark::State &state)
{
    Fechamento f;
    const bench::Replay replay = f.tracaFechamento();
    // NORVA_DEMO_CLOSE_LIST=1: how many times the close sends each text (once a run)
    static bool listada = false;
    if (qEnvironmentVariableIntValue("NORVA_DEMO_CLOSE_LIST") && !listada) {
        listada = true;
        QMap<QByteArray, int> vezes;
        for (const QByteArray &t : replay.texts())
            ++vezes[t.simplified().left(160)];
        for (auto it = vezes.cbegin(); it != vezes.cend(); ++it)
            std::fprintf(stderr, "%5d  %s\n", it.value(), it.key().constData());
    }
    for (auto _ : state) {
        state.PauseTiming();
        reabre();
        state.ResumeTiming();
        replay.run();
    }
    fechada();
    state.counters["statements"] = double(replay.statements());
}
BENCHMARK(BM_ReplayDemoClose)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The close and its statements bare in turn, pair after pair: a machine whose speed drifts over
// the minutes of a run (it does, here, by half) moves both sides of a pair alike. `ratio` is the
// median of the pairs' ratios, `close_ms` and `replay_ms` the medians of each side.
void BM_DemoCloseAgainstReplay(benchmark::State &state)
{
    Fechamento f;
    const bench::Replay replay = f.tracaFechamento();
    std::vector<double> fechamentos, replays, razoes;
    QElapsedTimer relogio;
    for (auto _ : state) {
        f.prepara(&state);
        relogio.start();
        f.fecha();
        fechamentos.push_back(double(relogio.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        f.h.reset();
        reabre();
        state.ResumeTiming();
        relogio.start();
        replay.run();
        replays.push_back(double(relogio.nsecsElapsed()) / 1e6);
        razoes.push_back(fechamentos.back() / replays.back());
    }
    fechada();
    auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    state.counters["close_ms"] = mediana(fechamentos);
    state.counters["replay_ms"] = mediana(replays);
    state.counters["ratio"] = mediana(razoes);
    state.counters["ratio_max"] = *std::max_element(razoes.begin(), razoes.end());
}
BENCHMARK(BM_DemoCloseAgainstReplay)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment;
    header::registerHeaderEditors();
    subforms::registerSubForms();
    items::registerItemEditor();
    xmlimport::registerImportForms();
    // the import's and the close's messages answered at once
    ui::setDialogs(std::make_shared<Respostas>());
    g_demo = QStringLiteral("bench_demo_%1").arg(QCoreApplication::applicationPid());
    const QString falha = tests::buildDemoDatabase(g_demo);
    if (!falha.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(falha));
        return 1;
    }
    int rc = 1;
    {
        g_db = tests::openDatabase(g_demo);
        if (importaDaMesa()) {
            g_bare = tests::connectAsHost(g_demo);
            rc = bench::runBenchmarks(argc, argv, g_bare, g_db);
        } else {
            std::fprintf(stderr, "the demo's NF-e 7801 was not imported and closed\n");
            g_db.reset();
        }
    }
    tests::dropDatabase(g_demo);
    return rc;
}

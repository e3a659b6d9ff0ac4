// The title editor's show on a title with 1,000 payment events spread over the five sets of its
// payment history (500 bank payments, 100 of them reversed, each shown as reversed and with its
// reversal; 200 by compensation, a tenth abating a return note; 200 waiting in the workflow), among
// 2,000 other titles with payments of their own: the show sequence as the editor runs it (its
// datasets, lookups and control rules), against the statements it ran sent by a bare libpq loop
// in the same process with the same values and every cell read. Run with
// --benchmark_enable_random_interleaving, with the libpq environment of a private server
// (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at the end.

#include "historicomil.h"

#include <bench/support/benchsupport.h>

#include <invoice/header/context/services/titulopagarhost.h>
#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>
#include <payables/titulopagardetalhesql.h>
#include <payables/titulopagarfactory.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>

#include <QApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;
QString g_usuario;
using benchpayables::Host;
using benchpayables::kChave;

// What the show ran, as the layer sends it: every dataset it left open and its lookups.
std::vector<bench::Statement> statementsOfTheShow(TF_Titulo_Pagar_Detalhe &editor)
{
    std::vector<bench::Statement> out;
    for (db::Query *q : editor.findChildren<db::Query *>(Qt::FindDirectChildrenOnly))
        if (q->isActive())
            out.push_back(bench::statementOf(*q));
    // the modality rows' step re-opens the history twice more
    for (const bench::Statement &s : benchpayables::passoModalidades(editor))
        out.push_back(s);
    namespace dsql = payables::detalhesql;
    const auto lookup = [&](const QString &sql, const char *param = nullptr) {
        db::Query q;
        q.setSql(sql);
        if (param)
            q.paramByName(QString::fromLatin1(param)).setValue(kChave);
        out.push_back(bench::statementOf(q));
    };
    lookup(QString::fromUtf8(dsql::cifrasHistorico), "sequencial_titulo_pagar");
    lookup(QString::fromUtf8(dsql::pedidoCheque), "SEQUENCIAL_TITULO_PAGAR");
    lookup(QString::fromUtf8(dsql::sequencialConversao), "SEQUENCIAL_TITULO_PAGAR");
    lookup(QStringLiteral("SELECT SYSDATE() \"Data\" FROM DUAL"));
    for (const char *coluna : {"CALCULO_FATURAMENTO", "plano_contas_unificado", "MOEDA_NACIONAL",
                               "MOEDA_NACIONAL", "APROVACAO_PAGAMENTO", "utiliza_replicacao_dados"})
        lookup(
            QStringLiteral("SELECT %1 FROM NORVA.CONFIG_NORVA").arg(QString::fromLatin1(coluna)));
    return out;
}

void BM_Exibicao(benchmark::State &state)
{
    Host h(g_usuario);
    TF_Titulo_Pagar_Detalhe &editor = *F_Titulo_Pagar_Detalhe;
    for (auto _ : state) {
        editor.FormShow();
        benchmark::DoNotOptimize(editor.Q_Baixa->recordCount());
    }
    state.counters["historico"] = editor.Q_Baixa->recordCount();
    state.counters["titulo"] =
        editor.MainTable->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asFloat();
}

// The statements of one show, as the layer sent them.
std::vector<bench::Statement> statementsOfOneShow()
{
    Host h(g_usuario);
    F_Titulo_Pagar_Detalhe->FormShow();
    return statementsOfTheShow(*F_Titulo_Pagar_Detalhe);
}

void BM_BareExibicao(benchmark::State &state)
{
    benchpayables::mideBare(state, g_bare, statementsOfOneShow());
}

// The same, each statement prepared once, as the layer keeps a statement it runs again.
void BM_BareExibicaoPrepared(benchmark::State &state)
{
    benchpayables::mideBarePreparado(state, g_bare, statementsOfOneShow(), "bench_exibicao_");
}

BENCHMARK(BM_Exibicao)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareExibicao)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareExibicaoPrepared)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Environment environment(QString::fromUtf8(benchpayables::kHistoricoMilEventos));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    g_usuario = g_db->value(QStringLiteral("SELECT upper(session_user)")).toString();
    benchpayables::permiteTitulos(g_usuario);
    payables::registerTituloPagar();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}

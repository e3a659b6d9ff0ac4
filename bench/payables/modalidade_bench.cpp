// Opening the title editor's "Modalidade Pagamento" tab on the title with 1,000 payment events
// (historicomil.h) and three modality rows: the rows re-opened and their after-open step (today's
// amount less the history's payments outside modalities, the history re-opened whole, the add
// button, the uncovered value shown), in an opening that does not change the title, so nothing
// is saved; against the same statements with the same values sent by a bare libpq loop in the
// same process, every cell read. Run with --benchmark_enable_random_interleaving, with the libpq
// environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template of its
// own, dropped at the end.

#include "historicomil.h"

#include <bench/support/benchsupport.h>

#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>
#include <payables/titulopagardetalhesql.h>
#include <payables/titulopagarfactory.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/pagecontrol.h>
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

const char *kModalidades = R"SQL(
INSERT INTO norva_fin.banco (codigo_banco, nome) VALUES (237, 'BRADESCO'), (341, 'ITAU');
INSERT INTO norva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,
       valor, modalidade_pagamento, codigo_banco_modalidade, descricao_modalidade)
VALUES (1, 1, 1000, '01', 237, 'Crédito Conta Corrente'), (2, 1, 2000, '31', 237, 'Título de Terceiro'),
       (3, 1, 3000, '45', 341, 'PIX');
INSERT INTO norva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, sequencial_titulo_pagar,
       id_titulo_pagar_modalidade, retorno) VALUES (1, 1, 1, 'O'), (2, 1, 2, 'R');
ANALYZE norva_fin.titulo_pagar_modalidade, norva_fin.item_pagamento_eletronico;
)SQL";

// The editor after its show, on the tab, the title not to be changed in this opening.
struct Aba
{
    Host h{g_usuario};
    TF_Titulo_Pagar_Detalhe &editor = *F_Titulo_Pagar_Detalhe;
    Aba()
    {
        editor.FormShow();
        editor.AtivaOuDesativa = false;
        editor.PageControl1->setActivePage(editor.TabSheet4);
    }
};

void BM_AbreAbaModalidade(benchmark::State &state)
{
    Aba aba;
    for (auto _ : state) {
        aba.editor.PageControl1Change();
        benchmark::DoNotOptimize(aba.editor.Q_Titulo_Modalidade->recordCount());
    }
    state.counters["modalidades"] = aba.editor.Q_Titulo_Modalidade->recordCount();
    state.counters["historico"] = aba.editor.Q_Baixa->recordCount();
}

// The statements of one opening, as the layer sent them: the rows, the history filtered and
// whole, the server's date read for each.
std::vector<bench::Statement> statementsOfOneOpening()
{
    Aba aba;
    aba.editor.PageControl1Change();
    std::vector<bench::Statement> out;
    out.push_back(bench::statementOf(*aba.editor.Q_Titulo_Modalidade));
    for (const bench::Statement &s : benchpayables::passoModalidades(aba.editor))
        out.push_back(s);
    return out;
}

void BM_BareAbreAbaModalidade(benchmark::State &state)
{
    benchpayables::mideBare(state, g_bare, statementsOfOneOpening());
}

// The same, each statement prepared once, as the layer keeps a statement it runs again.
void BM_BareAbreAbaModalidadePrepared(benchmark::State &state)
{
    benchpayables::mideBarePreparado(state, g_bare, statementsOfOneOpening(), "bench_modalidade_");
}

BENCHMARK(BM_AbreAbaModalidade)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareAbreAbaModalidade)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareAbreAbaModalidadePrepared)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Environment environment(QString::fromUtf8(benchpayables::kHistoricoMilEventos) +
                                   QString::fromUtf8(kModalidades));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    g_usuario = g_db->value(QStringLiteral("SELECT upper(session_user)")).toString();
    benchpayables::permiteTitulos(g_usuario);
    payables::registerTituloPagar();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}

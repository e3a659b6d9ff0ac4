// The title editor's show on a title with 1,000 payment events spread over the five sets of its
// payment history (500 bank payments, 100 of them reversed, each shown as reversed and with its
// reversal; 200 by compensation, a tenth abating a return note; 200 waiting in the workflow), among
// 2,000 other titles with payments of their own: the show sequence as the editor runs it (its
// datasets, lookups and control rules), against the statements it ran sent by a bare libpq loop
// in the same process with the same values and every cell read. Run with
// --benchmark_enable_random_interleaving, with the libpq environment of a private server
// (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at the end.

#include <bench/support/benchsupport.h>

#include <invoice/header/titulopagarhost.h>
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
constexpr double kChave = 1;

const char *kFill = R"SQL(
INSERT INTO norva.config_norva (moeda_nacional, moeda_estrangeira1, aprovacao_pagamento) VALUES (1, 2, 0);
INSERT INTO norva_fin.indice (codigo_indice, descricao, cifra) VALUES (2, 'DÓLAR', 'US$');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'EMPRESA 1', 1);
INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES (1, 'DUP', 'DUPLICATA');
INSERT INTO norva_fin.agencia (id_agencia, codigo_banco, codigo_agencia) VALUES (1, 237, '1520');
INSERT INTO norva_fin.conta_corrente (sequencial_conta_corrente, id_agencia, numero_conta, codigo_empresa)
VALUES (1, 1, '88012', 1);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa) VALUES (1, 'FORNECEDOR 1', 'J');
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,
       codigo_fornecedor, sequencial_especie_titulo, numero_titulo, origem, data_emissao,
       data_vencimento_original, data_vencimento, valor, codigo_indice, usuario_criacao, situacao_aprovacao)
SELECT g, 1, 1, 1, 1, 'T' || g, 'D', current_date - 300, current_date + 30, current_date + 30,
       1000000, 1, 'BENCH', 'N'
  FROM generate_series(1, 2001) g;
INSERT INTO norva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente,
       codigo_especie_movimento, documento, data, valor, situacao, usuario, data_criacao)
SELECT g, 1, 'TED', CAST(g AS text), current_date - 300 + g % 290, 10, CASE WHEN g % 2 = 0 THEN 'C' END,
       'BENCH', current_date - 300 + g % 290
  FROM generate_series(1, 24500) g;
-- the title's 500 payments (movements 1-500), the others' 19,900 (movements 501-20400)
INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
       sequencial_movimento_bancario, id_titulo_pagar_modalidade, data, codigo_tipo_baixa, valor_bruto,
       juros, multa, desconto, abatimento, valor_liquido, moeda_pagamento, usuario, data_criacao)
SELECT g, CASE WHEN g <= 500 THEN 1 ELSE 2 + g % 2000 END, g, NULL,
       current_date - 300 + g % 290, 'LIQ', 10, 1, 0, 0.5, 0, 10.5, 1, 'BENCH', current_date - 300 + g % 290
  FROM generate_series(1, 20400) g;
-- 100 of the title's payments reversed, each on a movement of its own (20401-20500)
INSERT INTO norva_fin.estorno_pagamento (id_estorno_pagamento, sequencial_movimento_bancario, data, usuario, data_criacao)
SELECT g, 20400 + g, current_date - 5, 'BENCH', current_date - 5 FROM generate_series(1, 100) g;
INSERT INTO norva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_pagamento_titulo)
SELECT g, g * 4 FROM generate_series(1, 100) g;
INSERT INTO norva_mat.nota_devolucao (id_nota_devolucao, numero_nota_saida) SELECT g, 5000 + g FROM generate_series(1, 20) g;
INSERT INTO norva_mat.nota_devolucao_abatimento (id_nota_devolucao_abatimento, id_nota_devolucao, valor)
SELECT g, g, 10 FROM generate_series(1, 20) g;
INSERT INTO norva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data, codigo_tipo_baixa,
       valor_bruto, juros, multa, desconto, abatimento, valor_liquido, id_nota_devolucao_abatimento, usuario, data_criacao)
SELECT g, CASE WHEN g <= 200 THEN 1 ELSE 2 + g % 2000 END, current_date - 200 + g % 190, 'COM', 10, 0, 0, 0, 0, 10,
       CASE WHEN g <= 200 AND g % 10 = 0 THEN g / 10 END, 'BENCH', current_date - 200 + g % 190
  FROM generate_series(1, 4200) g;
INSERT INTO norva_ger.pagamento_fatura_wf (id_pagamento_fatura_wf, sequencial_titulo_pagar, situacao, data,
       codigo_tipo_baixa, valor_bruto, juros, multa, desconto, abatimento, valor_liquido, usuario, data_criacao)
SELECT g, CASE WHEN g <= 200 THEN 1 ELSE 2 + g % 2000 END, CASE WHEN g <= 200 THEN 'P' ELSE 'A' END,
       current_date - 100 + g % 90, 'WF', 10, 0, 0, 0, 0, 10, 'BENCH', current_date - 100 + g % 90
  FROM generate_series(1, 4200) g;
ANALYZE norva_fin.titulo_pagar, norva_fin.movimento_bancario, norva_fin.pagamento_titulo,
        norva_fin.estorno_pagamento, norva_fin.estorno_pagamento_titulo, norva_fin.pagamento_fatura,
        norva_ger.pagamento_fatura_wf, norva_mat.nota_devolucao, norva_mat.nota_devolucao_abatimento;
)SQL";

// A host form as the headers create it, opened on the title and put into edit as the change
// command leaves it; its editor not shown (the show runs its sequence directly).
struct Host
{
    std::unique_ptr<TF_Titulo_Pagar> form{
        dynamic_cast<TF_Titulo_Pagar *>(header::createTituloPagar(nullptr))};
    Host()
    {
        form->Q_Empresa->open();
        db::Query &q = *form->Q_TituloPagar;
        q.paramByName(QStringLiteral("chave")).setValue(kChave);
        q.paramByName(QStringLiteral("empresa")).setValue(0);
        q.paramByName(QStringLiteral("Usuario")).setValue(g_usuario);
        for (const char *estado : {"aberto", "liquidado", "vencido"})
            q.paramByName(QString::fromLatin1(estado)).setValue(QStringLiteral("S"));
        q.open();
        q.edit();
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    }
    ~Host() { form->Q_TituloPagar->cancel(); }
};

// What the show ran, as the layer sends it: every dataset it left open and its lookups.
std::vector<bench::Statement> statementsOfTheShow(TF_Titulo_Pagar_Detalhe &editor)
{
    std::vector<bench::Statement> out;
    for (db::Query *q : editor.findChildren<db::Query *>(Qt::FindDirectChildrenOnly))
        if (q->isActive())
            out.push_back(bench::statementOf(*q));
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
    Host h;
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
    Host h;
    F_Titulo_Pagar_Detalhe->FormShow();
    return statementsOfTheShow(*F_Titulo_Pagar_Detalhe);
}

void BM_BareExibicao(benchmark::State &state)
{
    const std::vector<bench::Statement> statements = statementsOfOneShow();
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const bench::Statement &s : statements)
            rows += bench::readEveryCell(g_bare, s);
    }
    state.counters["comandos"] = double(statements.size());
    state.counters["linhas"] = double(rows);
}

// The same, each statement prepared once, as the layer keeps a statement it runs again.
void BM_BareExibicaoPrepared(benchmark::State &state)
{
    const std::vector<bench::Statement> statements = statementsOfOneShow();
    std::vector<QByteArray> names;
    for (size_t i = 0; i < statements.size(); ++i) {
        names.push_back("bench_exibicao_" + QByteArray::number(qulonglong(i)));
        bench::prepare(g_bare, names.back().constData(), statements[i]);
    }
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (size_t i = 0; i < statements.size(); ++i)
            rows += bench::readEveryCellPrepared(g_bare, names[i].constData(), statements[i]);
    }
    bench::exec(g_bare, "DEALLOCATE ALL");
    state.counters["linhas"] = double(rows);
}

BENCHMARK(BM_Exibicao)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareExibicao)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareExibicaoPrepared)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Environment environment(QString::fromUtf8(kFill));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    g_usuario = g_db->value(QStringLiteral("SELECT upper(session_user)")).toString();
    // the bench login may use the species and sees every title
    tests::adminExec(QStringLiteral("INSERT INTO norva_fin.especie_titulo_usuario "
                                    "(id_especie_titulo, usuario) VALUES (1, '%1');"
                                    "INSERT INTO norva_rh.funcionario (codigo_funcionario, "
                                    "username, visualizar_titulo_pagar) VALUES (1, '%1', 1)")
                         .arg(g_usuario));
    payables::registerTituloPagar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PQfinish(g_bare);
    g_db.reset();
    return 0;
}

// The payables host form's title query Q_TituloPagar over 100,000 titles (10 companies, a third
// settled through bank payments, some half paid or reversed, a quarter seen and approved, a
// twentieth in dollars): opened by one title's key as the header editors open it, and the search
// "Abertos" of one company (open titles not yet due) as the search command runs it, each with its
// open step and every cell read; against the same statement with the same bound values read by a
// bare libpq loop in the same process (sent as the layer sends it, and prepared once), the
// statement alone through a plain db::Query, and the server's own time of it. Run with
// --benchmark_enable_random_interleaving so that neither side always runs second, with the libpq
// environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template of its
// own, dropped at the end.

#include <bench/support/benchsupport.h>

#include <invoice/header/context/services/titulopagarhost.h>
#include <payables/U_Titulo_Pagar.h>
#include <payables/titulopagarfactory.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/ui/checkbox.h>
#include <platform/uidata/dblookupcombobox.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;
QString g_usuario;
double g_chave = 0;

// Dates around the day the database is made: due dates from 200 days back to 199 ahead.
const char *kFill = R"SQL(
INSERT INTO norva.config_norva (moeda_nacional, moeda_estrangeira1) VALUES (1, 2);
INSERT INTO norva_fin.indice (codigo_indice, descricao, mascara, cifra) VALUES (2, 'DÓLAR', ',0.00', 'US$');
INSERT INTO norva_fin.cotacao (codigo_indice, data, valor)
SELECT 2, current_date - d, 5 + d / 1000.0 FROM generate_series(0, 400) d;
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, codigo_indice)
SELECT e, 'EMPRESA ' || e, 1 FROM generate_series(1, 10) e;
INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao)
VALUES (1, 'DUP', 'DUPLICATA'), (2, 'TIT', 'TÍTULO'), (3, 'BOL', 'BOLETO');
INSERT INTO norva_fin.banco (codigo_banco, nome) VALUES (1, 'BANCO DO BRASIL'), (237, 'BRADESCO'), (341, 'ITAÚ');
INSERT INTO norva_fin.agencia (id_agencia, codigo_banco, codigo_agencia) VALUES (1, 1, '2811'), (2, 237, '1520');
INSERT INTO norva_fin.conta_corrente (sequencial_conta_corrente, id_agencia, numero_conta, codigo_empresa)
VALUES (1, 1, '45021', 1), (2, 2, '88012', 1);
INSERT INTO norva_fin.especie_movimento (codigo_especie_movimento, descricao, tipo) VALUES ('TED', 'TED', 'D');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc, tipo_pessoa, id_entidade,
       codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente)
SELECT f, 'FORNECEDOR ' || f, 'F' || f, lpad(CAST(f AS text), 14, '0'), 'J', f, 237, '1520', '3', CAST(f AS text), '1'
  FROM generate_series(1, 2000) f;
INSERT INTO norva_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido,
       codigo_banco, agencia, digito_agencia, conta, digito_conta, tipo_pessoa_favorecido)
SELECT f, f, f + 1, 341, 4410, '0', 30000 + f, '2', 'J' FROM generate_series(1, 2000, 10) f;
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
       codigo_favorecido, id_conta_corrente_entidade, sequencial_especie_titulo, numero_titulo, numero_titulo_banco,
       origem, data_emissao, data_vencimento_original, data_vencimento, valor, codigo_indice, multa, mora_diaria,
       juros_multa, juros_mora, valor_juros, desconto, tipo_desconto, desconto_diario, abatimento, despesas,
       valor_documento, valor_carteira, taxa_boleto, modalidade_pagamento, observacao, usuario_criacao,
       codigo_usuario, situacao_aprovacao, valor_pago, codigo_banco)
SELECT g, 1 + g % 10, 1 + g % 10, 1 + g % 2000,
       CASE WHEN g % 50 = 1 THEN 2 + g % 2000 END, CASE WHEN g % 50 = 1 THEN 1 + (g % 2000) - (g % 2000) % 10 END,
       1 + g % 3, g || '/1', '.', 'M', current_date - 230 + g % 400, current_date - 200 + g % 400,
       current_date - 200 + g % 400, 100 + g % 9000, CASE WHEN g % 20 = 0 THEN 2 ELSE 1 END, 2, 0.1, 0, 0, 0, 0,
       'P', 0, 0, 0, 0, 0, 0, '00', 'TÍTULO ' || g, 'BENCH', 0,
       CASE WHEN g % 4 = 0 THEN 'A' ELSE 'N' END, 0, CASE WHEN g % 7 = 0 THEN 237 END
  FROM generate_series(1, 100000) g;
-- a third settled by one payment; a fifth of the others half paid, one in twenty of those reversed
INSERT INTO norva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente,
       codigo_especie_movimento, documento, data, valor, situacao, usuario, data_criacao)
SELECT t.sequencial_titulo_pagar, 1 + t.sequencial_titulo_pagar % 2, 'TED', CAST(t.sequencial_titulo_pagar AS text),
       least(t.data_vencimento, current_date - 1), CASE WHEN t.sequencial_titulo_pagar % 3 = 0 THEN t.valor ELSE round(t.valor / 2, 2) END,
       'C', 'BENCH', least(t.data_vencimento, current_date - 1)
  FROM norva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar % 3 = 0 OR t.sequencial_titulo_pagar % 5 = 1;
INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
       sequencial_movimento_bancario, data, codigo_tipo_baixa, valor_bruto, juros, multa, desconto, abatimento,
       valor_liquido, moeda_pagamento, valor_cotacao, usuario, data_criacao)
SELECT m.sequencial_movimento_bancario, m.sequencial_movimento_bancario, m.sequencial_movimento_bancario, m.data,
       'LIQ', m.valor, 0, 0, 0, 0, m.valor, t.codigo_indice, 1, 'BENCH', m.data
  FROM norva_fin.movimento_bancario m
  JOIN norva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = m.sequencial_movimento_bancario;
UPDATE norva_fin.titulo_pagar t SET data_baixa = p.data, valor_pago = p.valor_liquido, usuario_baixa = 'BENCH'
  FROM norva_fin.pagamento_titulo p
 WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND t.sequencial_titulo_pagar % 3 = 0;
INSERT INTO norva_fin.estorno_pagamento (id_estorno_pagamento, data, usuario)
SELECT p.sequencial_pagamento_titulo, p.data + 1, 'BENCH'
  FROM norva_fin.pagamento_titulo p WHERE p.sequencial_pagamento_titulo % 100 = 1;
INSERT INTO norva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_pagamento_titulo)
SELECT id_estorno_pagamento, id_estorno_pagamento FROM norva_fin.estorno_pagamento;
INSERT INTO norva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data)
SELECT t.sequencial_titulo_pagar, a.tipo, 'BENCH', t.data_emissao + a.dias * interval '1 day'
  FROM norva_fin.titulo_pagar t CROSS JOIN (VALUES ('V', 1), ('A', 2)) a(tipo, dias)
 WHERE t.sequencial_titulo_pagar % 4 = 0;
INSERT INTO norva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,
       codigo_banco_modalidade, modalidade_pagamento, descricao_modalidade, valor)
SELECT g, g, 237, '01', 'CRÉDITO EM CONTA', 100 + g % 9000 FROM generate_series(2, 100000, 6) g;
INSERT INTO norva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, sequencial_titulo_pagar,
       id_titulo_pagar_modalidade, retorno)
SELECT g, g, g, CASE WHEN g % 4 = 0 THEN 'O' END FROM generate_series(2, 100000, 6) g;
INSERT INTO norva_fin.contrato_cambio (id_contrato_cambio, sequencial_titulo_pagar, numero_contrato, valor_cambio)
SELECT g, g, 'CC' || g, 5.1 FROM generate_series(20, 100000, 200) g;
SELECT setval('norva_fin.sq_titulo_pagar', 100000);
ANALYZE norva.config_norva, norva_fin.cotacao, norva_fis.empresa, norva_mat.fornecedor, norva_fin.conta_corrente_entidade,
        norva_fin.titulo_pagar, norva_fin.movimento_bancario, norva_fin.pagamento_titulo, norva_fin.estorno_pagamento,
        norva_fin.estorno_pagamento_titulo, norva_fin.titulo_pagar_aprovacao, norva_fin.titulo_pagar_modalidade,
        norva_fin.item_pagamento_eletronico, norva_fin.contrato_cambio;
)SQL";

// Every value of every row of an open query; the number of rows.
size_t readEveryCell(db::Query &q)
{
    size_t rows = 0;
    for (q.first(); !q.eof(); q.next(), ++rows)
        for (int col = 0; col < q.fieldCount(); ++col) {
            QVariant v = q.field(col).value();
            benchmark::DoNotOptimize(v);
        }
    return rows;
}

// A host form as the headers create it, its company list open.
struct Host
{
    std::unique_ptr<TF_Titulo_Pagar> form{
        dynamic_cast<TF_Titulo_Pagar *>(header::createTituloPagar(nullptr))};
    Host() { form->Q_Empresa->open(); }
    db::Query &q() { return *form->Q_TituloPagar; }
};

// The header editors' opening on one title: key, all companies, the user, every state.
size_t porChave(Host &h)
{
    db::Query &q = h.q();
    q.close();
    q.paramByName(QStringLiteral("chave")).setValue(g_chave);
    q.paramByName(QStringLiteral("empresa")).setValue(0);
    q.paramByName(QStringLiteral("Usuario")).setValue(g_usuario);
    q.paramByName(QStringLiteral("aberto")).setValue(QStringLiteral("S"));
    q.paramByName(QStringLiteral("liquidado")).setValue(QStringLiteral("S"));
    q.paramByName(QStringLiteral("vencido")).setValue(QStringLiteral("S"));
    q.open();
    return readEveryCell(q);
}

// The search command with company 1 and only "Abertos" checked.
size_t abertos(Host &h)
{
    h.form->Combo_Empresa->setKeyValue(1);
    h.form->CheckBox1->setChecked(true);
    h.form->CheckBox2->setChecked(false);
    h.form->CheckBox3->setChecked(false);
    h.form->CheckBox4->setChecked(false);
    h.form->B_PesquisaClick();
    return readEveryCell(h.q());
}

using Step = size_t (*)(Host &);

void host(benchmark::State &state, Step step)
{
    Host h;
    size_t rows = step(h);
    for (auto _ : state)
        rows = step(h);
    state.counters["rows"] = double(rows);
}

// The statement as the step left it (text and bound values) through a plain Query of the layer:
// close, open and every value read, without the host's open step.
void statementQuery(benchmark::State &state, Step step)
{
    Host h;
    step(h);
    db::Query q(*g_db);
    q.setSql(h.q().sql().text());
    for (const QString &name : q.params().names()) {
        const db::Param &from = h.q().paramByName(name);
        db::Param &to = q.paramByName(name);
        to.setDataType(from.dataType());
        to.setValue(from.value());
    }
    size_t rows = 0;
    for (auto _ : state) {
        q.close();
        q.open();
        rows = readEveryCell(q);
    }
    state.counters["rows"] = double(rows);
}

void bare(benchmark::State &state, Step step)
{
    Host h;
    step(h);
    const bench::Statement b = bench::statementOf(h.q());
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCell(g_bare, b);
    state.counters["rows"] = double(rows);
}

void barePrepared(benchmark::State &state, Step step)
{
    Host h;
    step(h);
    const bench::Statement b = bench::statementOf(h.q());
    bench::prepare(g_bare, "bench_prepared", b);
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCellPrepared(g_bare, "bench_prepared", b);
    bench::exec(g_bare, "DEALLOCATE bench_prepared");
    state.counters["rows"] = double(rows);
}

void server(benchmark::State &state, Step step)
{
    Host h;
    step(h);
    const bench::Statement b = bench::statementOf(h.q());
    for (auto _ : state)
        state.SetIterationTime(bench::serverMilliseconds(g_bare, b) / 1000);
}

void BM_PorChave(benchmark::State &state)
{
    host(state, porChave);
}
void BM_PorChaveStatementQuery(benchmark::State &state)
{
    statementQuery(state, porChave);
}
void BM_BarePorChave(benchmark::State &state)
{
    bare(state, porChave);
}
void BM_BarePorChavePrepared(benchmark::State &state)
{
    barePrepared(state, porChave);
}
void BM_ServerPorChave(benchmark::State &state)
{
    server(state, porChave);
}
void BM_Abertos(benchmark::State &state)
{
    host(state, abertos);
}
void BM_AbertosStatementQuery(benchmark::State &state)
{
    statementQuery(state, abertos);
}
void BM_BareAbertos(benchmark::State &state)
{
    bare(state, abertos);
}
void BM_BareAbertosPrepared(benchmark::State &state)
{
    barePrepared(state, abertos);
}
void BM_ServerAbertos(benchmark::State &state)
{
    server(state, abertos);
}

BENCHMARK(BM_PorChave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PorChaveStatementQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BarePorChave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BarePorChavePrepared)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ServerPorChave)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_Abertos)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_AbertosStatementQuery)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareAbertos)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareAbertosPrepared)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ServerAbertos)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Environment environment(QString::fromUtf8(kFill));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    g_usuario = g_db->value(QStringLiteral("SELECT upper(session_user)")).toString();
    // the bench login may use every species and sees every title
    tests::adminExec(
        QStringLiteral("INSERT INTO norva_fin.especie_titulo_usuario (id_especie_titulo,"
                       " usuario) SELECT sequencial_especie_titulo, '%1' FROM"
                       " norva_fin.especie_titulo;"
                       "INSERT INTO norva_rh.funcionario (codigo_funcionario, username,"
                       " visualizar_titulo_pagar) VALUES (1, '%1', 1)")
            .arg(g_usuario));
    payables::registerTituloPagar();
    // a seen and approved title, half paid
    g_chave = 77756;
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}

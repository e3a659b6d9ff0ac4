// The contract lookup of the unified header (the supplier's contracts with the value pending for
// the document) over 100,000 payable titles of 2,000 contracts and 50,000 documents, a quarter of
// the titles held by a document: the statement opened through the layer with its values bound and
// every cell read, against the same statement read by a bare libpq loop, as it is and prepared
// once, in the same run. Run with the libpq environment of a private server
// (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at the end.

#include <bench/support/benchsupport.h>

#include <invoice/header/contracts/contratossql.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Suppliers 1..100; contract c of supplier c % 100 + 1; titles t of contract t % 2000 + 1, every
// seventh settled; documents 1..50,000, document d holding title 2d (a quarter of the titles).
const char *kFill = R"SQL(
INSERT INTO norva_fin.tipo_contrato (id_tipo_contrato, descricao, tipo) VALUES (1, 'ALUGUEL', 'DP');
INSERT INTO norva_fin.contrato (id_contrato, descricao, id_tipo_contrato, codigo_fornecedor)
SELECT c, 'Contrato ' || c, 1, c % 100 + 1 FROM generate_series(1, 2000) c;
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, valor,
       data_vencimento, id_contrato, data_baixa)
SELECT t, 1, CAST(t AS varchar), 100 + t % 50, current_date + t % 365, t % 2000 + 1,
       CASE WHEN t % 7 = 0 THEN current_date END
  FROM generate_series(1, 100000) t;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie,
       situacao, codigo_fornecedor, data_entrada, sequencial_titulo_pagar)
SELECT d, 1, d, '1', 'A', d % 100 + 1, current_date, 2 * d FROM generate_series(1, 50000) d;
ANALYZE norva_fin.contrato, norva_fin.titulo_pagar, norva_mat.nota_entrada;
)SQL";

const QString kPesquisa = QString::fromUtf8(header::contratossql::PesquisaContrato);

// Supplier 7's lookup from document 77.
void bind(db::Query &q)
{
    q.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(77.0);
    q.paramByName(QStringLiteral("codigo_fornecedor")).setValue(7.0);
}

// The server's own time of the statement: the floor of any client.
void BM_ServerContractLookup(benchmark::State &state)
{
    db::Query q(*g_db);
    q.setSql(kPesquisa);
    bind(q);
    const bench::Statement b = bench::statementOf(q);
    double ms = 0;
    for (auto _ : state)
        ms = bench::serverMilliseconds(g_bare, b);
    state.counters["server_ms"] = ms;
}

} // namespace

int main(int argc, char **argv)
{
    bench::registerLookupSides("ContractLookup", {kPesquisa, bind}, "bench_contrato", g_db, g_bare);
    benchmark::RegisterBenchmark("BM_ServerContractLookup", BM_ServerContractLookup)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    return bench::runStatementBenchmarks(argc, argv, QString::fromUtf8(kFill), g_db, g_bare);
}

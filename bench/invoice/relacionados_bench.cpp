// The related documents of a document opened as the headers open them (the list of eight parts
// bound to the document's key), on a document with 500 references (250 incoming documents, 150
// outgoing notes, 50 typed producer notes, 50 CT-e) among 100,000 documents and 100,000 outgoing
// notes; and a load list of 300 free invoices referenced as the row's save does (its notes read,
// one insert each, in one transaction, rolled back); each against the same statements with the
// same values sent by a bare libpq loop, in the same run. Run with the libpq environment of a
// private server
// (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at the end.

#include <bench/support/benchsupport.h>

#include <invoice/header/context/headersql.h>
#include <invoice/header/related/relacionadossql.h>

#include <platform/db/database.h>
#include <platform/db/param.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QLocale>

namespace {

// The layer's session and the bare libpq session. Both stay empty until main opens them, and each
// pair of benchmarks times the same statement on one and then the other, so no benchmark may run
// before main has set both.
std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Ids are laid out so that the parts don't overlap. Document 1 owns references 1 to 500, the bulk
// ones run from 1001 to 41000 on documents 10 to 2010, and the sequence is moved to 1000000, past
// them all. Document 2 gets no reference, which leaves it free for the insert benchmarks. Ordinary
// notes get load list s / 20, at most 5000, so lists 9000 and 9001 hold just notes 90001 to 90300:
// 270 on the first and, for numbers ending in 0, 30 on the second.
const char *kFill = R"SQL(
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf)
SELECT c, 'CLIENTE ' || c, lpad(CAST(c AS text), 14, '0'), 'MS' FROM generate_series(1, 500) c;
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf)
SELECT f, 'FORNECEDOR ' || f, lpad(CAST(f + 1000 AS text), 14, '0'), 'MS' FROM generate_series(1, 500) f;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
       situacao, codigo_fornecedor, data_emissao, data_entrada, valor_total, chave_acesso_nfe)
SELECT k, 1, k, '1', 'NFE', 'A', 1 + k % 500, current_date - k % 300, current_date - k % 300, k,
       lpad(CAST(k AS text), 44, '0')
  FROM generate_series(1, 100000) k;
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie, situacao,
       codigo_cliente, sequencial_romaneio, valor_total, data_saida)
SELECT s, 1, s, '1', 'NFE', 'A', 1 + s % 500, s / 20, s, current_date - s % 300 FROM generate_series(1, 100000) s;
INSERT INTO norva_fis.cte (id_cte, codigo_empresa, chave_cte, numero_documento, serie, valor_cte)
SELECT c, 1, lpad(CAST(c AS text), 44, '0'), c, '1', c FROM generate_series(1, 1000) c;
-- document 1's references, and 20 for each of 2,000 other documents
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada,
       nota_entrada_relacionada, tipo)
SELECT r, 1, 1000 + r, 'E' FROM generate_series(1, 250) r;
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada,
       nota_saida_relacionada, tipo, sequencial_romaneio)
SELECT 250 + r, 1, 5000 + r, 'S', (5000 + r) / 20 FROM generate_series(1, 150) r;
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada, tipo,
       np_especie, np_numero_nota_fiscal_produtor, np_serie, np_data_emissao, valor_rateio)
SELECT 400 + r, 1, 'P', 'NFP', r, '1', current_date, 10 FROM generate_series(1, 50) r;
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada, tipo, id_cte)
SELECT 450 + r, 1, 'C', r FROM generate_series(1, 50) r;
-- load list 9000 with 300 free invoices (a tenth of them on its transhipment child 9001)
INSERT INTO norva_ven.romaneio (sequencial_romaneio, sequencial_romaneio_mestre, transbordo_carga)
VALUES (9000, NULL, 0), (9001, 9000, 1);
UPDATE norva_mat.nota_saida SET sequencial_romaneio = CASE WHEN sequencial_nota_saida % 10 = 0
       THEN 9001 ELSE 9000 END WHERE sequencial_nota_saida BETWEEN 90001 AND 90300;
SELECT setval('norva_mat.sq_nota_entrada_documentos', 1000000);
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada,
       nota_entrada_relacionada, tipo)
SELECT 1000 + r, 10 + r / 20, 20000 + r, 'E' FROM generate_series(1, 40000) r;
ANALYZE;
)SQL";

// Gives the open, bare and prepared benchmarks the same text and the same key, document 1, so that
// their times can be compared. The query comes back bound but not opened, and the caller owns it.
std::unique_ptr<db::Query> lista()
{
    auto q = std::make_unique<db::Query>(*g_db);
    q->setSql(QString::fromUtf8(header::sql::q_DocumentosRelacionados));
    q->paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(1.0);
    return q;
}

void BM_AbreDocumentosRelacionados(benchmark::State &state)
{
    std::unique_ptr<db::Query> q = lista();
    for (auto _ : state) {
        // Closed first so that each pass runs the statement again instead of finding the query
        // already open.
        q->close();
        q->open();
    }
    state.counters["rows"] = double(q->rowCount());
}
// Wall time is measured because most of the wait is for the server, which the CPU time of this
// process would not show.
BENCHMARK(BM_AbreDocumentosRelacionados)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareDocumentosRelacionados(benchmark::State &state)
{
    std::unique_ptr<db::Query> q = lista();
    // The text, types and values are taken from the bound query once, outside the timed loop, so
    // the loop measures just the bare execution and the reading of the cells.
    const bench::Statement s = bench::statementOf(*q);
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCell(g_bare, s);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareDocumentosRelacionados)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareDocumentosRelacionadosPrepared(benchmark::State &state)
{
    std::unique_ptr<db::Query> q = lista();
    const bench::Statement s = bench::statementOf(*q);
    // Prepared before the loop, so parsing is left out of the time, unlike in the benchmark above.
    bench::prepare(g_bare, "bench_relacionados", s);
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCellPrepared(g_bare, "bench_relacionados", s);
    // The library may call this function several times while it settles the iteration count, and
    // PostgreSQL rejects a second prepare under a name still in use on the session.
    bench::exec(g_bare, "DEALLOCATE ALL");
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareDocumentosRelacionadosPrepared)->Unit(benchmark::kMillisecond)->UseRealTime();

// The notes of load list 9000 for document 2, then one reference inserted per note, in one
// transaction rolled back at the end of each iteration.
void BM_RelacionaRomaneio(benchmark::State &state)
{
    db::Query notas(*g_db);
    notas.setSql(QString::fromUtf8(header::relacionadossql::NotasDoRomaneio));
    db::Query insere(*g_db);
    insere.setSql(QString::fromUtf8(header::sql::Q_InsereNotasRomaneioRef));
    size_t rows = 0;
    for (auto _ : state) {
        // The reads and inserts share one transaction, whose rollback leaves document 2 without
        // references, so the next iteration starts from the same data.
        g_db->startTransaction();
        notas.close();
        notas.paramByName(QStringLiteral("sequencial_romaneio")).setValue(9000.0);
        notas.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(2.0);
        notas.open();
        // Reset in each iteration so that the counter shows the notes of one pass, not their sum
        // over the run.
        rows = 0;
        for (notas.first(); !notas.eof(); notas.next()) {
            // The load list is taken from the note's row and not from the 9000 bound above,
            // because a tenth of the notes belong to the child list 9001.
            insere.setParamValues(
                {{QStringLiteral("sequencial_nota_entrada"), 2.0},
                 {QStringLiteral("sequencial_nota_saida"),
                  notas.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).value()},
                 {QStringLiteral("sequencial_romaneio"),
                  notas.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).value()}});
            insere.execSql();
            ++rows;
        }
        g_db->rollback();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RelacionaRomaneio)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareRelacionaRomaneio(benchmark::State &state)
{
    db::Query notas(*g_db);
    notas.setSql(QString::fromUtf8(header::relacionadossql::NotasDoRomaneio));
    notas.paramByName(QStringLiteral("sequencial_romaneio")).setValue(9000.0);
    notas.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(2.0);
    const bench::Statement lista = bench::statementOf(notas);
    db::Query insere(*g_db);
    insere.setSql(QString::fromUtf8(header::sql::Q_InsereNotasRomaneioRef));
    // 111111 and 222222 are marks that the loop below looks for among the bound values, so it need
    // not know in which position the layer puts each parameter. They must differ from each other
    // and from the document's key, 2.
    insere.setParamValues({{QStringLiteral("sequencial_nota_entrada"), 2.0},
                           {QStringLiteral("sequencial_nota_saida"), 111111.0},
                           {QStringLiteral("sequencial_romaneio"), 222222.0}});
    bench::Statement uma = bench::statementOf(insere);
    bench::prepare(g_bare, "bench_insere_romaneio", uma);
    size_t rows = 0;
    for (auto _ : state) {
        bench::exec(g_bare, "BEGIN");
        // libpq takes the values as an array of pointers. These point into lista, which outlives
        // the call.
        std::vector<const char *> daLista;
        for (const QByteArray &v : lista.values)
            daLista.push_back(v.constData());
        // The last argument, 0, asks for results as text, so the cells can be passed on as text
        // parameters of the insert.
        PGresult *r = PQexecParams(g_bare, lista.sql.constData(), int(lista.values.size()),
                                   lista.types.data(), daLista.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            qFatal("%s", PQresultErrorMessage(r));
        std::vector<const char *> valores(uma.values.size());
        rows = size_t(PQntuples(r));
        for (int i = 0; i < PQntuples(r); ++i) {
            // the note and its load list where the layer bound them
            std::vector<QByteArray> v = uma.values;
            // v is a fresh copy for each note, since replacing the marks destroys them. For note
            // 90010, "111111" becomes "90010" and "222222" becomes "9001", while "2" stays. The
            // note must be the first column of the list and its load list the second.
            for (size_t k = 0; k < v.size(); ++k) {
                if (v[k] == "111111")
                    v[k] = PQgetvalue(r, i, 0);
                else if (v[k] == "222222")
                    v[k] = PQgetvalue(r, i, 1);
                // Taken after the replacement, which may move the bytes, and valid only until v
                // ends with this pass, so the insert has to run within it.
                valores[k] = v[k].constData();
            }
            PGresult *ins = PQexecPrepared(g_bare, "bench_insere_romaneio", int(valores.size()),
                                           valores.data(), nullptr, nullptr, 0);
            bench::check(ins);
        }
        PQclear(r);
        // Undoes the inserts as the layer's benchmark does, so both sides repeat the same work on
        // the same rows.
        bench::exec(g_bare, "ROLLBACK");
    }
    bench::exec(g_bare, "DEALLOCATE ALL");
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareRelacionaRomaneio)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Set before the application is built, because Qt picks its platform plugin at that point;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Built with the rows of kFill before either session is opened, and kept in a local of main so
    // that it lasts until the benchmarks have finished.
    bench::Environment environment(QString::fromUtf8(kFill));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}

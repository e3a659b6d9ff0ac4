// A load list of 200 outgoing documents related to an incoming document by the related-documents
// sub-form's save ("&Novo" on the outgoing tab with only the load list typed: the category and
// other-document checks, the available documents read, one insert each, in one unit), among
// 20,000 outgoing documents and 20,000 references of other documents; against the same check and
// insert statements with the same values sent by a bare libpq loop in one transaction, in the
// same run. The rows are deleted between iterations, outside the timing. Run with the libpq
// environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template of its
// own, dropped at the end.

#include <bench/support/benchsupport.h>

#include <invoice/subforms/U_Nota_Entrada_Detalhe_Documentos_Novo.h>
#include <invoice/subforms/documentossql.h>
#include <tests/invoice/neutralheadercontext.h>

#include <platform/db/database.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/pagecontrol.h>

#include <tests/support/db_environment.h>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QLocale>

namespace {

namespace docsql = subforms::documentossql;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

constexpr double kDocumento = 2;
constexpr int kRomaneio = 9000;

// Document 2 of a category that does not allow an outgoing document on two incoming ones; load
// list 9000 holds outgoing documents 19801 to 20000.
const char *kFill = R"SQL(
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, ativa,
       permite_relacionar_romaneio)
VALUES (7100, 'Compra', 1, 0);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf)
SELECT c, 'CLIENTE ' || c, lpad(CAST(c AS text), 14, '0'), 'MS' FROM generate_series(1, 500) c;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie,
       especie, situacao, codigo_fornecedor, sequencial_categoria_entrada)
SELECT k, 1, k, '1', 'NFE', 'A', NULL, 7100 FROM generate_series(1, 2000) k;
INSERT INTO norva_ven.romaneio (sequencial_romaneio) SELECT r FROM generate_series(1, 1000) r;
INSERT INTO norva_ven.romaneio (sequencial_romaneio) VALUES (9000);
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie,
       situacao, codigo_cliente, sequencial_romaneio)
SELECT s, 1, s, '1', 'NFE', 'A', 1 + s % 500, CASE WHEN s > 19800 THEN 9000 ELSE s / 20 END
  FROM generate_series(1, 20000) s;
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada,
       nota_saida_relacionada)
SELECT r, 10 + r / 20, r FROM generate_series(1, 19800) r;
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada,
       nota_entrada_relacionada)
SELECT 20000 + r, 10 + r / 20, 1 + r % 2000 FROM generate_series(1, 200) r;
SELECT setval('norva_mat.sq_nota_entrada_documentos', 1000000);
ANALYZE;
)SQL";

/// The header the sub-form reads: document 2 and its category.
class Cabecalho : public ui::Form, public tests::NeutralHeaderContext
{
public:
    Cabecalho() : ui::Form(nullptr, QStringLiteral("F_Nota_Entrada_Detalhe_Novo"))
    {
        m_nota = new db::Query(*g_db, this);
        m_nota->setSql(
            QStringLiteral("SELECT sequencial_nota_entrada, sequencial_categoria_entrada "
                           "FROM norva_mat.nota_entrada WHERE "
                           "sequencial_nota_entrada = :chave"));
        m_nota->paramByName(QStringLiteral("chave")).setValue(kDocumento);
        m_nota->open();
    }
    ui::Form *headerForm() override { return this; }
    db::Query *documento() override { return m_nota; }
    db::DataSource *dsDocumento() override { return nullptr; }
    header::HeaderFields &fields() override { return m_fields; }
    ui::DBEdit *noteDiscountEdit() override { return nullptr; }

private:
    db::Query *m_nota;
    header::HeaderFields m_fields;
};

void apagaReferencias()
{
    bench::exec(g_bare, "DELETE FROM norva_mat.nota_entrada_documentos WHERE "
                        "sequencial_nota_entrada = 2");
}

void BM_RelacionaRomaneio(benchmark::State &state)
{
    Cabecalho cabecalho;
    TF_Nota_Entrada_Detalhe_Documentos_Novo form(cabecalho);
    form.pc_Notas->setActivePage(form.ts_nota_saida);
    for (auto _ : state) {
        state.PauseTiming();
        apagaReferencias();
        form.edt_romaneio_ns->setText(QString::number(kRomaneio));
        state.ResumeTiming();
        form.GravaDocumento(false);
    }
    const QVariant linhas =
        g_db->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada_documentos WHERE "
                                   "sequencial_nota_entrada = 2"));
    apagaReferencias();
    state.counters["rows"] = linhas.toDouble();
}
BENCHMARK(BM_RelacionaRomaneio)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The statement the layer sends for sql with binds, prepared on the bare session as name.
bench::Statement preparado(const char *name, const char *sql, const db::Binds &binds)
{
    db::Query q(*g_db);
    q.setSql(QString::fromUtf8(sql));
    q.setParamValues(binds);
    bench::Statement s = bench::statementOf(q);
    bench::prepare(g_bare, name, s);
    return s;
}

PGresult *executa(const char *name, const bench::Statement &s)
{
    std::vector<const char *> valores;
    for (const QByteArray &v : s.values)
        valores.push_back(v.isNull() ? nullptr : v.constData());
    PGresult *r =
        PQexecPrepared(g_bare, name, int(valores.size()), valores.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        qFatal("%s", PQresultErrorMessage(r));
    return r;
}

void BM_BareRelacionaRomaneio(benchmark::State &state)
{
    const db::Binds lista{{QStringLiteral("sequencial_romaneio"), kRomaneio},
                          {QStringLiteral("sequencial_nota_entrada"), kDocumento}};
    const bench::Statement categoria =
        preparado("bench_categoria", docsql::PermiteRelacionarRomaneio,
                  {{QStringLiteral("sequencial_categoria_entrada"), 7100.0}});
    const bench::Statement lancado = preparado("bench_lancado", docsql::RomaneioLancado, lista);
    const bench::Statement saidas = preparado("bench_saidas", docsql::SaidasDoRomaneio, lista);
    bench::Statement insere = preparado("bench_insere", docsql::InsereDocumento,
                                        {{QStringLiteral("sequencial_nota_entrada"), kDocumento},
                                         {QStringLiteral("nota_entrada_relacionada"), 0},
                                         {QStringLiteral("nota_saida_relacionada"), 111111.0}});
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        apagaReferencias();
        state.ResumeTiming();
        bench::exec(g_bare, "BEGIN");
        PQclear(executa("bench_categoria", categoria));
        PQclear(executa("bench_lancado", lancado));
        PGresult *r = executa("bench_saidas", saidas);
        rows = size_t(PQntuples(r));
        for (int i = 0; i < PQntuples(r); ++i) {
            bench::Statement uma = insere;
            for (QByteArray &v : uma.values)
                if (v == "111111")
                    v = PQgetvalue(r, i, 0);
            PQclear(executa("bench_insere", uma));
        }
        PQclear(r);
        bench::exec(g_bare, "COMMIT");
    }
    apagaReferencias();
    bench::exec(g_bare, "DEALLOCATE ALL");
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareRelacionaRomaneio)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment(QString::fromUtf8(kFill));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}

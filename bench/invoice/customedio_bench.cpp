// The unit-cost re-posts of an imported document of 300 items on the unified header
// (atualizaDadosCustoMedioUnitario inside one unit, as the close runs it): the items opened twice,
// the first item's situations read, and for every item the item editor's unit cost (the note's
// category and its complement chain both ways) and its post (apply, the delete of the automatic
// tax lines and their regeneration); against the same statements with the same values sent by a
// bare libpq loop between BEGIN and COMMIT, in the same run. The item checks that run before each
// post are left out of both sides, as in the item post benchmark (they are the checks', not the
// re-posts'). Run with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in
// a clone of the template of its own, dropped at the end.

#include "itembench.h"

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/browse/notaentradasql.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/distribution/rateiosql.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/items/itemeventssql.h>
#include <invoice/header/totals/totaissql.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemfactory.h>
#include <invoice/items/itemvaloressql.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <stdexcept>

namespace {

constexpr double kDoc = 300;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 300, imported, with 300 items of a taxed ICMS situation over ten CFOPs and their
// automatic tax lines; each item's unit cost already what the re-post computes (15).
const char *kFill = R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria, ativa_nota_entrada_unificada, compra_grade) VALUES (1, 1, 0);
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais) VALUES (1, 'Frigorífico Um', 'MS', 1);
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (1, '55', 'NF-e');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario)
VALUES (1, 'Compra', 0);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf) VALUES (10, 'FORNECEDOR', '12345678000195', 'MS');
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'Central');
INSERT INTO norva_mat.material (codigo_material, nome) SELECT 1000 + m, 'Material ' || m FROM generate_series(1, 300) m;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) SELECT 1000 + m, 1, 1 FROM generate_series(1, 300) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       importada, id_modelo_documento_efd)
VALUES (300, 1, 300, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 45000, 45000, 1, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       codigo_natureza_operacao, codigo_situacao_tributaria, base_calculo_icms, icms, valor_icms_nfe)
SELECT 300000 + i, 300, 1000 + i, 1, 10, 10, 10, 15, 15, 150, 150, 1101 + i % 10, '000', 150, 12, 18
  FROM generate_series(1, 300) i;
CALL pkg_tributacao_entrada.gera_tributacao_item(300);
ANALYZE;
)SQL";

// The unified header on the document (bench::UnifiedHeader).
struct Header : bench::UnifiedHeader
{
    Header() : bench::UnifiedHeader(*g_db, kDoc) {}
    /// The re-posts as the close runs them: inside one unit.
    void reposts()
    {
        db::SaveScope unit(items.database());
        form->atualizaDadosCustoMedioUnitario();
        unit.commit();
    }
    /// The modify statement of the current item, bound as the update object binds it.
    bench::Statement modifyStatement() { return bench::itemModifyStatement(*g_db, items); }
};

bench::Statement statement(const char *sql, const QVariantMap &binds)
{
    return bench::boundStatement(*g_db, sql, binds);
}

// Every post deletes and writes the document's automatic lines: their dead rows are vacuumed
// before each run outside the timing, as the server's own vacuum would.
void vacuum(benchmark::State &state)
{
    state.PauseTiming();
    tests::adminExec(QStringLiteral("VACUUM norva_mat.tributacao_entrada, norva_mat.item_entrada"));
    state.ResumeTiming();
}

void BM_CustoMedioUnitario(benchmark::State &state)
{
    Header h;
    for (auto _ : state) {
        vacuum(state);
        h.reposts();
    }
    state.counters["items"] = double(h.items.rowCount());
}
BENCHMARK(BM_CustoMedioUnitario)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The same statements bare (`--list` prints the layer's): the items twice, the situations, the
// document's sums of the items and its update, the delete of the automatic lines and the
// regeneration, the sums again; per item the category, the two complement reads and the two
// configuration reads of the post; the document's sums, lines and sums again; one transaction.
void BM_BareCustoMedioUnitarioStatements(benchmark::State &state)
{
    std::vector<bench::Statement> statements;
    {
        Header h;
        const bench::Statement itens = bench::statementOf(h.items);
        statements.push_back(itens);
        h.items.first();
        statements.push_back(
            statement(header::rateiosql::RecalculaCustoMedio,
                      {{QStringLiteral("situacao_ipi"),
                        h.items.fieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).value()},
                       {QStringLiteral("situacao_icms"),
                        h.items.fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).value()},
                       {QStringLiteral("situacao_pis_cofins"),
                        h.items.fieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).value()}}));
        statements.push_back(itens);
        const QVariantMap nota{{QStringLiteral("empresa"), 1.0},
                               {QStringLiteral("sequencial_nota_entrada"), kDoc},
                               {QStringLiteral("devolucao"), 0.0},
                               {QStringLiteral("cli_for"), 10.0}};
        const bench::Statement categoria{
            "SELECT nvl(Devolucao,0) FROM Norva_Mat.Categoria_Nota_Entrada WHERE "
            "Sequencial_Categoria_Entrada = 1",
            {},
            {}};
        const bench::Statement complemento = statement(items::valoressql::Q_NF_Complementar, nota);
        const bench::Statement origem = statement(items::valoressql::Q_NF_Origem, nota);
        const bench::Statement apaga =
            statement(header::itemeventssql::ApagaTributacaoAutomatica,
                      {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), kDoc}});
        const bench::Statement gera =
            statement("CALL pkg_tributacao_entrada.gera_tributacao_item(:nota)",
                      {{QStringLiteral("nota"), kDoc}});
        const bench::Statement somas = statement(
            header::totaissql::SomaItens, {{QStringLiteral("sequencial_nota_entrada"), kDoc}});
        const bench::Statement documento =
            bench::rowModifyStatement(*g_db, browse::notaEntradaModifySql(), h.data.notaEntrada());
        // the document's sums of the items, its tax lines made again and the sums again, once
        // before the first re-post (the document's update with them) and once after the last
        for (const bench::Statement *s : {&somas, &documento, &apaga, &gera, &somas})
            statements.push_back(*s);
        // an item whose cost comes out as stored is not written again
        for (h.items.first(); !h.items.eof(); h.items.next()) {
            statements.push_back(categoria);
            statements.push_back(complemento);
            statements.push_back(origem);
            statements.push_back({"SELECT compra_grade FROM NORVA.CONFIG_NORVA", {}, {}});
            statements.push_back({"SELECT Data_Sistema_Custo_NE FROM NORVA.CONFIG_NORVA", {}, {}});
        }
        for (const bench::Statement *s : {&somas, &apaga, &gera, &somas})
            statements.push_back(*s);
    }
    for (auto _ : state) {
        vacuum(state);
        bench::exec(g_bare, "BEGIN");
        bench::sendAll(g_bare, statements);
        bench::exec(g_bare, "COMMIT");
    }
    state.counters["statements"] = double(statements.size());
}
BENCHMARK(BM_BareCustoMedioUnitarioStatements)->Unit(benchmark::kMillisecond)->MinTime(5.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, kFill, g_db, g_bare, [] {
        // The statements one run sends, each text with how often it ran.
        Header h;
        tests::StatementTrace trace(*g_db);
        h.reposts();
        const QList<QByteArray> statements = trace.statements();
        QMap<QByteArray, int> times;
        for (const QByteArray &s : statements)
            ++times[s.simplified().left(100)];
        std::printf("%lld statements\n", static_cast<long long>(statements.size()));
        for (auto it = times.cbegin(); it != times.cend(); ++it)
            std::printf("%5d  %s\n", it.value(), it.key().constData());
    });
}

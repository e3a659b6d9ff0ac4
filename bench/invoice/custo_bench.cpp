// The cost-line editor's commitment lookup under the unified chart over a chart of 20,000 accounts
// of the company (200 summing accounts, 19,800 posting ones, each numbered as a financial
// commitment of an expense group) for a document that relates 50 others, whose 5,000 cost lines
// post to a quarter of the accounts (restriction 1): the statement opened through the layer with
// its values bound and every cell read, against the same statement read by a bare libpq loop, as
// it is and prepared once, in the same run. Run with the libpq environment of a private server
// (. $NORVA_PG_DIR/env); works in a clone of the template of its own.

#include <bench/support/benchsupport.h>

#include <invoice/subforms/custoeditorsql.h>

#include <platform/db/database.h>
#include <platform/db/param.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <benchmark/benchmark.h>

namespace {

// Accounts 1..200 sum accounts 201..20000 (account c under c % 200 + 1); account c is numbered
// 100000 + c. Document 1 relates documents 1001..1050; their lines post to every fourth posting
// account.
const char *kFill = R"SQL(
INSERT INTO norva_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) VALUES (1, 'DESPESAS', 'D');
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao,
       possui_centro_custo, codigo_conta_contabil_pai, ativa, classificacao, codigo_grupo_empenho)
SELECT c, 1, 100000 + c, 'CONTA ' || c, 1, CASE WHEN c > 200 THEN c % 200 + 1 END, 1, '3.' || c, 1
  FROM generate_series(1, 20000) c;
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro,
       codigo_grupo_empenho)
SELECT 100000 + c, 'CONTA ' || c, 1, 1, 1 FROM generate_series(1, 20000) c;
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada,
       nota_entrada_relacionada, tipo)
SELECT d, 1, 1000 + d, 'E' FROM generate_series(1, 50) d;
INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada,
       codigo_empenho, codigo_conta_contabil, valor, origem)
SELECT l, 1000 + l % 50 + 1, 100000 + 200 + l, 200 + l, 10, 'M' FROM generate_series(4, 19800, 4) l;
ANALYZE norva_fis.conta_contabil, norva_ger.empenho, norva_ger.grupo_empenho,
        norva_mat.nota_entrada_documentos, norva_mat.nota_entrada_custo;
)SQL";

} // namespace

int main(int argc, char **argv)
{
    // Document 1 of company 1, which references documents.
    return bench::runLookupBenchmarks(
        argc, argv, QString::fromUtf8(kFill), "CommitmentLookup",
        {subforms::custosql::empenhos(true, false),
         [](db::Query &q) {
             q.paramByName(QStringLiteral("codigo_empresa")).setValue(1.0);
             q.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(1.0);
             q.paramByName(QStringLiteral("referenciada")).setValue(1.0);
         }},
        "bench_empenho");
}

// The order-link editor's order lookup over 2,000 open orders of one supplier family (a head
// office and four branches, three lines each, half of them in a currency, every fourth with a
// quotation's payment condition) among 20,000 orders of 100 other suppliers: the statement opened
// through the layer with its values bound and every cell read, against the same statement read by
// a bare libpq loop, as it is and prepared once, in the same run. Run with the libpq environment of
// a private server (. $NORVA_PG_DIR/env); works in a clone of the template of its own.

#include <bench/support/benchsupport.h>

#include <invoice/header/orders/ordenssql.h>

#include <platform/db/database.h>
#include <platform/db/param.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

// Suppliers 1..5 of the family of head office 10000000000100 (1 is it), 6..105 others.
// Orders 1..2000 of the family (supplier o % 5 + 1), 2001..22000 of the others; every order of
// company 1 with three open lines; odd orders in index 2 (a rate), every fourth of a process with a
// quotation.
const char *kFill = R"SQL(
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, cgc_matriz)
SELECT f, 'F' || f, CASE WHEN f = 1 THEN '10000000000100' ELSE lpad(CAST(f AS varchar), 14, '0') END,
       CASE WHEN f BETWEEN 2 AND 5 THEN '10000000000100' END
  FROM generate_series(1, 105) f;
INSERT INTO norva_fin.indice (codigo_indice, descricao) VALUES (2, 'DOLAR');
INSERT INTO norva_fin.cotacao (codigo_indice, data, valor) VALUES (2, current_date - 30, 5.2);
INSERT INTO norva_mat.grupo (codigo_grupo, descricao, codigo_familia) VALUES (1, 'G', 1);
INSERT INTO norva_mat.material (codigo_material, nome, codigo_grupo, codigo_familia)
SELECT m, 'M' || m, 1, 1 FROM generate_series(1, 30) m;
INSERT INTO norva_mat.condicao_pagamento_compra VALUES (1, '30/60/90 DIAS');
INSERT INTO norva_mat.processo_compra (ano_processo, numero_processo)
SELECT 2026, o FROM generate_series(4, 22000, 4) o;
INSERT INTO norva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
SELECT o, 2026, o FROM generate_series(4, 22000, 4) o;
INSERT INTO norva_mat.cotacao_compra_fornecedor
SELECT o, o, CASE WHEN o <= 2000 THEN o % 5 + 1 ELSE o % 100 + 6 END, 1
  FROM generate_series(4, 22000, 4) o;
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem,
       codigo_fornecedor, data_emissao, codigo_indice, enviada, aprovado, codigo_empresa,
       valor_total, previsao_entrega, ano_processo, numero_processo)
SELECT 2026, o, 'OC' || o, CASE WHEN o <= 2000 THEN o % 5 + 1 ELSE o % 100 + 6 END,
       current_date - o % 60, 1 + o % 2, 1, 'S', 1, 1000 + o, current_date + o % 20 - 10,
       CASE WHEN o % 4 = 0 THEN 2026 END, CASE WHEN o % 4 = 0 THEN o END
  FROM generate_series(1, 22000) o;
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material,
       quantidade, quantidade_recebida, valor_unitario, valor_total, aprovado)
SELECT 2026, o, (o + l) % 30 + 1, 10, l, 12.5, 125, 1
  FROM generate_series(1, 22000) o, generate_series(0, 2) l;
ANALYZE norva_mat.fornecedor, norva_mat.ordem_compra, norva_mat.item_compra, norva_mat.material,
        norva_mat.grupo, norva_mat.cotacao_compra, norva_mat.cotacao_compra_fornecedor,
        norva_mat.processo_compra, norva_fin.indice, norva_fin.cotacao;
)SQL";

} // namespace

int main(int argc, char **argv)
{
    // A document of branch 3 (its head office named), company 1, emitted today.
    return bench::runLookupBenchmarks(
        argc, argv, QString::fromUtf8(kFill), "OrderLookup",
        {QString::fromUtf8(header::ordenssql::PesquisaOrdemCompra),
         [](db::Query &q) {
             q.paramByName(QStringLiteral("fornecedor")).setValue(QStringLiteral("10000000000100"));
             q.paramByName(QStringLiteral("data_emissao"))
                 .setValue(QDateTime(QDate::currentDate(), QTime()));
             q.paramByName(QStringLiteral("codigo_empresa")).setValue(1.0);
         }},
        "bench_ordem");
}

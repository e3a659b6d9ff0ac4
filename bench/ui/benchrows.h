#pragma once

// The rows the grid benchmarks read: 100,000 of a number, a text, a numeric, a flag and a
// timestamp, on the benchmark's own database.

#include <platform/db/database.h>
#include <platform/uidata/gridtableview.h>

#include <QString>

#include <memory>

inline const QString kSql = QStringLiteral(
    "SELECT g AS codigo, 'FORNECEDOR ' || g AS nome, CAST(g * 1.5 AS numeric(12,2)) AS valor, "
    "CASE WHEN g % 2 = 0 THEN 'S' ELSE 'N' END AS ativo, "
    "CAST(TIMESTAMP '2026-01-01' + g * INTERVAL '1 minute' AS timestamp(0)) AS data "
    "FROM generate_series(1, 100000) g");

/// Connected by main before the benchmarks run.
inline std::unique_ptr<db::Database> g_db;

/// The five columns of those rows, with their captions and widths.
inline void addBenchColumns(ui::GridTableView &view)
{
    view.createColumn(QStringLiteral("c1"), QStringLiteral("codigo"), QStringLiteral("Código"), 80);
    view.createColumn(QStringLiteral("c2"), QStringLiteral("nome"), QStringLiteral("Nome"), 250);
    view.createColumn(QStringLiteral("c3"), QStringLiteral("valor"), QStringLiteral("Valor"), 120);
    view.createColumn(QStringLiteral("c4"), QStringLiteral("ativo"), QStringLiteral("Ativo"), 50);
    view.createColumn(QStringLiteral("c5"), QStringLiteral("data"), QStringLiteral("Data"), 150);
}

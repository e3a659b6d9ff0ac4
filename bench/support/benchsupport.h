#pragma once

// What the benchmarks share: the binary's database (a clone of the template, dropped at the end),
// sessions on it, and the bare libpq side's tools: a reader of every cell, the server's own time
// of a statement.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace benchmark {
class State;
}

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
typedef unsigned int Oid;

namespace db {
class Database;
class Query;
} // namespace db

namespace bench {

/// The binary's database: tests::DbEnvironment's clone of the template, fixture (if any) run in it
/// as the schema owner; dropped when this goes. Sessions: tests::openDatabase (the layer),
/// bench::bareSession (libpq).
class Environment
{
public:
    explicit Environment(const QString &fixture = {});
    ~Environment();
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;
};

/// Runs the benchmarks the command line chooses, then closes the bare session and the layer's.
int runBenchmarks(int &argc, char **argv, PGconn *bare, std::unique_ptr<db::Database> &layer);

/// A libpq session of the test login with the role NORVA_USER set, as the host leaves it.
PGconn *bareSession();

/// Runs sql (no parameters); ends the binary on an error.
void exec(PGconn *c, const char *sql);
/// Ends the binary unless r succeeded; clears it.
void check(PGresult *r);

/// A statement with its `$n` values as text and their types (0: the server decides).
struct Statement
{
    QByteArray sql;
    std::vector<QByteArray> values;
    std::vector<Oid> types;
};

/// The statement and values the layer sends for q as it stands (its parameters as bound now).
Statement statementOf(db::Query &q);

/// Sends s with PQexecParams and reads every cell of the result, each converted straight to the
/// type the layer gives it (double, int, QString, QDateTime, bool, QByteArray) and dropped; no rows
/// are kept. The number of rows.
size_t readEveryCell(PGconn *c, const Statement &s);

/// Sends a sync point on c (in pipeline mode) and reads every result up to it; ends the binary
/// on an error.
void readPipeline(PGconn *c);

/// Every cell of r converted as readEveryCell converts it; r is kept. The number of rows.
size_t decodeEveryCell(const PGresult *r);

/// Prepares s on c under name; ends the binary on an error.
void prepare(PGconn *c, const char *name, const Statement &s);
/// readEveryCell of the statement prepared under name, with s's values.
size_t readEveryCellPrepared(PGconn *c, const char *name, const Statement &s);

/// The server's planning + execution time of s in milliseconds (EXPLAIN (ANALYZE, TIMING OFF)):
/// the floor of any client, the rows never leave the server.
double serverMilliseconds(PGconn *c, const Statement &s);

// The three sides of a lookup statement, each iteration a whole run, the rows counted in "rows".
/// The layer: q closed, opened, and every field of every row read.
void timeQueryWalk(benchmark::State &state, db::Query &q);
/// The bare statement of q by PQexecParams, every cell read.
void timeBareWalk(benchmark::State &state, PGconn *c, db::Query &q);
/// The same prepared once under name (deallocated at the end).
void timeBarePreparedWalk(benchmark::State &state, PGconn *c, db::Query &q, const char *name);

} // namespace bench

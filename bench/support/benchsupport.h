#pragma once

// What the benchmarks share: the binary's database (a clone of the template, dropped at the end),
// sessions on it, and the bare libpq side's tools: a reader of every cell, the server's own time
// of a statement.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace benchmark {
class State;
namespace internal {
class Benchmark;
}
} // namespace benchmark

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

/// Runs the benchmarks the command line chooses.
void runChosenBenchmarks(int &argc, char **argv);
/// Runs the benchmarks the command line chooses, then closes the bare session and the layer's.
int runBenchmarks(int &argc, char **argv, PGconn *bare, std::unique_ptr<db::Database> &layer);

/// The binary's database filled by fill, db (the layer's session) and bare (the bare side's)
/// open while run runs; both closed before the database is dropped.
void runOnDatabase(const QString &fill, std::unique_ptr<db::Database> &db, PGconn *&bare,
                   const std::function<void()> &run);

/// The main of a benchmark of statements alone (no screens): Qt's core application, then the
/// benchmarks the command line chooses run on the database filled by fill (runOnDatabase).
int runStatementBenchmarks(int argc, char **argv, const QString &fill,
                           std::unique_ptr<db::Database> &db, PGconn *&bare);

/// rows after the rows every benchmark of an incoming document stands on: the unified
/// configuration (audit log on, no grade purchases), Brazil (country 1), company 1 "Frigorífico
/// Um" of MS, the NF-e model 1 ("55"), purchase category 1 (no user permission), supplier 10 of
/// MS (tax id 12345678000195) and company 1's warehouse 1. A benchmark's own rows may change them.
QString onDocumentBaseRows(const char *rows);

/// The process's resident memory now, in bytes (VmRSS of /proc/self/status; -1 when unread).
qint64 residentBytes();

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

/// A lookup statement: its text and the values bind gives a query of it.
struct Lookup
{
    QString sql;
    std::function<void(db::Query &)> bind;
};
/// Registers the three sides of lookup on layer and bare, read when they run: BM_<name>
/// (timeQueryWalk), BM_Bare<name> (timeBareWalk) and BM_Bare<name>Prepared (timeBarePreparedWalk
/// under preparedName), in milliseconds for at least 2 s each.
void registerLookupSides(const char *name, const Lookup &lookup, const char *preparedName,
                         const std::unique_ptr<db::Database> &layer, PGconn *const &bare);

/// The main of a lookup benchmark: registerLookupSides on sessions of its own, then
/// runStatementBenchmarks on the database filled by fill.
int runLookupBenchmarks(int argc, char **argv, const QString &fill, const char *name,
                        const Lookup &lookup, const char *preparedName);

/// The settings of a benchmark whose iteration is one whole run of a screen's work (Apply it):
/// milliseconds, at least 2 s, the wall clock.
void wholeRuns(benchmark::internal::Benchmark *b);

/// Each iteration sends statements, prepared once (deallocated at the end), every cell read as
/// readEveryCellPrepared reads it. The rows of the last iteration.
size_t timeBarePrepared(benchmark::State &state, PGconn *c,
                        const std::vector<Statement> &statements);

} // namespace bench

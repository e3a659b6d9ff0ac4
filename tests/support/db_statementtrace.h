#pragma once

#include <QByteArray>
#include <QList>

#include <cstdio>

namespace db {
class Database;
}

namespace tests {

/// One statement a session ran, as its Bind (or simple Query) message carried it.
struct TracedStatement
{
    /// The text it was parsed from (named statements kept prepared included).
    QByteArray text;
    /// The parameter types of its Parse (0: the server's choice), its values (null: NULL) and
    /// their formats (0 text, 1 binary; one for all or one each, as sent), and the result's.
    QList<unsigned int> types;
    QList<QByteArray> values;
    QList<int> formats;
    int resultFormat = 0;
    /// Sent as a simple Query (no parameters, not prepared).
    bool simple = false;
    /// The round trip it went in (the syncs before it; a simple Query is one of its own).
    int roundTrip = 0;
};

/// The statements a session runs while the trace lives, read from libpq's trace: one entry per
/// Bind or simple Query, in the order they ran.
class StatementTrace
{
public:
    explicit StatementTrace(db::Database &database);
    ~StatementTrace();
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    /// Stops the trace (at the first call) and gives the texts of the bound statements in the
    /// order they ran.
    QList<QByteArray> statements();
    /// Stops the trace and gives every statement with its values, simple queries included.
    const QList<TracedStatement> &run();
    /// How many of the bound statements contain fragment.
    int count(const QByteArray &fragment);

private:
    void stop();
    db::Database &m_database;
    char *m_buffer = nullptr;
    size_t m_size = 0;
    FILE *m_file = nullptr;
    QList<TracedStatement> m_run;
};

} // namespace tests

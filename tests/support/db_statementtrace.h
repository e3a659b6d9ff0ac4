#pragma once

#include <QByteArray>
#include <QList>

#include <cstdio>

namespace db {
class Database;
}

namespace tests {

/// The statements a session runs while the trace lives, read from libpq's trace: one entry per
/// Bind, each the text it was parsed from (named statements kept prepared included).
class StatementTrace
{
public:
    explicit StatementTrace(db::Database &database);
    ~StatementTrace();
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    /// Stops the trace (at the first call) and gives the texts in the order they ran.
    QList<QByteArray> statements();
    /// How many of them contain fragment.
    int count(const QByteArray &fragment);

private:
    void stop();
    db::Database &m_database;
    char *m_buffer = nullptr;
    size_t m_size = 0;
    FILE *m_file = nullptr;
    QList<QByteArray> m_statements;
};

} // namespace tests

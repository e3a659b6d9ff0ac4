#pragma once

// Internal to platform/db: the statements a session runs again, kept prepared on the server.

#include "statementtext.h"

#include <QByteArray>
#include <QHash>

#include <libpq-fe.h>

#include <cstddef>
#include <vector>

namespace db::detail {

/// One session's statements (SQL text and parameter types) that ran more than once, prepared on
/// the server under names of their own so that running them again skips parsing and planning.
/// Only queries and data changes (SELECT, WITH, VALUES, TABLE, INSERT, UPDATE, DELETE) are kept.
/// Bounded, in two parts: a statement run again once prepared is held among the proven ones
/// (at most kProven, the least recently used of them going back to the others when one more
/// comes); when a new one needs a place, the least recently used of the others is freed. So a
/// stretch of texts run only twice each (a screen opened and closed) does not free the ones a
/// session runs again and again (an import's after each import).
class StatementCache
{
public:
    static constexpr std::size_t kPrepared = 256; // statements kept prepared per session
    static constexpr std::size_t kProven = 192;   // of them, at most so many proven
    static constexpr std::size_t kSeen = 1024;    // texts remembered after a single run
    static_assert(kProven < kPrepared);

    /// An entry: the text and its parameters' types, found by the text's hash made once.
    struct Key
    {
        QByteArray sql;
        QByteArray types; // the parameters' type oids, as bytes
        std::size_t hash = 0;
        bool operator==(const Key &o) const
        {
            return hash == o.hash && types == o.types && sql == o.sql;
        }
        friend std::size_t qHash(const Key &k, std::size_t seed = 0) { return k.hash ^ seed; }
    };

    /// How to send one statement.
    struct Use
    {
        Key key;              // the statement's entry
        QByteArray name;      // empty: send it unprepared
        bool prepare = false; // prepare it under name first
    };

    /// The cache of the session of conn (one per connection, whichever Database uses it).
    static StatementCache &of(PGconn *conn);
    /// Forgets the cache of conn (the connection closes or is handed back).
    static void drop(PGconn *conn);

    /// Forgets everything when conn is not the session the cache was filled on (another handle,
    /// or the same handle made again: another server process).
    void follow(PGconn *conn);
    /// Counts one run of sql with those parameter types and tells how to send it.
    Use use(const StatementText &sql, const Oid *types, int count);
    /// How to send a statement its caller prepares at its first run anyway (an apply of cached
    /// updates): under the name it is kept by, prepared first when the server does not hold it.
    /// An empty name when it cannot be kept (no query or data change; too many freed and not
    /// yet gone): the caller prepares it under a name of its own.
    Use keep(const StatementText &sql, const Oid *types, int count);
    /// The server holds the statement of use (its prepare succeeded). One the cache let go
    /// meanwhile is freed with the next takeDeallocations().
    void prepared(const Use &use);
    /// The server's statement of key no longer fits (its tables changed): freed, so that its
    /// next run prepares it again.
    void forget(const Key &key);
    /// The server holds none of them any more (DEALLOCATE ALL or DISCARD ran on the session).
    void clear();
    /// "DEALLOCATE ..." for the statements freed since the last call (empty when none); sent
    /// by the caller outside a transaction.
    QByteArray takeDeallocations();
    /// A statement prepared outside the cache that could not be freed yet (its transaction
    /// failed): freed with the next takeDeallocations().
    void freeLater(const QByteArray &name) { m_freed.push_back(name); }

    std::size_t preparedCount() const { return m_prepared; }

    /// True for the statements kept: the first word, blanks, comments and parentheses skipped,
    /// is a query or a data change.
    static bool keeps(const QByteArray &sql);

private:
    struct Entry
    {
        QByteArray name;
        bool prepared = false;
        bool proven = false; // run again once prepared
        quint64 lastUse = 0;
    };
    static Key probeOf(const StatementText &sql, const Oid *types, int count);
    Use find(const StatementText &sql, const Oid *types, int count, bool atOnce);
    void prove(Entry &e);
    void evictOldest();
    void release(Entry &e);

    QHash<Key, Entry> m_entries;
    std::vector<QByteArray> m_freed; // names prepared on the server and no longer wanted
    std::size_t m_prepared = 0;
    std::size_t m_proven = 0;
    quint64 m_clock = 0;
    quint64 m_serial = 0;
    PGconn *m_conn = nullptr;
    int m_backend = 0;
};

} // namespace db::detail

#pragma once

// Internal to platform/db: commands sent in libpq's pipeline mode and their results read back.

#include "statement.h"

#include <libpq-fe.h>

#include <cstddef>
#include <functional>
#include <source_location>

namespace db::detail {

/// Pipeline mode on one connection for the lifetime of the object: commands are queued, sync()
/// sends them with a sync point and reads every result up to it, in the order sent. Leaving
/// (leave() or the destructor) drains what is still pending, so on every path the connection
/// takes plain calls again.
class Pipeline
{
public:
    /// Enters pipeline mode; isOpen() tells whether libpq did.
    explicit Pipeline(PGconn *conn);
    ~Pipeline();
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    bool isOpen() const { return m_open; }

    /// Queue one command each. False when it could not be queued: the pipeline is broken and
    /// nothing more is sent.
    bool send(const char *sql);
    bool send(const QByteArray &sql, const Binder &binds);
    bool sendPrepare(const char *name, const QByteArray &sql, int count, const Oid *types);
    bool sendPrepared(const char *name, const Binder &binds);
    bool sendDescribePrepared(const char *name);

    /// Commands queued since the last sync.
    std::size_t queued() const { return m_queued; }

    using ResultHandler = std::function<void(std::size_t index, Result result)>;
    /// Sends a sync point and reads the results up to it: onResult gets each command's result
    /// (aborted ones too) with the command's position since the previous sync. False when the
    /// pipeline is broken; after a failed send the commands queued before it are still read.
    bool sync(const ResultHandler &onResult);
    /// The two halves of sync: the sync point sent (with everything queued before it), the
    /// server working on them while the caller does something else; then their results read.
    bool sendSync();
    bool readSync(const ResultHandler &onResult);

    /// A command or sync could not be sent, or the results ended before the sync point.
    bool isBroken() const { return m_broken; }

    /// Leaves pipeline mode, first reading to a sync point whatever is still pending.
    void leave();

    /// Throws the Error of a broken pipeline: libpq's text from when it broke (the lost
    /// connection's own text when the server is gone).
    [[noreturn]] void raiseBroken(const QString &sql, std::source_location loc) const;

private:
    bool queuedIf(int ok);
    void markBroken();
    bool readToSync(std::size_t count, const ResultHandler *onResult);

    PGconn *m_conn;
    bool m_open = false;
    bool m_broken = false;
    std::size_t m_queued = 0; // commands sent since the last sync point
    std::size_t m_synced = 0; // commands before the sync point sent and not read yet
    int m_syncsPending = 0;   // sync points sent and not yet read
    QString m_brokenText;
};

} // namespace db::detail

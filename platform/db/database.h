#pragma once

#include "types.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <source_location>
#include <vector>

typedef struct pg_conn PGconn;

namespace db {

class Query;
class Params;

/// Values for the thin helpers, by parameter name (letter case ignored; ":1" is "1").
using Binds = QVariantMap;

/// One database session: an own connection made from a NAME=VALUE parameter list, or an adopted
/// PGconn* of the host. Queries find it by name (Database::byName, letter case ignored) or are
/// constructed with it.
///
/// Statements outside an explicit transaction commit on their own (autocommit). Inside an open
/// transaction every statement runs under a savepoint, so a failed statement leaves the
/// transaction usable (as in Oracle).
class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(QObject *parent = nullptr);
    /// Closes every dataset opened on it; closes an own connection (never an adopted one).
    ~Database() override;

    /// The name queries use to find this database ("Data_Base").
    const QString &databaseName() const { return m_name; }
    void setDatabaseName(const QString &name) { m_name = name; }
    /// The first live database of that name (letter case ignored), or nullptr.
    static Database *byName(const QString &name);

    // --- parameters and own connection ---
    /// The parameter list: lines "SERVER NAME=...", "USER NAME=...", "PASSWORD=..." and others.
    const QStringList &params() const { return m_params; }
    /// @throw UsageError while connected (the list is replaceable only while inactive).
    void setParams(const QStringList &params);
    /// The value of a NAME=VALUE line (name letter case ignored); empty when missing.
    QString param(const QString &name) const;

    /// Runs after an own connection is made (never after attachHandle). May throw: the
    /// connection is then closed again and the error passes on.
    std::function<void(Database &)> afterConnect;

    /// Connects from the parameter list: "SERVER NAME" is a connection URI or conninfo target
    /// without user and password (passed as dbname with expand_dbname), "USER NAME" the user,
    /// "PASSWORD" the password (none: libpq's password file). Then runs afterConnect.
    /// @throw Error (the server's text, never the password) when the connection fails.
    void open(std::source_location loc = std::source_location::current());
    /// Closes the own connection (detaches an adopted one without closing it) and every dataset.
    void close();
    /// False when inactive and after the connection was lost. An own lost connection is made
    /// again on its next use (unless a transaction or save unit was open on it); an adopted one
    /// stays lost until the host restores it.
    bool isConnected() const;

    /// A separate connection from typed credentials (re-login): connects this inactive database
    /// with server, user and password without storing them, runs afterConnect, and reports
    /// success. On failure errorMessage gets the server's text.
    bool login(const QString &server, const QString &user, const QString &password,
               QString *errorMessage = nullptr);

    // --- adopted handle ---
    /// Adopts the host's open connection; runs no set-up statement. The handle is never closed
    /// by this layer. @throw UsageError when already connected (a lost handle may be replaced).
    void attachHandle(PGconn *handle);
    /// Forgets the adopted handle (left open) and returns it; the database is inactive after.
    PGconn *detachHandle();
    PGconn *handle() const { return m_conn; }
    bool ownsHandle() const { return m_owned; }

    // --- transactions ---
    /// @throw UsageError when a transaction is already open; Error from the server.
    void startTransaction(std::source_location loc = std::source_location::current());
    /// As startTransaction, but BEGIN waits for the next statement: a Batch sends it in its own
    /// round trip, any other statement sends it alone first. Nothing sent, nothing to commit or
    /// roll back. A lost connection is made again first, as startTransaction does.
    void
    startTransactionWithNextStatement(std::source_location loc = std::source_location::current());
    void commit(std::source_location loc = std::source_location::current());
    void rollback(std::source_location loc = std::source_location::current());
    /// From the server's transaction status (open or failed transaction block).
    bool inTransaction() const;
    /// Depth of nested SaveScopes (0 = none).
    int saveScopeDepth() const { return m_scopeDepth; }

    // --- datasets ---
    QList<Query *> dataSets() const;
    /// Closes every dataset opened on this database.
    void closeDataSets();

    // --- thin helpers (bound parameters, never spliced values) ---
    /// Exactly one row with one column. @throw UsageError on any other shape; Error.
    [[nodiscard]] QVariant value(const QString &sql, const Binds &binds = {},
                                 std::source_location loc = std::source_location::current());
    /// The first row (column name -> value; at most one row allowed), or nothing.
    /// @throw UsageError when more than one row comes back; Error.
    [[nodiscard]] std::optional<QVariantMap>
    optionalRow(const QString &sql, const Binds &binds = {},
                std::source_location loc = std::source_location::current());
    /// The first row of any number (column name -> value), or nothing.
    /// @throw UsageError when the statement returns no rows; Error.
    [[nodiscard]] std::optional<QVariantMap>
    firstRow(const QString &sql, const Binds &binds = {},
             std::source_location loc = std::source_location::current());
    /// A statement that returns no rows; the number of rows affected.
    /// @throw UsageError when rows come back; Error.
    int exec(const QString &sql, const Binds &binds = {},
             std::source_location loc = std::source_location::current());
    /// The first column of the first row, Null when no row comes back (a column of a one-row
    /// table, read without a dataset). @throw UsageError when the statement returns no rows; Error.
    [[nodiscard]] QVariant firstValue(const QString &sql, const Binds &binds = {},
                                      std::source_location loc = std::source_location::current());

    /// Runs a statement block: statements separated by semicolons (CALL, SELECT, DO, DML ...).
    /// Each statement is known by its first words, comments and blanks skipped. COMMIT, END,
    /// COMMIT WORK / TRANSACTION / AND [NO] CHAIN is the block's own commit: outside a SaveScope it
    /// commits the session (everything pending, as Oracle does); inside one it is left to the
    /// scope's owner. Inside a SaveScope a block holding ROLLBACK, ABORT, SAVEPOINT, RELEASE,
    /// BEGIN, START TRANSACTION, SET TRANSACTION, PREPARE TRANSACTION or another COMMIT form is
    /// refused whole (UsageError, nothing run). Without COMMIT the block runs in the open
    /// transaction (or autocommits). Parameters are bound by name in each statement; OUT/INOUT
    /// values of a CALL are read back into params. @throw Error of the failing statement (the
    /// statements before it stay).
    void runBlock(const QString &sql, Params *params = nullptr,
                  std::source_location loc = std::source_location::current());
    void runBlock(const QString &sql, const Binds &binds,
                  std::source_location loc = std::source_location::current());

    /// Called once each outermost save unit's COMMIT has been answered, before the unit's own
    /// hooks: lets a benchmark time a road to its commit without tracing the session. Empty to
    /// stop.
    void setCommitWatcher(std::function<void()> watcher) { m_commitWatcher = std::move(watcher); }

    /// The identifier in double quotes (quotes doubled), for names chosen by code.
    static QString quoteName(const QString &name);
    /// A text literal in single quotes (quotes doubled), for SQL texts the system builds.
    static QString quoteLiteral(const QString &text);

    /// The connection, or ConnectionError when inactive or lost (an own connection lost outside
    /// a transaction is made again first).
    PGconn *connection(std::source_location loc);

    /// Inside a SaveScope: when the server's transaction is gone (a statement ended it), fails the
    /// unit and throws Error, so that nothing more of the unit runs in autocommit. Reads the
    /// connection's state only (no round trip). Run by the layer around every statement.
    void checkSaveScopeTransaction(std::source_location loc);
    /// Inside an AllOrNothing guard of an open SaveScope: statements and applies run without
    /// their own savepoints, so the first that fails fails the whole unit.
    bool statementsUnguarded() const { return m_unguarded > 0 && m_scopeDepth > 0; }
    /// Marks the open save unit failed: its later statements are refused and the outer commit
    /// rolls back and throws why. No-op outside a SaveScope.
    void failUnit(const QString &why);

private:
    friend class Query;
    friend class SaveScope;
    friend class AllOrNothing;
    friend class Transaction;
    friend class Batch;
    void registerDataSet(Query *q);
    void unregisterDataSet(Query *q);
    void connectWith(const QString &server, const QString &user, const QString &password,
                     std::source_location loc);
    void simpleCommand(const char *sql, std::source_location loc);
    bool lost() const;
    void sendPendingBegin(std::source_location loc);
    void forgetLostConnection();
    void runUnitHooks(bool committed);

    QString m_name;
    QStringList m_params;
    PGconn *m_conn = nullptr;
    bool m_owned = false;
    std::vector<Query *> m_dataSets;
    int m_scopeDepth = 0;
    bool m_scopeFailed = false;
    int m_unguarded = 0;            // open AllOrNothing guards
    QString m_scopeFailure;         // why the unit failed, when a statement ended its transaction
    bool m_transactionOpen = false; // begun by startTransaction, not yet ended
    bool m_beginPending = false;    // begun, BEGIN not sent yet
    struct UnitHook
    {
        std::function<void()> committed;
        std::function<void()> rolledBack;
    };
    std::vector<UnitHook> m_unitHooks;        // of the open save unit
    std::function<void()> m_commitWatcher;
    QHash<quint32, QList<int>> m_memoColumns; // table oid -> columns of the clob domain
};

} // namespace db

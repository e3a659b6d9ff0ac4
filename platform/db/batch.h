#pragma once

#include "database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <source_location>
#include <vector>

namespace db {

/// Statements that do not wait for each other's answers, sent together in one round trip (libpq's
/// pipeline), run by the server in the order added, each with its own values bound by name as the
/// thin helpers of Database bind them.
///
/// - All or nothing: inside an open transaction the batch runs under one savepoint; outside one it
///   is a transaction of its own. The first statement that fails undoes every statement of the
///   batch, none after it runs, and its own error is thrown (its text, SQLSTATE and the caller's
///   line, as the statement alone would throw). Inside db::AllOrNothing, once its texts are typed
///   by the server, there is no savepoint: the failure fails the unit, as any statement there.
/// - Statements run again are prepared as the session's statement cache prepares a statement run
///   alone; a kept statement gone stale, or a text parameter the server cannot type, makes the
///   batch run once more (undone first by its savepoint).
/// - A block (addBlock) adds its statements as Database::runBlock reads them: its own COMMIT is
///   left to the unit's owner, any other transaction control is refused (nothing sent).
///
///   db::Batch lote(db);
///   const int chave = lote.add(sqlChave, {{"EMPRESA", 73}});
///   lote.add(sqlInsere, valores);
///   lote.run();
///   lote.value(chave);
class Batch
{
public:
    explicit Batch(Database &db);
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    /// Adds one statement; its position among the results. @throw UsageError (a parameter
    /// without a value, a text that cannot be sent), nothing added
    int add(const QString &sql, const Binds &binds = {},
            std::source_location loc = std::source_location::current());
    /// Adds the statements of a block (CALLs without OUT values read back).
    /// @throw UsageError as add, and for a block that controls the transaction
    void addBlock(const QString &sql, const Binds &binds = {},
                  std::source_location loc = std::source_location::current());

    bool isEmpty() const { return m_statements.empty(); }
    int size() const { return int(m_statements.size()); }

    /// Sends every statement added and reads their results; an empty batch sends nothing. After
    /// send(), reads the results of what it sent.
    /// @throw Error of the first statement that failed (nothing of the batch stays)
    void run(std::source_location loc = std::source_location::current());
    /// Sends every statement added without waiting for their results, for the caller to work
    /// while the server runs them; run() reads them (the destructor does when run() is not
    /// called, undoing a failed batch as run() does). Until then the connection is the batch's:
    /// nothing else may use it. @throw Error when the connection cannot be had
    void send(std::source_location loc = std::source_location::current());
    /// Sent and not read yet.
    bool isPending() const { return m_pending != nullptr; }
    /// As run(), inside an open transaction that the batch then ends: its COMMIT goes out after
    /// the statements, in their round trip (SaveScope::commitWith). A statement's failure is
    /// thrown as run() throws it, the transaction still open; the COMMIT's own failure is thrown
    /// with the transaction gone. @throw UsageError outside a transaction, nothing sent
    void runAndCommit(std::source_location loc = std::source_location::current());
    /// The COMMIT of runAndCommit was answered: committed, or refused with the transaction gone.
    bool endedTransaction() const { return m_ended; }

    // After run(), by the position add() gave:
    /// Exactly one row with one column. @throw UsageError on any other shape
    QVariant value(int statement) const;
    /// The row (column name -> value; at most one row), or nothing. @throw UsageError
    std::optional<QVariantMap> optionalRow(int statement) const;
    /// The rows' values of the first column, in order.
    QVariantList column(int statement) const;
    /// Every row (column name -> value), in order.
    std::vector<QVariantMap> rows(int statement) const;
    /// The columns' names in their order (a name may come more than once).
    QStringList columnNames(int statement) const;
    /// The rows that came back (0 for none).
    int rowCount(int statement) const;
    /// One value of a row by the column's position, read when asked (a row not asked for is not
    /// read). @throw UsageError out of the rows or the columns
    QVariant value(int statement, int row, int column) const;
    /// The rows the statement touched. @throw UsageError when rows came back
    int rowsAffected(int statement) const;

private:
    struct Statement;
    struct Pending;
    const Statement &done(int statement) const;
    void sendAttempt(Pending &pending);
    /// False when the batch is to be sent once more. @throw Error as run
    bool readAttempt(Pending &pending);
    void addParsed(const QString &statement, const Binds &binds, std::source_location loc);

    Database &m_db;
    std::vector<std::unique_ptr<Statement>> m_statements;
    std::unique_ptr<Pending> m_pending;
    bool m_commit = false, m_ended = false;
};

} // namespace db

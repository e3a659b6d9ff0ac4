#pragma once

#include <functional>
#include <source_location>

namespace db {

class Batch;
class Database;

/// One unit of work that must be committed once, by its owner (a record editor's save or delete,
/// a whole-document import). Not copyable.
///
/// - The outermost scope owns the unit: it starts a transaction, or joins a plain transaction
///   that someone else opened (and then commits or rolls back that one too).
/// - A nested scope joins the unit: its commit() commits nothing; its destruction without
///   commit() (a failed save) marks the unit failed.
/// - commit() of the outermost scope commits, unless the unit failed: then it rolls back and
///   throws Error. Its destruction without commit() rolls back.
/// - A statement block with its own COMMIT (Database::runBlock) commits nothing inside a scope;
///   one that would end or split the transaction otherwise is refused.
/// - After every statement inside a scope the layer checks that the server's transaction is still
///   there; when a statement ended it, the unit fails and nothing more of it runs.
/// - whenUnitEnds() lets a joined save learn how the unit ended (a record save accepts its
///   cached rows only when the outermost scope has committed).
///
///   db::SaveScope scope(db); q.post(); q.applyUpdates(); onCommit(false); scope.commit();
///   q.commitUpdates();
class SaveScope
{
public:
    explicit SaveScope(Database &db, std::source_location loc = std::source_location::current());
    /// When the outermost scope's transaction begins: at once, or with the unit's first
    /// statement (Database::startTransactionWithNextStatement: a unit that opens with a Batch
    /// saves the round trip of its BEGIN).
    enum class Begin { Now, WithFirstStatement };
    SaveScope(Database &db, Begin begin,
              std::source_location loc = std::source_location::current());
    ~SaveScope();
    SaveScope(const SaveScope &) = delete;
    SaveScope &operator=(const SaveScope &) = delete;

    /// @throw Error when the commit fails or the unit failed (both roll back).
    void commit(std::source_location loc = std::source_location::current());
    /// Runs the unit's last statements and commits, the COMMIT in their round trip
    /// (Batch::runAndCommit) when this scope owns a unit still sound; otherwise last.run() and
    /// commit(). A failing statement of last is thrown with the unit still open (its destruction
    /// rolls back, as after last.run()); the COMMIT's failure as commit() throws it.
    void commitWith(Batch &last, std::source_location loc = std::source_location::current());
    /// Gives up: rolls back (outermost) or marks the unit failed (nested).
    void rollback();
    bool isOutermost() const { return m_outermost; }
    /// Registers what to run when the whole unit ends: committed after the outermost commit
    /// succeeded, rolledBack when the unit was rolled back (in reverse order of registration).
    /// Neither may throw (a throw is ignored); both are dropped when the database closes.
    void whenUnitEnds(std::function<void()> committed, std::function<void()> rolledBack);

private:
    void endInRollback();
    Database &m_db;
    bool m_outermost = false;
    bool m_done = false;
};

/// Inside an open SaveScope, a stretch of work that writes many rows, where a failure fails the
/// unit anyway: its statements and applies run without their own savepoints. A savepoint that
/// writes is a subtransaction the server keeps until the unit ends; a thousand of them make the
/// server's own work in the unit several times slower.
///
/// - The first statement or apply that fails fails the whole unit: nothing after it is sent (the
///   layer refuses it with a clear text) and the outer commit rolls back and throws. A caller may
///   not catch a database error inside the guard and go on as if the unit were still usable.
/// - A statement with a text parameter of unknown type keeps its savepoint until the statement
///   cache has prepared it (the layer may have to run it again with the parameter typed; a
///   prepared statement's parameters the server has typed).
/// - Outside a SaveScope it changes nothing. Guards nest.
///
///   db::SaveScope unit(db); { db::AllOrNothing whole(db); ...many posts... } unit.commit();
class AllOrNothing
{
public:
    explicit AllOrNothing(Database &db);
    ~AllOrNothing();
    AllOrNothing(const AllOrNothing &) = delete;
    AllOrNothing &operator=(const AllOrNothing &) = delete;

private:
    Database &m_db;
};

} // namespace db

/*
 * Nests units of work over one database transaction. The state of the unit (depth, failure and its
 * text, end hooks) lives in the Database, so that all open scopes share it; a scope itself knows
 * only whether it is the outermost and whether it is done. Inner scopes just count down or mark
 * the failure, and the outermost turns the result into a COMMIT or a rollback and then runs the
 * hooks.
 */
#include "savescope.h"

#include "batch.h"
#include "database.h"
#include "error.h"

namespace db {

SaveScope::SaveScope(Database &db, std::source_location loc) : SaveScope(db, Begin::Now, loc) {}

SaveScope::SaveScope(Database &db, Begin begin, std::source_location loc) : m_db(db)
{
    if (m_db.m_scopeDepth == 0) {
        m_outermost = true;
        m_db.m_scopeFailed = false;
        m_db.m_scopeFailure.clear();
        m_db.m_unitHooks.clear();
        // join a plain transaction someone opened, or start one
        if (!m_db.inTransaction()) {
            if (begin == Begin::WithFirstStatement)
                m_db.startTransactionWithNextStatement(loc);
            else
                m_db.startTransaction(loc);
        }
    }
    // Counted last: if starting the transaction throws, no destructor runs for this scope, and the
    // depth must not stay raised.
    ++m_db.m_scopeDepth;
}

SaveScope::~SaveScope()
{
    if (!m_done)
        rollback();
}

void SaveScope::whenUnitEnds(std::function<void()> committed, std::function<void()> rolledBack)
{
    m_db.m_unitHooks.push_back(Database::UnitHook{std::move(committed), std::move(rolledBack)});
}

void SaveScope::commit(std::source_location loc)
{
    if (m_done)
        return;
    // Reports no failure even when the unit has already failed; that surfaces at the outermost
    // commit.
    if (!m_outermost) {
        m_done = true;
        --m_db.m_scopeDepth;
        return;
    }
    if (!m_db.m_scopeFailed) {
        // a statement may have ended the transaction without anyone noticing
        try {
            m_db.checkSaveScopeTransaction(loc);
        } catch (const Error &) {
            // With the failure marked, the common path below rolls back and throws with the
            // recorded text; otherwise this error itself goes out.
            if (!m_db.m_scopeFailed) { // the connection is lost
                m_done = true;
                --m_db.m_scopeDepth;
                endInRollback();
                throw;
            }
        }
    }
    // Set before anything below can throw, so that the destructor does not roll back again.
    m_done = true;
    --m_db.m_scopeDepth;
    if (m_db.m_scopeFailed) {
        const QString why =
            m_db.m_scopeFailure.isEmpty()
                ? QStringLiteral("Uma gravação desta operação falhou; nada foi gravado")
                : m_db.m_scopeFailure;
        m_db.m_scopeFailed = false;
        m_db.m_scopeFailure.clear();
        endInRollback();
        throw Error(why, QString(), QString(), loc);
    }
    try {
        m_db.commit(loc);
    } catch (...) {
        m_db.runUnitHooks(false);
        throw;
    }
    m_db.runUnitHooks(true);
}

void SaveScope::commitWith(Batch &last, std::source_location loc)
{
    if (m_done || !m_outermost || m_db.m_scopeFailed || last.isEmpty() || last.isPending() ||
        !m_db.inTransaction()) {
        last.run(loc);
        commit(loc);
        return;
    }
    try {
        last.runAndCommit(loc);
    } catch (...) {
        // In the other case m_done stays false, which leaves the rollback to the destructor.
        if (last.endedTransaction()) { // the COMMIT refused: the server rolled the unit back
            m_done = true;
            --m_db.m_scopeDepth;
            m_db.runUnitHooks(false);
        }
        throw;
    }
    m_done = true;
    --m_db.m_scopeDepth;
    m_db.runUnitHooks(true);
}

void SaveScope::rollback()
{
    if (m_done)
        return;
    m_done = true;
    if (m_db.m_scopeDepth > 0)
        --m_db.m_scopeDepth;
    // Nothing is sent to the server here: the mark alone makes the outermost commit() roll back.
    if (!m_outermost) {
        m_db.m_scopeFailed = true;
        return;
    }
    m_db.m_scopeFailed = false;
    m_db.m_scopeFailure.clear();
    endInRollback();
}

AllOrNothing::AllOrNothing(Database &db) : m_db(db)
{
    // A count, not a flag, so that an inner guard's end leaves the outer one in force.
    ++m_db.m_unguarded;
}

AllOrNothing::~AllOrNothing()
{
    --m_db.m_unguarded;
}

void SaveScope::endInRollback()
{
    try {
        if (m_db.handle() && (!m_db.isConnected() || m_db.inTransaction()))
            m_db.rollback();
    } catch (...) {
        // a lost connection has rolled back already
    }
    // Runs even when the rollback threw or there was no transaction left to roll back, so that
    // joined saves still learn the outcome.
    m_db.runUnitHooks(false);
}

} // namespace db

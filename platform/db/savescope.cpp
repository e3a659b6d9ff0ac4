#include "savescope.h"

#include "database.h"
#include "error.h"

namespace db {

SaveScope::SaveScope(Database &db, std::source_location loc) : m_db(db)
{
    if (m_db.m_scopeDepth == 0) {
        m_outermost = true;
        m_db.m_scopeFailed = false;
        // join a plain transaction someone opened, or start one
        if (!m_db.inTransaction())
            m_db.startTransaction(loc);
    }
    ++m_db.m_scopeDepth;
}

SaveScope::~SaveScope()
{
    if (!m_done)
        rollback();
}

void SaveScope::commit(std::source_location loc)
{
    if (m_done)
        return;
    m_done = true;
    --m_db.m_scopeDepth;
    if (!m_outermost)
        return;
    if (m_db.m_scopeFailed) {
        m_db.m_scopeFailed = false;
        if (m_db.isConnected() && m_db.inTransaction())
            m_db.rollback(loc);
        throw Error(QStringLiteral("Uma gravação desta operação falhou; nada foi gravado"), QString(),
                    QString(), loc);
    }
    if (m_db.isConnected() && m_db.inTransaction())
        m_db.commit(loc);
}

void SaveScope::rollback()
{
    if (m_done)
        return;
    m_done = true;
    if (m_db.m_scopeDepth > 0)
        --m_db.m_scopeDepth;
    if (!m_outermost) {
        m_db.m_scopeFailed = true;
        return;
    }
    m_db.m_scopeFailed = false;
    try {
        if (m_db.isConnected() && m_db.inTransaction())
            m_db.rollback();
    } catch (...) {
        // a lost connection has rolled back already
    }
}

} // namespace db

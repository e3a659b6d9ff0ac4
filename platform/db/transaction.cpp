#include "transaction.h"

#include "database.h"

namespace db {

Transaction::Transaction(Database &db, std::source_location loc) : m_db(db)
{
    m_db.startTransaction(loc);
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::commit(std::source_location loc)
{
    if (m_done)
        return;
    m_done = true;
    m_db.commit(loc);
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    try {
        // a lost session is rolled back already, but the database must hear that it ended
        if (m_db.handle() && (!m_db.isConnected() || m_db.inTransaction()))
            m_db.rollback();
    } catch (...) {
        // a lost connection has rolled back already
    }
}

} // namespace db

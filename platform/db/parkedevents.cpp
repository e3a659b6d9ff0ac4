/*
 * Moves a query's post handlers into the guard and back again; in between, runBefore and runAfter
 * call them by hand. The QPointer turns null if the query dies first, which makes the restore and
 * both calls do nothing.
 */
#include "parkedevents.h"

namespace db {

ParkedPostEvents::ParkedPostEvents(Query &query, Parks parks)
    : m_query(&query), m_before(std::move(query.beforePost)), m_parks(parks)
{
    // A moved-from std::function is valid but unspecified: make "detached" explicit.
    query.beforePost = nullptr;
    if (m_parks == Parks::BeforeAndAfter) {
        m_after = std::move(query.afterPost);
        query.afterPost = nullptr;
    }
}

ParkedPostEvents::~ParkedPostEvents()
{
    if (!m_query)
        return;
    m_query->beforePost = std::move(m_before);
    if (m_parks == Parks::BeforeAndAfter)
        m_query->afterPost = std::move(m_after);
}

void ParkedPostEvents::runBefore() const
{
    if (m_before && m_query)
        m_before(*m_query);
}

void ParkedPostEvents::runAfter() const
{
    if (m_after && m_query)
        m_after(*m_query);
}

} // namespace db

#pragma once

#include "query.h"

#include <QPointer>

namespace db {

/// Detaches a dataset's beforePost and afterPost for an intermediate post and gives them back
/// when the scope ends, whatever way it ends (an exception or db::Abort included).
///
/// The parked handlers stay readable (eventoBefore(), eventoAfter()) so that the caller can run
/// them itself around the post. Guards nest: an inner guard parks what the outer one left
/// (nothing, unless code assigned handlers meanwhile) and gives that back; the outer one then
/// restores the originals. Handlers assigned to the dataset while parked are replaced by the
/// parked ones at the end. A dataset destroyed before the guard is left alone.
class ParkedPostEvents
{
public:
    /// Which handlers the guard parks: both, or the beforePost alone (the afterPost then runs in
    /// the post as usual).
    enum class Parks { BeforeAndAfter, BeforeOnly };

    explicit ParkedPostEvents(Query &query, Parks parks = Parks::BeforeAndAfter);
    ~ParkedPostEvents();
    ParkedPostEvents(const ParkedPostEvents &) = delete;
    ParkedPostEvents &operator=(const ParkedPostEvents &) = delete;

    /// The parked beforePost (empty when the dataset had none).
    const Query::Event &eventoBefore() const { return m_before; }
    /// The parked afterPost (empty when the dataset had none, or when it was left attached).
    const Query::Event &eventoAfter() const { return m_after; }

    /// Runs the parked handler on the dataset when there is one (exceptions pass through).
    void runBefore() const;
    void runAfter() const;

private:
    QPointer<Query> m_query;
    Query::Event m_before;
    Query::Event m_after;
    Parks m_parks;
};

} // namespace db

#pragma once

// The bare side made from what the layer sent: the statements of a traced run
// (tests::StatementTrace), each distinct text prepared once on a bare session, run again in the
// same order and the same round trips, so that the bare list is always the layer's current one.

#include <tests/support/db_statementtrace.h>

#include <QByteArray>
#include <QList>

#include <vector>

typedef struct pg_conn PGconn;

namespace benchmark {
class State;
}

namespace bench {

class Replay
{
public:
    /// Prepares run's statements on c (each text once). The layer's savepoints and its frees of
    /// prepared statements are left out: the bare side needs neither.
    Replay(PGconn *c, const QList<tests::TracedStatement> &run);
    /// Runs them once, every cell of every result touched; ends the binary on an error.
    void run() const;
    /// How many statements one run sends (transaction bounds included).
    int statements() const { return int(m_steps.size()); }
    /// The texts one run sends, in order (for a listing).
    QList<QByteArray> texts() const;

private:
    struct Step
    {
        int prepared = -1; // index of its name; -1: sent as a simple Query
        QByteArray text;
        std::vector<QByteArray> values;
        std::vector<bool> nulls;
        std::vector<int> formats;
        std::vector<int> lengths;
        int resultFormat = 0;
        int roundTrip = 0;
    };
    PGconn *m_conn;
    std::vector<QByteArray> m_names;
    std::vector<Step> m_steps;
};

/// Traces what layer sends while work runs and returns it as a replay on bare.
template <class Database, class Work> Replay replayOf(Database &layer, PGconn *bare, Work work)
{
    tests::StatementTrace trace(layer);
    work();
    return Replay(bare, trace.run());
}

/// The benchmark's loop over replay.run(), its statements counted.
void timeReplay(benchmark::State &state, const Replay &replay);

} // namespace bench

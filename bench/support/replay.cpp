/*
 * Turns a traced list of statements into steps on a bare libpq connection and sends them again
 * with the same values and grouping. The constructor does the one-off work: it drops the layer's
 * own savepoints and frees, prepares each distinct statement and stores its parameters in the
 * arrays libpq takes. run() then only reads those steps, so it can be repeated inside a timed
 * loop. Steps hold an index into the list of prepared names, and those names exist only on the
 * connection given to the constructor, so that session must stay open while the replay is used. A
 * failure ends the process.
 */
#include "replay.h"

#include "benchsupport.h"

#include <QHash>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// Whitespace is collapsed and case folded first, so "rollback  to x" becomes "ROLLBACK TO ".
// Twelve characters are enough for the longest prefix compared below, which has eleven.
QByteArray firstWords(const QByteArray &text)
{
    return text.simplified().toUpper().left(12);
}

// What the layer sends for itself: a savepoint around a statement, a prepared statement freed.
bool housekeeping(const QByteArray &text)
{
    const QByteArray w = firstWords(text);
    // A plain ROLLBACK doesn't match "ROLLBACK TO", so the bounds of real transactions stay in the
    // replay.
    return w.startsWith("SAVEPOINT") || w.startsWith("RELEASE") || w.startsWith("ROLLBACK TO") ||
           w.startsWith("DEALLOCATE");
}

// r may be null when the failing call gave no result. It doesn't return, so callers need no
// cleanup after it.
void fail(const char *what, PGresult *r)
{
    std::fprintf(stderr, "replay: %s: %s\n", what, r ? PQresultErrorMessage(r) : "");
    std::exit(1);
}

// Takes ownership of r and clears it. A null r reads as a fatal error status and ends in fail(). A
// command without rows has zero tuples and skips the loops.
void touch(PGresult *r)
{
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        fail("statement", r);
    for (int row = 0; row < PQntuples(r); ++row)
        for (int col = 0; col < PQnfields(r); ++col)
            benchmark::DoNotOptimize(PQgetvalue(r, row, col));
    PQclear(r);
}

// Names unique in the process: replays of several benchmarks share the bare session.
int g_names = 0;

} // namespace

Replay::Replay(PGconn *c, const QList<tests::TracedStatement> &run) : m_conn(c)
{
    QHash<QByteArray, int> byText; // text and types -> name index
    for (const tests::TracedStatement &t : run) {
        if (housekeeping(t.text))
            continue;
        Step s;
        s.text = t.text;
        s.roundTrip = t.roundTrip;
        if (!t.simple) {
            QByteArray key = t.text;
            // The types are part of the key because the same text prepared with other parameter
            // types is another statement. The zero byte keeps lists apart: 23 then 25 can't read
            // as 2 then 325.
            for (unsigned int type : t.types)
                key += '\0' + QByteArray::number(type);
            auto it = byText.constFind(key);
            if (it == byText.constEnd()) {
                const QByteArray name = "bench_replay_" + QByteArray::number(++g_names);
                std::vector<Oid> types(t.types.cbegin(), t.types.cend());
                PGresult *r = PQprepare(c, name.constData(), t.text.constData(), int(types.size()),
                                        types.empty() ? nullptr : types.data());
                if (PQresultStatus(r) != PGRES_COMMAND_OK)
                    fail(t.text.left(200).constData(), r);
                PQclear(r);
                // The index is taken before the name is appended, so it is the position the name
                // gets on the next line.
                it = byText.insert(key, int(m_names.size()));
                m_names.push_back(name);
            }
            s.prepared = *it;
            for (qsizetype i = 0; i < t.values.size(); ++i) {
                s.values.push_back(t.values.at(i));
                // Null is kept as a flag because constData() of a null QByteArray still points to
                // an empty string, which would be sent as a value.
                s.nulls.push_back(t.values.at(i).isNull());
                s.lengths.push_back(int(t.values.at(i).size()));
                // The trace may hold no formats (all text), one for all values, or one each;
                // libpq's array needs one per value. Three values with formats {1} become {1, 1,
                // 1}.
                s.formats.push_back(t.formats.isEmpty()     ? 0
                                    : t.formats.size() == 1 ? t.formats.at(0)
                                                            : t.formats.value(i));
            }
            s.resultFormat = t.resultFormat;
        }
        m_steps.push_back(std::move(s));
    }
}

void Replay::run() const
{
    size_t i = 0;
    while (i < m_steps.size()) {
        const Step &first = m_steps[i];
        if (first.prepared < 0) {
            // PQexec isn't allowed in pipeline mode, so a simple statement always goes alone and
            // also ends the group before it.
            touch(PQexec(m_conn, first.text.constData()));
            ++i;
            continue;
        }
        // the statements the layer sent in one round trip go in one pipeline
        size_t end = i;
        // The first pass always matches, so end is at least i + 1. Prepared steps with round trips
        // 4, 4, 5 give a pipeline of two, then a single call.
        while (end < m_steps.size() && m_steps[end].prepared >= 0 &&
               m_steps[end].roundTrip == first.roundTrip)
            ++end;
        const bool pipeline = end - i > 1;
        if (pipeline && !PQenterPipelineMode(m_conn))
            fail("pipeline", nullptr);
        for (size_t k = i; k < end; ++k) {
            const Step &s = m_steps[k];
            std::vector<const char *> values;
            for (size_t v = 0; v < s.values.size(); ++v)
                values.push_back(s.nulls[v] ? nullptr : s.values[v].constData());
            if (!pipeline) {
                touch(PQexecPrepared(m_conn, m_names[size_t(s.prepared)].constData(),
                                     int(values.size()), values.data(), s.lengths.data(),
                                     s.formats.data(), s.resultFormat));
                continue;
            }
            if (!PQsendQueryPrepared(m_conn, m_names[size_t(s.prepared)].constData(),
                                     int(values.size()), values.data(), s.lengths.data(),
                                     s.formats.data(), s.resultFormat))
                fail("send", nullptr);
        }
        if (pipeline) {
            // The sync flushes what was queued and marks where the server's answers for this group
            // end.
            PQpipelineSync(m_conn);
            for (size_t k = i; k < end; ++k) {
                // Results come back in the order sent, each followed by a null that ends its
                // statement. Both must be read before the next statement's result can be fetched.
                touch(PQgetResult(m_conn));
                if (PGresult *rest = PQgetResult(m_conn)) // the command's end
                    PQclear(rest);
            }
            // The sync has a result of its own, with no null after it. Pipeline mode can be left
            // only once it has been read.
            PGresult *sync = PQgetResult(m_conn);
            if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC)
                fail("sync", sync);
            PQclear(sync);
            PQexitPipelineMode(m_conn);
        }
        i = end;
    }
}

void timeReplay(benchmark::State &state, const Replay &replay)
{
    for (auto _ : state)
        replay.run();
    // A plain count for one run, not multiplied by the iterations.
    state.counters["statements"] = double(replay.statements());
}

QList<QByteArray> Replay::texts() const
{
    QList<QByteArray> out;
    for (const Step &s : m_steps)
        out << s.text;
    return out;
}

} // namespace bench

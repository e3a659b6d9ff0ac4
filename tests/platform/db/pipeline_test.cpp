// Pipelined round trips: results in the order sent, and a connection that takes plain calls after
// every way a pipeline ends.

#include "dbtest.h"

#include <platform/db/pipeline.h>
#include <platform/db/transaction.h>

#include <libpq-fe.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One parameter more than the protocol carries: libpq refuses to queue it, nothing is sent.
db::detail::Binder tooManyParameters()
{
    // The loop counts from 0 to 65535 inclusive, which makes 65536 parameters against a limit of
    // 65535, the number the error message is later searched for.
    db::detail::Binder b;
    for (int i = 0; i <= 65535; ++i)
        b.add(QVariant(i), db::DataType::Integer);
    return b;
}

// Compared by address, not by text, so a command list has to use this very constant to ask for the
// refused send.
constexpr const char *kRefusedSend = "<refused send>";

struct PipelineCase
{
    const char *name;
    std::vector<const char *> commands;
    std::vector<ExecStatusType> results; // what sync() hands back, in order
    bool synced;                         // sync() reached the sync point
};

// The tests drive db::detail::Pipeline on the connection of db and then call libpq on the same
// handle directly, so a result left unread or a mode left on shows up at once.
class Pipeline : public DbTest
{
protected:
    // The connection answers a plain call, out of pipeline mode, in the transaction state given.
    void expectUsable(PGTransactionStatusType state)
    {
        PGconn *c = db->handle();
        EXPECT_EQ(PQpipelineStatus(c), PQ_PIPELINE_OFF);
        // libpq refuses PQexec while a connection is in pipeline mode, so rows coming back here
        // prove that the pipeline was really left.
        db::detail::Result r(PQexec(c, "SELECT 1"));
        EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQerrorMessage(c);
        EXPECT_EQ(PQtransactionStatus(c), state);
    }
};

TEST_F(Pipeline, ResultsComeInOrderAndTheConnectionIsUsableAfterEveryEnding)
{
    const db::detail::Binder refused = tooManyParameters();
    const std::vector<PipelineCase> cases = {
        {"every command runs",
         {"SELECT 1", "SET application_name = 'pipeline'", "SELECT 2"},
         {PGRES_TUPLES_OK, PGRES_COMMAND_OK, PGRES_TUPLES_OK},
         true},
        {"a failure aborts the rest up to the sync point",
         {"SELECT 1", "SELECT 1/0", "SELECT 2", "SELECT 3"},
         {PGRES_TUPLES_OK, PGRES_FATAL_ERROR, PGRES_PIPELINE_ABORTED, PGRES_PIPELINE_ABORTED},
         true},
        {"a refused send: what went before it is still read, nothing after it is sent",
         {"SELECT 1", "SELECT 2", kRefusedSend, "SELECT 3"},
         {PGRES_TUPLES_OK, PGRES_TUPLES_OK},
         false},
        {"refused first: nothing to read", {kRefusedSend, "SELECT 1"}, {}, false},
    };
    for (const PipelineCase &c : cases) {
        SCOPED_TRACE(c.name);
        db::detail::Pipeline pipe(db->handle());
        ASSERT_TRUE(pipe.isOpen());
        bool refusedSeen = false;
        for (const char *sql : c.commands) {
            const bool queued =
                sql == kRefusedSend ? pipe.send(QByteArray("SELECT 1"), refused) : pipe.send(sql);
            // Stays true once the refusal is met, because the sends after it must report false as
            // well: the third case expects true, true, false, false.
            refusedSeen = refusedSeen || sql == kRefusedSend;
            EXPECT_EQ(queued, !refusedSeen) << sql;
        }
        std::vector<ExecStatusType> got;
        std::vector<std::size_t> order;
        // The handler receives each result with the position of its command in the sending order;
        // the case's expected list and the index check below depend on that pairing.
        const bool synced = pipe.sync([&](std::size_t index, db::detail::Result r) {
            order.push_back(index);
            got.push_back(PQresultStatus(r.get()));
        });
        EXPECT_EQ(synced, c.synced);
        EXPECT_EQ(pipe.isBroken(), !c.synced);
        EXPECT_EQ(got, c.results);
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(order[i], i);
        if (pipe.isBroken()) {
            // raiseBroken() turns the refused send into a db::Error that carries libpq's message
            // and the statement text handed to it.
            try {
                pipe.raiseBroken(QStringLiteral("SELECT 1"), std::source_location::current());
            } catch (const db::Error &e) {
                EXPECT_TRUE(e.message().contains(QLatin1String("65535")))
                    << e.message().toStdString();
                EXPECT_EQ(e.sql(), "SELECT 1");
            }
        }
        // The pipe object is still in scope, so pipeline mode has to be ended by hand before the
        // plain call that follows.
        pipe.leave();
        expectUsable(PQTRANS_IDLE);
    }
}

TEST_F(Pipeline, LeavingReadsWhatIsStillPending)
{
    // commands never synced, and a sync whose reading a handler broke off
    for (bool syncSent : {false, true}) {
        SCOPED_TRACE(syncSent ? "reading broken off" : "never synced");
        try {
            // No leave() is called in this test: the destructor, run at the end of the try or
            // during unwinding, has to read the pending results and end pipeline mode.
            db::detail::Pipeline pipe(db->handle());
            ASSERT_TRUE(pipe.isOpen());
            // This BEGIN shows that the queued commands took effect even when not synced: the
            // connection is expected inside a transaction afterwards.
            ASSERT_TRUE(pipe.send("BEGIN"));
            ASSERT_TRUE(pipe.send("SELECT 1"));
            ASSERT_TRUE(pipe.send("SELECT 2"));
            // The handler throws at the first result, which leaves the later results and the sync
            // point unread when the exception passes through sync().
            if (syncSent)
                pipe.sync([](std::size_t, db::detail::Result) { throw std::runtime_error("x"); });
        } catch (const std::runtime_error &) {
            EXPECT_TRUE(syncSent);
        }
        expectUsable(PQTRANS_INTRANS);
        // Closes the transaction opened through the pipeline, so the second round starts from an
        // idle connection.
        db::detail::Result r(PQexec(db->handle(), "ROLLBACK"));
    }
}

TEST_F(Pipeline, AStatementRefusedBeforeSendingLeavesTheTransactionUsable)
{
    db->exec("CREATE TEMP TABLE pipeline_rows (n integer)");
    db::Transaction t(*db);
    db->exec("INSERT INTO pipeline_rows VALUES (1)");
    // The server never sees this statement, so it has no error to abort the transaction for. Had
    // it failed on the server, the count below would be refused until a rollback.
    EXPECT_THROW(db::detail::execute(*db, QStringLiteral("INSERT INTO pipeline_rows VALUES (2)"),
                                     tooManyParameters(), QStringLiteral("insert"),
                                     std::source_location::current()),
                 db::Error);
    EXPECT_EQ(db->value("SELECT count(*) FROM pipeline_rows").toInt(), 1);
    db->exec("INSERT INTO pipeline_rows VALUES (3)");
    t.commit();
    // Rows 1 and 3 were written on either side of the refusal and are committed together; 2 was
    // never sent.
    EXPECT_EQ(db->value("SELECT string_agg(n::text, ',' ORDER BY n) FROM pipeline_rows").toString(),
              "1,3");
}

} // namespace

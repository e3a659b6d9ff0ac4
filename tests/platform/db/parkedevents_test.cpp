// Post handlers parked for an intermediate post: detached while parked, callable by the caller,
// back whatever way the scope ends.

#include "dbtest.h"

#include <platform/db/parkedevents.h>

#include <stdexcept>

namespace {

// Both handlers write to trace, so the text post() returns shows which of them ran and in what
// order; an empty text means the post ran neither.
class ParkedEvents : public DbTest
{
public: // the cases of a table reach the fixture
    void SetUp() override
    {
        DbTest::SetUp();
        q = open(QStringLiteral("SELECT CAST(1 AS numeric) codigo, CAST('a' AS varchar(10)) nome"));
        // With cached updates the post stays in the dataset, which this query needs: its single
        // row is made of constants and has no table to be written to.
        q->setCachedUpdates(true);
        q->beforePost = [this](db::Query &) {
            trace << QStringLiteral("before");
            if (refuse)
                throw db::Abort();
        };
        q->afterPost = [this](db::Query &) { trace << QStringLiteral("after"); };
    }

    // Edits the row and posts it; the handlers that ran.
    std::string post()
    {
        trace.clear();
        q->edit();
        q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("b"));
        q->post();
        return trace.join(',').toStdString();
    }

    std::unique_ptr<db::Query> q;
    QStringList trace;
    // Read by the beforePost handler at each call, so a case can switch the refusal on while the
    // handler is already parked.
    bool refuse = false;
};

TEST_F(ParkedEvents, DetachedWhileParkedAndTheParkedOnesRunByTheCaller)
{
    {
        db::ParkedPostEvents parked(*q);
        EXPECT_EQ(post(), "") << "an intermediate post runs no handler";
        EXPECT_EQ(q->state(), db::DataSetState::Browse);
        ASSERT_TRUE(parked.eventoBefore());
        ASSERT_TRUE(parked.eventoAfter());
        trace.clear();
        parked.runBefore();
        // eventoAfter() gives the parked handler itself, which the caller runs with the dataset as
        // its argument; runBefore() makes the same kind of call through the guard.
        parked.eventoAfter()(*q);
        EXPECT_EQ(trace.join(',').toStdString(), "before,after");
    }
    EXPECT_EQ(post(), "before,after");
}

TEST_F(ParkedEvents, HandlersComeBackWhateverEndsTheScope)
{
    struct Case
    {
        const char *name;
        std::function<void(ParkedEvents &, db::ParkedPostEvents &)> body;
    };
    const Case cases[] = {
        {"normal end", [](ParkedEvents &t, db::ParkedPostEvents &) { t.post(); }},
        {"abort of the parked check the caller runs",
         [](ParkedEvents &t, db::ParkedPostEvents &p) {
             t.post();
             t.refuse = true;
             // With refuse set, the parked handler notes "before" and throws db::Abort here,
             // outside of a post, and the guard's scope ends by that exception.
             p.runBefore();
         }},
        {"handlers assigned while parked",
         [](ParkedEvents &t, db::ParkedPostEvents &) {
             // These assignments do not outlast the guard: the closing post expects
             // "before,after", so "other" and the empty afterPost are both replaced by the parked
             // pair.
             t.q->beforePost = [&t](db::Query &) { t.trace << QStringLiteral("other"); };
             t.q->afterPost = nullptr;
         }},
        {"error after the intermediate post",
         [](ParkedEvents &t, db::ParkedPostEvents &) {
             t.post();
             throw std::runtime_error("falhou");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Declared inside the try, the guard is destroyed while the exception unwinds, so the
            // handlers are back before the post below the catch.
            db::ParkedPostEvents parked(*q);
            c.body(*this, parked);
        } catch (const std::exception &) {
        }
        // The abort case leaves refuse on; without this reset the restored beforePost would abort
        // the checking post too.
        refuse = false;
        EXPECT_EQ(post(), "before,after");
    }
}

TEST_F(ParkedEvents, BeforeOnlyLeavesTheAfterPostInThePostAndGivesTheBeforeBack)
{
    const struct
    {
        const char *name;
        bool falha;
    } cases[] = {{"normal end", false}, {"error after the intermediate post", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            db::ParkedPostEvents parked(*q, db::ParkedPostEvents::Parks::BeforeOnly);
            EXPECT_EQ(post(), "after");
            EXPECT_TRUE(parked.eventoBefore());
            EXPECT_FALSE(parked.eventoAfter()) << "the afterPost was never parked";
            if (c.falha)
                throw std::runtime_error("falhou");
        } catch (const std::exception &) {
        }
        EXPECT_EQ(post(), "before,after");
    }
}

TEST_F(ParkedEvents, NestedGuardsGiveBackInOrder)
{
    {
        db::ParkedPostEvents outer(*q);
        {
            // The inner guard finds empty handlers and gives back that same emptiness, so the post
            // after its scope still runs nothing; the real pair returns when outer ends.
            db::ParkedPostEvents inner(*q);
            EXPECT_FALSE(inner.eventoBefore()) << "the outer guard already parked them";
            EXPECT_FALSE(inner.eventoAfter());
            inner.runBefore(); // nothing parked: nothing runs
            EXPECT_EQ(post(), "");
        }
        EXPECT_EQ(post(), "") << "still parked by the outer guard";
        EXPECT_TRUE(outer.eventoBefore());
    }
    EXPECT_EQ(post(), "before,after");
}

TEST_F(ParkedEvents, DatasetGoneBeforeTheGuardIsLeftAlone)
{
    db::ParkedPostEvents parked(*q);
    // The guard outlives its dataset here: both run calls, and then its destructor at the end of
    // the test, must manage without touching the destroyed query.
    q.reset();
    parked.runBefore();
    parked.runAfter();
    EXPECT_TRUE(trace.isEmpty());
}

} // namespace

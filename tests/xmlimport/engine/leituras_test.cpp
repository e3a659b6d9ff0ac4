// The reads of one engine run: within a run a query with values it read before is not sent
// again, other values or another statement are; outside a run every read goes to the database.
#include <xmlimport/leiturasmotor.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>
#include <platform/db/query.h>

#include <gtest/gtest.h>

namespace {

TEST(LeiturasMotor, ARunReadsEachQueryAndValuesOnce)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    db::Query soma(*database), outra(*database);
    soma.sql().setText(QStringLiteral("SELECT CAST(:v AS INTEGER) + 1 AS R"));
    outra.sql().setText(QStringLiteral("SELECT CAST(:v AS INTEGER) + 2 AS R"));
    xmlimport::LeiturasMotor leituras;
    auto r = [&](db::Query &q, const QVariant &v) {
        const std::optional<QVariantMap> linha =
            leituras.primeiraLinha(q, {{QStringLiteral("v"), v}});
        return linha ? linha->value(QStringLiteral("r")).toInt() : -1;
    };
    {
        xmlimport::LeiturasMotor::Execucao execucao(leituras);
        EXPECT_EQ(r(soma, 1), 2);
        EXPECT_EQ(r(soma, 1), 2);
        EXPECT_EQ(leituras.leituras(), 1);
        // other values, a value of another type, another query
        EXPECT_EQ(r(soma, 5), 6);
        EXPECT_EQ(r(soma, QStringLiteral("1")), 2);
        EXPECT_EQ(r(outra, 1), 3);
        EXPECT_EQ(leituras.leituras(), 4);
        // a query given another statement reads again
        soma.sql().setText(QStringLiteral("SELECT CAST(:v AS INTEGER) + 10 AS R"));
        EXPECT_EQ(r(soma, 1), 11);
        EXPECT_EQ(leituras.leituras(), 5);
        {
            xmlimport::LeiturasMotor::Execucao dentro(leituras);
            EXPECT_EQ(r(soma, 1), 11);
        }
        EXPECT_EQ(leituras.leituras(), 5) << "a nested run joins the outer one";
    }
    EXPECT_FALSE(leituras.emExecucao());
    EXPECT_EQ(r(soma, 1), 11);
    EXPECT_EQ(r(soma, 1), 11);
    EXPECT_EQ(leituras.leituras(), 7) << "outside a run every read goes to the database";
}

// Reads made ahead in one statement answer the rows' reads as their own: a value with no row
// answers nothing, a value not read ahead goes to the database; outside a run nothing is read.
TEST(LeiturasMotor, ReadsAheadAnswerAsTheQuerysOwn)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    db::Query soma(*database), lote(*database);
    soma.sql().setText(
        QStringLiteral("SELECT CAST(:v AS INTEGER) + 1 AS R WHERE CAST(:v AS INTEGER) <> 2"));
    // the positions of 1, 2 and 3 with 1's answer twice: the first row of a position answers
    lote.sql().setText(QStringLiteral(
        "SELECT K.P, K.V + 1 AS R FROM UNNEST(CAST(:vs AS INTEGER[])) WITH ORDINALITY K(V, P) "
        "CROSS JOIN GENERATE_SERIES(1, 2) G WHERE K.V <> 2 ORDER BY K.P, G"));
    xmlimport::LeiturasMotor leituras;
    const QList<db::Binds> valores{
        {{QStringLiteral("v"), 1}}, {{QStringLiteral("v"), 2}}, {{QStringLiteral("v"), 3}}};
    auto r = [&](const QVariant &v) {
        const std::optional<QVariantMap> linha =
            leituras.primeiraLinha(soma, {{QStringLiteral("v"), v}});
        return linha ? linha->value(QStringLiteral("r")).toInt() : -1;
    };
    leituras.antecipa(soma, valores, lote, {{QStringLiteral("vs"), QStringLiteral("{1,2,3}")}});
    EXPECT_EQ(leituras.leituras(), 0) << "outside a run nothing is read ahead";
    xmlimport::LeiturasMotor::Execucao execucao(leituras);
    leituras.antecipa(soma, valores, lote, {{QStringLiteral("vs"), QStringLiteral("{1,2,3}")}});
    EXPECT_EQ(leituras.leituras(), 1);
    EXPECT_EQ(r(1), 2);
    EXPECT_EQ(r(2), -1);
    EXPECT_EQ(r(3), 4);
    EXPECT_EQ(leituras.leituras(), 1);
    EXPECT_EQ(r(4), 5);
    EXPECT_EQ(leituras.leituras(), 2);
}

} // namespace

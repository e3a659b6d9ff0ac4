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

} // namespace

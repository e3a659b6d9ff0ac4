// The mapping engine's reads: inside a run each statement and values reaches the database once;
// values that differ only in type or in where they split are different reads; outside a run
// every read goes to the database.
#include <xmlimport/leiturasmotor.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>

#include <platform/db/query.h>

#include <gtest/gtest.h>

namespace formtest {
namespace {

TEST(LeiturasMotor, ReadsEachStatementAndValuesOncePerRun)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    db::Query consulta(*database);
    consulta.setSql(QStringLiteral("SELECT CAST(:a AS varchar) || '|' || CAST(:b AS varchar) AS v "
                                   "WHERE CAST(:a AS varchar) <> 'nada'"));
    xmlimport::LeiturasMotor leituras;
    auto le = [&](const QVariant &a, const QVariant &b) {
        std::optional<QVariantMap> linha =
            leituras.primeiraLinha(consulta, {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}});
        return linha ? linha->value(QStringLiteral("v")).toString() : QStringLiteral("<none>");
    };

    {
        tests::StatementTrace trace(*database);
        xmlimport::LeiturasMotor::Execucao execucao(leituras);
        EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
        EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
        EXPECT_EQ(le(QStringLiteral("xy"), QStringLiteral("z")), QStringLiteral("xy|z"));
        EXPECT_EQ(le(QStringLiteral("nada"), QStringLiteral("z")), QStringLiteral("<none>"));
        EXPECT_EQ(le(QStringLiteral("nada"), QStringLiteral("z")), QStringLiteral("<none>"));
        EXPECT_EQ(le(1, QStringLiteral("z")), QStringLiteral("1|z"));
        EXPECT_EQ(le(QStringLiteral("1"), QStringLiteral("z")), QStringLiteral("1|z"));
        {
            xmlimport::LeiturasMotor::Execucao aninhada(leituras);
            EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
        }
        EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
        EXPECT_EQ(leituras.leituras(), 5);
        EXPECT_EQ(trace.count("SELECT CAST"), 5);
    }

    tests::StatementTrace trace(*database);
    EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
    EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
    EXPECT_EQ(trace.count("SELECT CAST"), 2);
}

} // namespace
} // namespace formtest

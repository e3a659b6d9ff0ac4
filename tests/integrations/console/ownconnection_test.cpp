// The module's own connections: made from the host's parameter list with the chosen set-up
// steps, committing on their own.
#include <shell/error.h>
#include <shell/ownconnection.h>

#include <platform/db/database.h>
#include <platform/db/error.h>

#include <tests/integrations/modulehost.h>
#include <tests/support/db_environment.h>

#include <gtest/gtest.h>

namespace {

using shell::SessionStep;

// Opens connections through openOwnConnection while a ModuleHost is alive and checks that they are
// separate server sessions set up from the host's parameters. The steps passed in decide what is
// applied: without Company the host's company 2 is ignored and the default 1 remains. The other
// tests cover the two ways opening can fail and the independence of its commits from the host's
// transaction.
TEST(OwnConnection, TakesTheHostsParametersAndTheChosenSteps)
{
    tests::ModuleHost host({QStringLiteral("DEFAULT COMPANY=2")});
    const struct
    {
        const char *name;
        shell::SessionSteps steps;
        int empresa;
    } cases[] = {
        {"role only: the company is the suite's default", SessionStep::Role, 1},
        {"role and company", SessionStep::Role | SessionStep::Company, 2},
        {"every step", SessionStep::Role | SessionStep::Nls | SessionStep::Company, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto own = shell::openOwnConnection(c.steps);
        EXPECT_NE(own->handle(), host.session().handle());
        EXPECT_EQ(own->value(QStringLiteral("SELECT current_user")).toString(),
                  QStringLiteral("norva_user"));
        EXPECT_EQ(own->value(QStringLiteral("SELECT pkg_norva.get_empresa()")).toInt(), c.empresa);
        // Different backend process ids prove two sessions on the server, not just two handles in
        // the client.
        EXPECT_NE(own->value(QStringLiteral("SELECT pg_backend_pid()")),
                  host.session().value(QStringLiteral("SELECT pg_backend_pid()")));
    }
}

TEST(OwnConnection, FailsWithoutTheModuleOrTheRolesPassword)
{
    // Has to come before the host is built: with no host there are no parameters to take, which is
    // the shell's own error.
    EXPECT_THROW(shell::openOwnConnection(SessionStep::Role), shell::Error);
    tests::ModuleHost host;
    // Set once the host is up, so the parameters are found and the failure comes from the
    // database, as db::Error instead of shell::Error.
    shell::DeploymentSettings::setOverride(QLatin1String(shell::DeploymentSettings::senhaPapel),
                                           QStringLiteral("errada"));
    EXPECT_THROW(shell::openOwnConnection(SessionStep::Role), db::Error);
}

TEST(OwnConnection, ItsRowsSurviveARollbackOfTheHostsSession)
{
    tests::ModuleHost host;
    auto own = shell::openOwnConnection(SessionStep::Role);
    const QString insert =
        QStringLiteral("INSERT INTO norva.log_norva (usuario) VALUES (:usuario)");
    // Both inserts run while the host's transaction is open. The own connection is never told to
    // commit, so its row remains only because it commits by itself.
    host.session().startTransaction();
    host.session().exec(insert, {{QStringLiteral("usuario"), QStringLiteral("hospedeiro")}});
    own->exec(insert, {{QStringLiteral("usuario"), QStringLiteral("propria")}});
    host.session().rollback();
    // If the host's row had survived too, the list would hold both names.
    EXPECT_EQ(tests::valueInOtherSession(
                  QStringLiteral("SELECT string_agg(usuario, ',') FROM norva.log_norva "
                                 "WHERE usuario IN ('hospedeiro', 'propria')"))
                  .toString(),
              QStringLiteral("propria"));
}

} // namespace

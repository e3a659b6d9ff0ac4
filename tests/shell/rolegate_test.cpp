// Logins and the role NORVA_USER on a real server: a login holds no data rights of its own, each
// user has a login of his own, and no user can end another's session.
#include <shell/U_DataModule_Library.h>
#include <shell/U_NORVA.h>
#include <shell/deploymentsettings.h>

#include <platform/db/database.h>
#include <platform/db/error.h>

#include <tests/support/db_environment.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kSenha = QStringLiteral("senha-do-papel-no-teste");

// Opens sessions in two states, plain and with the role enabled, so that the tests can compare
// what the server allows in each.
class RoleGate : public ::testing::Test
{
protected:
    // Sets the role's password on the server once for the whole suite. The client's copy is
    // separate: moduleSession supplies it as an override, and a test may replace it with a wrong
    // one.
    static void SetUpTestSuite()
    {
        tests::adminExec(
            QStringLiteral("SELECT norva.define_senha_papel('NORVA_USER', '%1')").arg(kSenha), {},
            false);
    }
    // The overrides and the audit flag are global state, so they are reset after each test.
    void TearDown() override
    {
        shell::DeploymentSettings::clearOverrides();
        LogAuditoriaAtivo = false;
    }

    /// A session of login, named name, with nothing run after the connect.
    static std::unique_ptr<db::Database>
    plainSession(const QString &login, const QString &name = QStringLiteral("Sessao"))
    {
        auto d = std::make_unique<db::Database>();
        d->setDatabaseName(name);
        // Only the server and the login are given, so the session starts with the login's own
        // rights and nothing more.
        d->setParams({QStringLiteral("SERVER NAME=") + tests::DbEnvironment::databaseName(),
                      QStringLiteral("USER NAME=") + login});
        d->open();
        return d;
    }
    /// A session of login as the module opens it: the role enabled with the installation's
    /// password.
    static std::unique_ptr<db::Database>
    moduleSession(const QString &login, const QString &name = QStringLiteral("Sessao"))
    {
        // The override must be set before enableRole, which takes the password from the settings.
        // It also replaces a wrong password left by an earlier step.
        shell::DeploymentSettings::setOverride(QLatin1String(shell::DeploymentSettings::senhaPapel),
                                               kSenha);
        auto d = plainSession(login, name);
        shell::enableRole(*d);
        return d;
    }
    /// The SQLSTATE sql fails with on database ("" when it runs).
    static QString failure(db::Database &database, const QString &sql)
    {
        try {
            // The prefix test is case-sensitive: a query that returns a value must start with
            // SELECT in capitals, and everything else goes through exec.
            if (sql.startsWith(QLatin1String("SELECT")))
                (void)database.value(sql);
            else
                (void)database.exec(sql);
        } catch (const db::Error &e) {
            // Only database errors become a result; any other exception escapes and fails the
            // test.
            return e.sqlState();
        }
        return {};
    }
};

const QStringList kLogins = {QStringLiteral("norva_app"), QStringLiteral("norva_test"),
                             QStringLiteral("maria")};

const QString kRead = QStringLiteral("SELECT count(*) FROM norva.erro_mensagem");
// Run only where the server must refuse it, so it leaves no row in the log.
const QString kWrite = QStringLiteral("INSERT INTO norva.log_norva (usuario) VALUES ('x')");

TEST_F(RoleGate, ALoginReachesTheDataOnlyThroughTheRole)
{
    for (const QString &login : kLogins) {
        SCOPED_TRACE(login.toStdString());
        auto plain = plainSession(login);
        // 42501 is PostgreSQL's code for insufficient privilege: the statement is understood but
        // not allowed.
        EXPECT_EQ(failure(*plain, kRead), QStringLiteral("42501"));
        EXPECT_EQ(failure(*plain, kWrite), QStringLiteral("42501"));

        // A wrong installation password sets no role.
        shell::DeploymentSettings::setOverride(QLatin1String(shell::DeploymentSettings::senhaPapel),
                                               QStringLiteral("errada"));
        try {
            shell::enableRole(*plain);
            ADD_FAILURE() << "a wrong role password was accepted";
        } catch (const db::Error &e) {
            // 28P01 is PostgreSQL's code for an invalid password, which tells this refusal apart
            // from a missing right.
            EXPECT_EQ(e.sqlState(), QStringLiteral("28P01"));
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("Senha inválida para o papel norva_user")))
                << e.what();
        }
        EXPECT_EQ(failure(*plain, kRead), QStringLiteral("42501"));

        // A second session beside plain. session_user keeps the login while current_user becomes
        // the role, so the user stays identifiable after the role is enabled.
        auto enabled = moduleSession(login);
        EXPECT_EQ(failure(*enabled, kRead), QString());
        EXPECT_EQ(
            enabled->value(QStringLiteral("SELECT session_user || ' ' || current_user")).toString(),
            login + QStringLiteral(" norva_user"));

        // The gate is not a lock: a member that sends SET ROLE itself is let in by the server.
        EXPECT_EQ(failure(*plain, QStringLiteral("SET ROLE norva_user")), QString());
        // The same session was refused this query twice, so the role alone makes the difference.
        EXPECT_EQ(failure(*plain, kRead), QString());
    }
}

TEST_F(RoleGate, NoUserCanEndOrCancelAnotherUsersSession)
{
    // The target belongs to another login than the caller. PostgreSQL compares the caller with the
    // login that owns the target session, so sharing the role norva_user must not help maria.
    auto vitima = moduleSession(QStringLiteral("norva_test"), QStringLiteral("Vitima"));
    const int pid = vitima->value(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    for (bool comPapel : {false, true}) {
        for (const char *funcao : {"pg_terminate_backend", "pg_cancel_backend"}) {
            SCOPED_TRACE(std::string(funcao) + (comPapel ? " with the role" : " without the role"));
            auto maria = comPapel ? moduleSession(QStringLiteral("maria"))
                                  : plainSession(QStringLiteral("maria"));
            EXPECT_EQ(failure(*maria,
                              QStringLiteral("SELECT %1(%2)").arg(QLatin1String(funcao)).arg(pid)),
                      QStringLiteral("42501"));
            // The session still answers with the same pid, so it was neither ended nor silently
            // reopened.
            EXPECT_EQ(vitima->value(QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid);
        }
    }
}

TEST_F(RoleGate, TheUserAndTheAuditRowsNameTheLogin)
{
    // The log is emptied first, so the string_agg below can hold nothing but this test's row.
    tests::adminExec(
        QStringLiteral("DELETE FROM norva.config_norva; DELETE FROM norva.log_norva;"
                       "INSERT INTO norva.config_norva (ativa_log_auditoria) VALUES (0)"));
    // UsuarioAtual and GravaLogAuditoria are passed no session, and this one is opened as
    // Data_Base instead of under the default name.
    auto maria = moduleSession(QStringLiteral("maria"), QStringLiteral("Data_Base"));
    EXPECT_EQ(UsuarioAtual(), QStringLiteral("MARIA"));
    LogAuditoriaAtivo = true;
    QString log = QStringLiteral("alteração");
    GravaLogAuditoria(log, QStringLiteral("Alteração"), QStringLiteral("F_Teste"));
    // Reading from another session shows that the audit row was committed, not just visible to its
    // writer. The row names the login in capitals, not the shared role.
    EXPECT_EQ(tests::valueInOtherSession(QStringLiteral(
                  "SELECT string_agg(usuario || ' ' || action, ',') FROM norva.log_norva")),
              QStringLiteral("MARIA Alteração"));
}

} // namespace

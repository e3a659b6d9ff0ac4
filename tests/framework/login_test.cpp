// The re-login dialog against the real server, which refuses a wrong password.
#include <framework/suite/U_Login_Confirmacao.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/speedbutton.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QApplication>
#include <QCoreApplication>

namespace {

using ui::MessageKind;
using ui::ModalResult;

// Roles belong to the whole server, not to one database, so the process id keeps parallel test
// runs apart. The name is lower case, while the dialog reports users in capitals.
const QString kRole = QStringLiteral("norva_relogin_%1").arg(QCoreApplication::applicationPid());
// Holds lower-case letters so that its upper-case form is a different password. It is placed
// between single quotes in SQL without escaping, so it must not contain one.
const QString kPassword = QStringLiteral("segredo42");
const char *kRefused = "Senha e usuário não combinam !";

// The server role lives as long as the suite, while the shared session and the dialog are made
// afresh for each test.
class LoginTest : public ui::test::ScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        // NOINHERIT makes the role a member of the group without automatically using the group's
        // rights.
        tests::adminExec(
            QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT PASSWORD '%2' IN ROLE norva_user")
                .arg(kRole, kPassword),
            {}, false);
    }
    static void TearDownTestSuite()
    {
        // PostgreSQL refuses to drop a role that still owns objects, so the tests may log in as it
        // but must not create anything under it.
        tests::adminExec(QStringLiteral("DROP ROLE %1").arg(kRole), {}, false);
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        shared = tests::openDatabase();
        form = new TF_Login_Confirmacao;
        // The dialog is also reachable through this global, which is set before create() runs.
        F_Login_Confirmacao = form;
        form->create();
    }
    void TearDown() override
    {
        delete form;
        shared.reset();
        ScreenTest::TearDown();
    }
    // The shared session as the role itself, so that the current user is one whose password the
    // test knows.
    void sharedSessionAsTheRole()
    {
        // The session is closed first so that the new parameters count for the next open, which
        // logs in as the role.
        shared->close();
        shared->setParams({QStringLiteral("SERVER NAME=") + tests::DbEnvironment::databaseName(),
                           QStringLiteral("USER NAME=") + kRole,
                           QStringLiteral("PASSWORD=") + kPassword});
        shared->open();
    }

    std::unique_ptr<db::Database> shared;
    TF_Login_Confirmacao *form = nullptr;
};

TEST_F(LoginTest, TypedCredentialsProveTheUserOnASecondConnection)
{
    struct Case
    {
        const char *name;
        QString usuario;
        QString senha;
        // The expected outcome. When false, the refusal message must appear and the dialog must
        // stay open.
        bool conectou;
    };
    const Case cases[] = {
        {"password typed in capitals goes in lower case", kRole.toUpper(), kPassword.toUpper(),
         true},
        {"wrong password", kRole.toUpper(), QStringLiteral("errada"), false},
        {"unknown user", QStringLiteral("NINGUEM_AQUI"), kPassword, false},
        {"empty password never falls back to a password file", QStringLiteral("NORVA_APP"),
         QString(), false},
    };
    // One dialog instance serves all cases. The success comes first, so the later refusals also
    // prove that conectou returns to false.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Registered before the dialog runs, since the message appears while the modal loop is
        // active.
        if (!c.conectou)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, kRefused);
        bool focusOnSenha = false;
        ui::test::runModal(*form, {[&] {
                                       ui::test::focus(
                                           form->Usuario); // activates: the current user is shown
                                       // Focusing has filled in the current user, so without
                                       // clearing, the typed name would be added to it.
                                       form->Usuario->clear();
                                       ui::test::typeInto(form->Usuario, c.usuario.toLower());
                                       ui::test::typeInto(form->Senha, c.senha);
                                       ui::test::click(form->B_OK);
                                       // Read right after the click, because the next step closes
                                       // a refused dialog and the focus is lost.
                                       focusOnSenha = QApplication::focusWidget() == form->Senha;
                                   },
                                   [&] {
                                       // A refused login leaves the dialog open and would keep the
                                       // modal loop running; an accepted one has already closed
                                       // it.
                                       if (form->isVisible())
                                           ui::test::click(form->B_Cancela);
                                   }});
        EXPECT_EQ(form->conectou, c.conectou);
        EXPECT_TRUE(form->Senha->text().isEmpty()) << "the password is not kept";
        EXPECT_FALSE(form->Database_Login->isConnected()) << "dropped when the dialog closes";
        if (c.conectou) {
            EXPECT_EQ(form->current_user, kRole.toUpper());
        } else {
            EXPECT_TRUE(focusOnSenha) << "the dialog stays with the focus on the password";
        }
    }
}

TEST_F(LoginTest, EnterInThePasswordProvesTheCurrentUserWhenTheUserFieldIsLocked)
{
    // The user field is locked, so the password typed must belong to the session's current user.
    // The default test user's password is not known here.
    sharedSessionAsTheRole();
    form->Usuario->setEnabled(false);
    QString usuarioMostrado;
    ui::test::runModal(*form, {[&] {
        ui::test::focus(form->Senha);
        // Focusing the password field is enough to fill in the user, although the user field is
        // disabled.
        usuarioMostrado = form->Usuario->text();
        ui::test::typeInto(form->Senha, kPassword);
        ui::test::pressKey(form->Senha, Qt::Key_Return);
    }});
    EXPECT_EQ(usuarioMostrado, kRole.toUpper());
    EXPECT_TRUE(form->conectou);
    EXPECT_EQ(form->current_user, kRole.toUpper());
    EXPECT_FALSE(form->isVisible());
    // The shared session keeps its own user.
    EXPECT_EQ(
        shared->value(QStringLiteral("SELECT CAST(session_user AS varchar) FROM dual")).toString(),
        kRole);
}

TEST_F(LoginTest, EscapeInEitherFieldCancels)
{
    for (int field = 0; field < 2; ++field) {
        SCOPED_TRACE(field);
        // Set to true beforehand, so that the false checked below can only come from the cancel.
        form->conectou = true;
        const ModalResult r = ui::test::runModal(*form, {[&] {
            ui::Edit *e = field == 0 ? form->Usuario : form->Senha;
            ui::test::focus(e);
            ui::test::pressKey(e, Qt::Key_Escape);
        }});
        EXPECT_EQ(r, ModalResult::Cancel);
        EXPECT_FALSE(form->conectou);
        EXPECT_FALSE(form->isVisible());
    }
}

} // namespace

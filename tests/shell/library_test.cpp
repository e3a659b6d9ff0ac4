// The library's life: start-up block, DBSync over an adopted handle, the openings with the clock
// check, LibExit's order, and the set-up of a connection the module makes itself.
#include <shell/U_DataModule_Library.h>
#include <shell/U_Library.h>
#include <shell/deploymentsettings.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/langdispatcher.h>
#include <platform/uidata/gridlocalizer.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_application.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// The library gets the addresses of these pointers through parts() and stores the created
// instances in them.
QObject *F_A = nullptr;
QObject *F_B = nullptr;
QObject *F_Resto = nullptr;
// Names in the order of destruction. The list outlives a single test, so SetUp empties it.
QStringList destroyed;

// The name is not set here but read at destruction. QObject emits destroyed from its own
// destructor, when the ui::Form part is already gone, so the lambda may use nothing of f beyond
// QObject members.
QObject *tracked(QWidget *owner)
{
    auto *f = new ui::Form(owner);
    QObject::connect(f, &QObject::destroyed, [f] { destroyed << f->objectName(); });
    return f;
}

shell::LibraryParts parts()
{
    shell::LibraryParts p;
    // The list order differs on purpose from the release order in the last column: LibExit must
    // release F_B (1) before F_A (2). F_Resto has false in the fourth column and survives LibExit
    // until the unload.
    p.sharedInstances = {
        {"F_A", tracked, &F_A, true, 2},
        {"F_Resto", tracked, &F_Resto, false, 0},
        {"F_B", tracked, &F_B, true, 1},
    };
    // Both browse creators build the same form, so the tests do not depend on which of the two the
    // library picks.
    auto browse = [](QWidget *owner) {
        return ui::createForm<ui::Form>(owner, QStringLiteral("F_Nota_Entrada_Novo"));
    };
    p.createUnifiedBrowse = browse;
    p.createClassicBrowse = browse;
    return p;
}

class Library : public ::testing::Test
{
protected:
    // The application object must exist before any widget, and the scripted dialogs are in place
    // before the library loads, so that no real message box can block the run.
    void SetUp() override
    {
        ui::test::ensureApplication();
        m_dialogs = std::make_shared<ui::test::ScriptedDialogs>();
        ui::setDialogs(m_dialogs);
        destroyed.clear();
        shell::libraryLoad(parts());
        m_host = tests::connectAsHost();
    }
    // Tests may have called LibExit and libraryUnload themselves, so both must bear a second call.
    // The library lets go of the adopted handle before PQfinish closes it, because the fixture
    // owns that connection. The clocks are reset so that the next test does not inherit them.
    void TearDown() override
    {
        shell::setClocks({});
        shell::LibExit();
        shell::libraryUnload();
        PQfinish(m_host);
        m_dialogs->verifyAllShown();
        ui::setDialogs(nullptr);
    }
    // values is a ready list of SQL rows, each in the order name, c_value, n_value.
    void handOver(const char *values)
    {
        PQclear(
            PQexec(m_host,
                   (QByteArray("INSERT INTO norva.norva_session (name, c_value, n_value) VALUES ") +
                    values)
                       .constData()));
    }
    // Reads through the raw host connection, without the library's database object. PQgetvalue
    // points into the result, so the text is copied before PQclear frees it.
    QString hostValue(const char *sql)
    {
        PGresult *r = PQexec(m_host, sql);
        QString v = QString::fromUtf8(PQgetvalue(r, 0, 0));
        PQclear(r);
        return v;
    }
    PGconn *m_host = nullptr;
    std::shared_ptr<ui::test::ScriptedDialogs> m_dialogs;
};

TEST_F(Library, DBSyncAdoptsTheHostSessionWithItsHandOverParameters)
{
    // The rows go in out of order: n_value, not the insertion order, decides the order of the
    // parameters, so PASSWORD (1) comes before USER NAME (2). The *BDE* prefix is dropped on the
    // way.
    handOver("('*BDE*USER NAME', 'U', 2), ('*BDE*PASSWORD', 'P', 1), ('*BDE*LANGUAGE', '2', 3)");
    shell::DBSync(m_host);
    db::Database *d = DataModule_Library->Database1;
    EXPECT_EQ(d->handle(), m_host);
    EXPECT_EQ(d->params(), QStringList({QStringLiteral("PASSWORD=P"), QStringLiteral("USER NAME=U"),
                                        QStringLiteral("LANGUAGE=2")}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 2);
    // DBSync consumes the rows it reads, so a later call cannot pick up old parameters.
    EXPECT_EQ(hostValue("SELECT count(*) FROM norva.norva_session"), QStringLiteral("0"));
    // Attaching runs no set-up: the host's login and role are untouched.
    EXPECT_EQ(hostValue("SELECT session_user || ' ' || current_user"),
              qEnvironmentVariable("PGUSER") + QStringLiteral(" norva_user"));
    // An equal backend pid proves that the module works in the host's own server session and
    // opened no second one.
    EXPECT_EQ(d->value(QStringLiteral("SELECT pg_backend_pid()")).toInt(), PQbackendPID(m_host));

    struct Case
    {
        const char *name;
        // nullptr hands nothing over; the table is then empty, because the previous DBSync
        // consumed its rows.
        const char *rows;
        int language;
    } cases[] = {
        {"no LANGUAGE row", nullptr, 1},
        {"LANGUAGE not an integer", "('*BDE*LANGUAGE', 'x', 1)", 1},
        {"English", "('*BDE*LANGUAGE', '3', 1)", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rows)
            handOver(c.rows);
        shell::DBSync(m_host); // may run again: closes what is open first
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), c.language);
    }
    // Only the last hand-over is left: each DBSync replaces the parameters, so PASSWORD and USER
    // NAME from the first call are gone.
    EXPECT_EQ(d->params(), QStringList({QStringLiteral("LANGUAGE=3")}));
}

TEST_F(Library, ClocksMoreThanThreeHoursApartRefuseTheModalBrowse)
{
    const QDateTime server(QDate(2026, 12, 16), QTime(10, 0));
    struct Case
    {
        const char *name;
        QTime local;
        bool refused;
    } cases[] = {
        {"12:59 passes", QTime(12, 59), false},
        {"exactly three hours passes", QTime(13, 0), false},
        {"13:01 is refused", QTime(13, 1), true},
        {"06:59 is refused", QTime(6, 59), true},
    };
    // The limit works in both directions and is itself allowed: against 10:00, 13:00 passes, while
    // 13:01 and 06:59 are both three hours and one minute away.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::relogiosDivergem(server, QDateTime(server.date(), c.local)), c.refused);
    }

    // The server's clock comes first, the local one second. The lambdas capture by value because
    // the library keeps them after this statement.
    shell::setClocks(
        {[=] { return server; }, [=] { return QDateTime(server.date(), QTime(13, 1)); }});
    // The answer must be scripted before the call that shows the message; TearDown fails the test
    // if the message never appears.
    m_dialogs->expectMessage(
        ui::MessageKind::Warning, ui::ModalResult::Ok,
        QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    shell::Ex_F_Nota_Entrada_Novo(true);
    EXPECT_EQ(F_Nota_Entrada_Novo, nullptr);

    // Two modal openings in a row, each closed by the user: each browse is freed on return.
    shell::setClocks(
        {[=] { return server; }, [=] { return QDateTime(server.date(), QTime(12, 59)); }});
    for (int i = 0; i < 2; ++i) {
        bool shown = false;
        // The modal opening blocks, so the check and the closing are queued beforehand and run
        // inside the form's own event loop. Without the queued close the call would not return.
        QTimer::singleShot(0, [&] {
            shown = F_Nota_Entrada_Novo && F_Nota_Entrada_Novo->isShowingModal();
            ui::test::closeModalForms();
        });
        shell::Ex_F_Nota_Entrada_Novo(true);
        EXPECT_TRUE(shown);
        EXPECT_EQ(F_Nota_Entrada_Novo, nullptr);
    }
}

TEST_F(Library, ModelessBrowseReturnsAtOnceWithoutClockCheckAndGoesAtLibExit)
{
    // The clocks are a full day apart, so any clock check on this path would refuse the opening
    // and show a message nobody scripted.
    shell::setClocks({[] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); },
                      [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); }});
    shell::Ex_F_Nota_Entrada_Novo(false);
    ASSERT_NE(F_Nota_Entrada_Novo, nullptr);
    // A QPointer turns null when the object itself dies, which the library's global pointer alone
    // would not prove.
    QPointer<ui::Form> browse = F_Nota_Entrada_Novo;
    EXPECT_TRUE(browse->isVisible());
    // a form of no owner that the browse lets go deferred, as a header does its sub-forms
    auto *sub = new ui::Form(nullptr);
    QObject::connect(sub, &QObject::destroyed, [] { destroyed << QStringLiteral("sub-form"); });
    // sub is the context object, so the connection ends with it and the lambda cannot run on a
    // deleted form.
    QObject::connect(browse.data(), &QObject::destroyed, sub, [sub] {
        destroyed << QStringLiteral("browse");
        sub->deleteLater();
    });
    // deleteLater needs a pass over the deferred deletions. LibExit has to make that pass before
    // it releases the shared instances, or the sub-form would come after F_B and F_A, or not at
    // all.
    shell::LibExit();
    EXPECT_EQ(browse, nullptr);
    // The browse and what it let go first, then the shared instances in their release order, the
    // data module last.
    EXPECT_EQ(destroyed, QStringList({QStringLiteral("browse"), QStringLiteral("sub-form"),
                                      QStringLiteral("F_B"), QStringLiteral("F_A")}));
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_NE(F_Resto, nullptr); // stays with the application object until unload
    shell::libraryUnload();
    EXPECT_TRUE(destroyed.contains(QStringLiteral("F_Resto")));
}

TEST_F(Library, OwnConnectionEnablesTheRoleWithTheDeploymentPasswordAndSetsTheCompany)
{
    tests::adminExec(
        QStringLiteral("SELECT norva.define_senha_papel('NORVA_USER', 'senha-da-instalacao')"), {},
        false);
    db::Database *d = DataModule_Library->Database1;
    QStringList params = tests::connectionParams();
    // A company that is not a number must not stop the opening; the session then falls back to
    // company 1, as checked below.
    params << QStringLiteral("DEFAULT COMPANY=abc");
    d->setParams(params);

    shell::DeploymentSettings::setOverride(QLatin1String(shell::DeploymentSettings::senhaPapel),
                                           QStringLiteral("errada"));
    // The server accepts the login, but enabling the role fails, and open must then leave no
    // half-prepared connection behind.
    EXPECT_THROW(d->open(), db::Error);
    EXPECT_FALSE(d->isConnected());

    shell::DeploymentSettings::setOverride(QLatin1String(shell::DeploymentSettings::senhaPapel),
                                           QStringLiteral("senha-da-instalacao"));
    d->open();
    EXPECT_EQ(d->value(QStringLiteral("SELECT current_user")).toString(),
              QStringLiteral("norva_user"));
    EXPECT_EQ(d->value(QStringLiteral("SELECT pkg_norva.get_empresa()")).toInt(), 1);
    // The change must reach the session that is already open, without reconnecting.
    DataModule_Library->SetEmpresa(2);
    EXPECT_EQ(d->value(QStringLiteral("SELECT pkg_norva.get_empresa()")).toInt(), 2);
    d->close();
    // The fixture's TearDown does not clear the overrides, so this test has to.
    shell::DeploymentSettings::clearOverrides();
}

// The grid texts come from "traducaodevexpress.ini" next to the program (not the library): the
// second section is the language used, a malformed file stops the load.
TEST(DataModule, GridTextsFromTheLocalizationFileNextToTheProgram)
{
    ui::test::ensureApplication();
    const QString path = QDir(TDataModule_Library::hostExecutableFolder())
                             .filePath(QStringLiteral("traducaodevexpress.ini"));
    // Removes the file however the test ends, also after an exception. A file left next to the
    // program would be read by each data module built later.
    struct Removal
    {
        QString path;
        ~Removal() { QFile::remove(path); }
    } removal{path};
    // Truncates, so each step sees only its own text. The QFile closes at the end of the lambda,
    // which flushes the text before the next data module reads it. A failed ASSERT_TRUE leaves
    // only the lambda, not the test.
    const auto write = [&](const QByteArray &text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    {
        // The file is read in the constructor, so each step builds a new module in its own block.
        // With no file yet, the built-in text passed by the caller is returned.
        TDataModule_Library dm(nullptr);
        EXPECT_EQ(ui::GridLocalizer::text(QStringLiteral("sNoData"), QStringLiteral("builtin")),
                  QStringLiteral("builtin"));
    }
    write("; grid texts\n[English]\nsNoData=No data\n[Portuguese]\nsNoData=Sem dados\n");
    {
        TDataModule_Library dm(nullptr);
        EXPECT_EQ(ui::GridLocalizer::text(QStringLiteral("sNoData"), QStringLiteral("builtin")),
                  QStringLiteral("Sem dados"));
        // A key the file lacks falls back to the caller's text one by one, not for the whole file.
        EXPECT_EQ(ui::GridLocalizer::text(QStringLiteral("sOther"), QStringLiteral("builtin")),
                  QStringLiteral("builtin"));
    }
    write("[English]\nsNoData=No data\n");
    {
        TDataModule_Library dm(nullptr); // index past the end: the last section
        EXPECT_EQ(ui::GridLocalizer::text(QStringLiteral("sNoData"), QStringLiteral("builtin")),
                  QStringLiteral("No data"));
    }
    write("[English]\nthis line is not a key\n");
    EXPECT_THROW(TDataModule_Library dm(nullptr), std::runtime_error);
}

} // namespace

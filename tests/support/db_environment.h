#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

typedef struct pg_conn PGconn;

namespace db {
class Database;
}

namespace tests {

/// Gives the test binary its own database, cloned from the template (NORVA_TEMPLATE_DB) as the
/// administrative role (NORVA_PG_ADMIN) by createDatabaseFromTemplate; dropped at the end, with
/// every further clone. A missing server or template ends the binary with an error.
///
///   int main(int argc, char **argv) {
///       QCoreApplication app(argc, argv);
///       ::testing::InitGoogleTest(&argc, argv);
///       ::testing::AddGlobalTestEnvironment(new tests::DbEnvironment);
///       return RUN_ALL_TESTS();
///   }
class DbEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
    /// The binary's database.
    static QString databaseName();
};

/// Creates name from the template (NORVA_TEMPLATE_DB) with its settings, as db/build clone does:
/// db/clone.sql (NORVA_DB_DIR) run as the administrative role. Fails the binary on an error.
void createDatabaseFromTemplate(const QString &name);

/// A fresh clone of the template (a clean slate), dropped when the binary ends.
QString cloneDatabase();
void dropDatabase(const QString &name);
/// Builds database name with the demo data (`db/build database <name> --demo`); empty when it
/// was built, else what the build printed.
QString buildDemoDatabase(const QString &name);

/// A number for each demo database a binary builds (their names differ).
inline int nextDemoDatabase()
{
    static int built = 0;
    return built++;
}

/// A test suite over a demo database of its own (buildDemoDatabase), built before the suite's
/// first test and dropped after its last; Base is the suite's fixture (a screen test or plain).
template <typename Base> class OnDemoDatabase : public Base
{
protected:
    static void SetUpTestSuite()
    {
        s_demo = QStringLiteral("demo_%1_%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(nextDemoDatabase());
        const QString falha = buildDemoDatabase(s_demo);
        ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
    }
    static void TearDownTestSuite() { dropDatabase(s_demo); }
    /// The suite's demo database.
    static const QString &demoName() { return s_demo; }

private:
    static inline QString s_demo;
};

/// Runs SQL as the administrative role in database (default: the binary's), setting the role to
/// the schema owner `norva` first when asOwner (objects the application role may then use).
/// Fails the binary on an error.
void adminExec(const QString &sql, const QString &database = {}, bool asOwner = true);

/// The text as an SQL literal (db::Database::quoteLiteral), or NULL for a null text.
QString sqlLiteralOrNull(const QString &text);

/// The parameter list of an own connection to database as the test login (PGUSER; password from
/// PGPASSFILE): "SERVER NAME=<database>", "USER NAME=<PGUSER>". Such a session holds no data
/// rights until the role is set (enableUserRole).
QStringList connectionParams(const QString &database = {});

/// Sets the role NORVA_USER on a session of a test login, which holds no data rights of its own
/// (the host and the module check the installation's role password first; tests need not).
void enableUserRole(db::Database &database);

/// A Database named name, connected with connectionParams(database), the role NORVA_USER set after
/// every connect.
std::unique_ptr<db::Database> openDatabase(const QString &database = {},
                                           const QString &name = QStringLiteral("Data_Base"));

/// A libpq session of the test login (PGUSER) as the host leaves it: connected to database with the
/// role NORVA_USER set. The caller finishes it. Fails the binary on an error.
PGconn *connectAsHost(const QString &database = {});

/// One value read on a separate session as the test login (for what another session sees).
QVariant valueInOtherSession(const QString &sql, const QString &database = {});

} // namespace tests

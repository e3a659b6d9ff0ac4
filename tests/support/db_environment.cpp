/*
 * Creates, opens and drops the PostgreSQL databases the tests run on. SetUp clones the template
 * into a database named after the binary and its process id; cloneDatabase adds further clones,
 * and TearDown drops them all. Administrative work goes through short libpq connections, while the
 * tests' own sessions log in as PGUSER and then take the role norva_user. A failed connection or
 * statement on the libpq side ends the process through die, so the helpers return no error codes.
 */
#include "db_environment.h"

#include <platform/db/database.h>
#include <platform/db/sqlparser.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace tests {

namespace {

// Empty until SetUp has run; databaseName relies on that to detect a binary without the
// environment.
QString g_database;
QStringList g_clones;
// Not reset when the clones are dropped, so a clone name does not recur within a process.
int g_cloneCount = 0;

[[noreturn]] void die(const QString &message)
{
    std::fprintf(stderr, "test database: %s\n", qPrintable(message));
    std::fflush(stderr);
    std::exit(2);
}

// A variable that is set but empty counts as missing and yields the fallback.
QString env(const char *name, const char *fallback = "")
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

PGconn *connectAs(const QString &database, const QString &user)
{
    // Named variables, because the values array points into their bytes until the connection is
    // made.
    const QByteArray d = database.toUtf8(), u = user.toUtf8();
    const char *keys[] = {"dbname", "user", nullptr};
    const char *values[] = {d.constData(), u.constData(), nullptr};
    // Host, port and password are not passed, so libpq takes them from its environment variables,
    // password file or defaults. The 0 keeps a database name from being expanded as a connection
    // string.
    PGconn *c = PQconnectdbParams(keys, values, 0);
    if (PQstatus(c) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the text the pointer refers to.
        const QString m = QString::fromUtf8(PQerrorMessage(c));
        PQfinish(c);
        die(QStringLiteral("cannot connect as %1 to %2: %3").arg(user, database, m));
    }
    return c;
}

PGconn *connectAdmin(const QString &database)
{
    const QString admin = env("NORVA_PG_ADMIN");
    if (admin.isEmpty())
        die(QStringLiteral("NORVA_PG_ADMIN is not set (source the env file of scripts/pg)"));
    return connectAs(database, admin);
}

void run(PGconn *c, const QString &sql)
{
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    const auto s = PQresultStatus(r);
    // Without a result object PQresultStatus reports a fatal error, so that case ends here too.
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        const QString m = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        die(QStringLiteral("%1\n%2").arg(sql, m));
    }
    PQclear(r);
}

// The text of an SQL file of db/ as psql reads it: `\ir file` lines replaced by that file (beside
// this one), the variables :"name" by the quoted identifiers given.
QString sqlFileText(const QString &path, const QHash<QString, QString> &names)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read %1").arg(path));
    QString out;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        // Resolved against the including file's directory, not the working directory, and read by
        // recursion, so included files may include others.
        if (trimmed.startsWith(QLatin1String("\\ir ")))
            out += sqlFileText(QFileInfo(path).dir().filePath(trimmed.mid(4).trimmed()), names);
        else if (trimmed.startsWith(QLatin1Char('\\')))
            die(QStringLiteral("%1: unknown command %2").arg(path, trimmed));
        else
            out += line + QLatin1Char('\n');
    }
    for (auto it = names.begin(); it != names.end(); ++it)
        out.replace(QStringLiteral(":\"%1\"").arg(it.key()), db::Database::quoteName(it.value()));
    return out;
}

} // namespace

void createDatabaseFromTemplate(const QString &name)
{
    const QString file = env("NORVA_DB_DIR", NORVA_SOURCE_DIR "/db") + QStringLiteral("/clone.sql");
    const QString sql = sqlFileText(
        file, {{QStringLiteral("dbname"), name},
               {QStringLiteral("template"), env("NORVA_TEMPLATE_DB", "norva_template")}});
    // Connected to postgres because the new database does not exist yet, and PostgreSQL will not
    // copy a template that has other sessions.
    PGconn *c = connectAdmin(QStringLiteral("postgres"));
    // One statement at a time, as psql sends them: CREATE DATABASE runs outside a transaction.
    for (const QString &statement : db::splitStatements(sql))
        if (!db::isOnlyComments(statement))
            run(c, statement);
    PQfinish(c);
}

void DbEnvironment::SetUp()
{
    QString binary = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (binary.isEmpty())
        binary = QStringLiteral("test");
    binary.replace(QLatin1Char('-'), QLatin1Char('_'));
    // For example, a binary shell-test with process id 4711 gets norva_t_shell_test_4711. The
    // process id keeps parallel runs of one binary apart.
    g_database = QStringLiteral("norva_t_%1_%2").arg(binary.toLower()).arg(getpid());
    // Process ids are reused, so an earlier run may have left a database of this name.
    dropDatabase(g_database);
    createDatabaseFromTemplate(g_database);
}

void DbEnvironment::TearDown()
{
    for (const QString &name : g_clones)
        dropDatabase(name);
    g_clones.clear();
    if (!g_database.isEmpty())
        dropDatabase(g_database);
}

QString DbEnvironment::databaseName()
{
    if (g_database.isEmpty())
        die(QStringLiteral("no test database: add tests::DbEnvironment to the binary"));
    return g_database;
}

QString cloneDatabase()
{
    // The first clone of norva_t_shell_test_4711 is norva_t_shell_test_4711_c1.
    const QString name =
        QStringLiteral("%1_c%2").arg(DbEnvironment::databaseName()).arg(++g_cloneCount);
    createDatabaseFromTemplate(name);
    // Noted after creation, which does not return on failure, so the list holds clones that were
    // really made.
    g_clones << name;
    return name;
}

void dropDatabase(const QString &name)
{
    // A session cannot drop the database it is connected to. FORCE ends sessions still open on the
    // target, which would otherwise block the drop, and IF EXISTS lets SetUp call this for a name
    // that was never used.
    PGconn *c = connectAdmin(QStringLiteral("postgres"));
    run(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
               .arg(db::Database::quoteName(name)));
    PQfinish(c);
}

void adminExec(const QString &sql, const QString &database, bool asOwner)
{
    PGconn *c = connectAdmin(database.isEmpty() ? DbEnvironment::databaseName() : database);
    // The role lasts for the session, so it covers everything in sql and ends with PQfinish.
    if (asOwner)
        run(c, QStringLiteral("SET ROLE norva"));
    run(c, sql);
    PQfinish(c);
}

QString buildDemoDatabase(const QString &name)
{
    QProcess build;
    // Errors and normal output arrive in one stream, so the returned text shows them in context.
    build.setProcessChannelMode(QProcess::MergedChannels);
    build.start(QStringLiteral(NORVA_SOURCE_DIR "/db/build"),
                {QStringLiteral("database"), name, QStringLiteral("--demo")});
    if (!build.waitForFinished(120000))
        return QStringLiteral("db/build did not finish in two minutes: ") +
               QString::fromLocal8Bit(build.readAll());
    // The exit code means something only after a normal exit, hence the status is tested first.
    if (build.exitStatus() != QProcess::NormalExit || build.exitCode() != 0)
        return QString::fromLocal8Bit(build.readAll());
    return {};
}

QString sqlLiteralOrNull(const QString &text)
{
    // Null and empty differ: an empty text that is not null still becomes a quoted literal.
    return text.isNull() ? QStringLiteral("NULL") : db::Database::quoteLiteral(text);
}

QStringList connectionParams(const QString &database)
{
    return {QStringLiteral("SERVER NAME=") +
                (database.isEmpty() ? DbEnvironment::databaseName() : database),
            QStringLiteral("USER NAME=") + env("PGUSER", "norva_app")};
}

void enableUserRole(db::Database &database)
{
    (void)database.exec(QStringLiteral("SET ROLE norva_user"));
}

std::unique_ptr<db::Database> openDatabase(const QString &database, const QString &name)
{
    auto d = std::make_unique<db::Database>();
    d->setDatabaseName(name);
    d->setParams(connectionParams(database));
    // Set before open, so that the first connection already gets the role.
    d->afterConnect = enableUserRole;
    d->open();
    return d;
}

PGconn *connectAsHost(const QString &database)
{
    PGconn *c = connectAs(database.isEmpty() ? DbEnvironment::databaseName() : database,
                          env("PGUSER", "norva_app"));
    run(c, QStringLiteral("SET ROLE norva_user"));
    return c;
}

QVariant valueInOtherSession(const QString &sql, const QString &database)
{
    // A separate session sees what others have committed, not their open transactions. The
    // unique_ptr destroys the Database on return.
    auto d = openDatabase(database, QStringLiteral("other_session"));
    return d->value(sql);
}

} // namespace tests

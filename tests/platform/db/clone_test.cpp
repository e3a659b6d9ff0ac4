// A database made from the template, by the script and by the test support, carries the
// database-level settings the template has (CREATE DATABASE ... TEMPLATE copies none of them).

#include "dbtest.h"

#include <QProcess>

namespace {

// The settings of a database, as the server holds them ("name=value" each, in order).
QString settingsOf(const QString &database)
{
    // The query runs from the postgres database, so reading the settings leaves no session on the
    // database asked about. setrole = 0 picks the settings that hold for the whole database; a
    // database without such a row gives an empty text.
    auto d = tests::openDatabase(QStringLiteral("postgres"), QStringLiteral("settings_reader"));
    return d
        ->value(QStringLiteral("SELECT array_to_string(s.setconfig, ';') FROM pg_db_role_setting s "
                               "JOIN pg_database d ON d.oid = s.setdatabase WHERE s.setrole = 0 "
                               "AND d.datname = :nome"),
                {{"nome", database}})
        .toString();
}

// A void function because ASSERT_* returns from the function it stands in; a failure here ends
// buildClone, not the test that called it.
void buildClone(const QString &name)
{
    QProcess build;
    build.setProcessChannelMode(QProcess::MergedChannels);
    build.start(QStringLiteral(NORVA_SOURCE_DIR "/db/build"), {QStringLiteral("clone"), name});
    ASSERT_TRUE(build.waitForFinished(60000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAll().toStdString();
}

TEST(Clone, BothRoutesGiveTheTemplatesSettings)
{
    const QString expected =
        settingsOf(qEnvironmentVariable("NORVA_TEMPLATE_DB", QStringLiteral("norva_template")));
    // Checked first: two databases without settings would compare equal below and prove nothing.
    ASSERT_TRUE(expected.contains(QLatin1String("search_path=oracle, pg_catalog, public")))
        << expected.toStdString();
    ASSERT_TRUE(expected.contains(QLatin1String("norva.consulta_tempo_limite=30s")))
        << expected.toStdString();

    const QString base = tests::DbEnvironment::databaseName();
    // The last two names need quoting as SQL identifiers and must stay one argument to the script.
    const struct
    {
        QString name;
        bool script;
    } cases[] = {
        {base + QStringLiteral("_script"), true},
        {base + QStringLiteral("_support"), false},
        {base + QStringLiteral(" \"aspas\" e espaço"), true},
        {base + QStringLiteral(" \"aspas\" e espaço 2"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        tests::dropDatabase(c.name);
        if (c.script)
            buildClone(c.name);
        else
            tests::createDatabaseFromTemplate(c.name);
        EXPECT_EQ(settingsOf(c.name), expected);
        auto d = tests::openDatabase(c.name, QStringLiteral("clone_reader"));
        EXPECT_GT(d->value(QStringLiteral("SELECT count(*) FROM norva.erro_mensagem")).toInt(), 0)
            << "the template's rows";
        // PostgreSQL refuses a plain DROP DATABASE while a session is connected, so the test's
        // connection closes before the drop.
        d.reset();
        tests::dropDatabase(c.name);
    }
}

} // namespace

// Statements run again are kept prepared on the session: the same rows, the same errors and the
// same transaction behaviour as when each was sent afresh, across table changes, statements the
// server forgot, a bounded number kept, and new sessions.

#include "dbtest.h"

#include <platform/db/savescope.h>
#include <platform/db/statementcache.h>
#include <platform/db/updatesql.h>

#include <QDateTime>
#include <QFile>

#include <functional>
#include <map>
#include <optional>

namespace {

// Tests run a statement, disturb the table, the server or the session, run it again, and compare
// both the data and the server's own list in pg_prepared_statements. That view shows the
// statements of the asking session, so each count has to be asked through the session it is about.
// What was really committed is read through another session.
class Prepared : public DbTest
{
protected:
    // Several tests call this again between cases to get the two starting rows back. Dropping the
    // schema with CASCADE also removes whatever a case added to it.
    void SetUp() override
    {
        DbTest::SetUp();
        // a schema of the session's role: it may change and make its tables again
        tests::adminExec(
            QStringLiteral("DROP SCHEMA IF EXISTS preparo CASCADE;"
                           "CREATE SCHEMA preparo AUTHORIZATION norva_user;"
                           "CREATE TABLE preparo.teste (id numeric PRIMARY KEY, nome varchar(20));"
                           "INSERT INTO preparo.teste VALUES (1, 'um'), (2, 'dois');"
                           "ALTER TABLE preparo.teste OWNER TO norva_user;"
                           "GRANT USAGE ON SCHEMA preparo TO norva_consulta;"
                           "GRANT SELECT ON preparo.teste TO norva_consulta"),
            QString(), false);
    }
    void TearDown() override
    {
        // A test that stops halfway can leave a transaction open, and one that loses its session
        // can leave db without a connection; the rollback is sent when there is something to roll
        // back.
        if (db && db->isConnected() && db->inTransaction())
            db->rollback();
        DbTest::TearDown();
    }
    // Server-side statements of this session holding text.
    int preparedHolding(const QString &text) { return preparedHoldingOn(*db, text); }
    // Counts by the name prefix of the statements. The backslash makes the underscore literal,
    // since a bare one matches any character in LIKE.
    int preparedByLayer()
    {
        return db
            ->value(QStringLiteral(
                "SELECT count(*) FROM pg_prepared_statements WHERE name LIKE 'norva\\_s%'"))
            .toInt();
    }
    // The table's rows written through an update object, cached, on the session of on.
    struct Written
    {
        // Declared before q because q keeps a pointer to it: members are destroyed in reverse
        // order, so the query goes first.
        db::UpdateSql update;
        db::Query q;
        explicit Written(db::Database &on) : q(on) {}
        // Sets nome of the row id, applies and accepts the change in a unit of its own.
        void save(double id, const QString &nome)
        {
            change(id, nome);
            db::SaveScope scope(q.database());
            q.applyUpdates();
            // The unit is committed before the dataset drops its pending changes; the other way
            // round, a failed commit would leave nothing to apply again.
            scope.commit();
            q.commitUpdates();
        }
        void change(double id, const QString &nome)
        {
            // An id already in the dataset becomes an edit and a new one an append, which decides
            // whether the modify or the insert text runs: from rows 1 and 2, id 1 updates and id 3
            // inserts.
            if (!q.locate(QStringLiteral("id"), id)) {
                q.append();
                q.fieldByName(QStringLiteral("id")).setAsFloat(id);
            } else {
                q.edit();
            }
            q.fieldByName(QStringLiteral("nome")).setAsString(nome);
            q.post();
        }
    };
    // Built on the heap because the query is given the address of the update object beside it,
    // which must not move. An empty insert or modify argument selects the default text.
    std::unique_ptr<Written> written(db::Database &on, const QString &insert = {},
                                     const QString &modify = {})
    {
        auto w = std::make_unique<Written>(on);
        w->update.setInsertSql(
            insert.isEmpty()
                ? QStringLiteral("INSERT INTO preparo.teste (id, nome) VALUES (:ID, :NOME)")
                : insert);
        w->update.setModifySql(
            modify.isEmpty()
                ? QStringLiteral("UPDATE preparo.teste SET nome = :NOME WHERE id = :OLD_ID")
                : modify);
        w->q.setSql(QStringLiteral("SELECT id, nome FROM preparo.teste ORDER BY id"));
        w->q.setCachedUpdates(true);
        w->q.setUpdateObject(&w->update);
        w->q.open();
        return w;
    }
    static QString committedRows()
    {
        // Another session sees committed rows alone, so changes still pending in a dataset or an
        // open unit do not show here.
        return tests::valueInOtherSession(
                   QStringLiteral("SELECT string_agg(id || ':' || nome, ',' ORDER BY id) "
                                  "FROM preparo.teste"))
            .toString();
    }
    static int backendOf(db::Database &d)
    {
        return d.value(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    }
    static int preparedHoldingOn(db::Database &d, const QString &text)
    {
        // strpos looks for plain text, so percent signs and underscores need no escaping. The text
        // travels as a bind, so this query does not count itself when it is kept prepared too.
        return d
            .value(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE "
                                  "strpos(statement, :t) > 0"),
                   {{"t", text}})
            .toInt();
    }
    // The columns and rows of sql, as text.
    QString rows(const QString &sql)
    {
        // The column names come first and the rows after them, as in "id,nome;1,um;2,dois". An
        // empty result gives the names alone, and a null shows as an empty text between commas.
        auto q = open(sql);
        QStringList out;
        QStringList names;
        for (int c = 0; c < q->fieldCount(); ++c)
            names << q->field(c).fieldName();
        out << names.join(QLatin1Char(','));
        for (q->first(); !q->eof(); q->next()) {
            QStringList row;
            for (int c = 0; c < q->fieldCount(); ++c)
                row << q->field(c).asString();
            out << row.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(';'));
    }
};

TEST_F(Prepared, AStatementRunAgainIsPreparedOnceAndGivesTheSameRows)
{
    const QString sql =
        QStringLiteral("SELECT id, nome FROM preparo.teste WHERE id >= :id ORDER BY id");
    auto q = std::make_unique<db::Query>(*db);
    q->setSql(sql);
    // The first and last runs ask for the same value, so a result left over from the runs between
    // them would show. From 3 on there are no rows, which a kept statement must report as well.
    const struct
    {
        double from;
        int rows;
    } runs[] = {{1, 2}, {2, 1}, {3, 0}, {1, 2}};
    int run = 0;
    for (const auto &r : runs) {
        q->paramByName(QStringLiteral("id")).setValue(r.from);
        q->open();
        EXPECT_EQ(q->rowCount(), r.rows) << "run " << run;
        if (r.rows > 0) {
            EXPECT_EQ(q->fieldByName(QStringLiteral("ID")).asFloat(), r.from);
        }
        q->close();
        // prepared from the second run on, once
        EXPECT_EQ(preparedHolding(QStringLiteral("preparo.teste WHERE id >=")), run == 0 ? 0 : 1)
            << "run " << run;
        ++run;
    }
}

// A dataset whose text changes after its statement was kept prepared runs the text it has now,
// whichever way the text changed; each text is prepared once on the server.
TEST_F(Prepared, ADataSetWhoseTextChangesRunsTheNewText)
{
    auto q = std::make_unique<db::Query>(*db);
    q->setSql(QStringLiteral("SELECT nome FROM preparo.teste WHERE id = :id"));
    const struct
    {
        const char *name;
        std::function<void()> change;
        // An empty text here means that the dataset has no row.
        const char *expected; // the first field's name and value with :id = 2
    } steps[] = {
        {"first text", [] {}, "nome=dois"},
        {"a line replaced",
         [&] {
             q->sql().replace(0, QStringLiteral("SELECT id FROM preparo.teste WHERE id = :id"));
         },
         "id=2"},
        {"a line added", [&] { q->sql().add(QStringLiteral("AND nome = 'um'")); }, ""},
        {"the line removed again", [&] { q->sql().removeAt(1); }, "id=2"},
        {"the first text set again",
         [&] { q->sql().setText(QStringLiteral("SELECT nome FROM preparo.teste WHERE id = :id")); },
         "nome=dois"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The first run may meet a text new to the session, the second is where it gets prepared,
        // and the third uses what was prepared.
        for (int run = 0; run < 3; ++run) {
            q->paramByName(QStringLiteral("id")).setValue(2.0);
            q->open();
            const QString got =
                q->isEmpty() ? QString()
                             : q->field(0).fieldName() + QLatin1Char('=') + q->field(0).asString();
            EXPECT_EQ(got, QString::fromUtf8(step.expected)) << "run " << run;
            q->close();
        }
    }
    // Two steps use this text, the first and the last, and they share one statement.
    EXPECT_EQ(preparedHolding(QStringLiteral("SELECT nome FROM preparo.teste WHERE id =")), 1);
    // Two texts hold this piece: the one-line SELECT id and the same with the AND line added.
    // Going back to the one-line text adds no third.
    EXPECT_EQ(preparedHolding(QStringLiteral("SELECT id FROM preparo.teste WHERE id =")), 2);
}

TEST_F(Prepared, TheSameTextWithOtherParameterTypesKeepsEachValuesType)
{
    const QString sql = QStringLiteral("SELECT :v AS v");
    // Numbers and texts alternate under one SQL text. A statement prepared for the number 1.5 must
    // not be handed 'abc', nor may 2.5 come back as a text.
    const QVariant values[] = {QVariant(1.5), QVariant(QStringLiteral("abc")), QVariant(2.5),
                               QVariant(QStringLiteral("def")), QVariant(3.5)};
    for (const QVariant &v : values) {
        const QVariant got = db->value(sql, {{"v", v}});
        EXPECT_EQ(got.typeId(), v.typeId()) << v.toString().toStdString();
        EXPECT_EQ(got, v);
    }
}

// Each case changes the table between runs of statements already prepared; every run must read
// the table as it is then, outside and inside a save unit.
TEST_F(Prepared, ATableChangedUnderAPreparedStatementIsReadAsItIsNow)
{
    struct Case
    {
        const char *name;
        const char *change;
        const char *expected; // rows("SELECT * ...") after the change
    };
    const Case cases[] = {
        {"column added", "ALTER TABLE preparo.teste ADD COLUMN extra integer DEFAULT 7",
         "id,nome,extra;1,um,7;2,dois,7"},
        {"column dropped", "ALTER TABLE preparo.teste DROP COLUMN nome", "id;1;2"},
        {"column type changed", "ALTER TABLE preparo.teste ALTER COLUMN id TYPE integer",
         "id,nome;1,um;2,dois"},
        {"table made again",
         "DROP TABLE preparo.teste; CREATE TABLE preparo.teste (codigo varchar(5));"
         "INSERT INTO preparo.teste VALUES ('x')",
         "codigo;x"},
    };
    const QString select = QStringLiteral("SELECT * FROM preparo.teste ORDER BY 1");
    for (bool inUnit : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inUnit ? " in a save unit" : ""));
            SetUp(); // the table as it was
            ASSERT_EQ(rows(select), QStringLiteral("id,nome;1,um;2,dois"));
            ASSERT_EQ(rows(select), QStringLiteral("id,nome;1,um;2,dois"));
            // The two runs above are what gets the statement prepared; without this check the case
            // could pass with nothing stale to test.
            ASSERT_EQ(preparedHolding(QStringLiteral("FROM preparo.teste ORDER BY 1")), 1);
            if (!inUnit) {
                db->runBlock(QString::fromLatin1(c.change));
                // The first read meets the statement prepared for the old table and the second
                // uses its replacement, so both have to give the new columns.
                EXPECT_EQ(rows(select), QString::fromLatin1(c.expected));
                EXPECT_EQ(rows(select), QString::fromLatin1(c.expected));
                continue;
            }
            {
                // Inside a transaction a server error aborts everything until a rollback, so the
                // stale statement has to be dealt with here without costing the unit its earlier
                // work.
                db::SaveScope scope(*db);
                db->runBlock(QString::fromLatin1(c.change));
                EXPECT_EQ(rows(select), QString::fromLatin1(c.expected));
                // Written after the stale run, this table exists for others only if the unit was
                // still whole when it committed.
                db->exec(QStringLiteral("CREATE TABLE preparo.marca (id integer)"));
                scope.commit();
            }
            // the unit's work committed, the stale statement run again in it included
            EXPECT_EQ(rows(select), QString::fromLatin1(c.expected));
            // An empty table counts 0, while a table that was not committed would make the query
            // fail instead.
            EXPECT_EQ(
                tests::valueInOtherSession(QStringLiteral("SELECT count(*) FROM preparo.marca"))
                    .toInt(),
                0);
            db->exec(QStringLiteral("DROP TABLE preparo.marca"));
        }
    }
}

// One dataset reopened on its statement (kept prepared) while the table changes between the
// opens: each open has the columns as they are then (names, classes, sizes, positions) and their
// values; a field keeps its object while a column of its name is there.
TEST_F(Prepared, ADataSetReopenedHasTheColumnsAsTheyAreNow)
{
    struct Case
    {
        const char *name;
        const char *change;
        const char *fields; // name:class:size in order
        const char *rows;
    };
    // A numeric column is expected as TFloatField of size 0, an integer as TIntegerField of size
    // 0, and varchar(20) as TStringField of size 20.
    const Case cases[] = {
        {"nothing changed", "", "id:TFloatField:0,nome:TStringField:20", "1,um;2,dois"},
        {"values changed", "UPDATE preparo.teste SET nome = 'outro' WHERE id = 2",
         "id:TFloatField:0,nome:TStringField:20", "1,um;2,outro"},
        {"column added", "ALTER TABLE preparo.teste ADD COLUMN extra integer DEFAULT 7",
         "id:TFloatField:0,nome:TStringField:20,extra:TIntegerField:0", "1,um,7;2,dois,7"},
        {"column dropped", "ALTER TABLE preparo.teste DROP COLUMN nome", "id:TFloatField:0", "1;2"},
        {"type changed", "ALTER TABLE preparo.teste ALTER COLUMN id TYPE integer",
         "id:TIntegerField:0,nome:TStringField:20", "1,um;2,dois"},
        {"size changed", "ALTER TABLE preparo.teste ALTER COLUMN nome TYPE varchar(30)",
         "id:TFloatField:0,nome:TStringField:30", "1,um;2,dois"},
        {"column renamed", "ALTER TABLE preparo.teste RENAME COLUMN nome TO descricao",
         "id:TFloatField:0,descricao:TStringField:20", "1,um;2,dois"},
        {"columns swapped",
         "DROP TABLE preparo.teste; CREATE TABLE preparo.teste (nome varchar(20), id numeric);"
         "INSERT INTO preparo.teste VALUES ('um', 1), ('dois', 2)",
         "nome:TStringField:20,id:TFloatField:0", "um,1;dois,2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp(); // the table as it was
        auto q = std::make_unique<db::Query>(*db);
        q->setSql(QStringLiteral("SELECT * FROM preparo.teste ORDER BY id"));
        q->open();
        q->close();
        q->open(); // now prepared
        // Remembers which object served each name in the first shape of the table, to be compared
        // by address after the reopening.
        std::map<QString, const db::Field *> before;
        for (const db::Field *f : q->fields()) {
            before[f->fieldName()] = f;
            // The upper-case name must find the field too, here and after the change, so the
            // lookup may not keep entries from the old columns.
            EXPECT_EQ(q->findField(f->fieldName().toUpper()), f);
        }
        q->close();
        if (*c.change)
            db->runBlock(QString::fromLatin1(c.change));
        q->open();
        QStringList names, fields, rows;
        for (const db::Field *f : q->fields()) {
            names << f->fieldName();
            fields << QStringLiteral("%1:%2:%3").arg(f->fieldName(), f->className()).arg(f->size());
            // The name was just added to the list, so its size less one is the position of this
            // field.
            EXPECT_EQ(f->index(), int(fields.size()) - 1);
            EXPECT_EQ(q->findField(f->fieldName().toUpper()), f);
            if (before.count(f->fieldName())) {
                // The object follows the name, not the position or the type: with the columns
                // swapped, id moves from 0 to 1 on the same object, and with the type changed that
                // object reports TIntegerField.
                EXPECT_EQ(before[f->fieldName()], f)
                    << "the field of " << f->fieldName().toStdString();
            }
        }
        for (q->first(); !q->eof(); q->next()) {
            QStringList row;
            for (const db::Field *f : q->fields())
                row << f->asString();
            rows << row.join(QLatin1Char(','));
        }
        EXPECT_EQ(fields.join(QLatin1Char(',')), QString::fromLatin1(c.fields));
        EXPECT_EQ(rows.join(QLatin1Char(';')), QString::fromLatin1(c.rows));
        // Names that left the table must not be found any more, such as nome after the rename to
        // descricao. The old pointer is not followed here, just the name is looked up.
        for (const auto &[name, field] : before)
            if (!names.contains(name)) {
                EXPECT_EQ(q->findField(name.toUpper()), nullptr)
                    << name.toStdString() << " is gone";
            }
    }
}

TEST_F(Prepared, AChangeRolledBackWithItsUnitIsUndoneForThePreparedStatementToo)
{
    const QString select = QStringLiteral("SELECT * FROM preparo.teste ORDER BY 1");
    (void)rows(select);
    (void)rows(select);
    {
        // The scope ends without a commit, which undoes the added column after the statement has
        // already been run against three columns.
        db::SaveScope scope(*db);
        db->exec(QStringLiteral("ALTER TABLE preparo.teste ADD COLUMN extra integer"));
        // The new column has no default, so its nulls show as nothing after the last comma.
        EXPECT_EQ(rows(select), QStringLiteral("id,nome,extra;1,um,;2,dois,"));
    } // rolled back
    // What was prepared inside the unit describes a column that no longer exists, so the
    // two-column shape has to be found again.
    EXPECT_EQ(rows(select), QStringLiteral("id,nome;1,um;2,dois"));
}

// A statement that fails gives the same error every run, prepared or not, and a failing
// statement inside a save unit leaves the unit usable as before.
TEST_F(Prepared, ARepeatedFailureGivesTheSameErrorEachRun)
{
    struct Case
    {
        const char *name;
        QString sql;
        db::Binds binds;
        // The SQLSTATE expected from the server: 23505 is a unique violation, 22012 a division by
        // zero, 22P02 a text that is no valid number and 42703 an unknown column.
        const char *state;
    };
    const Case cases[] = {
        {"duplicate key",
         QStringLiteral("INSERT INTO preparo.teste (id) VALUES (:id)"),
         {{"id", 1}},
         "23505"},
        {"division by zero", QStringLiteral("SELECT 1 / CAST(:d AS integer)"), {{"d", 0}}, "22012"},
        {"no number",
         QStringLiteral("SELECT id FROM preparo.teste WHERE id = :id"),
         {{"id", QStringLiteral("abc")}},
         "22P02"},
        {"unknown column", QStringLiteral("SELECT nada FROM preparo.teste"), {}, "42703"},
    };
    for (bool inUnit : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inUnit ? " in a save unit" : ""));
            // Optional so that one loop serves both modes: left empty, each run stands on its own;
            // filled, the four failures happen inside one unit.
            std::optional<db::SaveScope> scope;
            if (inUnit)
                scope.emplace(*db);
            QString first;
            for (int run = 0; run < 4; ++run) {
                try {
                    (void)db->optionalRow(c.sql, c.binds);
                    ADD_FAILURE() << "run " << run << " did not fail";
                } catch (const db::Error &e) {
                    EXPECT_EQ(e.sqlState(), QLatin1String(c.state)) << "run " << run;
                    // The error carries the text as the caller wrote it, with its :names, and not
                    // the form with numbered parameters that the server holds.
                    EXPECT_EQ(e.sql(), c.sql);
                    if (run == 0)
                        first = e.message();
                    EXPECT_EQ(e.message(), first) << "run " << run;
                }
            }
            if (inUnit) {
                // Four failed statements in a row would leave a plain transaction aborted; this
                // insert has to succeed and be committed all the same.
                db->exec(QStringLiteral("INSERT INTO preparo.teste (id) VALUES (3)"));
                scope->commit();
                scope.reset();
                EXPECT_EQ(
                    tests::valueInOtherSession(QStringLiteral("SELECT count(*) FROM preparo.teste"))
                        .toInt(),
                    3);
                // SetUp is not called between these cases, so the row goes away by hand and the
                // next case counts from two rows again.
                db->exec(QStringLiteral("DELETE FROM preparo.teste WHERE id = 3"));
            }
        }
    }
}

TEST_F(Prepared, StatementsTheServerForgotArePreparedAgain)
{
    const QString sql = QStringLiteral("SELECT nome FROM preparo.teste WHERE id = :id");
    // DEALLOCATE ALL drops the prepared statements; DISCARD ALL also resets the rest of the
    // session's state, the role included.
    const char *forget[] = {"DEALLOCATE ALL", "DISCARD ALL"};
    for (const char *f : forget) {
        SCOPED_TRACE(f);
        EXPECT_EQ(db->value(sql, {{"id", 1}}).toString(), QStringLiteral("um"));
        EXPECT_EQ(db->value(sql, {{"id", 2}}).toString(), QStringLiteral("dois"));
        ASSERT_EQ(preparedHolding(QStringLiteral("preparo.teste WHERE id =")), 1);
        (void)db->exec(QString::fromLatin1(f));
        if (QByteArray(f) == "DISCARD ALL")
            (void)db->exec(QStringLiteral("SET ROLE norva_user")); // as the session was
        EXPECT_EQ(db->value(sql, {{"id", 1}}).toString(), QStringLiteral("um"));
        EXPECT_EQ(db->value(sql, {{"id", 2}}).toString(), QStringLiteral("dois"));
        // Exactly one again: the statement was prepared anew after the server dropped it, not just
        // run unprepared from then on.
        EXPECT_EQ(preparedHolding(QStringLiteral("preparo.teste WHERE id =")), 1);
    }
    // inside a unit: its work stays whole
    (void)db->value(sql, {{"id", 1}});
    {
        db::SaveScope scope(*db);
        // This uncommitted row is what could be lost: a statement missing on the server is an
        // error, and an error left standing in the transaction would undo the insert.
        db->exec(QStringLiteral("INSERT INTO preparo.teste VALUES (3, 'tres')"));
        (void)db->exec(QStringLiteral("DEALLOCATE ALL"));
        EXPECT_EQ(db->value(sql, {{"id", 3}}).toString(), QStringLiteral("tres"));
        scope.commit();
    }
    EXPECT_EQ(
        tests::valueInOtherSession(QStringLiteral("SELECT nome FROM preparo.teste WHERE id = 3"))
            .toString(),
        QStringLiteral("tres"));
}

TEST_F(Prepared, TheSessionKeepsABoundedNumberPrepared)
{
    constexpr int kept = int(db::detail::StatementCache::kPrepared);
    // Twice as many texts as the session keeps, each run often enough to be prepared, so the older
    // half has to make room. The result identifies its text and run: i = 7 in run 2 gives 9.
    for (int i = 0; i < kept * 2; ++i) {
        const QString sql = QStringLiteral("SELECT %1 + CAST(:v AS integer)").arg(i);
        for (int run = 0; run < 3; ++run)
            ASSERT_EQ(db->value(sql, {{"v", run}}).toInt(), i + run);
    }
    EXPECT_LE(preparedByLayer(), kept);
    // The upper limit alone would also hold if nothing were prepared at all.
    EXPECT_GT(preparedByLayer(), 0);
    // the most recent ones are kept; the first ones, freed, still run
    EXPECT_EQ(preparedHolding(QStringLiteral("SELECT %1 + CAST").arg(kept * 2 - 1)), 1);
    // The piece starts at SELECT, so "SELECT 10 + CAST" is not counted as a match for number 0.
    EXPECT_EQ(preparedHolding(QStringLiteral("SELECT 0 + CAST")), 0);
    EXPECT_EQ(db->value(QStringLiteral("SELECT 0 + CAST(:v AS integer)"), {{"v", 5}}).toInt(), 5);

    // inside one long unit the server's count stays bounded too
    {
        db::SaveScope scope(*db);
        // The minus sign makes these texts different from the ones above, so none is already known
        // to the session.
        for (int i = 0; i < kept * 3; ++i) {
            const QString sql = QStringLiteral("SELECT %1 - CAST(:v AS integer)").arg(i);
            for (int run = 0; run < 2; ++run)
                ASSERT_EQ(db->value(sql, {{"v", run}}).toInt(), i - run);
        }
        // Within a unit the count may reach twice the usual number, even though three times as
        // many texts have run.
        EXPECT_LE(preparedByLayer(), 2 * kept);
        scope.commit();
    }
    (void)db->value(QStringLiteral("SELECT 1"));
    // The wider limit ends with the unit: after the next plain statement the count is back within
    // kept.
    EXPECT_LE(preparedByLayer(), kept);
}

// A text the session runs again and again stays prepared while many more texts than the session
// keeps run twice each (a screen opened and closed between two imports); whatever then befalls
// the session, it gives the rows of now and is kept again.
TEST_F(Prepared, AStatementRunAgainAndAgainOutlastsAStretchOfOthers)
{
    constexpr int kept = int(db::detail::StatementCache::kPrepared);
    const QString sql = QStringLiteral("SELECT * FROM preparo.teste WHERE id = :id");
    const QString held = QStringLiteral("FROM preparo.teste WHERE id =");
    struct Case
    {
        const char *name;
        std::function<void()> befall;
        const char *expected; // rows of id 2 afterwards
    };
    const Case cases[] = {
        {"nothing", [] {}, "dois"},
        {"the server forgot it", [this] { (void)db->exec(QStringLiteral("DEALLOCATE ALL")); },
         "dois"},
        {"its table changed",
         [this] {
             db->runBlock(QStringLiteral("ALTER TABLE preparo.teste ADD COLUMN extra integer "
                                         "DEFAULT 7"));
         },
         "dois,7"},
        {"its session lost",
         [this] {
             // The second argument makes the server wait up to 5000 ms for the backend to exit, so
             // the session is gone before the next statement uses it.
             tests::adminExec(
                 QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(backendOf(*db)),
                 QString(), false);
             // The loss is reported once, to the call that meets it; the calls after it run on a
             // session made anew.
             EXPECT_THROW((void)db->value(QStringLiteral("SELECT 1")), db::ConnectionError);
         },
         "dois"},
    };
    // Makes a new dataset at each call, so what stays prepared between calls belongs to the
    // session. The loop starts at column 1, leaving out the id that was asked for.
    const auto idTwo = [&] {
        QStringList row;
        db::Query q(*db);
        q.setSql(sql);
        q.setParamValues({{QStringLiteral("id"), 2}});
        q.open();
        for (int c = 1; c < q.fieldCount(); ++c)
            row << q.field(c).asString();
        return row.join(QLatin1Char(','));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp(); // the table as it was
        for (int run = 0; run < 3; ++run)
            ASSERT_EQ(idTwo(), QStringLiteral("dois"));
        // Twice as many newer texts as the session keeps, each run twice against three runs of the
        // watched one. If recency alone decided, the watched text would be gone by the end.
        for (int i = 0; i < kept * 2; ++i) {
            const QString other = QStringLiteral("SELECT %1 + CAST(:v AS integer)").arg(i);
            for (int run = 0; run < 2; ++run)
                ASSERT_EQ(db->value(other, {{"v", run}}).toInt(), i + run);
        }
        EXPECT_LE(preparedByLayer(), kept);
        EXPECT_EQ(preparedHolding(held), 1);
        c.befall();
        // The first call meets whatever befell the session and the second shows that the answer
        // holds; by then the text must be prepared once more.
        EXPECT_EQ(idTwo(), QString::fromLatin1(c.expected));
        EXPECT_EQ(idTwo(), QString::fromLatin1(c.expected));
        EXPECT_EQ(preparedHolding(held), 1);
    }
}

TEST_F(Prepared, ANewSessionStartsWithNonePrepared)
{
    const QString sql = QStringLiteral("SELECT nome FROM preparo.teste WHERE id = :id");
    const std::function<void()> renew[] = {
        [this] { // closed and opened again
            // The parameters are read before the close and set again before the open, so the new
            // session is made with the same ones.
            const QStringList params = db->params();
            db->close();
            db->setParams(params);
            db->open();
        },
        [this] { // lost, made again on the next use
            const int pid = db->value(QStringLiteral("SELECT pg_backend_pid()")).toInt();
            tests::adminExec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid),
                             QString(), false);
            EXPECT_THROW((void)db->value(QStringLiteral("SELECT 1")), db::ConnectionError);
        },
    };
    for (const auto &again : renew) {
        EXPECT_EQ(db->value(sql, {{"id", 1}}).toString(), QStringLiteral("um"));
        EXPECT_EQ(db->value(sql, {{"id", 2}}).toString(), QStringLiteral("dois"));
        again();
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(db->value(sql, {{"id", 2}}).toString(), QStringLiteral("dois"));
        // The list belongs to the new session, so this one statement was prepared there and is not
        // a remainder of the old session.
        EXPECT_EQ(preparedHolding(QStringLiteral("preparo.teste WHERE id =")), 1);
    }
}

TEST_F(Prepared, AStatementRefusedInAReadOnlyOpenRunsWhenWritingIsAllowed)
{
    // RETURNING makes the insert give rows, so it can be opened like a query, which is how a write
    // gets into a read-only open.
    const QString insert =
        QStringLiteral("INSERT INTO preparo.teste (id) VALUES (CAST(:id AS numeric)) "
                       "RETURNING id");
    db::Query q(*db);
    q.setReadOnlyOpen(true);
    q.setSql(insert);
    for (int run = 0; run < 3; ++run) {
        q.paramByName(QStringLiteral("id")).setValue(10 + run);
        try {
            q.open();
            ADD_FAILURE() << "run " << run << " wrote in a read-only open";
        } catch (const db::Error &e) {
            // 25006 is the server's refusal to write in a read-only transaction. It has to come on
            // each run, also once the text has been seen before.
            EXPECT_EQ(e.sqlState(), QLatin1String("25006")) << "run " << run;
        }
        // The failed open must also end its read-only transaction, or the inserts below would run
        // inside it and be refused.
        EXPECT_FALSE(db->inTransaction());
    }
    // The same text, now run outside a read-only open, must write: what the session remembers of
    // it may not carry the refusal along.
    EXPECT_EQ(db->value(insert, {{"id", 20}}).toInt(), 20);
    EXPECT_EQ(db->value(insert, {{"id", 21}}).toInt(), 21);
    // Counts ids 20 and 21; the refused runs with 10, 11 and 12 left nothing.
    EXPECT_EQ(tests::valueInOtherSession(
                  QStringLiteral("SELECT count(*) FROM preparo.teste WHERE id >= 10"))
                  .toInt(),
              2);
}

// Local date-times keep their kind and value; a zone the process chose is the one used.
TEST_F(Prepared, DateTimesAreLocalInTheZoneTheProcessUses)
{
    const QString sql = QStringLiteral("SELECT CAST('2026-07-01 12:34:56' AS timestamp)");
    struct Case
    {
        const char *tz; // nullptr: unset
        int offset;     // seconds east of UTC on that day
    };
    // The environment belongs to the whole process, so TZ is put back at the end for the tests
    // that run later.
    const QByteArray saved = qgetenv("TZ");
    // Kept apart from the value because qgetenv gives an empty array both for an unset variable
    // and for one set to nothing.
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    const QDateTime system(QDate(2026, 7, 1), QTime(12, 34, 56));
    // In July São Paulo is three hours behind UTC, -10800 seconds, and Lisbon is on summer time,
    // one hour ahead, 3600.
    const Case cases[] = {{"America/Sao_Paulo", -3 * 3600},
                          {"Europe/Lisbon", 3600},
                          {nullptr, system.offsetFromUtc()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tz ? c.tz : "unset");
        if (c.tz && !QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(c.tz)))
            continue; // no zone data on this machine
        if (c.tz)
            qputenv("TZ", c.tz);
        else
            qunsetenv("TZ");
        // One text is run under all the zones, so a prepared statement and its way of reading
        // values carry over from one zone to the next. A timestamp without zone keeps 12:34:56,
        // and the offset alone changes.
        for (int run = 0; run < 3; ++run) {
            const QDateTime got = db->value(sql).toDateTime();
            EXPECT_EQ(got.timeSpec(), Qt::LocalTime);
            EXPECT_EQ(got.date(), QDate(2026, 7, 1));
            EXPECT_EQ(got.time(), QTime(12, 34, 56));
            EXPECT_EQ(got.offsetFromUtc(), c.offset);
        }
        if (c.tz) { // the layer leaves a zone someone chose as it is
            EXPECT_EQ(qgetenv("TZ"), QByteArray(c.tz));
        }
    }
    if (wasSet)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
}

} // namespace

namespace {

// The modify statement as the server holds it, narrowed to the changed name
const QString kNarrowedModify = QStringLiteral("SET\n  nome = $1\nWHERE id = $2");

// An apply runs the statement the session keeps for its text: the same one applied again, a new
// one for a text changed between two applies.
TEST_F(Prepared, AnApplyRunsTheStatementTheSessionKeepsForItsText)
{
    // The four saves below are two updates of row 1 and two inserts, yet each of the two texts
    // ends up as a single statement on the server.
    auto w = written(*db);
    w->save(1, QStringLiteral("um1"));
    w->save(1, QStringLiteral("um2"));
    w->save(3, QStringLiteral("tres"));
    w->save(4, QStringLiteral("quatro"));
    EXPECT_EQ(committedRows(), QStringLiteral("1:um2,2:dois,3:tres,4:quatro"));
    EXPECT_EQ(preparedHolding(kNarrowedModify), 1);
    EXPECT_EQ(preparedHolding(QStringLiteral("INSERT INTO preparo.teste (id, nome)")), 1);

    // The update object and its query stay the same while their texts change, so an apply that
    // held on to its earlier statement would write "Dois" and "cinco" in place of "DOIS" and
    // "cinco!".
    w->update.setModifySql(
        QStringLiteral("UPDATE preparo.teste SET nome = upper(:NOME) WHERE id = :OLD_ID"));
    w->update.setInsertSql(
        QStringLiteral("INSERT INTO preparo.teste (id, nome) VALUES (:ID, :NOME || '!')"));
    w->save(2, QStringLiteral("Dois"));
    w->save(5, QStringLiteral("cinco"));
    EXPECT_EQ(committedRows(), QStringLiteral("1:um2,2:DOIS,3:tres,4:quatro,5:cinco!"));
    w->update.setModifySql(
        QStringLiteral("UPDATE preparo.teste SET nome = lower(:NOME) WHERE id = :OLD_ID"));
    // Sent in upper case to show that lower() ran: with the upper() text still in use the row
    // would stay DOIS.
    w->save(2, QStringLiteral("DOIS"));
    w->save(1, QStringLiteral("UM"));
    EXPECT_EQ(committedRows(), QStringLiteral("1:um,2:dois,3:tres,4:quatro,5:cinco!"));
    EXPECT_EQ(preparedHolding(QStringLiteral("nome = lower($1)")), 1);
}

// The session lost in the middle of a unit: the unit fails whole, and the next save, on the
// session made again, prepares the kept statements there.
TEST_F(Prepared, AKeptApplyStatementIsPreparedAgainOnTheSessionMadeAfterALoss)
{
    auto w = written(*db);
    // Two saves of the same row leave the modify statement prepared on the session that is about
    // to be lost.
    w->save(1, QStringLiteral("um1"));
    w->save(1, QStringLiteral("um2"));
    {
        db::SaveScope scope(*db);
        w->change(1, QStringLiteral("um3"));
        // Applied but not committed: um3 is known to the lost session alone and must vanish with
        // it.
        w->q.applyUpdates();
        tests::adminExec(
            QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(backendOf(*db)), QString(),
            false);
        w->change(2, QStringLiteral("dois3"));
        EXPECT_THROW(w->q.applyUpdates(), db::ConnectionError);
        // The commit has to fail too; succeeding on a new session would report a unit as saved
        // whose first change is gone.
        EXPECT_THROW(scope.commit(), db::ConnectionError);
    }
    EXPECT_EQ(committedRows(), QStringLiteral("1:um2,2:dois"));
    {
        db::SaveScope scope(*db);
        // commitUpdates was not called, so the dataset still holds both changes, um3 and dois3,
        // and this apply writes them on the new session.
        w->q.applyUpdates();
        scope.commit();
    }
    w->q.commitUpdates();
    w->save(2, QStringLiteral("dois4"));
    EXPECT_EQ(committedRows(), QStringLiteral("1:um3,2:dois4"));
    // The new session has a single modify statement, though it has updated three rows.
    EXPECT_EQ(preparedHolding(kNarrowedModify), 1);
}

// A column added to the table under kept statements whose results have its columns: the
// server refuses them ("cached plan must not change result type"); they are prepared again and
// the apply writes its rows, outside and inside a unit.
TEST_F(Prepared, AColumnAddedUnderKeptApplyStatementsIsPreparedAgain)
{
    for (bool inUnit : {false, true}) {
        SCOPED_TRACE(inUnit ? "in a save unit" : "on its own");
        SetUp(); // the table as it was
        // With RETURNING * the result of each statement has the table's columns, so adding a
        // column makes both prepared statements stale.
        auto w = written(
            *db,
            QStringLiteral("INSERT INTO preparo.teste (id, nome) VALUES (:ID, :NOME) "
                           "RETURNING *"),
            QStringLiteral("UPDATE preparo.teste SET nome = :NOME WHERE id = :OLD_ID RETURNING *"));
        w->save(1, QStringLiteral("um1"));
        w->save(3, QStringLiteral("tres"));
        // Each text has run just once and both are already prepared: an applied statement does not
        // wait for a second run as a query does.
        ASSERT_EQ(preparedHolding(QStringLiteral("RETURNING *")), 2);
        db->exec(QStringLiteral("ALTER TABLE preparo.teste ADD COLUMN extra integer DEFAULT 7"));
        w->change(1, QStringLiteral("um2"));
        // A modify and an insert are pending together, so a single apply meets both stale
        // statements.
        w->change(4, QStringLiteral("quatro"));
        {
            std::optional<db::SaveScope> scope;
            if (inUnit)
                scope.emplace(*db);
            w->q.applyUpdates();
            if (scope)
                scope->commit();
        }
        w->q.commitUpdates();
        EXPECT_EQ(committedRows(), QStringLiteral("1:um2,2:dois,3:tres,4:quatro"));
        // Four rows with the default of 7 make 28, so the row inserted after the change has its
        // default as well.
        EXPECT_EQ(tests::valueInOtherSession(QStringLiteral("SELECT sum(extra) FROM preparo.teste"))
                      .toInt(),
                  28);
        // Still two: the statements prepared again took the place of the stale ones and were not
        // added to them.
        EXPECT_EQ(preparedHolding(QStringLiteral("RETURNING *")), 2);
    }
}

// Two sessions applying the same texts: each runs its own statement, neither the other's.
TEST_F(Prepared, TwoSessionsApplyingTheSameTextEachKeepTheirOwn)
{
    std::unique_ptr<db::Database> other = tests::openDatabase();
    auto mine = written(*db);
    auto theirs = written(*other);
    // The saves of the two sessions alternate and touch different rows, so neither waits for the
    // other's lock, and a statement looked up on the wrong session would show in the rows or the
    // counts.
    mine->save(1, QStringLiteral("um1"));
    theirs->save(2, QStringLiteral("dois1"));
    mine->save(1, QStringLiteral("um2"));
    theirs->save(2, QStringLiteral("dois2"));
    theirs->save(3, QStringLiteral("tres"));
    mine->save(4, QStringLiteral("quatro"));
    EXPECT_EQ(committedRows(), QStringLiteral("1:um2,2:dois2,3:tres,4:quatro"));
    for (db::Database *d : {db.get(), other.get()}) {
        // Each session is asked for its own list: one modify and one insert on each side, though
        // the texts are identical.
        EXPECT_EQ(preparedHoldingOn(*d, kNarrowedModify), 1);
        EXPECT_EQ(preparedHoldingOn(*d, QStringLiteral("INSERT INTO preparo.teste (id, nome)")), 1);
    }
}

} // namespace

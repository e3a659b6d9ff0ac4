// The dataset: fields, navigation, states and events, filter, grid access, data source.

#include "dbtest.h"

#include <platform/db/datasource.h>
#include <platform/db/updatesql.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// These tests open small SELECT statements on a real database connection through db::Query and
// compare what the dataset reports with fixed expectations. Most rows are made by the statement
// itself, from generate_series or dual, so the expected numbers can be read off the SQL. The tests
// go from field types and names through navigation, filtering, event order and editing to grid
// access and the notifications that a db::DataSource passes on. Tests that change rows turn on
// cached updates first, so posts and deletes work on the rows in memory.
class QueryTest : public DbTest
{
protected:
    // Five rows: codigo 1..5, nome, situacao P/C alternating.
    std::unique_ptr<db::Query> fiveRows()
    {
        // Odd n gives P, so codigo 1, 3 and 5 are P while 2 and 4 are C. The ORDER BY matters
        // because the tests compare row positions as well as values.
        return open(QStringLiteral("SELECT CAST(n AS numeric(10)) codigo, 'Nome ' || n nome, CASE "
                                   "WHEN mod(n, 2) = 1 THEN 'P' ELSE 'C' END situacao "
                                   "FROM generate_series(1, 5) n ORDER BY n"));
    }
    // Reads column 0 by row index instead of navigating. rowCount() covers just the rows that pass
    // the active filter, so the result shows the filter's effect, for example "1,3,5".
    static QString codes(db::Query &q)
    {
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r)
            out << q.displayTextAt(r, 0);
        return out.join(QLatin1Char(','));
    }
};

TEST_F(QueryTest, FieldKindsFollowTheOracleTypes)
{
    // CREATE DOMAIN has no IF NOT EXISTS in PostgreSQL, so to_regtype, which gives NULL for an
    // unknown type, makes the statement repeatable. The grant lets norva_user use the domain as a
    // column type.
    tests::adminExec(QStringLiteral("DO $$ BEGIN IF to_regtype('norva.clob') IS NULL THEN CREATE "
                                    "DOMAIN norva.clob AS text; END IF; END $$;"
                                    "GRANT USAGE ON TYPE norva.clob TO norva_user"));
    (void)db->exec(QStringLiteral(
        "CREATE TEMP TABLE memo_teste (texto norva.clob, nome varchar(40), obs text)"));
    (void)db->exec(QStringLiteral("INSERT INTO memo_teste VALUES ('longo', 'n', 'o')"));
    // Each column stands for one mapping case. The near pairs matter most: integer against the
    // bigint of count(*), which is expected as a float field, and the norva.clob domain against
    // plain text, where the domain alone gives a memo field.
    auto q = open(QStringLiteral("SELECT CASE WHEN 1 = 1 THEN 'Sim' ELSE 'Não' END ativo, "
                                 "TRUNC(sysdate()) hoje, CAST(1.5 AS numeric(12,2)) valor, "
                                 "CAST(3 AS integer) qtd, count(*) OVER () total, CAST('x' AS "
                                 "bytea) imagem, m.texto, m.nome, m.obs, "
                                 "CAST('2026-01-02' AS date) dia FROM memo_teste m"));
    struct Expect
    {
        const char *field;
        const char *className;
    };
    const Expect expected[] = {
        {"ativo", "TStringField"}, {"hoje", "TDateTimeField"}, {"valor", "TFloatField"},
        {"qtd", "TIntegerField"},  {"total", "TFloatField"},   {"imagem", "TBlobField"},
        {"texto", "TMemoField"},   {"nome", "TStringField"},   {"obs", "TStringField"},
        {"dia", "TDateTimeField"},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.field);
        EXPECT_EQ(q->fieldByName(QString::fromLatin1(e.field)).className().toStdString(),
                  e.className);
    }
    // The size comes from varchar(40) and the scale from numeric(12,2), so both reach the field
    // from the column's declared type. NOME also shows that lookup ignores case.
    EXPECT_EQ(q->fieldByName(QStringLiteral("NOME")).size(), 40);
    EXPECT_EQ(q->fieldByName(QStringLiteral("valor")).scale(), 2);
    EXPECT_EQ(q->fieldByName(QStringLiteral("hoje")).asDateTime().time(), QTime(0, 0));
    EXPECT_EQ(q->fieldByName(QStringLiteral("valor")).value().typeId(), QMetaType::Double);
    EXPECT_EQ(q->fieldByName(QStringLiteral("texto")).asString(), "longo");
    EXPECT_EQ(q->fieldByName(QStringLiteral("imagem")).asBytes(), QByteArray("x"));
}

TEST_F(QueryTest, FieldNamesAsTheServerReturnsThem)
{
    // PostgreSQL folds unquoted aliases to lower case, so CODIGO and codigo become the same name.
    // Quoted aliases keep their case, and the dot stays part of the name.
    auto q = open(QStringLiteral("SELECT 1 CODIGO, 2 codigo, 3 \"MATERIAL.CODIGO_MATERIAL\", "
                                 "SYSDATE() \"Data\", 'u' \"USER\" FROM dual"));
    EXPECT_EQ(q->fieldNames(),
              QStringList({"codigo", "codigo", "MATERIAL.CODIGO_MATERIAL", "Data", "USER"}));
    EXPECT_EQ(q->fieldByName(QStringLiteral("Codigo")).asInteger(), 1)
        << "the first of duplicate names wins";
    // The second codigo cannot be reached by name, so it is read by its zero-based index.
    EXPECT_EQ(q->field(1).asInteger(), 2);
    EXPECT_EQ(q->fieldByName(QStringLiteral("material.codigo_material")).asInteger(), 3);
    EXPECT_TRUE(q->fieldByName(QStringLiteral("DATA")).asDateTime().isValid());
    // An unknown name gives a null pointer here, while fieldByName throws because it returns a
    // reference.
    EXPECT_EQ(q->findField(QStringLiteral("nao_existe")), nullptr);
    EXPECT_THROW(q->fieldByName(QStringLiteral("nao_existe")), db::UsageError);
}

TEST_F(QueryTest, NavigationLocateAndBookmarks)
{
    auto q = fiveRows();
    EXPECT_TRUE(q->bof());
    EXPECT_EQ(q->recNo(), 1);
    QStringList seen;
    // The last next() finds no row after 5: it sets eof but leaves row 5 current. That is why
    // recNo() is still 5 after the loop and prior() goes to 4.
    for (q->first(); !q->eof(); q->next())
        seen << q->fieldByName(QStringLiteral("codigo")).asString();
    EXPECT_EQ(seen.join(','), "1,2,3,4,5");
    EXPECT_EQ(q->recNo(), 5);
    q->prior();
    EXPECT_EQ(q->recNo(), 4);
    // moveBy returns the rows really moved, with sign. From row 4 a move of 10 stops at row 5 and
    // gives 1; from row 5 a move of -10 stops at row 1 and gives -4.
    EXPECT_EQ(q->moveBy(10), 1);
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->moveBy(-10), -4);
    EXPECT_TRUE(q->bof());

    // Names split by semicolons pair with the list by position: situacao with "C", NOME with "nome
    // 4". Without the option "nome 4" would not equal "Nome 4", as the next locate shows.
    EXPECT_TRUE(q->locate(QStringLiteral("situacao;NOME"), QVariantList{"C", "nome 4"},
                          db::LocateOption::CaseInsensitive));
    EXPECT_EQ(q->recNo(), 4);
    EXPECT_FALSE(q->locate(QStringLiteral("nome"), QStringLiteral("nome 4")));
    EXPECT_EQ(q->recNo(), 4) << "a failed locate does not move";
    EXPECT_TRUE(
        q->locate(QStringLiteral("nome"), QStringLiteral("Nome 2"), db::LocateOption::PartialKey));
    EXPECT_TRUE(q->locate(QStringLiteral("codigo"), 3.0));
    EXPECT_EQ(q->recNo(), 3);

    const db::Bookmark b = q->bookmark();
    q->last();
    ASSERT_TRUE(q->bookmarkValid(b));
    q->gotoBookmark(b);
    EXPECT_EQ(q->recNo(), 3);
    // The same SQL brings back equal rows, so a bookmark's validity depends on the opening it was
    // taken in and not on the row's values.
    q->close();
    q->open();
    EXPECT_FALSE(q->bookmarkValid(b)) << "a reopened query has new rows";
}

TEST_F(QueryTest, ClientFilter)
{
    auto q = fiveRows();
    q->setFilter(QStringLiteral("Situacao = 'P' "));
    q->setFiltered(true);
    EXPECT_EQ(codes(*q), "1,3,5");
    // New filter text takes effect at once while filtering is on. Rows 2 and 4 pass the first
    // condition; row 5 is P but passes the second, where the asterisk lets 'Nome*' match "Nome 5".
    q->setFilter(QStringLiteral("situacao <> 'P' OR (codigo = 5 AND nome = 'Nome*')"));
    EXPECT_EQ(codes(*q), "2,4,5");
    q->setFiltered(false);
    EXPECT_EQ(q->recordCount(), 5);
    // Filtering is off here, so the error shows that the text is parsed when it is set and not
    // when it is first applied.
    EXPECT_THROW(q->setFilter(QStringLiteral("situacao = ")), db::UsageError);
}

TEST_F(QueryTest, EventsRunInOrderAndAbortKeepsTheState)
{
    // Built by hand instead of with open(), because the handlers must be in place before the query
    // opens for beforeOpen to be recorded.
    auto q = std::make_unique<db::Query>(*db);
    q->setSql(QStringLiteral(
        "SELECT CAST(1 AS numeric) codigo, CAST('a' AS varchar(10)) nome FROM dual"));
    QStringList trace;
    // The returned handler outlives this call, so it copies the name pointer and refers only to
    // trace, which lives as long as the test.
    auto record = [&](const char *name) {
        return [&trace, name](db::Query &) { trace << QString::fromLatin1(name); };
    };
    q->beforeOpen = record("beforeOpen");
    q->afterOpen = record("afterOpen");
    q->beforeInsert = record("beforeInsert");
    q->afterInsert = record("afterInsert");
    q->onNewRecord = [&](db::Query &d) {
        trace << "onNewRecord";
        d.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("novo"));
    };
    q->beforePost = record("beforePost");
    q->afterPost = record("afterPost");
    q->beforeCancel = record("beforeCancel");
    q->afterCancel = record("afterCancel");
    q->beforeDelete = record("beforeDelete");
    q->afterDelete = record("afterDelete");
    q->beforeEdit = record("beforeEdit");
    q->afterEdit = record("afterEdit");
    q->beforeScroll = record("beforeScroll");
    q->afterScroll = record("afterScroll");
    q->beforeClose = record("beforeClose");
    q->afterClose = record("afterClose");
    q->setCachedUpdates(true);
    // Clears the trace before running the action, so each expectation lists the events of that
    // action alone.
    auto step = [&](auto &&action) {
        trace.clear();
        action();
        return trace.join(',').toStdString();
    };
    EXPECT_EQ(step([&] { q->open(); }), "beforeOpen,afterOpen,afterScroll");
    EXPECT_EQ(step([&] { q->append(); }),
              "beforeInsert,beforeScroll,onNewRecord,afterInsert,afterScroll");
    EXPECT_EQ(q->state(), db::DataSetState::Insert);
    EXPECT_FALSE(q->isModified()) << "values of onNewRecord do not count as typed";
    EXPECT_EQ(step([&] { q->post(); }), "beforePost,afterPost");
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(step([&] { q->edit(); }), "beforeEdit,afterEdit");
    EXPECT_EQ(step([&] { q->cancel(); }), "beforeCancel,afterCancel");
    // Cancelling an insert drops the new row without a scroll event of its own, and the count
    // stays at 2.
    EXPECT_EQ(
        step([&] {
            q->insert();
            q->cancel();
        }),
        "beforeInsert,beforeScroll,onNewRecord,afterInsert,afterScroll,beforeCancel,afterCancel");
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(step([&] { q->deleteRecord(); }),
              "beforeDelete,beforeScroll,afterDelete,afterScroll");
    EXPECT_EQ(q->recordCount(), 1);

    // Abort in a Before event stops the action; the state stays
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("b"));
    // Replaces the recording handler. The exception reaches the caller of post(), and the dataset
    // stays in Edit with the typed "b" so the user can go on.
    q->beforePost = [](db::Query &) { throw db::Abort(); };
    EXPECT_THROW(q->post(), db::Abort);
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), "b");
    // cancel() first ends the edit left open by the aborted post. append() is then stopped before
    // a row is added, so the state is Browse and the count stays 1.
    q->beforeInsert = [](db::Query &) { throw db::Abort(); };
    q->cancel();
    EXPECT_THROW(q->append(), db::Abort);
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    EXPECT_EQ(q->recordCount(), 1);
    EXPECT_EQ(step([&] { q->close(); }), "beforeClose,afterClose");
}

TEST_F(QueryTest, EditingValuesOldValuesAndModifiedFlags)
{
    auto q = open(QStringLiteral("SELECT CAST(10 AS numeric) valor, CAST('a' AS varchar(5)) nome, "
                                 "CAST(NULL AS bytea) foto FROM dual"));
    db::Field &valor = q->fieldByName(QStringLiteral("valor"));
    EXPECT_THROW(valor.setAsFloat(1), db::UsageError) << "browse state";
    q->setCachedUpdates(true);
    q->edit();
    // Typed text uses a decimal comma, so "12,5" becomes 12.5.
    valor.setAsString(QStringLiteral("12,5"));
    EXPECT_EQ(valor.asFloat(), 12.5);
    EXPECT_EQ(valor.oldValue().toDouble(), 10);
    EXPECT_TRUE(valor.isModified());
    EXPECT_FALSE(q->fieldByName(QStringLiteral("foto")).isModified());
    EXPECT_THROW(valor.setAsString(QStringLiteral("abc")), db::UsageError);
    q->fieldByName(QStringLiteral("nome")).setAsString(QString());
    EXPECT_TRUE(q->fieldByName(QStringLiteral("nome")).isNull()) << "empty text is NULL";

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("foto.bin"));
    {
        // The inner block closes the file, which flushes its bytes before loadFromFile reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The explicit length of 5 is needed because the data starts with a zero byte, where a
        // plain C string would end.
        f.write(QByteArray("\x00\x01png", 5));
    }
    db::Field &foto = q->fieldByName(QStringLiteral("foto"));
    foto.loadFromFile(file);
    EXPECT_TRUE(foto.isModified());
    foto.saveToFile(dir.filePath(QStringLiteral("copia.bin")));
    QFile copy(dir.filePath(QStringLiteral("copia.bin")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("\x00\x01png", 5));
    // Posting clears the modified flags, but the change is still pending in the cache, so
    // oldValue() stays at the fetched 10 and not 12.5.
    q->post();
    EXPECT_FALSE(foto.isModified());
    EXPECT_EQ(valor.oldValue().toDouble(), 10)
        << "old value is the value as fetched while the update is pending";
    EXPECT_EQ(q->updateStatus(), db::UpdateStatus::Modified);

    // The lock is on the field and not the dataset: edit() still succeeds, and the assignment is
    // what throws.
    valor.setReadOnly(true);
    q->edit();
    EXPECT_THROW(valor.setAsFloat(3), db::UsageError);
}

TEST_F(QueryTest, CalculatedFieldsAndGridAccessDoNotMoveTheCurrentRow)
{
    auto q = std::make_unique<db::Query>(*db);
    q->setSql(
        QStringLiteral("SELECT CAST(n AS numeric) codigo FROM generate_series(1, 3) n ORDER BY n"));
    // Added before opening, the calculated field comes after the SQL column, so it is column 1 in
    // valueAt below.
    q->addCalculatedField(QStringLiteral("DOBRO"), db::FieldKind::Float);
    int scrolls = 0;
    q->afterScroll = [&](db::Query &) { ++scrolls; };
    // Inside this handler fieldByName refers to the row being calculated, even when a grid asks
    // for another one. Reading row 2 therefore gives 3 * 2 = 6 while row 0 stays current.
    q->onCalcFields = [](db::Query &d) {
        d.fieldByName(QStringLiteral("dobro"))
            .setAsFloat(d.fieldByName(QStringLiteral("codigo")).asFloat() * 2);
    };
    q->open();
    // The format changes displayTextAt only, giving "1,00" with a decimal comma, while valueAt
    // returns the plain number.
    q->fieldByName(QStringLiteral("codigo")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Opening has already fired afterScroll, so the counter is reset to measure the cell reads
    // alone.
    scrolls = 0;
    QStringList cells;
    for (int r = 0; r < q->rowCount(); ++r)
        cells << q->displayTextAt(r, 0) + "|" + q->valueAt(r, 1).toString();
    EXPECT_EQ(cells.join(';'), "1,00|2;2,00|4;3,00|6");
    EXPECT_EQ(q->currentRow(), 0);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(q->fieldByName(QStringLiteral("DOBRO")).asFloat(), 2);
    q->setCurrentRow(2);
    EXPECT_EQ(q->fieldByName(QStringLiteral("dobro")).asFloat(), 6);
    EXPECT_EQ(scrolls, 1);
}

TEST_F(QueryTest, DataSourceRelaysNotificationsAndAutoEdits)
{
    auto q = fiveRows();
    // Declared after q and so destroyed before it, which keeps the source from outliving its
    // dataset.
    db::DataSource ds;
    ds.setDataSet(q.get());
    QStringList seen;
    QObject::connect(&ds, &db::DataSource::stateChanged, [&] { seen << "state"; });
    // A null field means the whole record changed; otherwise the signal names the one field.
    QObject::connect(&ds, &db::DataSource::dataChanged,
                     [&](db::Field *f) { seen << (f ? "data:" + f->fieldName() : "data"); });
    QObject::connect(&ds, &db::DataSource::currentRowChanged,
                     [&](int r) { seen << "row:" + QString::number(r); });
    QObject::connect(&ds, &db::DataSource::rowInserted,
                     [&](int r) { seen << "inserted:" + QString::number(r); });
    q->setCachedUpdates(true);
    q->next();
    EXPECT_EQ(seen.join(','), "row:1,data");
    seen.clear();
    // a control's typed text reaches the field when the dataset posts
    QObject control;
    QString typed = QStringLiteral("Digitado");
    ds.addUpdateDataHandler(&control,
                            [&] { q->fieldByName(QStringLiteral("nome")).setAsString(typed); });
    EXPECT_TRUE(ds.edit());
    q->post();
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), "Digitado");
    // edit() gives the first "state". During post() the handler writes nome, giving "data:nome";
    // the return to Browse then gives "state" and "data".
    EXPECT_EQ(seen.join(','), "state,data:nome,state,data");
    seen.clear();
    // Between disableControls and enableControls nothing is relayed, and enabling again sends a
    // catch-up notification so that controls can refresh.
    q->disableControls();
    q->append();
    q->cancel();
    EXPECT_TRUE(seen.isEmpty());
    q->enableControls();
    EXPECT_FALSE(seen.isEmpty());
    ds.setAutoEdit(false);
    EXPECT_FALSE(ds.edit());
}

// The controls' update handlers and whole-record watches of a source, added or removed by one of
// them while they run: the ones of the run's start run, in order, but one removed meanwhile; one
// added runs from the next run on.
TEST_F(QueryTest, HandlersAndWatchesThatComeAndGoWhileTheyRun)
{
    auto q = fiveRows();
    db::DataSource ds;
    ds.setDataSet(q.get());
    QObject owner;
    // Both mechanisms are put behind the same add, remove and run functions, so one test body
    // checks the same rules for each.
    const struct
    {
        const char *name;
        std::function<int(std::function<void()>)> add;
        std::function<void(int)> remove;
        std::function<void()> run;
    } sides[] = {
        {"update handlers", [&](auto fn) { return ds.addUpdateDataHandler(&owner, fn); },
         [&](int id) { ds.removeUpdateDataHandler(id); }, [&] { ds.updateData(); }},
        {"whole-record watches",
         [&](auto fn) {
             return ds.watchField(&owner, QStringLiteral("nome"), [fn](db::Field *) { fn(); });
         },
         [&](int id) { ds.removeFieldWatch(id); }, [&] { q->next(); }},
    };
    QStringList ran;
    for (const auto &side : sides) {
        SCOPED_TRACE(side.name);
        ran.clear();
        // The ids are declared first because the handler captures them by reference and needs its
        // own id, which is known only once add returns.
        int a = 0, c = 0;
        // The handler removes itself and then goes on using its captures, so the source must keep
        // the running callable alive until it returns.
        a = side.add([&] {
            ran << "a";
            side.remove(a);
            side.remove(c);
            side.add([&] { ran << "d"; });
        });
        const int b = side.add([&] { ran << "b"; });
        c = side.add([&] { ran << "c"; });
        side.run();
        side.run();
        // In the first run a removes c and adds d, leaving "a,b". In the second a is gone and d
        // takes part, giving "b,d".
        EXPECT_EQ(ran.join(','), "a,b,b,d");
        side.remove(b);
    }
}

} // namespace

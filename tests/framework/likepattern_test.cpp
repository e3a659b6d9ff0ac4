// LIKE searches find what was typed: a backslash is a plain character (the suite's database has
// no LIKE escape), '%' and '_' stay wildcards, quotes are searched as typed. Each path that
// writes a LIKE: the free-text editor's pattern buttons, the criteria filter, the lookups' word
// search.

#include <tests/support/ui_driver.h>

#include <framework/filters/C_FiltroGlobal.h>
#include <framework/filters/applyfilter.h>
#include <framework/filters/sqlrewrite.h>
#include <framework/lookups/C_PesquisaGlobal2.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/listbox.h>
#include <platform/ui/speedbutton.h>

#include <QHash>
#include <QRadioButton>

using namespace ui::test;
using ui::test::activeDialog;
using ui::test::duringModal;

namespace {

// Runs one table of search texts through three ways of building a LIKE and expects the same names
// from each. The fixture creates a small table of eight names; each test turns a case's operator
// and typed text into a filter in its own way, runs it against that table, and compares the names
// found, sorted and joined with commas, with the case's expected string. A new case is therefore
// checked on all three paths at once.
struct Case
{
    const char *name;
    // Used as a key: one test maps it to a button's object name, one to the operator in capitals,
    // and one looks it up as written in a combo box.
    const char *operador; // "Contendo", "Iniciado", "Finalizado"
    // UTF-8, with C++ escapes: "A\\B" is the three characters A\B. Typing \% with "Contendo"
    // amounts to the pattern %\%%, which finds each name holding a backslash: A\B and fim\.
    const char *typed;
    // Sorting is by character code, so "50 reais" precedes "50%" (space before percent) and "A\B"
    // precedes "fim\" (capitals first). Case counts in the match too: _b finds a_b and axb but not
    // AB.
    const char *found; // the names found, sorted, or the error
};

// names: A\B  AB  50%  50 reais  a_b  axb  D'Ávila  fim\  .
const Case kCases[] = {
    {"a backslash inside", "Contendo", "A\\B", "A\\B"},
    {"a backslash alone", "Contendo", "\\", "A\\B,fim\\"},
    {"a trailing backslash", "Finalizado", "fim\\", "fim\\"},
    {"a backslash before a wildcard", "Contendo", "\\%", "A\\B,fim\\"},
    {"an underscore is any character", "Contendo", "_b", "a_b,axb"},
    {"a percent sign is any text", "Iniciado", "50%", "50 reais,50%"},
    {"a quote", "Contendo", "D'Á", "D'Ávila"},
};

class LikePatterns : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The table is rebuilt for each test, so its rows are always these eight. It is created by
        // the admin connection, hence the grants to the other logins. In SQL the quote in D'Ávila
        // is doubled, while each backslash is doubled only for C++.
        tests::adminExec(
            QStringLiteral("DROP TABLE IF EXISTS norva.padrao_teste;"
                           "CREATE TABLE norva.padrao_teste (id numeric, nome varchar(40));"
                           "INSERT INTO norva.padrao_teste VALUES (1, 'A\\B'), (2, 'AB'), (3, "
                           "'50%'), (4, '50 reais'),"
                           " (5, 'a_b'), (6, 'axb'), (7, 'D''Ávila'), (8, 'fim\\');"
                           "GRANT ALL ON norva.padrao_teste TO norva_user;"
                           "GRANT SELECT ON norva.padrao_teste TO norva_consulta"));
        db = tests::openDatabase();
    }
    // The table stays behind; the DROP in the next SetUp removes it.
    void TearDown() override
    {
        db.reset();
        ScreenTest::TearDown();
    }
    // Walks the query from its first row, wherever the cursor stood, and leaves it at the end.
    // Sorting makes the result independent of row order; no rows give an empty string.
    static QString names(db::Query &q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("nome")).asString();
        out.sort();
        return out.join(QLatin1Char(','));
    }
    // A statement the database rejects returns its message instead of names, so the comparison
    // fails showing the error and the loop goes on to the next case.
    QString found(const QString &sql)
    {
        db::Query q(*db);
        q.setSql(sql);
        try {
            q.open();
        } catch (const db::Error &e) {
            return e.message();
        }
        return names(q);
    }

    std::unique_ptr<db::Database> db;
};

// Has no WHERE, so whatever narrows the result was added by the path under test.
const QString kBase = QStringLiteral("SELECT id, nome FROM norva.padrao_teste");

TEST_F(LikePatterns, PatternButtonsOfTheFreeTextFilter)
{
    auto table = std::make_unique<db::Query>(*db);
    table->setSql(kBase);
    table->open();
    db::Query *q = table.get();
    QString sqlInicial = kBase, criterio, ordem, extra;
    // The same query and state serve all the cases, so each new filter has to replace the last.
    // Were they combined, "fim\" would find nothing after the filter for A\B.
    framework::FilterState estado{sqlInicial, criterio, ordem, extra};
    const QHash<QString, QString> buttons{{"Iniciado", "SpeedButton7"},
                                          {"Contendo", "SpeedButton11"},
                                          {"Finalizado", "SpeedButton10"}};
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        // Queued before the dialog opens, because the pattern button asks for the text while the
        // steps below are running.
        dialogs().expectInput(QString::fromUtf8(c.typed));
        // The first function opens the modal filter and blocks; the steps in the list run while it
        // is up, ending with the click that accepts it.
        duringModal([&] { framework::filterEntryGrid2(q, estado); }, {[&] {
                        auto *f = activeDialog<TF_FiltroGlobal>();
                        click(f->SpeedButton1);
                        f->ListFieldWhere->setItemIndex(
                            int(f->ListFieldWhere->items().indexOf(QStringLiteral("nome"))));
                        // The button is found by its object name, so renaming it in the form
                        // breaks this lookup and not the build.
                        click(f->findChild<ui::SpeedButton *>(
                            buttons.value(QString::fromLatin1(c.operador))));
                        click(f->B_OK);
                    }});
        EXPECT_EQ(names(*table).toStdString(), c.found);
    }
}

TEST_F(LikePatterns, CriteriaFilter)
{
    const QHash<QString, QString> operadores{
        {"Iniciado", "INICIADO"}, {"Contendo", "CONTENDO"}, {"Finalizado", "FINALIZADO"}};
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        // Builds the SQL without any dialog. The callback reports every field as text, so no table
        // has to be asked for the column's type.
        const auto sql = framework::criterionSql(
            {kBase},
            {{"E", "nome", operadores.value(QString::fromLatin1(c.operador)),
              QString::fromUtf8(c.typed), ""}},
            [](const QString &) { return framework::ValueKind::Text; });
        // The lines are used only once the rewrite has succeeded; they are joined with newlines
        // into one statement and run.
        ASSERT_TRUE(sql.ok());
        EXPECT_EQ(found(sql.linhas.join(QLatin1Char('\n'))).toStdString(), c.found);
    }
}

TEST_F(LikePatterns, WordSearchOfTheLookups)
{
    // One form is reopened for every case, so the operator and the text are set anew each time.
    auto f = std::unique_ptr<TF_PesquisaGlobal2>(ui::createForm<TF_PesquisaGlobal2>(nullptr));
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        duringModal([&] { (void)f->Open(kBase, 1, 2, 1, pgWordSearch); }, {[&] {
                        click(f->RadioIdentico);
                        f->ComboBox2->setItemIndex(
                            int(f->ComboBox2->items().indexOf(QString::fromLatin1(c.operador))));
                        // Typing adds to what the edit holds, so the previous case's text has to
                        // go first.
                        f->Word_Search->clear();
                        typeInto(f->Word_Search, QString::fromUtf8(c.typed));
                        pressKey(f->Word_Search, Qt::Key_Return);
                        // Read while the dialog is still open, after Return has run the search and
                        // before Cancel closes it.
                        EXPECT_EQ(names(*f->Query).toStdString(), c.found);
                        click(f->B_Cancela);
                    }});
    }
}

} // namespace

// The filter editors on real queries: the free-text editor as a generation-2 browse runs it,
// the criteria grid as a generation-5 browse runs it, and the title sorts.

#include "filtertest.h"
#include <tests/support/ui_driver.h>

#include <framework/filters/C_FiltroGlobal.h>
#include <framework/filters/C_FiltroGlobal2.h>
#include <framework/filters/applyfilter.h>
#include <framework/filters/criteria.h>
#include <framework/filters/titlesort.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/listbox.h>
#include <platform/ui/memo.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbnavigator.h>
#include <platform/uidata/gridcolumn.h>

#include <QAbstractItemModelTester>

using namespace ui::test;
using ui::test::activeDialog;
using ui::test::duringModal;

namespace {

// With limite at 100 all three rows qualify. The parameter is there to show that its value
// survives when a filter or a sort rewrites the SQL around it.
const QString kBase =
    QStringLiteral("SELECT id, nome, data, valor FROM norva.filtro_teste WHERE id < :limite");
// the generation-5 browses' SQL takes a WHERE after it
const QString kBase5 = QStringLiteral("SELECT * FROM (") + kBase + QStringLiteral(") X");

// Each test gets a newly built table of three rows, an open query on it, and the strings that a
// browse keeps between two filter runs.
class Filters : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The rows cover the edge cases: a name with a quote, a value with decimals and a memo
        // column. grava_filtro_teste() inserts a row and returns 1, so it can pose as a condition
        // while it writes.
        tests::adminExec(QStringLiteral(
            "DROP TABLE IF EXISTS norva.filtro_teste;"
            "CREATE TABLE norva.filtro_teste (id numeric, nome varchar(40), data timestamp(0), "
            "valor numeric, obs clob);"
            "INSERT INTO norva.filtro_teste VALUES (1, 'D''Ávila', '2024-01-10', 10.5), (2, "
            "'Bento', '2024-02-01', 120),"
            " (3, 'Carla', '2024-03-05', 7);"
            "UPDATE norva.filtro_teste SET obs = 'nota ' || nome;"
            "GRANT ALL ON norva.filtro_teste TO norva_user;"
            "GRANT SELECT ON norva.filtro_teste TO norva_consulta;"
            "CREATE OR REPLACE FUNCTION norva.grava_filtro_teste() RETURNS numeric LANGUAGE sql AS "
            "$$ INSERT INTO norva.filtro_teste VALUES (99, 'gravado', NULL, 0); SELECT CAST(1 AS "
            "numeric) $$;"
            "GRANT EXECUTE ON FUNCTION norva.grava_filtro_teste() TO norva_user"));
        db = tests::openDatabase();
        table = std::make_unique<db::Query>(*db);
        table->setSql(kBase);
        table->paramByName(QStringLiteral("limite")).setAsFloat(100);
        table->open();
    }
    void TearDown() override
    {
        // The query goes before the connection it runs on.
        table.reset();
        db.reset();
        ScreenTest::TearDown();
    }
    // The ids in the query's own order, such as "2,1,3", so one comparison covers both the filter
    // and the sort.
    QString ids() const { return filtertest::firstColumn(*table); }
    // Counts in the table itself, past any filter of the query, to show whether something was
    // written or deleted.
    int rowsInTable()
    {
        return db->value(QStringLiteral("SELECT count(*) FROM norva.filtro_teste")).toInt();
    }

    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Query> table;
    QString sqlInicial = kBase, criterio, ordem, extra;
    // estado works on these strings and not on copies: tests set sqlInicial or criterio before a
    // run and read criterio, ordem and extra after it. The strings are declared first because
    // members are initialised in order of declaration.
    framework::FilterState estado{sqlInicial, criterio, ordem, extra};
};

// An item that is not in the list gives index -1, which leaves nothing selected.
void choose(ui::ListBox *list, const QString &item)
{
    list->setItemIndex(int(list->items().indexOf(item)));
}

TEST_F(Filters, FreeTextConditionAndSortFromTheButtons)
{
    db::Query *q = table.get();
    // Answers the value questions in the order of the clicks below. The quote in the name has to
    // come out doubled, and the decimal comma of "0,5" has to become the point of 0.5.
    dialogs().expectInput(QStringLiteral("D'Ávila")).expectInput(QStringLiteral("0,5"));
    duringModal([&] { framework::filterEntryGrid2(q, estado); }, {[&] {
                    auto *f = activeDialog<TF_FiltroGlobal>();
                    choose(f->ListFieldWhere, QStringLiteral("nome"));
                    click(f->findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton3")));
                    // Only adds the OR that joins the two conditions; it asks for no value.
                    click(f->findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton8")));
                    choose(f->ListFieldWhere, QStringLiteral("valor"));
                    click(f->findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton16")));
                    EXPECT_EQ(f->MemoWhere->text(), " \"nome\" = 'D''Ávila' OR  \"valor\" > 0.5");
                    choose(f->ListFieldOrder, QStringLiteral("valor"));
                    // Ticked before the field is added, because the direction becomes part of the
                    // list item "valor desc".
                    f->ckDesc->setChecked(true);
                    click(f->B_adiciona);
                    EXPECT_EQ(f->ListFieldOrderSelect->items(), QStringList{"valor desc"});
                    click(f->B_OK);
                }});
    // The browse's statement becomes a subquery. The condition and the sort therefore work on the
    // columns of its result, and :limite stays untouched inside it.
    EXPECT_EQ(table->sql().text(), "SELECT * FROM ( " + kBase +
                                       ") X where (\"nome\" = 'D''Ávila' OR  \"valor\" > 0.5)/* "
                                       "Clausula ORDER BY */ order by \"valor\" desc");
    EXPECT_TRUE(table->isActive());
    // The values 120, 10.5 and 7 in descending order give the ids 2, 1, 3, and 7 > 0.5 keeps the
    // last one in.
    EXPECT_EQ(ids(), "2,1,3");
    // The statement now holds text typed by the user, so it is opened read-only.
    EXPECT_TRUE(table->readOnlyOpen());
    EXPECT_EQ(criterio, " \"nome\" = 'D''Ávila' OR  \"valor\" > 0.5");
    // What is kept is the list item in quotes and not the SQL clause, where only the column name
    // is quoted.
    EXPECT_EQ(ordem, "\"valor desc\"");

    // the next run starts from the kept condition and sort; an extra condition joins it hidden
    framework::filterEntryGrid2(q, estado, QStringLiteral("id <> 2"));
    // With the extra condition passed in, the call filters at once and no editor is driven. The
    // descending sort still applies: 10.5 (id 1) comes before 7 (id 3).
    EXPECT_EQ(ids(), "1,3");
    // Kept in a string of its own, apart from the condition the user sees in the editor.
    EXPECT_EQ(extra, "id <> 2");
}

TEST_F(Filters, TypedValuesThatAreNoValueAddNothing)
{
    db::Query *q = table.get();
    const QString before = table->sql().text();
    // Queued in the order of the clicks: a text that is no number, a 31st of February, a cancelled
    // question, and a value typed with no field selected. Each one must leave the condition empty.
    dialogs()
        .expectInput(QStringLiteral("1 OR 1=1"))
        .expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("Número Inválido!\nUse apenas algarismos, o sinal e a vírgula decimal."))
        .expectInput(QStringLiteral("31/02/2024"))
        .expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                       QStringLiteral("Data Inválida!\nEstilo válido : DD/MM/AAAA"))
        .expectInput(std::nullopt)
        .expectInput(QStringLiteral("x"))
        .expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                       QStringLiteral("Selecione um campo disponível!"));
    duringModal([&] { framework::filterEntryGrid2(q, estado); }, {[&] {
                    auto *f = activeDialog<TF_FiltroGlobal>();
                    auto *equal = f->findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton3"));
                    choose(f->ListFieldWhere, QStringLiteral("valor"));
                    click(equal);
                    choose(f->ListFieldWhere, QStringLiteral("data"));
                    click(equal);
                    click(equal); // cancelled input
                    f->ListFieldWhere->setItemIndex(-1);
                    // This button asks for the value first and reports the missing field
                    // afterwards, so the click uses up an input and a message.
                    click(equal);
                    EXPECT_EQ(f->MemoWhere->text(), QString());
                    click(f->B_Cancela);
                }});
    EXPECT_EQ(table->sql().text(), before);
    EXPECT_EQ(criterio, QString());
}

TEST_F(Filters, TypedConditionsThatCouldWriteAreRefused)
{
    db::Query *q = table.get();
    const QString before = table->sql().text();
    dialogs()
        .expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui "
                           "erros.\rO critério não pode conter \";\", \"$\" nem comentários."))
        .expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui "
                           "erros.\rO critério não pode conter \";\", \"$\" nem comentários."));
    duringModal([&] { framework::filterEntryGrid2(q, estado); }, {[&] {
                    auto *f = activeDialog<TF_FiltroGlobal>();
                    // The semicolon would end the select and start a second statement. The comment
                    // in the next text would swallow the closing bracket that the filter writes
                    // after the condition.
                    f->MemoWhere->setText(QStringLiteral("1 = 1; DELETE FROM norva.filtro_teste"));
                    click(f->B_OK);
                    ASSERT_TRUE(f->isVisible()) << "the editor stays open after its message";
                    f->MemoWhere->setText(QStringLiteral("\"nome\" = 'x' -- comentário"));
                    click(f->B_OK);
                    ASSERT_TRUE(f->isVisible());
                    click(f->B_Cancela);
                }});
    EXPECT_EQ(table->sql().text(), before);
    EXPECT_EQ(rowsInTable(), 3);

    // a condition that calls a writing function: its test spares the call (1 = 0), the open
    // runs read-only and fails, and the list stays as it was
    criterio = QStringLiteral("norva.grava_filtro_teste() = 1");
    try {
        // Passing a third argument runs the kept condition at once, without the editor, so the
        // error reaches this caller as an exception.
        framework::filterEntryGrid2(q, estado, QString());
        ADD_FAILURE() << "the filtered open went through";
    } catch (const db::Error &e) {
        // 25006 is the SQLSTATE for a write attempted in a read-only transaction, so the server
        // itself stopped the insert.
        EXPECT_EQ(e.sqlState(), "25006");
    }
    // An insert that went through would make this 4.
    EXPECT_EQ(rowsInTable(), 3);
    EXPECT_EQ(table->sql().text(), before);
    // The query is open again on its earlier SQL, so the user still has the full list after the
    // failure.
    EXPECT_EQ(ids(), "1,2,3");
}

// A value typed into the condition that the server cannot read as the field's kind is named in
// Portuguese with the field's caption; the editor stays open and the list as it was.
TEST_F(Filters, ATypedValueTheServerCannotReadNamesTheFieldsCaption)
{
    // The labels differ from the column names, so a message with "Valor Total" proves that the
    // caption was looked up and not the name from the condition.
    table->fieldByName(QStringLiteral("valor")).setDisplayLabel(QStringLiteral("Valor Total"));
    table->fieldByName(QStringLiteral("data")).setDisplayLabel(QStringLiteral("Emissão"));
    const QString erro =
        QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r");
    // The column has to be recognised with and without quotes around it. In the second case 'x''y'
    // is a single literal with a doubled quote; reading it as two would lose track of which value
    // belongs to valor. The last case has no column to name, so its message goes without a
    // caption.
    const struct
    {
        const char *name;
        const char *typed;
        QString shown;
    } cases[] = {
        {"a number, quoted column", "\"valor\" > '12a'",
         erro + QStringLiteral("O valor \"12a\" informado para o campo Valor Total não é um "
                               "número válido.")},
        {"a number, bare column, after another condition", "nome = 'x''y' AND valor = 'dez'",
         erro + QStringLiteral("O valor \"dez\" informado para o campo Valor Total não é um "
                               "número válido.")},
        {"a date", "data >= 'ontem'",
         erro + QStringLiteral("O valor \"ontem\" informado para o campo Emissão não é uma data "
                               "válida.")},
        {"a date out of range", "data = '2024-02-31'",
         erro + QStringLiteral("O valor \"2024-02-31\" informado para o campo Emissão não é uma "
                               "data válida.")},
        {"a value the condition does not compare with a field", "CAST('x1' AS numeric) = 1",
         erro + QStringLiteral("O valor \"x1\" informado no critério não é um número válido.")},
    };
    db::Query *q = table.get();
    const QString before = table->sql().text();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // shown() still holds the boxes of the earlier cases, so the count taken here proves that
        // this case raised exactly one.
        const size_t shown = dialogs().shown().size();
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok, c.shown);
        duringModal([&] { framework::filterEntryGrid2(q, estado); }, {[&] {
                        auto *f = activeDialog<TF_FiltroGlobal>();
                        f->MemoWhere->setText(QString::fromUtf8(c.typed));
                        click(f->B_OK);
                        ASSERT_TRUE(f->isVisible()) << "the editor stays open after its message";
                        click(f->B_Cancela);
                    }});
        ASSERT_EQ(dialogs().shown().size(), shown + 1);
        EXPECT_EQ(dialogs().shown().back().text, c.shown);
        EXPECT_EQ(table->sql().text(), before);
    }
}

// A memo field is no text field to the free-text editor: its value goes as a number, which a
// word is not; its pattern buttons still search it as text.
TEST_F(Filters, AMemoFieldTakesANumberInTheFreeTextEditor)
{
    table->close();
    table->setSql(QStringLiteral("SELECT id, obs FROM norva.filtro_teste WHERE id < :limite"));
    table->paramByName(QStringLiteral("limite")).setAsFloat(100);
    table->open();
    ASSERT_EQ(table->fieldByName(QStringLiteral("obs")).className(), "TMemoField");
    // The filter starts from sqlInicial and not from the query's current text. Left at kBase, it
    // would run a statement that has no obs column.
    sqlInicial = table->sql().text();
    db::Query *q = table.get();
    dialogs()
        .expectInput(QStringLiteral("nota Bento"))
        .expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("Número Inválido!\nUse apenas algarismos, o sinal e a vírgula decimal."))
        .expectInput(QStringLiteral("Bento"));
    duringModal([&] { framework::filterEntryGrid2(q, estado); }, {[&] {
                    auto *f = activeDialog<TF_FiltroGlobal>();
                    choose(f->ListFieldWhere, QStringLiteral("obs"));
                    click(f->findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton3")));
                    EXPECT_EQ(f->MemoWhere->text(), QString());
                    click(f->findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton11")));
                    // The cast to VARCHAR lets LIKE work on a column that is not text. ESCAPE ''
                    // turns the escape character off, so a backslash in the typed value would be
                    // searched as itself.
                    EXPECT_EQ(f->MemoWhere->text(),
                              " CAST(\"obs\" AS VARCHAR) like '%Bento%' ESCAPE ''");
                    click(f->B_OK);
                }});
    EXPECT_EQ(ids(), "2");
}

TEST_F(Filters, RangeAndPatternButtonsWriteTheirConditions)
{
    struct Case
    {
        const char *name;
        const char *field;
        const char *button;
        // One entry for each question the button asks; nullopt stands for a cancelled one.
        std::vector<std::optional<QString>> inputs;
        const char *memo;
        const char *rows;
    };
    // Both ends of a range count: Carla's date, 05/03/2024, is the upper end and id 3 is listed.
    // The numbers 7 to 20,5 keep 7 and 10.5 and drop 120. " Be " loses its blanks before it
    // becomes a pattern. The last two cases give up a value, so no condition is written and OK
    // lists everything.
    const Case cases[] = {
        {"range of numbers",
         "valor",
         "SpeedButton12",
         {"7", "20,5"},
         " \"valor\" BETWEEN 7 AND 20.5",
         "1,3"},
        {"range of dates",
         "data",
         "SpeedButton12",
         {"01/02/2024", "05/03/2024"},
         " \"data\" BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('05/03/2024', "
         "'DD-MM-YYYY')",
         "2,3"},
        {"starting with",
         "nome",
         "SpeedButton7",
         {" Be "},
         " CAST(\"nome\" AS VARCHAR) like 'Be%' ESCAPE ''",
         "2"},
        {"containing a quote",
         "nome",
         "SpeedButton11",
         {"'Á"},
         " CAST(\"nome\" AS VARCHAR) like '%''Á%' ESCAPE ''",
         "1"},
        // a number column searches its text
        {"number ending with",
         "valor",
         "SpeedButton10",
         {"0"},
         " CAST(\"valor\" AS VARCHAR) like '%0' ESCAPE ''",
         "2"},
        {"range without its end", "valor", "SpeedButton12", {"7", std::nullopt}, "", "1,2,3"},
        {"pattern without a value", "nome", "SpeedButton11", {QString()}, "", "1,2,3"},
    };
    db::Query *q = table.get();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &input : c.inputs)
            dialogs().expectInput(input);
        // The boxes of earlier cases stay in shown(), so the titles of this case start at this
        // index.
        const size_t before = dialogs().shown().size();
        duringModal([&] { framework::filterEntryGrid2(q, estado); }, {[&] {
                        auto *f = activeDialog<TF_FiltroGlobal>();
                        click(f->SpeedButton1); // the previous run's condition goes
                        choose(f->ListFieldWhere, QString::fromLatin1(c.field));
                        click(f->findChild<ui::SpeedButton *>(QString::fromLatin1(c.button)));
                        EXPECT_EQ(f->MemoWhere->text().toStdString(), c.memo);
                        click(f->B_OK);
                    }});
        EXPECT_EQ(ids().toStdString(), c.rows);
        EXPECT_EQ(criterio.toStdString(), c.memo);
        QStringList titles;
        for (size_t i = before; i < dialogs().shown().size(); ++i)
            titles << dialogs().shown()[i].title;
        const QString button = QString::fromLatin1(c.button);
        // The title of the input box tells which question was asked, and so that the button under
        // test ran its own handler.
        const QStringList expected = button == "SpeedButton12"
                                         ? QStringList{"Valor Inicial", "Valor Final"}
                                     : button == "SpeedButton7"  ? QStringList{"Iniciado por"}
                                     : button == "SpeedButton11" ? QStringList{"Contendo"}
                                                                 : QStringList{"Finalizado por"};
        EXPECT_EQ(titles, expected.mid(0, qsizetype(c.inputs.size())));
    }
}

TEST_F(Filters, RangeAndPatternButtonsWithoutAFieldOrWithABadDate)
{
    db::Query *q = table.get();
    const QString before = table->sql().text();
    // Without a field the two buttons complain at once, each with its own text, and ask for
    // nothing. A bad first date ends the range before its final value is asked, so a single input
    // is queued for it.
    dialogs()
        .expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                       QStringLiteral("Selecione um campo disponível!"))
        .expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                       QStringLiteral("Nenhum campo foi selecionado !"))
        .expectInput(QStringLiteral("31/02/2024"))
        .expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                       QStringLiteral("Data Inválida!\nEstilo válido : DD/MM/AAAA"));
    duringModal([&] { framework::filterEntryGrid2(q, estado); }, {[&] {
                    auto *f = activeDialog<TF_FiltroGlobal>();
                    f->ListFieldWhere->setItemIndex(-1);
                    click(f->findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton12")));
                    click(f->findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton7")));
                    choose(f->ListFieldWhere, QStringLiteral("data"));
                    click(f->findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton12")));
                    EXPECT_EQ(f->MemoWhere->text(), QString());
                    click(f->B_Cancela);
                }});
    EXPECT_EQ(table->sql().text(), before);
    EXPECT_EQ(ids(), "1,2,3");
}

// --- criteria filter ---

using filtertest::addCriterion;

// Plays the part of a generation-5 browse: owner is its form and kept holds the criteria rows
// between two runs of the editor.
class CriteriaFilter : public Filters
{
protected:
    void SetUp() override
    {
        Filters::SetUp();
        owner = std::make_unique<ui::Form>(nullptr, QStringLiteral("F_Browse5"));
        // Created with owner as its parent, so resetting the form in TearDown() is enough to free
        // it.
        kept = framework::createCriteriaQuery(owner.get(), QStringLiteral("Q_Criterio_Filtro2"),
                                              QStringLiteral("Upd_Criterio"));
        kept->openEmpty();
        table->close();
        table->setSql(kBase5);
        // limite is not bound again: the value 100 set by the base's SetUp() carries over to the
        // new statement.
        table->open();
    }
    void TearDown() override
    {
        // The form and its criteria query go before the connection that the base releases.
        owner.reset();
        Filters::TearDown();
    }
    void runFilter(std::vector<Step> steps)
    {
        duringModal([&] { framework::filterEntryGrid5(owner.get(), *table, *kept, form); },
                    std::move(steps));
        // The pointer has to be null again after a run, so that none to a closed editor stays
        // behind.
        EXPECT_EQ(form, nullptr);
    }
    // For use inside a step only: activeDialog() needs the editor to be open.
    void clickOK() { click(activeDialog<TF_FiltroGlobal2>()->B_OK); }

    std::unique_ptr<ui::Form> owner;
    db::Query *kept = nullptr;
    TF_FiltroGlobal2 *form = nullptr;
};

TEST_F(CriteriaFilter, RowsBecomeTheWhereClauseAndComeBack)
{
    // The values are connector, column, operator and the two operands, of which only the first is
    // used here.
    addCriterion(*kept, {"E", "valor", "CONTENDO", "0", ""});
    addCriterion(*kept, {"OU", "nome", "IGUAL", "D'Ávila", ""});
    runFilter({[&] {
        // The editor works on rows of its own, filled from kept. Its changes come back to kept
        // only when the filter goes through.
        EXPECT_EQ(activeDialog<TF_FiltroGlobal2>()->Q_Criterio->recordCount(), 2);
        clickOK();
    }});
    // The connector of the first row is left out, as nothing stands before it, and "OU" becomes
    // OR. The filter goes after the statement behind a marker comment.
    EXPECT_EQ(table->sql().text(),
              kBase5 + "\n/* Clausula WHERE */\nWHERE \n  CAST(\"valor\" AS VARCHAR) LIKE '%0%' "
                       "ESCAPE ''\nOR  \"nome\" = 'D''Ávila'");
    // '%0%' matches the texts of 10.5 and 120, which are ids 1 and 2. The name only adds id 1 once
    // more.
    EXPECT_EQ(ids(), "1,2");
    EXPECT_EQ(kept->recordCount(), 2);

    // a second run replaces the filter; no rows at all remove it
    kept->first();
    kept->deleteRecord();
    // After the first deletion the other row is the current one, so no second first() is needed.
    kept->deleteRecord();
    runFilter({[&] { clickOK(); }});
    EXPECT_EQ(table->sql().text(), kBase5);
    EXPECT_EQ(ids(), "1,2,3");
}

TEST_F(CriteriaFilter, AValueThatIsNotANumberChangesNothing)
{
    addCriterion(*kept, {"E", "valor", "IGUAL", "1 OR 1=1", ""});
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("Erro no Critério de Seleção!"));
    runFilter({[&] {
        auto *f = activeDialog<TF_FiltroGlobal2>();
        // Changes the editor's row and leaves the edit unposted when OK is clicked. Neither "1 OR
        // 1=1" nor "abc" is a number, so the criterion fails with the old value as well as with
        // the new one.
        f->Q_Criterio->edit();
        f->Q_Criterio->fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("abc"));
        clickOK();
    }});
    EXPECT_EQ(table->sql().text(), kBase5);
    EXPECT_EQ(ids(), "1,2,3");
    EXPECT_EQ(kept->fieldByName(QStringLiteral("VALOR1")).asString().trimmed(), "1 OR 1=1")
        << "kept rows unchanged";
}

// A memo field takes a number in the criteria grid: a word fails the test and changes nothing;
// a pattern searches it as text.
TEST_F(CriteriaFilter, AMemoFieldComparesAsANumber)
{
    table->close();
    // Keeps the shape SELECT * FROM (...) X, since the filter appends its WHERE at the end of the
    // statement.
    table->setSql(QStringLiteral("SELECT * FROM (SELECT id, obs FROM norva.filtro_teste) X"));
    table->open();
    ASSERT_EQ(table->fieldByName(QStringLiteral("obs")).className(), "TMemoField");
    const QString before = table->sql().text();
    addCriterion(*kept, {"E", "obs", "IGUAL", "nota Bento", ""});
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("Erro no Critério de Seleção!"));
    runFilter({[&] { clickOK(); }});
    EXPECT_EQ(table->sql().text(), before);
    EXPECT_EQ(ids(), "1,2,3");

    // The failed run left the criterion in kept, so the second run needs only another operator and
    // value.
    kept->first();
    kept->edit();
    kept->fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("CONTENDO"));
    kept->fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("Bento"));
    kept->post();
    runFilter({[&] { clickOK(); }});
    EXPECT_EQ(ids(), "2");
}

TEST_F(CriteriaFilter, NewRowDefaultsAndOperatorChanges)
{
    runFilter({[&] {
        auto *f = activeDialog<TF_FiltroGlobal2>();
        // Inserted through the navigator as a user would, so that the editor fills in the defaults
        // checked below.
        click(f->DBNavigator1->button(ui::NavigateButton::Insert));
        db::Query &c = *f->Q_Criterio;
        EXPECT_EQ(c.fieldByName(QStringLiteral("CONECTOR")).asString().trimmed(), "E");
        EXPECT_EQ(c.fieldByName(QStringLiteral("OPERADOR")).asString().trimmed(), "IGUAL");
        // The suggested column is the first one of the browse's query.
        EXPECT_EQ(c.fieldByName(QStringLiteral("CAMPO")).asString().trimmed(), "id");
        c.fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("5"));
        c.fieldByName(QStringLiteral("VALOR2")).setAsString(QStringLiteral("6"));
        c.fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("NULO"));
        // Called by hand, because the operator was set in the field and not chosen in the combo
        // box. NULO compares with no value, so the handler empties both.
        f->DBComboBox2Change();
        EXPECT_TRUE(c.fieldByName(QStringLiteral("VALOR1")).isNull());
        EXPECT_TRUE(c.fieldByName(QStringLiteral("VALOR2")).isNull());
        // Clicking a value box is what locks it for an operator that takes no value, so both are
        // clicked before their state is checked.
        f->DBEdit1Click();
        f->DBEdit2Click();
        EXPECT_TRUE(f->DBEdit1->isReadOnly());
        EXPECT_TRUE(f->DBEdit2->isReadOnly());
        c.post();
        click(f->DBNavigator1->button(
            ui::NavigateButton::Delete)); // no question: the row is cache only
        EXPECT_EQ(c.recordCount(), 0);
        click(f->B_Cancela);
    }});
    EXPECT_EQ(table->sql().text(), kBase5);
}

// --- title sorts ---

TEST_F(Filters, TitleSortsReopenTheGridsQuery)
{
    db::DataSource ds;
    ds.setDataSet(table.get());
    auto *grid = new ui::DBGrid(nullptr, QStringLiteral("DBGrid1"));
    // The grid has no parent, so this pointer frees it. Declared after ds, it goes before the data
    // source it reads from.
    std::unique_ptr<ui::DBGrid> owned(grid);
    grid->setDataSource(&ds);
    ui::GridColumn *valor = grid->addColumn(QStringLiteral("valor"));
    // Belongs to no grid and names a column the table does not have, which makes the sort further
    // down fail.
    ui::GridColumn missing(nullptr);
    missing.setFieldName(QStringLiteral("nao_existe"));
    // Watches the grid's model while each sort closes and reopens the query behind it, and reports
    // signals or indexes that do not fit together.
    QAbstractItemModelTester tester(grid->model());

    OrdenaPorColuna(grid, valor);
    // Ascending by value: 7, 10.5, 120.
    EXPECT_EQ(ids(), "3,1,2");
    // a column named in capitals orders by the column the server folded to lower case
    OrdenaPorColuna(grid, grid->addColumn(QStringLiteral("NOME")));
    // Ascending by name: Bento, Carla, D'Ávila.
    EXPECT_EQ(ids(), "2,3,1");
    OrdenaPorColuna(grid, valor);
    framework::toggleTitleSort(*table, QStringLiteral("valor"));
    framework::toggleTitleSort(*table, QStringLiteral("valor"));
    // The last toggle leaves the values descending: 120, 10.5, 7.
    EXPECT_EQ(ids(), "2,1,3");
    EXPECT_EQ(table->paramByName(QStringLiteral("limite")).value().toDouble(), 100)
        << "parameters survive";

    // a failing lower-case rewrite puts the SQL back and re-opens it
    const QString before = table->sql().text();
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("Erro no filtro!"));
    // The failure shows first as a message box and then as db::Abort, which stops whatever the
    // caller would do next. The grid is passed along because missing has none of its own.
    EXPECT_THROW(AlternaOrdemColuna(grid, &missing), db::Abort);
    EXPECT_EQ(table->sql().text(), before);
    EXPECT_EQ(ids(), "2,1,3");

    // a base form's title click finds the query through the column's grid
    framework::sortDetailByTitle(valor);
    EXPECT_EQ(ids(), "3,1,2");
    // The marker comment and the clause are the last two lines of the statement. No direction is
    // written, so the order is ascending.
    EXPECT_EQ(table->sql().lines().mid(table->sql().count() - 2),
              (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"valor\""}));
}

} // namespace

// Controls follow their field: every write of it reaches every control bound to it (and no
// other control), through another control, by code, after a rebinding, in another dataset,
// after the dataset reopens with columns that changed, and after a post and its after-post.

#include "uidatatest.h"

#include <tests/support/ui_driver.h>

#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

namespace {

class FollowingTest : public UiDataTest
{
protected:
    // Creates an edit that the form owns, already bound; top keeps the edits from lying on one
    // another.
    ui::DBEdit *edit(const char *name, const char *field, int top)
    {
        auto *e = new ui::DBEdit(form.get(), QString::fromLatin1(name));
        e->move(0, top);
        e->setDataSource(ds.get());
        e->setDataField(QString::fromLatin1(field));
        return e;
    }
    // Looks the field up again on each call instead of keeping a reference, so it also serves
    // after the dataset has reopened with other columns.
    db::Field &field(const char *name) { return q->fieldByName(QString::fromLatin1(name)); }
};

// Three controls show the same field, bound under the spellings NOME, nome and Nome. A fourth
// shows tipo and reveals a write that reaches a control it should not.
TEST_F(FollowingTest, EveryControlOfAFieldShowsEachWriteOfItAndNoOther)
{
    auto *nome = edit("DBE_Nome", "NOME", 0);
    auto *copia = edit("DBE_Copia", "nome", 30);
    auto *tipo = edit("DBE_Tipo", "tipo", 60);
    auto *rotulo = new ui::DBText(form.get(), QStringLiteral("DBT_Nome"));
    rotulo->move(0, 90);
    rotulo->setDataSource(ds.get());
    rotulo->setDataField(QStringLiteral("Nome"));
    auto shown = [&] {
        return QStringList{nome->text(), copia->text(), rotulo->text(), tipo->text()}.join('|');
    };
    showForm();
    EXPECT_EQ(shown(), "FORNECEDOR A|FORNECEDOR A|FORNECEDOR A|F");

    ui::test::retype(nome, QStringLiteral("DIGITADO"));
    ui::test::focus(tipo);
    EXPECT_EQ(shown(), "DIGITADO|DIGITADO|DIGITADO|F") << "written through another control";

    ui::test::retype(tipo, QStringLiteral("J")); // still focused: typed, not written
    field("nome").setAsString(QStringLiteral("POR CÓDIGO"));
    EXPECT_EQ(shown(), "POR CÓDIGO|POR CÓDIGO|POR CÓDIGO|J") << "another field's write keeps "
                                                                "what is typed";
    // Leaving the edit now writes the J that stayed in it, unwritten, while the other field
    // changed.
    ui::test::focus(nome);
    EXPECT_EQ(field("tipo").asString(), "J");

    copia->setDataField(QStringLiteral("TIPO"));
    EXPECT_EQ(copia->text(), "J");
    // The second edit now belongs to tipo, so the first write must pass it by and the next one
    // must reach it: OUTRO in places one and three, F in two and four.
    field("nome").setAsString(QStringLiteral("OUTRO"));
    field("tipo").setAsString(QStringLiteral("F"));
    EXPECT_EQ(shown(), "OUTRO|F|OUTRO|F") << "a rebound control follows its new field only";

    q->post();
    q->next();
    EXPECT_EQ(shown(), "FORNECEDOR B|J|FORNECEDOR B|J") << "scrolled";
    q->edit();
    field("nome").setAsString(QStringLiteral("CANCELADO"));
    q->cancel();
    EXPECT_EQ(shown(), "FORNECEDOR B|J|FORNECEDOR B|J") << "cancelled";

    // another dataset of the same columns behind the same source
    db::Query other(*db);
    other.setSql(QStringLiteral("SELECT * FROM fornecedor_teste WHERE codigo = 1003"));
    other.open();
    ds->setDataSet(&other);
    EXPECT_EQ(shown(), "FORNECEDOR C|F|FORNECEDOR C|F");
    other.edit();
    // The data source now leads to this query, so the write goes through it directly; field()
    // would still look in the first dataset.
    other.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("DA OUTRA"));
    EXPECT_EQ(shown(), "DA OUTRA|F|DA OUTRA|F");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FollowingTest, ControlsFollowAReopenedDataSetWhoseColumnsChanged)
{
    q->close();
    q->setSql(QStringLiteral("SELECT * FROM fornecedor_teste ORDER BY codigo"));
    q->open();
    q->close();
    q->open(); // kept prepared from now on
    auto *nome = edit("DBE_Nome", "nome", 0);
    auto *tipo = edit("DBE_Tipo", "tipo", 30);
    // The table has no such column yet. The edit keeps the name it was given, shows nothing, and
    // has to pick the column up once it appears.
    auto *observacao = edit("DBE_Observacao", "observacao", 60);
    auto shown = [&] {
        return QStringList{nome->text(), tipo->text(), observacao->text()}.join('|');
    };
    showForm();
    EXPECT_EQ(shown(), "FORNECEDOR A|F|");
    EXPECT_EQ(nome->maxLength(), 40);

    // The table changes while the dataset is closed and its SQL stays the same, so the new column
    // and the width of 60 can only be noticed on reopening. The default fills the rows that
    // already exist.
    q->close();
    (void)db->exec(QStringLiteral("ALTER TABLE fornecedor_teste ALTER COLUMN nome TYPE "
                                  "varchar(60), ADD COLUMN observacao varchar(10) DEFAULT 'nova'"));
    q->open();
    EXPECT_EQ(shown(), "FORNECEDOR A|F|nova") << "a new column";
    EXPECT_EQ(nome->maxLength(), 60) << "a column made longer";
    ui::test::retype(observacao, QStringLiteral("digitada"));
    ui::test::focus(nome);
    EXPECT_EQ(field("observacao").asString(), "digitada");
    field("observacao").setAsString(QStringLiteral("código"));
    EXPECT_EQ(observacao->text(), "código");
    q->cancel();

    // the names swapped over columns of other kinds; one name gone
    q->close();
    // The edit bound to nome now gets the supplier's number and the one bound to observacao gets
    // the name, while tipo has no column and shows empty. Bindings go by name, so each edit has to
    // drop what it knew about the former column's kind.
    q->setSql(QStringLiteral("SELECT nome AS observacao, codigo AS nome FROM fornecedor_teste "
                             "ORDER BY codigo"));
    q->open();
    EXPECT_EQ(shown(), "1001||FORNECEDOR A");
    // The mask leaves out the vertical part of the alignment, which would otherwise make the
    // comparison fail.
    EXPECT_EQ(nome->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << "a number now";
    q->edit();
    field("nome").setAsFloat(5);
    field("observacao").setAsString(QStringLiteral("NOVA"));
    EXPECT_EQ(shown(), "5||NOVA");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// What a post and its after-post leave is what every control shows: a field the after-post
// writes or refreshes, in each control of it; a calculated field computed anew; the others, and
// a refresh that brings the values already shown, leave the focused edit as the user left it.
TEST_F(FollowingTest, ControlsShowWhatThePostAndItsAfterPostLeave)
{
    QString rotulo = QStringLiteral("ANTES");
    q->close();
    // The calculated field is added while the dataset is closed, and its handler is set before
    // opening, so the first row already shows ANTES. The handler reads the local variable by
    // reference, which lets a case change the result later.
    q->addCalculatedField(QStringLiteral("ROTULO"), db::FieldKind::String, 20);
    q->onCalcFields = [&](db::Query &d) {
        d.fieldByName(QStringLiteral("ROTULO")).setAsString(rotulo);
    };
    q->open();
    auto *nome = edit("DBE_Nome", "nome", 0);
    auto *copia = new ui::DBText(form.get(), QStringLiteral("DBT_Nome"));
    copia->move(0, 30);
    copia->setDataSource(ds.get());
    copia->setDataField(QStringLiteral("NOME"));
    auto *tipo = edit("DBE_Tipo", "tipo", 60);
    auto *calculado = new ui::DBText(form.get(), QStringLiteral("DBT_Rotulo"));
    calculado->move(0, 90);
    calculado->setDataSource(ds.get());
    calculado->setDataField(QStringLiteral("ROTULO"));
    showForm();
    ui::test::focus(nome);
    // Reads the row again through a separate query and hands it to the dataset, as an after-post
    // would to show what the server holds.
    auto refreshFromServer = [&](db::Query &d) {
        db::Query fresh(*db);
        fresh.setSql(QStringLiteral("SELECT codigo, nome, valor, ativo, tipo, data, empresa "
                                    "FROM fornecedor_teste WHERE codigo = 1001"));
        fresh.open();
        d.refreshRecord(fresh);
    };
    // The cases run in order on the same row and depend on each other. The third changes the name
    // in the table to DO SERVIDOR, and the last two expect to find it there.
    const struct
    {
        const char *name;
        std::function<void(db::Query &)> afterPost;
        const char *shown;
        bool selectionKept;
    } cases[] = {
        {"nothing after the post", nullptr, "FORNECEDOR A|FORNECEDOR A|F|ANTES", true},
        {"the after-post writes the field in a new edit",
         [&](db::Query &d) {
             d.edit();
             d.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("DEPOIS"));
         },
         "DEPOIS|DEPOIS|F|ANTES", false},
        {"the after-post refreshes the row as the server holds it",
         [&](db::Query &d) {
             (void)db->exec(QStringLiteral(
                 "UPDATE fornecedor_teste SET nome = 'DO SERVIDOR' WHERE codigo = 1001"));
             refreshFromServer(d);
         },
         "DO SERVIDOR|DO SERVIDOR|F|ANTES", false},
        {"the after-post refreshes the values already shown", refreshFromServer,
         "DO SERVIDOR|DO SERVIDOR|F|ANTES", true},
        {"a calculated field computes another value at the post", nullptr,
         "DO SERVIDOR|DO SERVIDOR|F|DEPOIS", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is removed before this post. Otherwise, closing the edit that the second
        // case leaves open would run its after-post again and open yet another one.
        q->afterPost = nullptr;
        q->post(); // a case's own edit left open
        nome->setSelection(2, 3);
        const QString selected = nome->selectedText();
        q->afterPost = c.afterPost;
        q->edit();
        // Changes a field that none of these controls shows, so the row has something to post
        // while the selected text stays untouched.
        q->fieldByName(QStringLiteral("valor"))
            .setAsFloat(q->fieldByName(QStringLiteral("valor")).asFloat() + 1);
        // Takes the fourth part of the expected text: DO SERVIDOR|DO SERVIDOR|F|DEPOIS gives
        // DEPOIS. It is set after the write to valor, so the calculation has to run again for the
        // post to show it.
        rotulo = QString::fromUtf8(c.shown).section('|', 3); // what the calculation reads
        q->post();
        EXPECT_EQ(
            QStringList({nome->text(), copia->text(), tipo->text(), calculado->text()}).join('|'),
            QString::fromUtf8(c.shown));
        // Checks both directions: the selection must survive where the name stays the same, and
        // must be gone where another text replaced it.
        EXPECT_EQ(nome->selectedText() == selected, c.selectionKept)
            << nome->selectedText().toStdString();
    }
    q->afterPost = nullptr;
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace

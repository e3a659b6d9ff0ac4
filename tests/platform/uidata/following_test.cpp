// Controls follow their field: every write of it reaches every control bound to it (and no
// other control), through another control, by code, after a rebinding, in another dataset, and
// after the dataset reopens with columns that changed.

#include "uidatatest.h"

#include <tests/support/ui_driver.h>

#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

namespace {

class FollowingTest : public UiDataTest
{
protected:
    ui::DBEdit *edit(const char *name, const char *field, int top)
    {
        auto *e = new ui::DBEdit(form.get(), QString::fromLatin1(name));
        e->move(0, top);
        e->setDataSource(ds.get());
        e->setDataField(QString::fromLatin1(field));
        return e;
    }
    db::Field &field(const char *name) { return q->fieldByName(QString::fromLatin1(name)); }
};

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
    ui::test::focus(nome);
    EXPECT_EQ(field("tipo").asString(), "J");

    copia->setDataField(QStringLiteral("TIPO"));
    EXPECT_EQ(copia->text(), "J");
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
    auto *observacao = edit("DBE_Observacao", "observacao", 60);
    auto shown = [&] {
        return QStringList{nome->text(), tipo->text(), observacao->text()}.join('|');
    };
    showForm();
    EXPECT_EQ(shown(), "FORNECEDOR A|F|");
    EXPECT_EQ(nome->maxLength(), 40);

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
    q->setSql(QStringLiteral("SELECT nome AS observacao, codigo AS nome FROM fornecedor_teste "
                             "ORDER BY codigo"));
    q->open();
    EXPECT_EQ(shown(), "1001||FORNECEDOR A");
    EXPECT_EQ(nome->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << "a number now";
    q->edit();
    field("nome").setAsFloat(5);
    field("observacao").setAsString(QStringLiteral("NOVA"));
    EXPECT_EQ(shown(), "5||NOVA");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace

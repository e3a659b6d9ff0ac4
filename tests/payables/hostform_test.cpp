// The host form as the headers' factory makes it: its components and fields, the title editor
// it creates bound to its title source and releases with it, and the company lock a save leaves
// in the editor where data is replicated.
#include "fixture.h"

#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbradiogroup.h>

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using payablestest::PayablesTest;

// Each test calls criaHost itself, so that it can write the configuration it needs before the host
// is made.
class HostForm : public PayablesTest
{
};

TEST_F(HostForm, CreatesItsTitleEditorOnItsTitleSourceAndReleasesIt)
{
    criaHost();
    EXPECT_EQ(F_Titulo_Pagar, host);
    EXPECT_EQ(host->caption(), QStringLiteral("Título a Pagar"));
    EXPECT_EQ(host->MainTable, host->Q_TituloPagar);
    // The form keeps the text of its title query as it stands at creation.
    EXPECT_EQ(host->sql_titulo_pagar, host->Q_TituloPagar->sql().text());
    EXPECT_FALSE(host->titulo);
    EXPECT_TRUE(host->CheckBox1->isChecked());
    EXPECT_FALSE(host->CheckBox2->isChecked() || host->CheckBox3->isChecked() ||
                 host->CheckBox4->isChecked());
    EXPECT_TRUE(host->Q_BloqueiaAlteracaoTitulo->isActive());
    // Changes to a title stay in the query until they are applied through its update object.
    EXPECT_TRUE(host->Q_TituloPagar->cachedUpdates());
    EXPECT_EQ(host->Q_TituloPagar->updateObject(), host->UpdateSQL1);

    TF_Titulo_Pagar_Detalhe *editor = F_Titulo_Pagar_Detalhe;
    // Stops the test here, because the checks below go through this pointer.
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(host->detalhe(), editor);
    EXPECT_EQ(editor->MainTable, host->Q_TituloPagar);
    struct Bound
    {
        // The common base of the data-aware controls, so edits, date edits and the radio group can
        // be checked in one loop.
        ui::DBControl *control;
        const char *field;
    };
    for (const Bound &b :
         {Bound{editor->DBDateEdit1, "DATA_EMISSAO"}, Bound{editor->DBDateEdit4, "DATA_DESCONTO"},
          Bound{editor->DBEdit15, "CODIGO_ESPECIE"}, Bound{editor->DBEdit20, "CODIGO_EMPRESA"},
          Bound{static_cast<ui::DBRadioGroup *>(editor->RG_Origem), "ORIGEM"}}) {
        EXPECT_EQ(b.control->dataSource(), host->DS_TituloPagar) << b.field;
        EXPECT_EQ(b.control->dataField(), QString::fromLatin1(b.field));
    }
    EXPECT_FALSE(editor->Q_Custo_Titulo_Pagar->isActive());

    // A QPointer turns null when its object is destroyed, which shows that deleting the host took
    // the editor with it.
    QPointer<TF_Titulo_Pagar_Detalhe> vivo(editor);
    delete host;
    // The fixture must not keep a pointer to the deleted form.
    host = nullptr;
    EXPECT_TRUE(vivo.isNull());
    EXPECT_EQ(F_Titulo_Pagar, nullptr);
    EXPECT_EQ(F_Titulo_Pagar_Detalhe, nullptr);
}

TEST_F(HostForm, TheOriginsOfTheEditorFollowTheAcademicConfiguration)
{
    struct Case
    {
        int academico;
        QStringList values;
    };
    // The two lists differ in "C" alone: eight origins with the academic module, seven without, in
    // the same order.
    const Case cases[] = {
        {1, {"M", "T", "A", "D", "P", "C", "O", "L"}},
        {0, {"M", "T", "A", "D", "P", "O", "L"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.academico);
        // Written before the host is made, as the editor's origins are expected to follow the
        // configuration found then.
        exec(QStringLiteral("UPDATE norva.config_norva SET utiliza_academico = %1")
                 .arg(c.academico));
        criaHost();
        EXPECT_EQ(F_Titulo_Pagar_Detalhe->RG_Origem->values(), c.values);
        // One caption for each value, or a choice would store the wrong origin.
        EXPECT_EQ(F_Titulo_Pagar_Detalhe->RG_Origem->items().size(), c.values.size());
    }
}

TEST_F(HostForm, ASaveLocksTheCompanyWhereDataIsReplicated)
{
    for (const int replicacao : {0, 1}) {
        SCOPED_TRACE(replicacao);
        // A new host follows each change of the setting, so the lock left by one round cannot show
        // in the other.
        exec(QStringLiteral("UPDATE norva.config_norva SET utiliza_replicacao_dados = %1")
                 .arg(replicacao));
        criaHost();
        abre(1);
        // Leaves the row in insert, which gives Grava a title to save.
        novoTitulo();
        F_Titulo_Pagar_Detalhe->Grava();
        // The lock has three parts that go together: the edit read-only, its colour that of a
        // button face, and the company button disabled.
        EXPECT_EQ(F_Titulo_Pagar_Detalhe->DBEdit20->isReadOnly(), replicacao == 1);
        EXPECT_EQ(F_Titulo_Pagar_Detalhe->DBEdit20->color() == ui::clBtnFace, replicacao == 1);
        EXPECT_EQ(F_Titulo_Pagar_Detalhe->b_Empresa->isEnabled(), replicacao == 0);
    }
}

} // namespace

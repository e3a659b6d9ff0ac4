// Both browses as the user drives them: the first showing's list, the generation switch, the
// search panel, and "&Novo", "&Altera" and "&Exclui" through the header editor, with the rows
// checked in the database.
#include "fixture.h"

#include <invoice/browse/U_Nota_Entrada.h>
#include <invoice/browse/U_Nota_Entrada_Detalhe.h>
#include <invoice/browse/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/combobox.h>
#include <platform/ui/datasetmodel.h>
#include <platform/ui/dbedit.h>
#include <platform/ui/dblookupcombobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/gridbandedtableview.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QAbstractItemModelTester>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace ui::test;

class BrowseForm : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        browsetest::loadFixture();
        m_db = tests::openDatabase();
    }
    void TearDown() override
    {
        delete m_unified;
        delete m_classic;
        ScreenTest::TearDown();
    }
    TF_Nota_Entrada_Novo *openUnified()
    {
        m_unified = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
        showAndActivate(m_unified);
        return m_unified;
    }
    static QString listed(db::Query &q)
    {
        QList<int> k;
        for (int row = 0; row < q.rowCount(); ++row)
            k << q.valueAt(row, q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).index()).toInt();
        std::sort(k.begin(), k.end());
        QStringList s;
        for (int v : k)
            s << QString::number(v);
        return s.join(QLatin1Char(','));
    }
    int count(const QString &where)
    {
        return m_db->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE ") + where).toInt();
    }

    std::unique_ptr<db::Database> m_db;
    TF_Nota_Entrada_Novo *m_unified = nullptr;
    TF_Nota_Entrada *m_classic = nullptr;
};

TEST_F(BrowseForm, FirstShowingListsTheSessionCompanyAndTheSearchFollowsThePanel)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    QAbstractItemModelTester tester(f->view_NotasEntrada->dataModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // The session's company (1) is chosen; closed, cancelled and denied documents are left out.
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("1,2,7,8,9,11"));
    EXPECT_EQ(f->CkbAbertas->caption(), QStringLiteral("* Abertas"));
    EXPECT_FALSE(f->tsMultiCte->tabVisible());

    // A key search ignores the situation boxes.
    f->ComboCampo->setItemIndex(1);
    f->ComboCampoCloseUp();
    typeInto(f->Word_Search, QStringLiteral("0000-00400"));
    EXPECT_FALSE(f->CkbAbertas->isEnabled());
    pressKey(f->Word_Search, Qt::Key_Return);
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("4"));

    // Not a number for "Documento": refused, the list stays closed.
    f->ComboCampo->setItemIndex(0);
    f->ComboCampoCloseUp();
    typeInto(f->Word_Search, QStringLiteral("12A"));
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Conteúdo digitado é inválido para pesquisar o campo \"Documento\"."));
    click(f->btnLocaliza);
    EXPECT_FALSE(f->Q_Nota_Entrada->isActive());

    // Shown again on the open form: the first showing's list comes back.
    f->FormShow();
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("1,2,7,8,9,11"));
    EXPECT_EQ(m_db->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada")).toInt(), 16);
}

TEST_F(BrowseForm, OtherTabsListAndDisableTheRecordCommands)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    f->pgPrincipal->setActivePage(f->tsImportacaoXML);
    f->pgPrincipalChange();
    EXPECT_FALSE(f->B_Novo->isEnabled());
    EXPECT_FALSE(f->B_Exclui->isEnabled());
    EXPECT_EQ(f->Q_ImportaXML->rowCount(), 0); // the destined documents of today only
    f->pgPrincipal->setActivePage(f->tsNotasEntrada);
    f->pgPrincipalChange();
    EXPECT_TRUE(f->B_Novo->isEnabled());
}

TEST_F(BrowseForm, GenerationSwitchRefusesTheOtherBrowse)
{
    tests::adminExec(QStringLiteral("UPDATE norva.config_norva SET ativa_nota_entrada_unificada = 1"));
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok, QStringLiteral("Desative o parâmetro"));
    m_classic = ui::createForm<TF_Nota_Entrada>(nullptr);
    showAndActivate(m_classic);
    EXPECT_FALSE(m_classic->Q_Nota_Entrada->isActive());
    tests::adminExec(QStringLiteral("UPDATE norva.config_norva SET ativa_nota_entrada_unificada = 0"));
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok, QStringLiteral("Ative o parâmetro"));
    m_unified = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    showAndActivate(m_unified);
    EXPECT_FALSE(m_unified->Q_Nota_Entrada->isActive());
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Novo, nullptr);
}

TEST_F(BrowseForm, NovoAlteraAndExcluiThroughTheHeaderEditor)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    // "<Todas>" is refused.
    f->Combo_Empresa->setKeyValue(0);
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok, QStringLiteral("Empresa não foi selecionada."));
    click(f->B_Novo);
    EXPECT_EQ(f->dataSet().selectedCompany(), 1);

    TF_Nota_Entrada_Detalhe_Novo *e = F_Nota_Entrada_Detalhe_Novo;
    QTimer::singleShot(0, [&] {
        typeInto(e->DBEdit28, QStringLiteral("1"));
        typeInto(e->DBEdit1, QStringLiteral("11"));
        typeInto(e->DBEdit4, QStringLiteral("4242"));
        typeInto(e->DBEdit3, QStringLiteral("2"));
        click(e->B_Grava);
    });
    click(f->B_Novo);
    EXPECT_EQ(count(QStringLiteral("nota_entrada = 4242 AND serie = '2' AND codigo_fornecedor = 11 AND situacao = 'A' "
                                   "AND origem = 'M' AND codigo_empresa = 1 AND data_entrada = current_date")),
              1);
    EXPECT_FALSE(e->DBEdit28->isEnabled()); // the category is locked after the first save

    ASSERT_TRUE(f->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(e->DBEdit5->isEnabled());
        typeInto(e->DBEdit10, QStringLiteral("777,50"));
        click(e->B_Grava);
    });
    click(f->B_Altera);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1 AND valor_total = 777.50")), 1);

    dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes, QStringLiteral("Deseja excluir registro?"));
    click(f->B_Exclui);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1")), 0);
}

TEST_F(BrowseForm, ClassicListsEverySituationAndAcceptsAllCompaniesForNovo)
{
    m_classic = ui::createForm<TF_Nota_Entrada>(nullptr);
    showAndActivate(m_classic);
    EXPECT_EQ(listed(*m_classic->Q_Nota_Entrada), QStringLiteral("1,2,4,5,9,11"));
    click(m_classic->CheckBox6);
    click(m_classic->b_executa);
    EXPECT_EQ(listed(*m_classic->Q_Nota_Entrada), QStringLiteral("1,2,4,5,9,10,11,15"));

    m_classic->Combo_Empresa->setKeyValue(0);
    TF_Nota_Entrada_Detalhe *e = F_Nota_Entrada_Detalhe;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(e->DBEdit5->text(), QStringLiteral("1"));
        typeInto(e->DBEdit28, QStringLiteral("1"));
        typeInto(e->DBEdit4, QStringLiteral("5151"));
        click(e->B_Grava);
    });
    click(m_classic->B_Novo);
    EXPECT_EQ(count(QStringLiteral("nota_entrada = 5151 AND codigo_empresa = 1")), 1);
}

} // namespace

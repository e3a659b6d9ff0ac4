// The header's showing and close on the real form: the close questions, an imported document,
// the energy tab, the country's captions and the conference tab after an import's close.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/browse/importcontext.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/form.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;

// Drives the invoice header through whole showings and checks what it displays when a document is
// opened and what it asks before it closes. A test usually prepares its rows by SQL, calls
// listCompany so that the list holds them, then hands alter the steps to run while the header is
// modal. The steps note what they see in locals captured by reference, which are mostly compared
// after the modal call has returned. A question has to be announced to dialogs() before the action
// that raises it, because it is answered while that action is still running. Members of the
// fixture, a flag on the form and the import context tell the header about approvals and imports.
class ShowAndClose : public HeaderScreen
{
};

// Closes document 2 twice within one showing, answering No and then Yes, and once more in a second
// showing with the payables approval set. The document's totals stay the same throughout, so the
// missing question in the last showing comes from the approval.
TEST_F(ShowAndClose, LeavingADivergentDocumentAsksUnlessApprovingPayables)
{
    // totals that add up, so that leaving a total edit changes nothing
    tests::adminExec(
        QStringLiteral("UPDATE norva_mat.nota_entrada SET total_produtos = valor_total "
                       "WHERE sequencial_nota_entrada = 2"));
    // Comes after the update, so that the row handed to the header already has total_produtos
    // equal to valor_total.
    listCompany(1);
    bool stayed = false;
    alter(2, {[&] {
              dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No,
                                      QStringLiteral("Ainda possue(m) divergência(s) para "
                                                     "esta nota. Deseja realmente sair?"));
              click(e->B_Sair);
              // Takes both conditions while the header is still up: a No has to leave the modal
              // loop running and also keep the dataset in Edit, so that typing can go on.
              stayed = e->isShowingModal() && e->MainTable->state() == db::DataSetState::Edit;
              // another user's change, which the list shows once the header is closed
              tests::adminExec(
                  QStringLiteral("UPDATE norva_mat.nota_entrada SET observacoes = 'de outro "
                                 "usuário' WHERE sequencial_nota_entrada = 2"));
              dialogs().expectMessage(
                  ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                  QStringLiteral(
                      "Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?"));
              click(e->B_Sair);
          }});
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(e->isVisible());
    // Reads the list's own dataset, not the table. The text was written by SQL behind the list's
    // back, so it can appear here only if the list was read again after that update.
    EXPECT_EQ(m_data->notaEntrada().fieldByName(QStringLiteral("OBSERVACOES")).asString(),
              QStringLiteral("de outro usuário"));

    m_aprovacaoTituloPagar = true; // no question at all
    // No message is announced here, since the close is expected to go through without a question.
    alter(2, {[&] { click(e->B_Sair); }});
    EXPECT_FALSE(e->isVisible());
}

// The close of the classic header asks the same questions with the same answers: "No" keeps it
// open with the document in edit, the payables approval asks nothing; a close empties the items
// and re-reads the list.
TEST_F(ShowAndClose, TheClassicHeaderAsksTheSameBeforeLeavingADivergentDocument)
{
    tests::adminExec(
        QStringLiteral("UPDATE norva_mat.nota_entrada SET total_produtos = valor_total "
                       "WHERE sequencial_nota_entrada = 2"));
    listCompany(1, browse::Generation::Classic);
    const QString pergunta =
        QStringLiteral("Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?");
    // AlteraRegistro receives the list's dataset and no key, so the list must stand on document 2
    // first. A failed ASSERT leaves just this lambda: the header is then not shown, and the test
    // body carries on.
    const auto abre = [this](std::vector<Step> steps) {
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 2));
        duringModal([this] { classic->AlteraRegistro(&m_data->notaEntrada()); }, std::move(steps));
    };
    bool stayed = false;
    abre({[&] {
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No, pergunta);
        click(classic->B_Sair);
        stayed = classic->isShowingModal() && classic->MainTable->state() == db::DataSetState::Edit;
        // The items must still be loaded after a No; the same query is checked again after the
        // close, when it has to be inactive.
        EXPECT_TRUE(classic->Q_Item_Entrada->isActive());
        // another user's change, which the list shows once the header is closed
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET observacoes = "
                                        "'de outro usuário' WHERE sequencial_nota_entrada = 2"));
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes, pergunta);
        click(classic->B_Sair);
    }});
    // Called once the modal loop has ended, so it covers both the No and the Yes question.
    dialogs().verifyAllShown();
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(classic->isVisible());
    // The form object outlives its close, so the items query can still be examined here. Left
    // active, it would keep the items of a document that is no longer shown.
    EXPECT_FALSE(classic->Q_Item_Entrada->isActive());
    EXPECT_EQ(m_data->notaEntrada().fieldByName(QStringLiteral("OBSERVACOES")).asString(),
              QStringLiteral("de outro usuário"));

    m_aprovacaoTituloPagar = true; // no question at all
    abre({[&] { click(classic->B_Sair); }});
    dialogs().verifyAllShown();
    EXPECT_FALSE(classic->isVisible());
}

TEST_F(ShowAndClose, InvoiceExpensesOtherThanTheTotalAskBeforeClosing)
{
    // The two expenses add up to 60 + 30 = 90, which has to differ from the total of document 1
    // for the question to come up.
    tests::adminExec(QStringLiteral("INSERT INTO norva_mat.nota_entrada_invoice "
                                    "(id_nota_entrada_invoice, sequencial_nota_entrada, valor) "
                                    "VALUES (1, 1, 60), (2, 1, 30)"));
    listCompany(1);
    bool stayed = false;
    alter(1, {[&] {
              clickTab(e->TabInvoice);
              dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No,
                                      QStringLiteral("A soma das despesas por Invoices deverá "
                                                     "ser igual ao Valor total da Nota! "
                                                     "Deseja continuar?"));
              click(e->B_Sair);
              // Noted between the two clicks, because after the Yes the header is gone and nothing
              // would tell whether the No had kept it open.
              stayed = e->isShowingModal();
              dialogs().expectMessage(
                  ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                  QStringLiteral("A soma das despesas por Invoices deverá ser igual ao Valor total "
                                 "da Nota! Deseja continuar?"));
              click(e->B_Sair);
          }});
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(e->isVisible());
}

TEST_F(ShowAndClose, AnImportedDocumentKeepsItsPanelsAndTakesNoNewItem)
{
    // The mark is set before the document is listed, because the header decides on its locks when
    // it shows the row.
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET importada = 1 "
                                    "WHERE sequencial_nota_entrada = 1"));
    listCompany(1);
    QStringList shown;
    alter(1, {[&] {
              // An edit counts as locked when it is read-only or disabled, so the test does not
              // tie the header to one way of locking. DBEdit27 is the counterexample: it must stay
              // editable on an imported document.
              for (ui::DBEdit *d : {e->DBEdit14, e->DBEdit20, e->DBEdit23, e->DBEdit16, e->DBEdit12,
                                    e->DBEdit_ChaveAcessoNFe, e->DBEdit27})
                  shown << d->objectName() + QLatin1Char('=') +
                               (d->isReadOnly() || !d->isEnabled() ? QStringLiteral("locked")
                                                                   : QStringLiteral("edit"));
              // The bool is formatted as a number, hence the 0 for a disabled button in the
              // expected text.
              shown << QStringLiteral("b_add_item=%1").arg(e->b_add_item->isEnabled());
              shown << QStringLiteral("b_add_ordem=%1").arg(e->b_add_ordem->isEnabled());
          }});
    // One joined text compares the controls together, so a failure prints the state of the whole
    // set.
    EXPECT_EQ(shown.join(QLatin1Char(' ')),
              QStringLiteral("DBEdit14=locked DBEdit20=locked DBEdit23=locked DBEdit16=locked "
                             "DBEdit12=locked DBEdit_ChaveAcessoNFe=locked DBEdit27=edit "
                             "b_add_item=0 b_add_ordem=0"));
}

TEST_F(ShowAndClose, TheEnergyTabFollowsTheModelAndTakesTheCompanysDefaults)
{
    // Model 3 is the energy bill, and company 1 gets connection type 2 and voltage group 3 as
    // defaults. Types 5 and 4 exist so that a document can hold values that differ from those
    // defaults.
    tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (3, '06', 'ENERGIA');
INSERT INTO norva_fis.v_tipo_ligacao (codigo_tipo_ligacao, descricao) VALUES (2, 'Trifásica'), (5, 'Monofásica');
INSERT INTO norva_fis.v_grupo_tensao (codigo_grupo_tensao, descricao) VALUES (3, 'B1'), (4, 'A4');
INSERT INTO norva_mat.parametro_materiais (codigo_empresa, codigo_tipo_ligacao, codigo_grupo_tensao) VALUES (1, 2, 3);
)SQL"));
    const struct
    {
        const char *name;
        int modelo; // id of the document's model
        // Put into the UPDATE as bare SQL text, so "NULL" makes the column null while "0" stores a
        // zero. Both count as having no value: in the second case 5 and 0 become 5 and 3, the kept
        // type beside the default group.
        const char *ligacao;
        const char *tensao;
        const char *shown; // tab visible, connection type, voltage group
    } cases[] = {
        {"energy bill without values takes the defaults", 3, "NULL", "NULL", "1 2 3"},
        {"energy bill keeps what it has, zero takes the default", 3, "5", "0", "1 5 3"},
        {"other model clears both and hides the tab", 1, "5", "4", "0 0 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.nota_entrada SET id_modelo_documento_efd = "
                           "%1, codigo_tipo_ligacao = %2, codigo_grupo_tensao = %3 "
                           "WHERE sequencial_nota_entrada = 1")
                .arg(c.modelo)
                .arg(QLatin1String(c.ligacao), QLatin1String(c.tensao)));
        listCompany(1);
        QString shown;
        alter(1, {[&] {
                  // Read as soon as the header is up, before anything is typed, so the values are
                  // those the showing itself set. In the third case the document starts with 5 and
                  // 4 and must read 0 for both.
                  shown = QStringLiteral("%1 %2 %3")
                              .arg(int(e->tbsEnergia->tabVisible()))
                              .arg(e->MainTable->fieldByName(QStringLiteral("CODIGO_TIPO_LIGACAO"))
                                       .asInteger())
                              .arg(e->MainTable->fieldByName(QStringLiteral("CODIGO_GRUPO_TENSAO"))
                                       .asInteger());
                  // Filling or clearing the fields has altered the document although the user
                  // typed nothing, so leaving it asks whether to save. The question comes after
                  // this step, when alter closes the header, and No discards the change.
                  dialogs().expectMessage(
                      ui::MessageKind::Confirmation, ui::ModalResult::No,
                      QStringLiteral("Dados alterados. Deseja gravar o registro?"));
              }});
        EXPECT_EQ(shown, QLatin1String(c.shown));
    }
}

TEST_F(ShowAndClose, ACompanyOfCountry5860ReadsIva)
{
    const struct
    {
        int pais;
        const char *shown;
    } cases[] = {{1058, "ICMS/IPI/PIS/COFINS/ISS|Valor Total"}, {5860, "IVA|IVA"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pais);
        // Changes the configuration before the header and its data are rebuilt, since captions
        // already set by an earlier pass would not show the new country.
        tests::adminExec(
            QStringLiteral("UPDATE norva.config_norva SET codigo_pais_empresa = %1").arg(c.pais));
        // Header, form and data are dropped so that listCompany builds them again under the new
        // country. The pointer is nulled after the delete so that it does not dangle, and the data
        // goes last, after the objects that work on it. On a pass where they are already null,
        // reset and delete do nothing.
        m_header.reset();
        delete e;
        e = nullptr;
        m_data.reset();
        listCompany(1);
        QString shown;
        alter(1, {[&] {
                  // Joins a group caption and a grid column caption, so that one comparison covers
                  // both places where the country changes the wording.
                  shown =
                      e->GrIcmsIpi->caption() + QLatin1Char('|') +
                      e->grd_ItensEntrada->columnByField(QStringLiteral("VALOR_TOTAL"))->caption();
              }});
        EXPECT_EQ(shown, QLatin1String(c.shown));
    }
}

TEST_F(ShowAndClose, AnImportsDivergencesOpenTheConferenceTabOnce)
{
    listCompany(1);
    e->encontrouDivergencia = true; // as the close run for an import leaves it
    QStringList tabs;
    // The flag is set once, before the loop, and not again between the showings. The first showing
    // must use it up, so that the second opens on the items as usual.
    for (int showing = 0; showing < 2; ++showing)
        alter(1, {[&] { tabs << e->PageControl1->activePage()->objectName(); }});
    EXPECT_EQ(tabs.join(QLatin1Char(',')), QStringLiteral("TabSheetConferencia,TabSheetItens"));
}

// A document an import wrote for an expense contract takes the instalment the import chose (the
// contract's title 7), only while the import's close is under way.
TEST_F(ShowAndClose, AnImportsInstalmentGoesIntoAContractDocument)
{
    // Title 8907 and contract 907 are deleted before they are inserted, the title first because it
    // names the contract. Document 1 is given supplier 10, the contract's own supplier, and its
    // category becomes one of contract expenses.
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.categoria_nota_entrada SET contrato_despesa = 1 "
        "WHERE sequencial_categoria_entrada = 1;"
        "DELETE FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 8907;"
        "DELETE FROM norva_fin.contrato WHERE id_contrato = 907;"
        "INSERT INTO norva_fin.tipo_contrato (id_tipo_contrato, descricao) VALUES (907, "
        "'ALUGUEL') ON CONFLICT DO NOTHING;"
        "INSERT INTO norva_fin.contrato (id_contrato, descricao, id_tipo_contrato, "
        "codigo_fornecedor) VALUES (907, 'GALPAO', 907, 10);"
        "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
        "numero_titulo, valor, data_vencimento, id_contrato) VALUES (8907, 1, '7', 250, "
        "current_date + 30, 907);"
        "UPDATE norva_mat.nota_entrada SET id_contrato = 907, codigo_fornecedor = 10 WHERE "
        "sequencial_nota_entrada = 1"));
    listCompany(1);
    // This is the title's number, not its key: it matches numero_titulo '7' of the row with key
    // 8907.
    m_numeroTitulo = QStringLiteral("7");
    QStringList titulos;
    // Used for the first showing only. Taking the instalment alters the document, so the question
    // about saving is announced here; the No keeps the number out of the database for the second
    // showing.
    auto numero = [&] {
        titulos << e->MainTable->fieldByName(QStringLiteral("NUMERO_TITULO")).asString();
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No,
                                QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    };
    // The import context lies outside the fixture, so the flag is put back by hand straight after
    // the showing it is meant for.
    browse::importContext().FechamentoViaImportacao = true;
    alter(1, {numero});
    browse::importContext().FechamentoViaImportacao = false;
    // m_numeroTitulo still holds "7" here, so an empty number proves that the running import
    // decides, not the chosen number alone. Nothing is filled in, hence no question is announced.
    alter(1, {[&] {
              titulos << e->MainTable->fieldByName(QStringLiteral("NUMERO_TITULO")).asString();
          }});
    // The trailing comma is the empty number of the second showing.
    EXPECT_EQ(titulos.join(QLatin1Char(',')), QStringLiteral("7,"));
}

TEST_F(ShowAndClose, TheHeadersComponentsAreFoundByTheirQualifiedNames)
{
    listCompany(1);
    for (const char *name : {"DS_Item_Entrada", "Q_Item_Entrada", "Upd_Item_Entrada"}) {
        SCOPED_TRACE(name);
        // The name is the form's name, a dot and the component's name, as in
        // "F_Nota_Entrada_Detalhe_Novo.Q_Item_Entrada".
        QObject *found =
            ui::findComponent(QStringLiteral("F_Nota_Entrada_Detalhe_Novo.") + QLatin1String(name));
        // Has to be an ASSERT, because the next check dereferences the result. That check on the
        // parent makes sure the component belongs to this header and not to another form.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->parent(), e);
    }
    EXPECT_EQ(e->PopupMenu1->items().indexOf(e->FecharNota1), 5); // the menu's sixth item
    // The form's lookups by short name must return the very objects its members point to, so that
    // code using either way works on the same query, source and update object.
    EXPECT_EQ(e->query(QStringLiteral("Q_Item_Entrada")), e->Q_Item_Entrada);
    EXPECT_EQ(e->dataSource(QStringLiteral("DS_Item_Entrada")), e->DS_Item_Entrada);
    EXPECT_EQ(e->updateObject(QStringLiteral("Upd_Item_Entrada")), e->Upd_Item_Entrada);
}

} // namespace
} // namespace headertest

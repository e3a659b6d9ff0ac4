// The import-invoices tab of both headers typed in its grid as the user does: the invoice
// chosen by the button of its cell, each row stored as soon as it is posted, an invoice the
// document already holds discarded with the warning. Rows are read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QCoreApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Invoices 8701 (order 8711) and 8702 (order 8712); document 1 already pays 8701.
const char *const kInvoices = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET utiliza_invoice = 1;
DELETE FROM norva_mat.nota_entrada_invoice;
DELETE FROM norva_ven.invoice WHERE id_invoice IN (8701, 8702);
DELETE FROM norva_ven.ordem_venda WHERE id_ordem_venda IN (8711, 8712);
INSERT INTO norva_ven.ordem_venda (id_ordem_venda, descricao) VALUES (8711, 'EXPORTACAO CHILE'),
       (8712, 'EXPORTACAO JAPAO');
INSERT INTO norva_ven.invoice (id_invoice, numero_invoice, id_ordem_venda)
VALUES (8701, 'INV-8701', 8711), (8702, 'INV-8702', 8712);
INSERT INTO norva_mat.nota_entrada_invoice (id_nota_entrada_invoice, sequencial_nota_entrada,
       id_invoice, valor)
VALUES (8701, 1, 8701, 10);
)SQL";

class Invoices : public HeaderScreen, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kInvoices));
        useGlobalLookup();
    }
    /// Document 1's invoices as "invoice/value".
    QString stored()
    {
        return value(QStringLiteral("SELECT coalesce(string_agg(id_invoice || '/' || "
                                    "coalesce(CAST(valor AS text), '-'), ' ' ORDER BY "
                                    "id_invoice), '') FROM norva_mat.nota_entrada_invoice WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    }
    /// "Adiciona", then the button of the new row's "Número Invoice" cell.
    void addAndChoose()
    {
        click(h().SpeedButton4);
        QTableView *t = h().grd_NotaEntradaInvoice->tableView();
        m_linha = h().Q_NotaEntradaInvoice->recNo() - 1;
        const QRect r = t->visualRect(t->model()->index(m_linha, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 5, r.center().y()));
    }
    /// The lookup's choice of invoice.
    static void choose(double invoice)
    {
        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
        ASSERT_TRUE(F_PesquisaGlobal5->Query->locate(QStringLiteral("Código"), invoice));
        click(F_PesquisaGlobal5->B_OK);
    }
    /// Leaves a row holding an invoice the document already has: the warning, and the row is no
    /// longer in edit.
    void leaveWithTheRepeatedInvoice()
    {
        // the classic text as it stands
        dialogs().expectMessage(
            MessageKind::Warning, ModalResult::Ok,
            (GetParam() == browse::Generation::Classic ? QStringLiteral("OPeração")
                                                       : QStringLiteral("Operação")) +
                QStringLiteral(" não permitida ! Selecione uma invoice que não esteja "
                               "relacionada para esta Nota de Entrada !"));
        leaveRow();
        dialogs().verifyAllShown();
        EXPECT_EQ(h().Q_NotaEntradaInvoice->state(), db::DataSetState::Browse);
    }
    /// Leaves the new row for another one, as the user does.
    void leaveRow() { clickCell(h().grd_NotaEntradaInvoice->tableView(), m_linha == 0 ? 1 : 0, 3); }
    /// The close's question on a document whose invoices do not make its total.
    void expectTotalQuestion()
    {
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                QStringLiteral("A soma das despesas por Invoices deverá ser igual "
                                               "ao Valor total da Nota! Deseja continuar?"));
    }
    header::HeaderBase &h()
    {
        if (GetParam() == browse::Generation::Classic)
            return *classic;
        return *e;
    }
    int m_linha = 0;
};

// A second invoice is chosen, its value typed and the row left: it is stored at once, the
// header still open. The same invoice again is discarded with the warning and nothing of it is
// stored.
TEST_P(Invoices, EachRowStoredAtOnceAndARepeatedInvoiceDiscarded)
{
    listCompany(1, GetParam());
    alter(1, {[this] { clickTab(h().TabInvoice); }},
          {[this] { addAndChoose(); }, [] { choose(8702); },
           [this] {
               QTableView *t = h().grd_NotaEntradaInvoice->tableView();
               EXPECT_EQ(
                   h().Q_NotaEntradaInvoice->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                   QStringLiteral("EXPORTACAO JAPAO"));
               focus(t);
               typeIntoCell(t, m_linha, 3, QStringLiteral("25"));
               leaveRow();
               EXPECT_EQ(stored(), QStringLiteral("8701/10.00 8702/25.00"));
               addAndChoose();
           },
           [] { choose(8701); },
           [this] {
               leaveWithTheRepeatedInvoice();
               EXPECT_EQ(h().Q_NotaEntradaInvoice->recordCount(), 2);
               expectTotalQuestion();
           }});
    EXPECT_EQ(stored(), QStringLiteral("8701/10.00 8702/25.00"));
}

// A stored row changed to an invoice the document already holds gets the warning and keeps what
// it held: the change is discarded, the stored row is not deleted.
TEST_P(Invoices, AStoredRowChangedToARepeatedInvoiceKeepsItsInvoice)
{
    tests::adminExec(
        QStringLiteral("INSERT INTO norva_mat.nota_entrada_invoice (id_nota_entrada_invoice, "
                       "sequencial_nota_entrada, id_invoice, valor) VALUES (8702, 1, 8702, 20)"));
    listCompany(1, GetParam());
    alter(1, {[this] { clickTab(h().TabInvoice); }},
          {[this] {
               QTableView *t = h().grd_NotaEntradaInvoice->tableView();
               ASSERT_TRUE(h().Q_NotaEntradaInvoice->locate(QStringLiteral("ID_INVOICE"), 8702.0));
               m_linha = h().Q_NotaEntradaInvoice->recNo() - 1;
               clickCell(t, m_linha, 1);
               const QRect r = t->visualRect(t->model()->index(m_linha, 0));
               QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                 QPoint(r.right() - 5, r.center().y()));
           },
           [] { choose(8701); },
           [this] {
               leaveWithTheRepeatedInvoice();
               expectTotalQuestion();
           }});
    EXPECT_EQ(stored(), QStringLiteral("8701/10.00 8702/20.00"));
}

// Removing asks; Yes removes the focused row at once.
TEST_P(Invoices, RemovalAsksAndStoresAtOnce)
{
    for (const ModalResult resposta : {ModalResult::No, ModalResult::Yes}) {
        listCompany(1, GetParam());
        alter(1, {[this] { clickTab(h().TabInvoice); }}, {[&] {
                  dialogs().expectMessage(MessageKind::Confirmation, resposta,
                                          QStringLiteral("Deseja excluir registro?"));
                  click(h().SpeedButton6);
                  dialogs().verifyAllShown();
                  EXPECT_EQ(stored(), resposta == ModalResult::Yes ? QString()
                                                                   : QStringLiteral("8701/10.00"));
                  expectTotalQuestion();
              }});
    }
}

// The expenses per invoice above the document's total: the error once after each change that
// leaves the sum above it while the tab shows, and again when the tab comes up; the grid's
// painting shows nothing (an unexpected box fails the test).
TEST_P(Invoices, TheSumAboveTheTotalWarnsOncePerChange)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET valor_total = 100 WHERE sequencial_nota_entrada = 1;"
        "INSERT INTO norva_mat.nota_entrada_invoice (id_nota_entrada_invoice, "
        "sequencial_nota_entrada, id_invoice, valor) VALUES (8702, 1, 8702, 0)"));
    const QString acima = QStringLiteral(
        "A soma das despesas por Invoice não pode ultrapassar o Valor Total da Nota! ");
    const struct
    {
        const char *name;
        const char *valor; // typed over 8701's value, or none: the tab shown again
        bool aviso;
    } cases[] = {
        {"within the total", "90", false},
        {"above the total", "150", true},
        {"another value still above it", "120", true},
        {"the tab shown again", nullptr, true},
        {"back to the total", "100", false},
    };
    listCompany(1, GetParam());
    alter(1, {[this] { clickTab(h().TabInvoice); }}, {[&] {
              QTableView *t = h().grd_NotaEntradaInvoice->tableView();
              for (const auto &c : cases) {
                  SCOPED_TRACE(c.name);
                  if (c.aviso)
                      dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, acima);
                  if (c.valor) {
                      ASSERT_TRUE(
                          h().Q_NotaEntradaInvoice->locate(QStringLiteral("ID_INVOICE"), 8701.0));
                      m_linha = h().Q_NotaEntradaInvoice->recNo() - 1;
                      focus(t);
                      typeIntoCell(t, m_linha, 3, QString::fromUtf8(c.valor));
                      leaveRow();
                  } else {
                      clickTab(h().TabSheetItens);
                      clickTab(h().TabInvoice);
                  }
                  QCoreApplication::processEvents();
                  dialogs().verifyAllShown();
                  for (int i = 0; i < 3; ++i) {
                      t->viewport()->repaint();
                      h().grd_NotaEntradaInvoice->repaint();
                      QCoreApplication::processEvents();
                  }
              }
              EXPECT_EQ(stored(), QStringLiteral("8701/100.00 8702/0.00"));
          }});
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Invoices,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest

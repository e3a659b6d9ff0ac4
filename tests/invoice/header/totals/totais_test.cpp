// The totals panel of both headers driven as the user types: the total and when it follows, a
// total the column cannot hold, the "Valor Produtos" entry with return reports, the item-discount
// edits; of the unified header the items' sums taken over after an item save, the weight from the
// items and the invoice expenses against the total; of the classic header the data panel's exit,
// the dates, the currency, the items' search and the tax grid's Enter. Rows are read back from
// the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/services/subformservices.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 without items: products 200, freight 10, IPI 5, ICMS ST 3, total 218.
const char *const kFixture = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev = 70;
UPDATE norva_mat.nota_entrada SET total_produtos = 200, descontos = 0, despesas_acessorias = 0,
       frete = 10, valor_ipi = 5, valor_servico = 0, substituicao_icms = 3, valor_total = 218,
       valor_imposto_importacao = 0, peso_bruto = NULL, peso_liquido = NULL
 WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 0, importacao = 0;
)SQL";

template <browse::Generation kGeneration> class TotaisOf : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kFixture));
    }

    void list() { listCompany(1, kGeneration); }
    /// The header of the listed generation.
    header::HeaderBase &h()
    {
        if (kGeneration == browse::Generation::Classic)
            return *classic;
        return *e;
    }
    /// The category's flags the totals read. The classic showing does not run the category step
    /// yet, so they are set here from the category as that step sets them.
    void categoryFlags()
    {
        if (kGeneration != browse::Generation::Classic)
            return;
        const QString categoria = QStringLiteral(
            " FROM norva_mat.categoria_nota_entrada c JOIN norva_mat.nota_entrada n ON "
            "n.sequencial_categoria_entrada = c.sequencial_categoria_entrada WHERE "
            "n.sequencial_nota_entrada = 1");
        h().v_nf_importacao_cat108 =
            value(QStringLiteral("SELECT coalesce(c.importacao, 0) = 1 AND "
                                 "coalesce(c.portaria_cat108_2013, 0) = 1") +
                  categoria)
                .toBool();
        h().FsolicitarBoletimOcorrencia =
            value(QStringLiteral("SELECT coalesce(c.solicitar_boletim_ocorrencia, 0)") + categoria)
                .toDouble();
    }
    /// Document 1 with one return report linked, or with none.
    static void linkReturnReport(bool linked)
    {
        tests::adminExec(QStringLiteral(
            "DELETE FROM norva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev = 70"));
        if (linked)
            tests::adminExec(QStringLiteral(
                "INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, nota_saida, "
                "sequencial_pedido) VALUES (70, 7070, 700) ON CONFLICT DO NOTHING;"
                "INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, "
                "sequencial_pedido, operacao, sequencial_nota_entrada) VALUES (70, 700, 'I', 1)"));
    }
    double field(const char *name)
    {
        return m_data->notaEntrada().fieldByName(QLatin1String(name)).asFloat();
    }
    /// Types text over what the edit shows and tabs out of it.
    static void typeAndLeave(ui::DBEdit *edit, const QString &text)
    {
        retype(edit, text);
        pressKey(edit, Qt::Key_Tab);
    }
    QString stored(const char *columns)
    {
        return value(QStringLiteral("SELECT concat_ws('/', %1) FROM norva_mat.nota_entrada "
                                    "WHERE sequencial_nota_entrada = 1")
                         .arg(QLatin1String(columns)))
            .toString();
    }

    void theTotalFollowsTheTypedTotals();
    void aTotalTheColumnCannotHoldRaisesAndKeepsTheTotal();
    void valorProdutosAndTheReturnReport();
    void aDocumentDiscountDisablesTheItemDiscounts();
    void theWeightComesFromTheItems();
};

using Totais = TotaisOf<browse::Generation::Unified>;
using TotaisClassic = TotaisOf<browse::Generation::Classic>;

// The total is products − discount + freight + expenses + IPI + ICMS ST + services, recomputed by
// the exits while there are products; with no products a changed discount or expenses keep the
// total until the total edit is entered; an import document of CAT 108 keeps its total.
template <browse::Generation kGeneration>
void TotaisOf<kGeneration>::theTotalFollowsTheTypedTotals()
{
    const struct
    {
        const char *name;
        const char *sql;
        ui::DBEdit *header::HeaderControls::*edit;
        const char *typed;
        double total;
        double afterEnteringTheTotal;
    } cases[] = {
        {"products", nullptr, &header::HeaderControls::DBEdit7, "300,00", 318, 318},
        {"every total",
         "UPDATE norva_mat.nota_entrada SET total_produtos = 0, descontos = 100, frete = 50, "
         "despesas_acessorias = 20, valor_ipi = 30, substituicao_icms = 10, valor_servico = 0, "
         "valor_total = 0 WHERE sequencial_nota_entrada = 1",
         &header::HeaderControls::DBEdit7, "1000,00", 1010, 1010},
        {"discount", nullptr, &header::HeaderControls::DBEdit8, "20,50", 197.5, 197.5},
        {"accessory expenses", nullptr, &header::HeaderControls::DBEdit9, "7,25", 225.25, 225.25},
        {"IPI", nullptr, &header::HeaderControls::DBEdit27, "0,10", 213.1, 213.1},
        {"services", nullptr, &header::HeaderControls::DBEdit29, "4,00", 222, 222},
        {"discount without products",
         "UPDATE norva_mat.nota_entrada SET total_produtos = 0, valor_total = 150 "
         "WHERE sequencial_nota_entrada = 1",
         &header::HeaderControls::DBEdit8, "5,00", 150, 13},
        {"expenses without products, with services",
         "UPDATE norva_mat.nota_entrada SET total_produtos = 0, valor_servico = 4, "
         "valor_total = 150 WHERE sequencial_nota_entrada = 1",
         &header::HeaderControls::DBEdit9, "2,00", 150, 24},
        {"import document of CAT 108",
         "UPDATE norva_mat.categoria_nota_entrada SET importacao = 1, portaria_cat108_2013 = 1",
         &header::HeaderControls::DBEdit7, "300,00", 218, 218},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET importacao = "
                                        "0, portaria_cat108_2013 = 0"));
        if (c.sql)
            tests::adminExec(QString::fromUtf8(c.sql));
        list();
        double total = -1;
        double afterEntering = -1;
        alter(1, {[&] {
                  categoryFlags();
                  header::HeaderBase &cab = h();
                  // left with a click in the memo: the tab after the expenses enters the
                  // total
                  retype(cab.*c.edit, QString::fromLatin1(c.typed));
                  focus(cab.DBMemo1);
                  total = field("VALOR_TOTAL");
                  focus(cab.DBEdit10);
                  afterEntering = field("VALOR_TOTAL");
                  m_data->notaEntrada().cancel();
              }});
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(afterEntering, c.afterEnteringTheTotal);
        dialogs().verifyAllShown();
    }
}

TEST_F(Totais, TheTotalFollowsTheTypedTotals)
{
    theTotalFollowsTheTypedTotals();
}

TEST_F(TotaisClassic, TheTotalFollowsTheTypedTotals)
{
    theTotalFollowsTheTypedTotals();
}

// A total beyond what the column holds reaches the error dialog and leaves the total as it was:
// nothing stores 0 in its place.
template <browse::Generation kGeneration>
void TotaisOf<kGeneration>::aTotalTheColumnCannotHoldRaisesAndKeepsTheTotal()
{
    list();
    double total = -1;
    alter(
        1, {[&] {
            dialogs().expectMessage(
                MessageKind::Error, ModalResult::Ok,
                QStringLiteral("O valor 10000000000017.00 é grande demais para o campo Valor Total "
                               "(no máximo 13 dígitos antes da vírgula); nada foi gravado."));
            typeAndLeave(h().DBEdit7, QStringLiteral("9999999999999,00"));
            total = field("VALOR_TOTAL");
            m_data->notaEntrada().cancel();
        }});
    EXPECT_EQ(total, 218);
    dialogs().verifyAllShown();
}

TEST_F(Totais, ATotalTheColumnCannotHoldRaisesAndKeepsTheTotal)
{
    aTotalTheColumnCannotHoldRaisesAndKeepsTheTotal();
}

TEST_F(TotaisClassic, ATotalTheColumnCannotHoldRaisesAndKeepsTheTotal)
{
    aTotalTheColumnCannotHoldRaisesAndKeepsTheTotal();
}

// After an item save the document's freight, ICMS ST and import tax are the items' sums, whatever
// freight was typed, and the row is saved with its total.
TEST_F(Totais, AnItemSaveReplacesATypedFreightByTheItemsSums)
{
    tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0, data_sistema_custo_ne = NULL;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (571, 'Boi gordo'), (572, 'Vaca magra')
    ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (71, 1, 'Central') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
VALUES (571, 71, 1), (572, 71, 1) ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1) ON CONFLICT (codigo_situacao_tributaria) DO NOTHING;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, codigo_natureza_operacao, quantidade_und, quantidade_conversao,
       valor_unitario_item, valor_mercadoria, valor_total, codigo_situacao_tributaria, valor_frete,
       valor_icms_st, valor_imposto_importacao)
VALUES (981, 1, 571, 71, 1102, 10, 10, 10, 100, 100, '000', 1, NULL, 0.25),
       (982, 1, 572, 71, 1102, 5, 5, 20, 100, 100, '000', 6, 1.5, 2);
)SQL"));
    listCompany(1);
    alter(1, {[&] {
              // the freight as typed before the item save
              e->MainTable->fieldByName(QStringLiteral("FRETE")).setValue(99.0);
              clickTab(e->TabSheetItens);
              db::Query *q = e->Q_Item_Entrada;
              ASSERT_TRUE(q->locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 981));
              q->edit();
              q->fieldByName(QStringLiteral("VALOR_FRETE")).setValue(4.0);
              q->post();
              EXPECT_EQ(e->MainTable->state(), db::DataSetState::Edit);
          }});
    EXPECT_EQ(stored("frete, substituicao_icms, valor_imposto_importacao, valor_total"),
              QStringLiteral("10.00/1.50/2.25/216.50"));
}

// Net weight: the quantity of a "KG" item, boxes (or the quantity) times the product's net weight
// when it is not counted by the shipped quantity, the quantity otherwise; the tare (individual
// packs of a box, the packaging, the collective pack) is added once per item; items without a
// product row are left out.
template <browse::Generation kGeneration> void TotaisOf<kGeneration>::theWeightComesFromTheItems()
{
    const char *const produtos = R"SQL(
DELETE FROM norva_ven.produto WHERE sequencial_produto IN (801, 802, 803);
DELETE FROM norva_ven.embalagem WHERE id_embalagem = 81;
INSERT INTO norva_ven.embalagem (id_embalagem, descricao, peso) VALUES (81, 'Caixa', 0.5);
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (591, 'Costela'), (592, 'Picanha'),
       (593, 'Cupim'), (594, 'Sal')
    ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, apuracao_quantidade_expedida,
       peso_liquido, id_embalagem, embalagem_individual, embalagem_coletiva, quantidade_embalagem)
VALUES (801, 591, 0, 2.5, 81, 0.1, 0.3, 4), (802, 592, 1, 2.5, NULL, NULL, NULL, NULL),
       (803, 593, 0, 1.2, NULL, 0.05, NULL, NULL);
)SQL";
    const struct
    {
        const char *name;
        const char *items;   // (material, unit, quantity, boxes)
        const char *weights; // gross/net
    } cases[] = {
        {"KG item: its quantity, whatever the product weighs", "(591, 'KG', 10, 3)",
         "11.200/10.000"},
        {"boxes times the net weight, tare once", "(591, 'CX', 20, 5)", "13.700/12.500"},
        {"no boxes: the quantity times the net weight", "(591, 'CX', 20, NULL)", "51.200/50.000"},
        {"counted by the shipped quantity", "(592, 'CX', 20, 5)", "20.000/20.000"},
        {"one individual pack without a pack count", "(593, 'CX', 2, NULL)", "2.450/2.400"},
        {"a material without a product row", "(594, 'KG', 30, NULL)", "0.000/0.000"},
        {"several items", "(591, 'KG', 10, 3), (593, 'CX', 2, NULL), (594, 'KG', 30, NULL)",
         "13.650/12.400"},
        {"no items", nullptr, "0.000/0.000"},
    };
    tests::adminExec(QString::fromUtf8(produtos));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QStringLiteral("DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1"));
        if (c.items)
            tests::adminExec(
                QStringLiteral(
                    "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, "
                    "sequencial_nota_entrada, codigo_material, codigo_unidade_medida, "
                    "quantidade, quantidade_caixa) SELECT 990 + row_number() OVER (), "
                    "1, v.m, v.u, v.q, CAST(v.c AS numeric) FROM (VALUES %1) v(m, u, q, c)")
                    .arg(QLatin1String(c.items)));
        list();
        alter(1, {[&] {
                  h().PesoNota();
                  h().gravaDocumento();
              }});
        EXPECT_EQ(stored("peso_bruto, peso_liquido"), QLatin1String(c.weights));
    }
}

TEST_F(Totais, TheWeightComesFromTheItems)
{
    theWeightComesFromTheItems();
}

TEST_F(TotaisClassic, TheWeightComesFromTheItems)
{
    theWeightComesFromTheItems();
}

// Entering "Valor Produtos" when the category asks for a return report: with one linked, the
// warning and no typing reaches the products; without one the products are cleared.
template <browse::Generation kGeneration>
void TotaisOf<kGeneration>::valorProdutosAndTheReturnReport()
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 1"));
    const struct
    {
        const char *name;
        bool linked;
        double onEntering;
        double afterTyping;
    } cases[] = {
        {"a report linked", true, 200, 200},
        {"no report linked", false, 0, 120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        linkReturnReport(c.linked);
        list();
        double onEntering = -1;
        double afterTyping = -1;
        alter(1, {[&] {
                  categoryFlags();
                  header::HeaderBase &cab = h();
                  ASSERT_EQ(cab.FsolicitarBoletimOcorrencia, 1);
                  if (c.linked)
                      dialogs().expectMessage(
                          MessageKind::Warning, ModalResult::Ok,
                          QStringLiteral("Não é possível alterar o \"Valor "
                                         "Produtos\", pois existe Boletim de "
                                         "Ocorrencia vinculado na Nota de Entrada "));
                  // from another control of the active window, as the user comes to it
                  focus(cab.DBMemo1);
                  focus(cab.DBEdit7);
                  onEntering = field("TOTAL_PRODUTOS");
                  typeAndLeave(cab.DBEdit7, QStringLiteral("120"));
                  afterTyping = field("TOTAL_PRODUTOS");
                  EXPECT_FALSE(cab.DBEdit7->isReadOnly());
                  m_data->notaEntrada().cancel();
              }});
        EXPECT_EQ(onEntering, c.onEntering);
        EXPECT_EQ(afterTyping, c.afterTyping);
        dialogs().verifyAllShown();
    }
}

TEST_F(Totais, ValorProdutosAndTheReturnReport)
{
    valorProdutosAndTheReturnReport();
}

TEST_F(TotaisClassic, ValorProdutosAndTheReturnReport)
{
    valorProdutosAndTheReturnReport();
}

// "&Grava" with the focus still in "Valor Produtos" saves what was typed: handing the typing to
// the row gives the focus back without entering the edit again (which would clear the products).
TEST_F(Totais, SavingFromValorProdutosKeepsWhatWasTyped)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 1"));
    listCompany(1);
    alter(1, {[&] {
              e->ErroChaveAcessoSefaz = QStringLiteral("N");
              // "&Grava" saves without the close routine
              e->b_conferir_nota->setEnabled(false);
              focus(e->DBMemo1);
              retype(e->DBEdit7, QStringLiteral("120"));
              click(e->B_Grava);
          }});
    EXPECT_EQ(stored("total_produtos, valor_total"), QStringLiteral("120.00/138.00"));
}

// A document discount disables the item editor's discount edits; back at 0 they are enabled.
template <browse::Generation kGeneration>
void TotaisOf<kGeneration>::aDocumentDiscountDisablesTheItemDiscounts()
{
    list();
    QStringList states;
    alter(1, {[&] {
              header::ItemServices *item = h().subForms()->item();
              for (const char *typed : {"5,00", "0,00"}) {
                  typeAndLeave(h().DBEdit8, QString::fromLatin1(typed));
                  states << QStringLiteral("%1:%2/%3")
                                .arg(QLatin1String(typed))
                                .arg(item->DBEdit12->isEnabled())
                                .arg(item->DBEdit17->isEnabled());
              }
              m_data->notaEntrada().cancel();
          }});
    EXPECT_EQ(states.join(QLatin1Char(' ')), QStringLiteral("5,00:0/0 0,00:1/1"));
}

TEST_F(Totais, ADocumentDiscountDisablesTheItemDiscounts)
{
    aDocumentDiscountDisablesTheItemDiscounts();
}

TEST_F(TotaisClassic, ADocumentDiscountDisablesTheItemDiscounts)
{
    aDocumentDiscountDisablesTheItemDiscounts();
}

// The footer sum of the invoice expenses, each time it is shown (when the tab comes up, and after
// each change while it is up): above the total it is an error and the grid takes the focus; its
// value is what the close compares. Nothing is shown while the tab is not up.
TEST_F(Totais, InvoiceExpensesAboveTheTotalAreShownAsAnError)
{
    tests::adminExec(QStringLiteral("INSERT INTO norva_mat.nota_entrada_invoice "
                                    "(id_nota_entrada_invoice, sequencial_nota_entrada, valor) "
                                    "VALUES (1, 1, 125), (2, 1, 125)"));
    const QString erro = QStringLiteral(
        "A soma das despesas por Invoice não pode ultrapassar o Valor Total da Nota! ");
    listCompany(1);
    QStringList seen;
    size_t shownBefore = 0;
    auto note = [&] {
        seen << QStringLiteral("%1:%2:%3")
                    .arg(e->valor_total_invoice.toDouble())
                    .arg(dialogs().shown().size() - shownBefore)
                    .arg(QApplication::focusWidget() ==
                                 static_cast<QWidget *>(e->grd_NotaEntradaInvoice->tableView())
                             ? QStringLiteral("grid")
                             : QStringLiteral("elsewhere"));
        shownBefore = dialogs().shown().size();
    };
    auto changeFirst = [&](double valor) {
        focus(e->DBMemo1);
        e->Q_NotaEntradaInvoice->first();
        e->Q_NotaEntradaInvoice->edit();
        e->Q_NotaEntradaInvoice->fieldByName(QStringLiteral("VALOR")).setValue(valor);
        QCoreApplication::processEvents();
    };
    alter(1, {[&] {
              QCoreApplication::processEvents();
              EXPECT_TRUE(e->valor_total_invoice.isNull());
              dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, erro);
              clickTab(e->TabInvoice);
              note();
              // a change that keeps the sum under the total shows nothing
              changeFirst(10);
              note();
              dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, erro);
              changeFirst(200);
              note();
              e->Q_NotaEntradaInvoice->cancel();
              QCoreApplication::processEvents();
              dialogs().expectMessage(
                  MessageKind::Confirmation, ModalResult::Yes,
                  QStringLiteral("A soma das despesas por Invoices deverá ser igual ao Valor total "
                                 "da Nota! Deseja continuar?"));
          }});
    EXPECT_EQ(seen.join(QLatin1Char(' ')), QStringLiteral("250:1:grid 135:0:elsewhere 325:1:grid"));
    dialogs().verifyAllShown();
}

// Leaving the data panel recomputes the total (also with no products); moving inside it does not.
TEST_F(TotaisClassic, LeavingTheDataPanelRecomputesTheTotal)
{
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET total_produtos = 0, "
                                    "valor_total = 150 WHERE sequencial_nota_entrada = 1"));
    list();
    QStringList totals;
    alter(1, {[&] {
              retype(classic->DBEdit8, QStringLiteral("5,00"));
              focus(classic->DBMemo1);
              totals << QString::number(field("VALOR_TOTAL"));
              focus(classic->DBEdit14);
              totals << QString::number(field("VALOR_TOTAL"));
              m_data->notaEntrada().cancel();
          }});
    EXPECT_EQ(totals.join(QLatin1Char(' ')), QStringLiteral("150 13"));
}

// While the category asks for return reports, a printed document with reports linked refuses a
// change of its entry and emission dates (read-only after the warning); otherwise both dates are
// editable again.
TEST_F(TotaisClassic, TheDatesOfAPrintedDocumentWithReturnReports)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 1"));
    const struct
    {
        const char *name;
        bool linked;
        int printed;
        bool readOnly;
    } cases[] = {
        {"printed with a report linked", true, 1, true},
        {"not printed with a report linked", true, 0, false},
        {"printed without a report", false, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET imprime_nota_devolucao = "
                           "%1 WHERE sequencial_categoria_entrada = (SELECT "
                           "sequencial_categoria_entrada FROM norva_mat.nota_entrada WHERE "
                           "sequencial_nota_entrada = 1)")
                .arg(c.printed));
        linkReturnReport(c.linked);
        list();
        alter(1, {[&] {
                  categoryFlags();
                  // as "&Novo" leaves it; a stored document's entry date is locked
                  classic->DBDateEdit1->setEnabled(true);
                  if (c.readOnly) {
                      dialogs().expectMessage(
                          MessageKind::Warning, ModalResult::Ok,
                          QStringLiteral("Não é possível alterar a \"Data de Entrada\", pois "
                                         "existe Boletim de Ocorrencia vinculado na Nota de "
                                         "Entrada "));
                      dialogs().expectMessage(
                          MessageKind::Warning, ModalResult::Ok,
                          QStringLiteral("Não é possível alterar a \"Data de Emissão\", pois "
                                         "existe Boletim de Ocorrencia vinculado na Nota de "
                                         "Entrada "));
                  }
                  for (ui::DBDateEdit *data : {classic->DBDateEdit1, classic->DBDateEdit2}) {
                      data->setReadOnly(!c.readOnly);
                      focus(classic->DBMemo1);
                      focus(data);
                      EXPECT_EQ(data->isReadOnly(), c.readOnly) << data->objectName().toStdString();
                  }
                  m_data->notaEntrada().cancel();
              }});
        dialogs().verifyAllShown();
    }
}

// "Regra Financeira" shows exactly while the entry date is on or after the new financial return's
// start, after the date is left or its calendar closes.
TEST_F(TotaisClassic, TheEntryDateAgainstTheNewFinancialReturn)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva.config_norva SET inicio_nova_dev_financeira = DATE '2026-03-10'"));
    const struct
    {
        const char *name;
        QDate date;
        bool byCalendar;
        bool shown;
    } cases[] = {
        {"the day before, typed", {2026, 3, 9}, false, false},
        {"the day itself, typed", {2026, 3, 10}, false, true},
        {"a day after, from the calendar", {2026, 3, 11}, true, true},
        {"the day before, from the calendar", {2026, 3, 9}, true, false},
    };
    list();
    alter(1, {[&] {
              ui::DBDateEdit *entrada = classic->DBDateEdit1;
              // as "&Novo" leaves it; a stored document's entry date is locked
              entrada->setEnabled(true);
              for (const auto &c : cases) {
                  SCOPED_TRACE(c.name);
                  classic->GRB_RegraFinanceira->setVisible(!c.shown);
                  focus(entrada);
                  if (c.byCalendar) {
                      entrada->showCalendar();
                      entrada->chooseInCalendar(c.date);
                  } else {
                      retype(entrada, c.date.toString(QStringLiteral("dd/MM/yyyy")));
                      focus(classic->DBMemo1);
                  }
                  EXPECT_EQ(m_data->notaEntrada()
                                .fieldByName(QStringLiteral("DATA_ENTRADA"))
                                .asDateTime()
                                .date(),
                            c.date);
                  EXPECT_EQ(!classic->GRB_RegraFinanceira->isHidden(), c.shown);
              }
              m_data->notaEntrada().cancel();
          }});
}

// The currency typed gives the row its description; an index that does not exist none. F3 opens
// the lookup only while its button is enabled.
TEST_F(TotaisClassic, TheCurrencyExit)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fin.indice (codigo_indice, descricao) VALUES (91, 'Dólar comercial') "
        "ON CONFLICT (codigo_indice) DO UPDATE SET descricao = EXCLUDED.descricao"));
    list();
    QStringList descriptions;
    alter(1, {[&] {
              // as the showing leaves them for a new document
              classic->DBEdit31->setEnabled(true);
              for (const char *typed : {"91", "92"}) {
                  focus(classic->DBEdit31);
                  retype(classic->DBEdit31, QString::fromLatin1(typed));
                  pressKey(classic->DBEdit31, Qt::Key_Tab);
                  const db::Field &descricao =
                      m_data->notaEntrada().fieldByName(QStringLiteral("DESCRICAO_INDICE"));
                  descriptions << (descricao.isNull() ? QStringLiteral("null")
                                                      : descricao.asString());
              }
              // a disabled lookup button takes no F3
              classic->b_moeda->setEnabled(false);
              focus(classic->DBEdit31);
              pressKey(classic->DBEdit31, Qt::Key_F3);
              m_data->notaEntrada().cancel();
          }});
    EXPECT_EQ(descriptions.join(QLatin1Char('|')), QStringLiteral("Dólar comercial|null"));
    dialogs().verifyAllShown();
}

// The items' search: a code that is no number clears the box; the first letters of a name in
// capitals find the first item whose name begins with them in any case; keys typed into the
// field's box are dropped.
TEST_F(TotaisClassic, TheItemsSearch)
{
    tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (571, 'Boi gordo'),
       (572, 'Vaca magra'), (573, 'vaca de cria')
    ON CONFLICT (codigo_material) DO UPDATE SET nome = EXCLUDED.nome;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (71, 1, 'Central') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
VALUES (571, 71, 1), (572, 71, 1), (573, 71, 1) ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada,
       codigo_material, codigo_almoxarifado, codigo_natureza_operacao, quantidade)
VALUES (961, 1, 571, 71, 1102, 1), (962, 1, 572, 71, 1102, 1), (963, 1, 573, 71, 1102, 1);
)SQL"));
    const struct
    {
        int campo;
        const char *typed;
        const char *box;
        int current;
    } cases[] = {
        {0, "12a", "", 571},
        {0, "573", "573", 573},
        {1, "VACA", "VACA", 572},
        {1, "BOI X", "BOI X", 571},
    };
    list();
    alter(1, {[&] {
              clickTab(classic->TabSheetItens);
              db::Query *itens = classic->Q_Item_Entrada;
              for (const auto &c : cases) {
                  SCOPED_TRACE(c.typed);
                  ASSERT_TRUE(itens->locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 961));
                  retype(classic->edtPesq, QStringLiteral("x"));
                  chooseItem(classic->cbCampoPesq, c.campo);
                  EXPECT_EQ(classic->edtPesq->text(), QString());
                  typeInto(classic->edtPesq, QString::fromUtf8(c.typed));
                  EXPECT_EQ(classic->edtPesq->text(), QString::fromUtf8(c.box));
                  EXPECT_EQ(itens->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asInteger(),
                            c.current);
              }
              typeInto(classic->cbCampoPesq, QStringLiteral("C"));
              EXPECT_EQ(classic->cbCampoPesq->itemIndex(), 1);
          }});
}

// Enter in the tax grid moves to the next control instead of the grid's next column.
TEST_F(TotaisClassic, EnterInTheTaxGridMovesOn)
{
    list();
    QWidget *after = nullptr;
    QWidget *grid = nullptr;
    alter(1, {[&] {
              clickTab(classic->TabSheetImpostos);
              grid = classic->grd_Tributacao->tableView();
              focus(grid);
              pressKey(grid, Qt::Key_Return);
              after = QApplication::focusWidget();
          }});
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(after, grid);
    EXPECT_NE(after, nullptr);
}

} // namespace
} // namespace headertest

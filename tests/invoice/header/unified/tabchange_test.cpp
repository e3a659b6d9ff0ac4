// The main tab change on the real header of either generation: items and tax lines generated once,
// the saves before the blocks, the cost system's start date and a failing block after the saved
// header.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;

// Each test runs once per generation. The fixture seeds one purchase order with two materials for
// documents 1 and 4, so a correct generation leaves exactly two items on a document.
class TabChange : public HeaderScreen, public testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the statements below then adjust its data, and tests
        // that need other settings override them before opening the document.
        HeaderScreen::SetUp();
        // Document 1 (open) and 4 (closed) take two materials of one order of 2026.
        tests::adminExec(QStringLiteral(R"SQL(
TRUNCATE norva_mat.item_compra;
UPDATE norva.config_norva SET gerar_item_entrada = 1;
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, codigo_almoxarifado, quantidade, valor_unitario)
VALUES (2026, 7, 501, 1, 10, 2.5), (2026, 7, 502, 1, 4, 10);
-- the items tab lists items of an existing material and warehouse
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (501, 'Boi gordo'), (502, 'Traseiro')
    ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'Central')
    ON CONFLICT (codigo_almoxarifado) DO NOTHING;
INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, ano_ordem_compra, numero_ordem_compra)
VALUES (1, 2026, 7), (4, 2026, 7);
)SQL"));
        // The pointers are chosen only after listCompany has run for the generation: a non-null
        // classic means the classic header, otherwise e is used.
        listCompany(1, GetParam());
        if (classic) {
            h = classic;
            form = classic;
        } else {
            h = e;
            form = e;
        }
    }
    // Counts the stored items of a document in the database rather than in the screen's query, so
    // it can be asked after the form has closed.
    int items(double key)
    {
        return value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada "
                                    "WHERE sequencial_nota_entrada = %1")
                         .arg(key))
            .toInt();
    }
    /// The header of the generation under test, its rooms' controls and the form.
    header::HeaderBase *h = nullptr;
    // The same object as h, typed as the form class; the tests use it for MainTable and
    // isShowingModal.
    TF_DetailGrid2 *form = nullptr;
};

// The items tab is entered twice. The first visit must save the header and generate the items, the
// second must do neither the generation nor any doubling of rows.
TEST_P(TabChange, ItemsAreGeneratedOnceAfterASaveOnAnOpenDocument)
{
    alter(1, {[&] {
              retype(h->DBEdit7, QStringLiteral("321,00"));
              // Going through the tax tab makes the next click a real change to the items tab,
              // whichever page the form opened on.
              clickTab(h->TabSheetImpostos);
              clickTab(h->TabSheetItens);
              EXPECT_EQ(h->Q_Item_Entrada->recordCount(), 2);
              // The typed products total was saved before the block, and the row is in edit again.
              EXPECT_EQ(value(QStringLiteral("SELECT total_produtos FROM norva_mat.nota_entrada "
                                             "WHERE sequencial_nota_entrada = 1"))
                            .toDouble(),
                        321.0);
              EXPECT_EQ(form->MainTable->state(), db::DataSetState::Edit);
              // Leaving and returning is what would trigger a second generation if the first were
              // not remembered.
              clickTab(h->TabSheetFrete);
              clickTab(h->TabSheetItens);
          }});
    // One item per material of the order; a repeated generation that added rows would give 4.
    EXPECT_EQ(items(1), 2);
    // The log must hold a single call. This also catches a repeated call that happened to add no
    // rows, which the count above would miss.
    EXPECT_EQ(calls(QStringLiteral("pkg_item_entrada.gera_item_entrada")),
              QStringLiteral("pkg_item_entrada.gera_item_entrada(1)"));
}

// The items tab shows the remittance note's column only while the category records the returns of
// remittance notes (its flag, as the category's step loads it); the classic list has it fourth.
TEST_P(TabChange, TheItemsTabShowsTheRemittanceColumnByTheCategory)
{
    QStringList shown;
    alter(1, {[&] {
              // The flag goes from 1 to 0 in the same open form, so the column must also be hidden
              // again after having been shown.
              for (int registra : {1, 0}) {
                  h->vRealizaApontamentoRetornoNotaRemessa = registra;
                  // The flag is set directly on the header, so the tab has to be left and entered
                  // again for the tab change to read it.
                  clickTab(h->TabSheetImpostos);
                  clickTab(h->TabSheetItens);
                  // The classic grid is asked by position (index 3 is the fourth column), so the
                  // field name in the result also proves the column order there. The unified grid
                  // is asked by field name, so only the visibility is proved.
                  const ui::GridColumn *c =
                      classic ? classic->DBGrid3->column(3)
                              : h->grd_ItensEntrada->columnByField(QStringLiteral("NOTA_REMESSA"));
                  shown << QStringLiteral("%1: %2 %3")
                               .arg(registra)
                               .arg(c->fieldName(), c->isVisible() ? QLatin1String("shown")
                                                                   : QLatin1String("hidden"));
              }
          }});
    EXPECT_EQ(shown.join(QLatin1Char('|')),
              QStringLiteral("1: NOTA_REMESSA shown|0: NOTA_REMESSA hidden"));
}

// Generation does not depend on the save: a closed document still gets its two items while its
// header row stays untouched.
TEST_P(TabChange, AClosedDocumentGetsItsItemsWithoutASave)
{
    // In PostgreSQL xmin is the id of the transaction that wrote the row version. An UPDATE
    // creates a new version even when it stores the same values, so comparing xmin detects a write
    // that comparing columns would miss.
    const QString versao = QStringLiteral("SELECT CAST(xmin AS text) FROM norva_mat.nota_entrada "
                                          "WHERE sequencial_nota_entrada = 4");
    const QString antes = value(versao).toString();
    alter(4, {[&] {
              clickTab(h->TabSheetImpostos);
              clickTab(h->TabSheetItens);
              EXPECT_EQ(h->Q_Item_Entrada->recordCount(), 2);
          }});
    EXPECT_EQ(items(4), 2);
    EXPECT_EQ(value(versao).toString(), antes); // the row was not written
}

// The header save and the generating block must be separate transactions: the block's failure may
// undo its own work but not the total typed before it.
TEST_P(TabChange, AFailingBlockLeavesTheSavedHeaderAndShowsTheError)
{
    // Names the routine that has to fail and the message it fails with, the one expected from the
    // dialog below.
    tests::adminExec(QStringLiteral("INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES "
                                    "('pkg_item_entrada.gera_item_entrada', 'Pedido bloqueado')"));
    alter(1, {[&] {
              retype(h->DBEdit7, QStringLiteral("654,00"));
              clickTab(h->TabSheetImpostos);
              // The answer is registered before the click because the message box opens while the
              // click is still being handled.
              dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                      QStringLiteral("Pedido bloqueado"));
              clickTab(h->TabSheetItens);
              // The error must not close the form; the user stays on the document.
              EXPECT_TRUE(form->isShowingModal());
          }});
    EXPECT_EQ(value(QStringLiteral("SELECT total_produtos FROM norva_mat.nota_entrada "
                                   "WHERE sequencial_nota_entrada = 1"))
                  .toDouble(),
              654.0);
    EXPECT_EQ(items(1), 0);
    // A transaction left open after the error would make PostgreSQL refuse the statements that
    // follow on this connection until a rollback.
    EXPECT_FALSE(m_db->inTransaction());
}

// Entering the tax tab twice, with the items tab between, must generate the lines once and fill
// the list of natures from them.
TEST_P(TabChange, TaxLinesAreGeneratedOnceAndTheirNaturesListed)
{
    // Item generation is switched off so that the lines come only from these two items. Nature
    // 1102 is inserted before 1101, so the expected order 1101, 1102 cannot simply be the
    // insertion order.
    tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_natureza_operacao, base_calculo_icms, icms, valor_icms_nfe)
VALUES (1, 1, 501, 1102, 100, 12, 12), (2, 1, 502, 1101, 50, 7, 3.5);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza)
VALUES (1102, 'Compra', 'DE'), (1101, 'Compra para industrialização', 'DE')
    ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET tipo_natureza = 'DE';
)SQL"));
    QStringList naturezas;
    alter(1, {[&] {
              clickTab(h->TabSheetImpostos);
              clickTab(h->TabSheetItens);
              clickTab(h->TabSheetImpostos);
              naturezas = h->Edit1->items();
              // The grid lists the lines by tax type only: either nature's line may come first.
              h->Q_Grid_Tributacao->first();
              const QString primeira =
                  h->Q_Grid_Tributacao->fieldByName(QStringLiteral("Codigo_Natureza_Operacao"))
                      .asString();
              // The box is compared with whichever line is first instead of a fixed nature; on a
              // mismatch the actual text ends up in the failure message.
              naturezas << (h->Edit1->text() == primeira
                                ? QStringLiteral("shown the first line's")
                                : QStringLiteral("shown ") + h->Edit1->text());
          }});
    EXPECT_EQ(naturezas.join(QLatin1Char('|')), QStringLiteral("1101|1102|shown the first line's"));
    EXPECT_EQ(calls(QStringLiteral("pkg_tributacao_entrada.gera_tributacao_item")),
              QStringLiteral("pkg_tributacao_entrada.gera_tributacao_item(1)"));
    // The number of lines is left open; it is enough that the single call left some with origin
    // 'A'.
    EXPECT_GT(value(QStringLiteral("SELECT count(*) FROM norva_mat.tributacao_entrada "
                                   "WHERE sequencial_nota_entrada = 1 AND origem = 'A'"))
                  .toInt(),
              0);
}

// The box and the freight cost go together: both appear only when the start date is set and not
// after the entry. With an entry of yesterday, a start 30 days ago shows them, while one 30 days
// ahead or NULL does not.
TEST_P(TabChange, TheCostSystemDateDecidesTheDistributionAndItsFreightCost)
{
    // Document 1 entered a day ago.
    const struct
    {
        const char *name;
        const char *inicio; // start of the cost system, SQL
        bool shown;
    } cases[] = {{"no start date", "NULL", false},
                 {"started before the entry", "current_date - 30", true},
                 {"starts after the entry", "current_date + 30", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The call log is emptied for each case; otherwise the call of the second case would still
        // be there when the third expects none. The date is pasted unquoted so that NULL and
        // current_date work as SQL.
        tests::adminExec(QStringLiteral("TRUNCATE norva.chamada_pacote; UPDATE norva.config_norva "
                                        "SET gerar_item_entrada = 0, data_sistema_custo_ne = %1")
                             .arg(QLatin1String(c.inicio)));
        // Starts as the opposite of the expected value, so the check fails if the step inside the
        // form never runs.
        bool visible = !c.shown;
        alter(1, {[&] {
                  clickTab(h->TabSheetCusto);
                  // Asks whether the box is hidden relative to its page, independently of whether
                  // the page's own ancestors are on screen.
                  visible = h->GrCusto->isVisibleTo(h->TabSheetCusto);
              }});
        EXPECT_EQ(visible, c.shown);
        EXPECT_EQ(calls(QStringLiteral("pkg_nota_entrada_custo.gera_custo_nota_frete")).isEmpty(),
                  !c.shown);
    }
}

TEST_P(TabChange, TheReceptionGridShowsTheOutgoingNoteWithAnOccurrenceBulletin)
{
    const struct
    {
        const char *name;
        int boletim;
        const char *shown; // visible columns of the product's and the notes' bands
        int width;         // of the product's column
    } cases[] = {
        // The reception's opening fits the widths to the texts (here the titles: no items), in
        // both headers, after the tab change gave the tolerance's width to the product.
        {"category asking for a bulletin", 1, "PRODUTO UND QUANTIDADE_SAIDA PESO_SAIDA", 54},
        {"category without bulletins", 0,
         "PRODUTO UND TOLERANCIA_DESC QTDE_NF_COMPLEMENTO PESO_NF_COMPLEMENTO QTDE_NF_DEVOLUCAO "
         "PESO_NF_DEVOLUCAO",
         54},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("UPDATE norva.config_norva SET gerar_item_entrada = 0; "
                                        "UPDATE norva_mat.categoria_nota_entrada SET "
                                        "solicitar_boletim_ocorrencia = %1")
                             .arg(c.boletim));
        QStringList shown;
        alter(1, {[&] {
                  clickTab(h->TabSheetConferencia);
                  // Stays 0 if the grid has no PRODUTO column, which then fails the width check.
                  int produto = 0;
                  for (ui::GridColumn *col : h->view_RecepcaoFisica->columns()) {
                      // Only band 0 (the product) and bands 6 to 8 (the notes) are collected;
                      // columns of other bands do not affect the test.
                      if (col->isVisible() &&
                          (col->band() == 0 || (col->band() >= 6 && col->band() <= 8)))
                          shown << col->fieldName();
                      if (col->fieldName() == QLatin1String("PRODUTO"))
                          produto = col->width();
                  }
                  // The width goes last, so the first case reads "PRODUTO UND QUANTIDADE_SAIDA
                  // PESO_SAIDA 54" and names, order and width are checked in one comparison.
                  shown << QString::number(produto);
              }});
        EXPECT_EQ(shown.join(QLatin1Char(' ')),
                  QStringLiteral("%1 %2").arg(QLatin1String(c.shown)).arg(c.width));
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, TabChange,
                         testing::Values(browse::Generation::Unified, browse::Generation::Classic),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return info.param == browse::Generation::Classic
                                        ? std::string("Classic")
                                        : std::string("Unified");
                         });

} // namespace
} // namespace headertest

// The conference tab of the real unified header: the sub-tabs clicked as the user does, the
// divergence rows the close recorded and the console's links read from the grids, the colours the
// grids give their cells, and the physical reception per material with its composed products.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcellstyle.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QAbstractItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;

constexpr double kDoc = 2; // company 1, number 1212 series "1", supplier 10, in "D"

// Fixture on the header screen. A test prepares rows with console(), liga() and itens(), opens the
// document through conferencia(), copies what the widgets show into locals inside the steps, and
// asserts on those locals once the document has been left.
class Conferencia : public HeaderScreen
{
protected:
    // The base comes first because reset() already runs SQL. Tests that loop over cases call
    // reset() again themselves, since SetUp runs once per test and not once per case.
    void SetUp() override
    {
        HeaderScreen::SetUp();
        reset();
    }

    /// The suite's documents; divergences 11 to 13 of document 2, 14 of document 3.
    static void reset()
    {
        // The shared fixture must be loaded before the script below, which empties some tables and
        // adds rows that belong to the fixture's documents 2 and 3.
        browsetest::loadFixture();
        // CASCADE also empties the tables that reference the listed ones. Material and produto end
        // up empty, so a test that needs names, products or compositions inserts its own.
        // Divergence 14 belongs to document 3 and is there to be left out: it would show up in
        // document 2's grids if they did not filter by document.
        sql(QStringLiteral(R"SQL(
TRUNCATE norva_mat.nota_entrada_divergencia, norva_mat.nota_entrada_ocorr_item,
         norva_mat.nota_entrada_ocorrencia, norva_mat.ocorrencias_compras, norva_mat.material,
         norva_ven.produto, norva_ven.composicao, norva_ven.recepcao_produto,
         norva_ven.item_recepcao_produto, norva_mat.conta_corrente_estoque_ajuste,
         norva_ven.boletim_ocorrencia_dev_item, norva_ven.lote_devolucao,
         norva_ven.item_lote_devolucao, norva_ven.boletim_pedido_refaturado, norva_ven.pedido,
         norva_ven.item_pedido, norva_mat.nota_saida, norva_mat.nota_devolucao,
         norva_mat.item_nota_devolucao, norva_mat.entrada_nota_devolucao CASCADE;
INSERT INTO norva_mat.nota_entrada_divergencia (id_nota_entrada_divergencia, sequencial_nota_entrada,
       descricao, valor_a, valor_b, tipo, situacao, como_resolver)
VALUES (11, 2, 'Peso da nota maior que o recebido', '120', '118', 'O', 'P', 'Ajuste a entrada'),
       (12, 2, 'Preço acima da ordem', '10,00', '9,50', 'A', 'P', NULL),
       (13, 2, 'Quantidade acima da ordem', '5', '4', 'O', 'P', NULL),
       (14, 3, 'De outro documento', NULL, NULL, 'O', 'P', NULL);
INSERT INTO norva_mat.ocorrencias_compras (id_ocorrencias_compras, descricao, necessita_justificativa,
       necessita_aprovacao, operacao) VALUES (1, 'Desconto negociado', 1, 0, 'D');
)SQL"));
    }

    // Replaces the parameter row of company 1 instead of updating it, so it works whether or not
    // the fixture brought one. Call it before the document is opened, as the tests here do.
    static void console(int on)
    {
        sql(QStringLiteral(
                "DELETE FROM norva_mat.nota_entrada_parametros WHERE codigo_empresa = 1; "
                "INSERT INTO norva_mat.nota_entrada_parametros (codigo_empresa, "
                "utiliza_console_divergencia) VALUES (1, %1)")
                .arg(on));
    }
    /// Divergence div handed to occurrence oc of the console (situation of the occurrence and of
    /// its item).
    static void liga(int div, int oc, const char *ocorrencia, const char *item)
    {
        // The occurrence is upserted, so several divergences can share one and a later call only
        // changes its situation. The item is deleted by divergence and inserted again, which keeps
        // a divergence in a single item: liga(11, 7, ...) writes item 110 in occurrence 7. The
        // last arg() call fills the two lowest markers left, %3 and %4, in one pass.
        sql(QStringLiteral("INSERT INTO norva_mat.nota_entrada_ocorrencia VALUES (%2, 2, '%3') "
                           "ON CONFLICT (id_nota_entrada_ocorrencia) DO UPDATE SET situacao = "
                           "EXCLUDED.situacao; "
                           "DELETE FROM norva_mat.nota_entrada_ocorr_item WHERE "
                           "id_nota_entrada_divergencia = %1; "
                           "INSERT INTO norva_mat.nota_entrada_ocorr_item VALUES (%1 * 10, %2, %1, "
                           "1, '%4', 'NF')")
                .arg(div)
                .arg(oc)
                .arg(QLatin1String(ocorrencia), QLatin1String(item)));
    }

    /// The texts of a record's visible columns, then the extra fields, between bars.
    static QString cells(ui::GridTableView *g, int r, const QStringList &extras = {})
    {
        // Hidden columns are skipped, so a column that becomes visible or hidden changes the
        // expected texts. Divergence 12 reads "A|Preço acima da ordem|10,00|9,50".
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->column(c)->isVisible())
                cells << g->displayedText(r, c);
        // The extras are looked up by field name and give the value, not the formatted text, so a
        // test can read a field without a visible column. With SITUACAO added, the line of
        // divergence 12 ends in "|P".
        for (const QString &f : extras)
            cells << g->displayedValue(r, f).toString();
        return cells.join(QLatin1Char('|'));
    }
    /// The rows a grid shows, one line each.
    static QString rows(ui::GridTableView *g, const QStringList &extras = {})
    {
        // Walks the display positions and turns each into a record index, because cells() takes
        // record indexes and sorting or filtering can make the two differ. An empty grid gives an
        // empty string, which the tests compare with QString().
        QStringList lines;
        for (int p = 0; p < g->displayedRecordCount(); ++p)
            lines << cells(g, g->displayedRecordIndex(p), extras);
        return lines.join(QLatin1Char('\n'));
    }

    /// The header the suite opens.
    virtual browse::Generation geracao() const { return browse::Generation::Unified; }
    /// Opens the document, clicks "Conferência" and runs the steps there.
    void conferencia(std::vector<Step> steps, double key = kDoc)
    {
        // The company's list must be open on the wanted header before alter() can open a document
        // from it. The virtual geracao() lets the parameterised fixture reuse this method
        // unchanged.
        listCompany(1, geracao());
        // Scripted before the document opens, because the question comes up while alter() is still
        // running.
        expectLeavingQuestionOfDivergent(key);
        // The tab click is a step list of its own, run ahead of the caller's steps, so those can
        // assume the conference tab is already in front.
        alter(key, {[this] { clickTab(rooms().TabSheetConferencia); }}, std::move(steps));
        // Fails the test when a scripted dialog did not appear, so an expected question cannot go
        // missing unnoticed.
        dialogs().verifyAllShown();
    }
    /// Items of document 2 (material, unit, quantity, conferred) and the products of the suite.
    static void itens(const QString &values)
    {
        // Each tuple holds five values: material, unit, quantity, quantidade_und and the conferred
        // quantity. The last two are cast because PostgreSQL types a VALUES column made only of
        // NULLs as text, which a numeric column would refuse. Items are numbered from 901, and
        // only those of document 2 are replaced, so items of other documents inserted earlier
        // stay.
        sql(QStringLiteral("DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 2; "
                           "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, "
                           "sequencial_nota_entrada, codigo_material, codigo_unidade_medida, "
                           "quantidade, quantidade_und, quantidade_conferida) "
                           "SELECT row_number() OVER () + 900, 2, m, u, q, CAST(qu AS numeric), "
                           "CAST(c AS numeric) FROM (VALUES %1) "
                           "v(m, u, q, qu, c)")
                .arg(values));
    }
};

/// The suite on either header (the grids, their styles and the reception are alike).
class ConferenciaDe : public Conferencia, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    // conferencia() and rooms() do the rest: a TEST_P body reads its widgets through rooms(), not
    // through e or classic, so that it runs on both headers.
    browse::Generation geracao() const override { return GetParam(); }
};

TEST_F(Conferencia, theConsoleTabsAndTheNoteRowsFollowTheCompanysParameterAndTheDocument)
{
    // Each case gives the console parameter, the document to open, whether the two console tabs
    // show, and the note grid's lines with SITUACAO as the last field.
    struct Case
    {
        const char *name;
        int console;
        double key;
        bool tabs;
        const char *nota;
    };
    // 12 is in the console (pending), 13 approved there.
    const Case cases[] = {
        {"console off: every row, pending", 0, kDoc, false,
         "O|Peso da nota maior que o recebido|120|118|P\n"
         "A|Preço acima da ordem|10,00|9,50|P\n"
         "O|Quantidade acima da ordem|5|4|P"},
        {"console on: the row in the console left out, the approved one resolved", 1, kDoc, true,
         "O|Peso da nota maior que o recebido|120|118|P\n"
         "O|Quantidade acima da ordem|5|4|R"},
        {"closed document: every row resolved", 0, 4, false, "O|Fechada|||R"},
    };
    // The links are made in all the cases, also with the console off. That shows it is the
    // parameter that hides divergence 12 and turns 13 into "R", not the mere presence of console
    // rows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        console(c.console);
        liga(12, 1, "P", "P");
        liga(13, 2, "R", "A");
        // The row of document 4 carries 'P' but is expected as "R", so the resolved state has to
        // come from the document being closed and not from the row.
        sql(QStringLiteral("INSERT INTO norva_mat.nota_entrada_divergencia VALUES "
                           "(15, 4, 'Fechada', NULL, NULL, 'O', NULL, 'P', NULL)"));
        QString nota;
        // They start as true so that the two cases expecting hidden tabs fail if the step does not
        // run. The case expecting visible tabs is covered by nota, which starts empty while all
        // the cases expect rows.
        bool compra = true, resolvidas = true;
        conferencia({[&] {
                        // SITUACAO is passed as an extra because the grid's visible columns, as
                        // the next test shows, end at the second value.
                        nota = rows(e->view_Conferencia, {QStringLiteral("SITUACAO")});
                        compra = e->tbsDivergenciaCompra->tabVisible();
                        resolvidas = e->tbsDivergenciaResolvida->tabVisible();
                    }},
                    c.key);
        EXPECT_EQ(nota, QString::fromUtf8(c.nota));
        EXPECT_EQ(compra, c.tabs);
        EXPECT_EQ(resolvidas, c.tabs);
    }
}

TEST_F(Conferencia, aDivergenceMovesFromTheNoteToTheConsoleAndThenToTheResolvedOnes)
{
    // Set before the document opens; with the console off the tabs clicked below would be hidden.
    console(1);
    // One local for each reading, since the same grids are read several times and each step
    // changes the data for the next one. The order of the steps is the scenario.
    QString nota1, compra1, ocorrencia1, nota2, compra2, resolvidas2, compra3, resolvidas3;
    conferencia({
        [&] { nota1 = rows(e->view_Conferencia); },
        // The console takes divergence 11 into occurrence 7.
        [&] {
            // The row is written while the document stays open, as if another user had done it.
            // The tab clicks that follow are what bring the new state to the screen, so they must
            // come after the SQL.
            liga(11, 7, "P", "P");
            clickTab(e->tbsDivergenciaCompra);
            compra1 = rows(e->gridDivergenciaCompra);
            ocorrencia1 = e->lblIdOcorrencia->caption() + QLatin1Char(' ') +
                          e->lblSituacaoOcorrencia->caption();
        },
        [&] {
            // Going back to the note's tab shows the other side of the move: divergence 11 must be
            // gone from here now that the console holds it.
            clickTab(e->tbsDivergenciaNota);
            nota2 = rows(e->view_Conferencia);
        },
        // Occurrence 7 awaits approval, then is resolved with its item rejected.
        [&] {
            // Only the occurrence changes; its item stays pending. The resolved list is therefore
            // still expected empty while the label already reads the new situation.
            sql(QStringLiteral("UPDATE norva_mat.nota_entrada_ocorrencia SET situacao = 'A' WHERE "
                               "id_nota_entrada_ocorrencia = 7"));
            clickTab(e->tbsDivergenciaCompra);
            compra2 = e->lblSituacaoOcorrencia->caption();
            clickTab(e->tbsDivergenciaResolvida);
            resolvidas2 = rows(e->view_ItensOcorrencias);
        },
        [&] {
            // Occurrence and item change together here: the item's 'R' is shown as "Reprovada",
            // the occurrence's 'R' as "Resolvida", and the divergence leaves the pending grid.
            sql(QStringLiteral(
                "UPDATE norva_mat.nota_entrada_ocorrencia SET situacao = 'R' WHERE "
                "id_nota_entrada_ocorrencia = 7; UPDATE norva_mat.nota_entrada_ocorr_item SET "
                "situacao = 'R' WHERE id_nota_entrada_divergencia = 11"));
            clickTab(e->tbsDivergenciaCompra);
            compra3 = rows(e->gridDivergenciaCompra);
            clickTab(e->tbsDivergenciaResolvida);
            resolvidas3 = rows(e->view_ItensOcorrencias);
        },
    });
    EXPECT_EQ(nota1, QString::fromUtf8("O|Peso da nota maior que o recebido|120|118\n"
                                       "A|Preço acima da ordem|10,00|9,50\n"
                                       "O|Quantidade acima da ordem|5|4"));
    EXPECT_EQ(compra1, QString::fromUtf8("O|Peso da nota maior que o recebido|120|118"));
    EXPECT_EQ(ocorrencia1, QStringLiteral("7 Pendente"));
    EXPECT_EQ(nota2, QString::fromUtf8("A|Preço acima da ordem|10,00|9,50\n"
                                       "O|Quantidade acima da ordem|5|4"));
    EXPECT_EQ(compra2, QString::fromUtf8("Aguardando Aprovação"));
    EXPECT_EQ(resolvidas2, QString());
    EXPECT_EQ(compra3, QString());
    // The line joins several tables: the divergence's text, the item's 'NF' as "Nota Entrada x
    // Físico", the item's situation, occurrence 7, the row "Desconto negociado|1|0|D" that reset()
    // put in ocorrencias_compras, and last the occurrence's situation.
    EXPECT_EQ(resolvidas3,
              QString::fromUtf8("Peso da nota maior que o recebido|Nota Entrada x Físico|Reprovada|"
                                "7|Desconto negociado|1|0|D|Resolvida"));
}

TEST_F(Conferencia, sendToAnalysisFollowsTheConsolesRowsAndTheDocumentsSituation)
{
    struct Case
    {
        const char *name;
        const char *situacao;
        // True makes the loop link divergence 12 to occurrence 1; false leaves the console's grid
        // without rows.
        bool noConsole;
        bool enabled;
        const char *caption;
    };
    const Case cases[] = {
        {"rows in the console, divergent document", "D", true, true, "Enviar para Análise"},
        {"rows in the console, sent to analysis", "O", true, true, "Desfazer Envio"},
        {"nothing in the console", "D", false, false, "Enviar para Análise"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        console(1);
        // Runs before the document opens, because the caption is expected to follow the stored
        // situation: 'D' offers to send, 'O' offers to undo the sending.
        sql(QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = '%1' WHERE "
                           "sequencial_nota_entrada = 2")
                .arg(QLatin1String(c.situacao)));
        // The console parameter is on in all three cases, so the third isolates the empty grid as
        // the reason for the disabled button.
        if (c.noConsole)
            liga(12, 1, "P", "P");
        // Starting from the opposite of the expected value makes the case fail if the step does
        // not run.
        bool enabled = !c.enabled;
        QString caption;
        conferencia({[&] {
            clickTab(e->tbsDivergenciaCompra);
            enabled = e->b_EnviarAnalise->isEnabled();
            caption = e->b_EnviarAnalise->caption();
        }});
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    }
}

TEST_F(Conferencia, mandatoryRowsAreRedAndTheSelectedRowWhiteOnNavy)
{
    console(1);
    // Divergence 12 moves to the console, which leaves 11 and 13, both "O", in the note's grid.
    // Records 0 and 1 there differ only in focus.
    liga(12, 1, "P", "P");
    std::vector<ui::GridCellStyle> nota, compra;
    conferencia({
        [&] {
            ui::GridTableView *g = e->view_Conferencia;
            // The focus is set explicitly because a focused row takes the selection's colours,
            // which would hide the red of a mandatory row.
            g->setFocusedRecordIndex(0);
            for (int r : {0, 1})
                nota.push_back(g->cellStyle(r, 1));
        },
        [&] {
            clickTab(e->tbsDivergenciaCompra);
            ui::GridTableView *g = e->gridDivergenciaCompra;
            compra.push_back(g->cellStyle(0, 1));
        },
    });
    // ASSERT and not EXPECT: the indexing below would read past the end of the vector if the step
    // had not filled it.
    ASSERT_EQ(nota.size(), 2u);
    EXPECT_EQ(nota[0].textColor, QColor(Qt::white));
    EXPECT_EQ(nota[0].background, QColor(10, 36, 106));
    // The mask drops the alpha byte that rgb() returns on top. 0x0A246A is red 10, green 36, blue
    // 106; with the bytes in BGR order the same colour is 0x6A240A, which is 6956042.
    EXPECT_EQ(nota[0].background.rgb() & 0xFFFFFF, 0x0A246Au); // 6956042 as BGR
    EXPECT_EQ(nota[1].textColor, QColor(Qt::red));             // "O", not selected
    // The same guard for the console's grid, whose focus the test leaves as the tab click set it.
    ASSERT_EQ(compra.size(), 1u);
    // The console's only row is "A" and focused.
    EXPECT_EQ(compra[0].textColor, QColor(Qt::white));
}

TEST_P(ConferenciaDe, unselectedRowsAreRedOnlyWhenMandatory)
{
    std::vector<QColor> cores;
    conferencia({[&] {
        ui::GridTableView *g = rooms().view_Conferencia;
        // The focus goes to the third row, divergence 13, so that rows 0 and 1 keep their own
        // colours. No divergence is linked to the console here, so all three are listed: 11 is "O"
        // and red, 12 is "A" and black.
        g->setFocusedRecordIndex(2);
        for (int r : {0, 1})
            cores.push_back(g->cellStyle(r, 0).textColor);
    }});
    EXPECT_EQ(cores, (std::vector<QColor>{QColor(Qt::red), QColor(Qt::black)}));
}

// ---------------------------------------------------------------------------------------------
// Physical reception
// ---------------------------------------------------------------------------------------------

using Recepcao = Conferencia;
using RecepcaoDe = ConferenciaDe;

TEST_P(RecepcaoDe, theReceptionGridShowsEveryBandWithTheComposedProductsExpanded)
{
    // Rows that must count stand beside rows that must not, and the latter are mostly large: 100
    // kg in open complement 21, 50 kg in the excluded report's lot, 500 and 700 kg in orders 71
    // and 72. A lost filter therefore moves a total visibly. The kit, product 3, is made of two
    // 601 and one 602; the reception counts 3 kits, 6 of 601 and 3 of 602, which is the same
    // proportion.
    sql(QStringLiteral(R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida) VALUES
  (501, 'PICANHA', 'Picanha resfriada', 'KG'), (502, 'COSTELA', 'Costela janela', 'KG'),
  (600, 'KIT CHURRASCO', 'Kit churrasco', 'CX'), (601, 'LINGUICA', 'Linguiça toscana', 'KG'),
  (602, 'CARVAO', 'Carvão 5 kg', 'UN');
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, romaneio_composicao) VALUES
  (1, 501, 0), (2, 502, 0), (3, 600, 0), (4, 601, 0), (5, 602, 0);
INSERT INTO norva_ven.composicao (id_composicao, sequencial_produto, codigo_material, quantidade) VALUES
  (1, 3, 601, 2), (2, 3, 602, 1);
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade,
       numero_nota_entrada, serie, tipo_documento) VALUES (1, 1, 1110, 1212, '1', 'N');
INSERT INTO norva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto,
       sequencial_produto, quantidade, peso) VALUES
  (1, 1, 1, 10, 1180.5), (2, 1, 2, 4, 250), (3, 1, 3, 3, 0), (4, 1, 4, 6, 11.75), (5, 1, 5, 3, 0);
INSERT INTO norva_mat.conta_corrente_estoque_ajuste VALUES
  (1, 501, 2, 'E', 2.25), (2, 502, 2, 'S', 1), (3, 601, 2, 'E', 0.25);
-- Complements of document 2: 20 closed, 21 still open (not counted).
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie,
       situacao, codigo_fornecedor, nota_complemento, serie_complemento)
VALUES (20, 1, 5000, '1', 'F', 10, 1212, '1'), (21, 1, 5001, '1', 'A', 10, 1212, '1');
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada,
       codigo_material, codigo_unidade_medida, quantidade) VALUES
  (801, 20, 502, 'KG', 0.4), (802, 20, 601, 'KG', 0.5), (803, 21, 502, 'KG', 100);
-- Return occurrence reports of document 2: 1 partial, 2 excluded (nothing of it counts).
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_nota_entrada,
       operacao) VALUES (1, 2, 'P'), (2, 2, 'R');
INSERT INTO norva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item,
       id_boletim_ocorrencia_dev, sequencial_produto) VALUES (1, 1, 2), (2, 1, 4), (3, 2, 1);
INSERT INTO norva_ven.lote_devolucao (id_lote_devolucao, id_boletim_ocorrencia_dev)
VALUES (1, 1), (2, 2);
INSERT INTO norva_ven.item_lote_devolucao VALUES (1, 1, 1, 1, 3.2), (2, 1, 2, 2, 1.5), (3, 2, 3, 1, 50);
-- Re-invoiced orders: 70 counts (once, though named twice), 71 came back physically, 72 belongs
-- to the excluded report.
INSERT INTO norva_ven.boletim_pedido_refaturado VALUES
  (1, 1, 70, 1, 0), (2, 1, 71, 1, 1), (3, 2, 72, 1, 0), (4, 1, 70, 1, 0);
INSERT INTO norva_ven.item_pedido (id_item_pedido, sequencial_pedido, sequencial_produto,
       quantidade, peso) VALUES
  (1, 70, 1, 1, 19.25), (2, 70, 5, 1, 0.8), (3, 71, 1, 5, 500), (4, 72, 1, 7, 700);
-- Return notes: 900 issued (linked twice, counted once), 901 cancelled; the issued 902 returns
-- document 3.
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, situacao) VALUES
  (900, 'I'), (901, 'C'), (902, 'I');
INSERT INTO norva_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) VALUES
  (1, 900), (2, 901), (3, 902);
INSERT INTO norva_mat.entrada_nota_devolucao VALUES (1, 1, 2), (2, 2, 2), (3, 3, 3), (4, 1, 2);
INSERT INTO norva_mat.item_nota_devolucao VALUES
  (1, 1, 501, 0, 2.5), (2, 2, 501, 1, 9), (3, 3, 501, 4, 40), (4, 1, 601, 1, 0.75);
)SQL"));
    // Only the kit 600 is an item of the document, not its components 601 and 602, so these are
    // expected under the kit's row. The items of complements 20 and 21 inserted above are
    // untouched, as itens() clears document 2 alone.
    itens(QStringLiteral("(501, 'KG', 1200.0, 10, NULL), (502, 'KG', 250.4, 4, NULL), "
                         "(600, 'CX', 3, NULL, NULL)"));
    QString grade;
    bool detalhe = false;
    // The whole grid is written into one text: bands, visible titles, one line per record with its
    // detail lines beneath, and the focused record.
    conferencia({[&] {
        ui::GridBandedTableView *g = rooms().view_RecepcaoFisica;
        detalhe = g->isDetailVisible();
        QStringList linhas, bandas, titulos;
        for (int b = 0; b < g->bandCount(); ++b)
            bandas << g->bandCaption(b);
        // Takes the same visible columns in the same order as cells(), so titles and values line
        // up in the golden text.
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->column(c)->isVisible())
                titulos << g->column(c)->caption();
        linhas << bandas.join(QLatin1Char('|')) << titulos.join(QLatin1Char('|'));
        for (int p = 0; p < g->displayedRecordCount(); ++p) {
            // Display position and record index are kept apart: the lines follow the order on
            // screen, while cells() and the detail calls take the record index.
            const int r = g->displayedRecordIndex(p);
            linhas << cells(g, r);
            // The detail table is asked for only when the record is expanded, and a null one is
            // skipped, so a plain material adds a single line to the text.
            if (QTableView *t = g->isDetailExpanded(r) ? g->detailTable(r) : nullptr) {
                const QAbstractItemModel *m = t->model();
                for (int i = 0; i < m->rowCount(); ++i) {
                    QStringList d;
                    for (int j = 0; j < m->columnCount(); ++j)
                        d << m->data(m->index(i, j)).toString();
                    linhas << QStringLiteral("  > ") + d.join(QLatin1Char('|'));
                }
            }
        }
        // Recorded as well, so that a change of the row focused on opening the tab also breaks the
        // comparison.
        linhas << QStringLiteral("focused: %1").arg(g->focusedRecordIndex());
        grade = linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }});
    EXPECT_TRUE(detalhe);
    // The golden's name does not depend on the parameter: both headers are compared with the same
    // text and must show the reception alike.
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/header/divergences"),
                                     QStringLiteral("recepcao_fisica"), grade));
}

TEST_P(RecepcaoDe, aNegativeWeightDifferenceIsRedAndBoldOnlyWhenAWholeKiloShort)
{
    struct Case
    {
        const char *name;
        // Kept as text because they go straight into the VALUES list of itens(): the first as the
        // item's quantity, the second as its conferred quantity.
        const char *nota, *recebido;
        bool negrito;
    };
    // Weighed in kilos: the note's weight against what the reception counted.
    const Case cases[] = {
        {"1.5 kg short", "100", "98.5", true},
        {"half a kilo short: 0 as a whole number", "100", "99.5", false},
        {"even", "100", "100", false},
        {"more received", "100", "102", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // A second material, counted in full, holds the focus.
        itens(QStringLiteral("(501, 'KG', %1, 0, %2), (502, 'KG', 10, 0, NULL)")
                  .arg(QLatin1String(c.nota), QLatin1String(c.recebido)));
        ui::GridCellStyle peso, pecas, focada;
        conferencia({[&] {
            ui::GridBandedTableView *g = rooms().view_RecepcaoFisica;
            // A failed ASSERT inside a lambda leaves only the lambda. The loop goes on, and the
            // checks below then compare default styles.
            ASSERT_EQ(g->displayedRecordCount(), 2);
            // cellStyle() takes a column position, so the field is first mapped to its place in
            // columns().
            const int dif =
                int(g->columns().indexOf(g->columnByField(QStringLiteral("DIFERENCA_PESO"))));
            const int qtde =
                int(g->columns().indexOf(g->columnByField(QStringLiteral("DIFERENCA_QTDE"))));
            // The focus moves to 502 before the styles of 501 are read; otherwise the selection's
            // colours would cover the ones under test.
            g->setFocusedRecordIndex(g->displayedRecordIndex(1));
            const int registro = g->displayedRecordIndex(0);
            peso = g->cellStyle(registro, dif);
            pecas = g->cellStyle(registro, qtde);
            // Now the same cell is read with its row focused. The first reading is already stored
            // in peso, so this order keeps both states.
            g->setFocusedRecordIndex(registro);
            focada = g->cellStyle(registro, dif);
        }});
        EXPECT_FALSE(peso.selected);
        EXPECT_EQ(peso.bold, c.negrito);
        EXPECT_EQ(peso.textColor, c.negrito ? QColor(Qt::red) : QColor(Qt::black));
        // The pieces column is the control: both items have quantidade_und 0, and a kilo shortage
        // must not spill its style into the neighbouring difference.
        EXPECT_FALSE(pecas.bold);
        EXPECT_EQ(pecas.textColor, QColor(Qt::black));
        // Focused, the row takes the selection's colours whatever its difference.
        EXPECT_TRUE(focada.selected);
        EXPECT_EQ(focada.textColor, QColor(Qt::white));
        EXPECT_EQ(focada.background, QColor(10, 36, 106));
    }
}

TEST_F(Recepcao, theLotsThatCameBackStandForTheReceptionOnlyWhenTheirReportCounts)
{
    struct Case
    {
        const char *name;
        // 'P' and 'I' reports count and 'R' does not; nullptr skips the insertion of the report
        // and its lot altogether.
        const char *operacao; // of the report holding the lot; NULL: no lot
        const char *recepcao; // "Recepção" of the material, pieces|kilos
    };
    // The item invoices 100 kg in 4 boxes and was conferred at 90 kg; the lot brought 96.5 kg.
    const Case cases[] = {
        {"no lot: the conferred weight", nullptr, "4,00|90,0000"},
        {"a partial report's lot", "P", "3,00|96,5000"},
        {"an integral report's lot", "I", "3,00|96,5000"},
        {"the lot of an excluded report: the conferred weight", "R", "4,00|90,0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The lot's report names a product and not a material, so the produto row is what ties
        // product 1 to material 501.
        sql(QStringLiteral(
            "INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida) "
            "VALUES (501, 'PICANHA', 'KG'); "
            "INSERT INTO norva_ven.produto (sequencial_produto, codigo_material) VALUES (1, 501)"));
        // The same report, item and lot are inserted each time and only the operation differs, so
        // a different result can come from nothing else.
        if (c.operacao)
            sql(QStringLiteral(
                    "INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, "
                    "sequencial_nota_entrada, operacao) VALUES (1, 2, '%1'); "
                    "INSERT INTO norva_ven.boletim_ocorrencia_dev_item "
                    "(id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev, "
                    "sequencial_produto) VALUES (1, 1, 1); "
                    "INSERT INTO norva_ven.lote_devolucao (id_lote_devolucao, "
                    "id_boletim_ocorrencia_dev) VALUES (1, 1); "
                    "INSERT INTO norva_ven.item_lote_devolucao VALUES (1, 1, 1, 3, 96.5)")
                    .arg(QLatin1String(c.operacao)));
        // Invoiced 100, 4 pieces, conferred 90. Without a lot that counts, the reception shows the
        // 4 pieces and the 90 kg; with one, both give way to the lot's 3 pieces and 96.5 kg.
        itens(QStringLiteral("(501, 'KG', 100, 4, 90)"));
        QString recepcao;
        conferencia({[&] {
            ui::GridBandedTableView *g = e->view_RecepcaoFisica;
            ASSERT_EQ(g->displayedRecordCount(), 1);
            const int r = g->displayedRecordIndex(0);
            // Reads the formatted text and not the value, so the number of decimals and the
            // decimal comma are checked too: 96.5 must read "96,5000".
            auto texto = [&](const char *campo) {
                return g->displayedText(
                    r, int(g->columns().indexOf(g->columnByField(QLatin1String(campo)))));
            };
            recepcao = texto("QTDE_RECEPCAO") + QLatin1Char('|') + texto("PESO_RECEPCAO");
        }});
        EXPECT_EQ(recepcao, QLatin1String(c.recepcao));
    }
}

TEST_P(RecepcaoDe, theComponentsLevelShowsOnlyForComposedProducts)
{
    struct Case
    {
        const char *name;
        int romaneio;
        bool composicao;
        bool produto;
        bool visivel;
    };
    // Either the product's flag or a composition row is enough to show the level. In the last case
    // the composition names product 3, but without a produto row nothing ties that product to
    // material 600, so the level stays hidden.
    const Case cases[] = {
        {"its load list carries the composition", 1, false, true, true},
        {"a composition of its own", 0, true, true, true},
        {"no composition", 0, false, true, false},
        {"not a product", 0, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        sql(QStringLiteral(
            "INSERT INTO norva_mat.material (codigo_material, nome, "
            "codigo_unidade_medida) VALUES (600, 'KIT', 'CX'), (601, 'CARNE', 'KG')"));
        if (c.produto)
            sql(QStringLiteral("INSERT INTO norva_ven.produto (sequencial_produto, "
                               "codigo_material, romaneio_composicao) VALUES (3, 600, %1)")
                    .arg(c.romaneio));
        if (c.composicao)
            sql(QStringLiteral("INSERT INTO norva_ven.composicao VALUES (1, 3, 601, 2)"));
        itens(QStringLiteral("(600, 'CX', 3, NULL, NULL)"));
        // Starts at the opposite of the expected value, so a step that does not run fails the
        // case.
        bool visivel = !c.visivel;
        // The level belongs to the whole grid, so a single item is enough to decide each case.
        conferencia({[&] { visivel = rooms().view_RecepcaoFisica->isDetailVisible(); }});
        EXPECT_EQ(visivel, c.visivel);
    }
}

// The classic tab: its divergence list read from the close's rows with the styles of its cells,
// and under the reception list how to resolve the row in focus.
TEST_F(Recepcao, theClassicTabShowsTheDivergencesAndHowToResolveTheReceptionRow)
{
    // the document's category asks for the physical reception
    sql(QStringLiteral(
        "INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida) VALUES "
        "(501, 'PICANHA', 'KG'), (502, 'COSTELA', 'KG'); "
        "UPDATE norva_mat.categoria_nota_entrada SET possui_recepcao_fisica = 1 WHERE "
        "sequencial_categoria_entrada = 1"));
    // 501 was conferred at 98 of 100, and 502 has no conferred quantity, which is expected to
    // raise no difference.
    itens(QStringLiteral("(501, 'KG', 100, 0, 98), (502, 'KG', 10, 0, NULL)"));
    QString divergencias, resolucoes;
    std::vector<QColor> cores;
    // conferencia() would open the unified header here, since this fixture does not override
    // geracao(). The same sequence is therefore written out for the classic one.
    listCompany(1, browse::Generation::Classic);
    expectLeavingQuestionOfDivergent(kDoc);
    alter(kDoc, {[this] { clickTab(classic->TabSheetConferencia); }}, {[&] {
              ui::GridTableView *g = classic->view_Conferencia;
              divergencias = rows(g);
              // The third row takes the focus so that the first two show their own colours and not
              // the selection's.
              g->setFocusedRecordIndex(2);
              for (int r : {0, 1})
                  cores.push_back(g->cellStyle(r, 0).textColor);
              ui::GridBandedTableView *r = classic->view_RecepcaoFisica;
              ASSERT_EQ(r->displayedRecordCount(), 2);
              EXPECT_TRUE(classic->mmResolucaoDivergecia->isVisible());
              QStringList textos;
              for (int p = 0; p < 2; ++p) {
                  // The memo follows the focused record, so its text is read right after each
                  // focus change, in display order: 501 and then 502.
                  r->setFocusedRecordIndex(r->displayedRecordIndex(p));
                  textos << classic->mmResolucaoDivergecia->text();
              }
              // An empty text still adds its separator, which is why the expected string ends in a
              // bar: advice for 501, nothing for 502.
              resolucoes = textos.join(QLatin1Char('|'));
          }});
    dialogs().verifyAllShown();
    EXPECT_EQ(divergencias, QString::fromUtf8("O|Peso da nota maior que o recebido|120|118\n"
                                              "A|Preço acima da ordem|10,00|9,50\n"
                                              "O|Quantidade acima da ordem|5|4"));
    EXPECT_EQ(cores, (std::vector<QColor>{QColor(Qt::red), QColor(Qt::black)}));
    // 501 received 2 kg short, 502 in full
    EXPECT_EQ(resolucoes, QStringLiteral("Confira a quantidade recebida ou ajuste a entrada.|"));
}

// ---------------------------------------------------------------------------------------------
// The reception link of "&Dados"
// ---------------------------------------------------------------------------------------------

/// Receptions of company 1: 6951 of supplier 10's entity, 6952 of customer 20's, 6953 of the
/// supplier's held by document 4, 6954 of the supplier's held by document 1 itself.
const char *const kRecepcoes = R"SQL(
DELETE FROM norva_ven.recepcao_produto WHERE id_recepcao_produto BETWEEN 6950 AND 6999;
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade,
       numero_nota_entrada, serie, data_recepcao)
VALUES (6951, 1, 1110, 99951, '9', DATE '2026-03-01'), (6952, 1, 1120, 99952, '9', DATE '2026-03-02'),
       (6953, 1, 1110, 99953, '9', DATE '2026-03-03'), (6954, 1, 1110, 99954, '9', DATE '2026-03-04');
UPDATE norva_mat.nota_entrada SET id_recepcao_produto = 6953 WHERE sequencial_nota_entrada = 4;
UPDATE norva_mat.nota_entrada SET id_recepcao_produto = 6954 WHERE sequencial_nota_entrada = 1;
)SQL";

// The reception typed on document 1 and left: kept when it is of the party's entity and no other
// document holds it, else refused, cleared and the edit focused again. The classic header takes
// the customer's entity when the supplier code is 0 (or empty, as a return category leaves it).
TEST_P(RecepcaoDe, theReceptionTypedIsCheckedAgainstThePartysEntity)
{
    // The two headers disagree in a single case, the customer's reception with supplier code 0:
    // the classic one keeps it and the unified one refuses it.
    const bool classica = GetParam() == browse::Generation::Classic;
    const struct
    {
        const char *name;
        bool semFornecedor; // supplier code 0, customer 20
        const char *recepcao;
        bool unificado, classico; // kept
    } cases[] = {
        {"the supplier's", false, "6951", true, true},
        {"the customer's, with a supplier", false, "6952", false, false},
        {"the customer's, supplier code 0", true, "6952", false, true},
        {"the supplier's, supplier code 0", true, "6951", false, false},
        {"held by another document", false, "6953", false, false},
        {"its own again", false, "6954", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Goes after reset(), which empties recepcao_produto. It also gives document 1 the
        // reception 6954, so a refused entry that ends up empty was really cleared and did not
        // fall back to the stored value.
        sql(QString::fromUtf8(kRecepcoes));
        // a return category: the party is the customer, the supplier code left empty
        if (c.semFornecedor)
            sql(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET devolucao = 1 WHERE "
                               "sequencial_categoria_entrada = 1; "
                               "UPDATE norva_mat.nota_entrada SET codigo_fornecedor = 0, "
                               "codigo_cliente = 20 WHERE sequencial_nota_entrada = 1"));
        const bool aceita = classica ? c.classico : c.unificado;
        // The warning is scripted only for refused entries and before the edit is touched. An
        // accepted entry has no message prepared.
        if (!aceita)
            dialogs().expectMessage(
                ui::MessageKind::Warning, ui::ModalResult::Ok,
                QStringLiteral("Recepção do Produto não informada no Sistema!"));
        listCompany(1, geracao());
        QString guardada;
        bool foco = false;
        alter(1, {[&] {
                  header::HeaderRooms &h = rooms();
                  // The panel is shown by hand because the edit inside it cannot take typing or
                  // focus while its parent is hidden.
                  h.PnRecepcao->setVisible(true);
                  retype(h.DBEdit16, QLatin1String(c.recepcao));
                  // Clicking another edit takes the focus away from DBEdit16, and leaving it is
                  // what triggers the check.
                  click(h.DBEdit2);
                  // The field is read while the record is still being edited; cancel() below would
                  // bring back the stored value.
                  guardada = m_data->notaEntrada()
                                 .fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO"))
                                 .asString();
                  foco = h.DBEdit16->hasFocus();
                  // Drops the edit, so the document can be left with nothing written to the
                  // database. The focus has to be read before this too.
                  m_data->notaEntrada().cancel();
              }});
        dialogs().verifyAllShown();
        EXPECT_EQ(guardada, aceita ? QLatin1String(c.recepcao) : QString());
        // The focus returns to the edit exactly when the entry was refused; an accepted one leaves
        // it on the edit that was clicked.
        EXPECT_EQ(foco, !aceita);
    }
}

// The classic lookup, from the reception panel's button or the form's own, offers the receptions
// of the customer's entity when the supplier code is 0; the choice is kept.
TEST_F(Recepcao, theClassicLookupOffersTheCustomersReceptionsWithoutSupplier)
{
    useGlobalLookup();
    // The update follows kRecepcoes because it must undo the 6954 given there to document 1. That
    // frees 6954, yet it belongs to the supplier's entity and must still not be offered.
    sql(QString::fromUtf8(kRecepcoes) +
        QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET devolucao = 1 WHERE "
                       "sequencial_categoria_entrada = 1; "
                       "UPDATE norva_mat.nota_entrada SET codigo_fornecedor = 0, codigo_cliente = "
                       "20, id_recepcao_produto = NULL WHERE sequencial_nota_entrada = 1"));
    listCompany(1, browse::Generation::Classic);
    // Both rounds use the same data without a reset(): each one ends in cancel(), so the second
    // starts again from a document with no reception.
    for (const bool doFormulario : {false, true}) {
        SCOPED_TRACE(doFormulario ? "SpeedButton5" : "SpeedButton7");
        QString oferecidas, guardada;
        alter(1, {[&] {
                      classic->PnRecepcao->setVisible(true);
                      if (doFormulario)
                          classic->SpeedButton5->click();
                      else
                          click(classic->SpeedButton7);
                  },
                  [&] {
                      // This step acts on the lookup that the first step's button opened. If no
                      // lookup is active, the ASSERT leaves the step before the form's pointer is
                      // used.
                      ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                      QStringList lista;
                      db::Query *q = F_PesquisaGlobal5->Query;
                      // Walks the query to collect all the offered codes, so an extra reception
                      // would show in the text and not only a missing one.
                      for (q->first(); !q->eof(); q->next())
                          lista << q->fieldByName(QStringLiteral("Código Recepção")).asString();
                      oferecidas = lista.join(QLatin1Char(' '));
                      // The loop above left the query at its end, so it must be put back on 6952
                      // before OK takes the current row.
                      ASSERT_TRUE(q->locate(QStringLiteral("Código Recepção"), 6952.0));
                      click(F_PesquisaGlobal5->B_OK);
                  },
                  [&] {
                      guardada = m_data->notaEntrada()
                                     .fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO"))
                                     .asString();
                      // Cancelled after the field is read: the choice is checked in the record
                      // being edited and is not saved.
                      m_data->notaEntrada().cancel();
                  }});
        EXPECT_EQ(oferecidas, QStringLiteral("6952"));
        EXPECT_EQ(guardada, QStringLiteral("6952"));
    }
}

// googletest keys parameterised suites by the name written in TEST_P, so ConferenciaDe and its
// alias RecepcaoDe count as two suites although they share one class.
INSTANTIATE_TEST_SUITE_P(BothGenerations, ConferenciaDe,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);
// Needed besides the one above: without it the RecepcaoDe tests would have no parameters and would
// not run.
INSTANTIATE_TEST_SUITE_P(BothGenerations, RecepcaoDe,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest

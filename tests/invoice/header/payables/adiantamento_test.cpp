// The advance-title picker of the header's "Adiciona": which advances of the supplier family and
// the company group it lists, and how "Adiciona no Vencimento" links the selected ones to the
// stored document, one statement each, up to an advance not paid yet. Rows are read back from
// the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/subforms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (company 1, supplier 10, total 100) has a withheld tax of the whole total, so its
// "Adiciona" makes no title of its own after the picker. Supplier 10 is a branch of head office
// 6340, whose other branch is 6341; 6342 is of another family. Company 1 is a branch of company
// 3, as company 2 is; company 6340 is of no group. The advances:
//   6340  company 1, supplier 10, paid            listed
//   6341  company 3, head office 6340, contract   listed
//   6342  company 2, other branch, not paid yet   listed
//   6343  company 6340 outside the group          not listed
//   6344  supplier of another family              not listed
//   6345  taken whole by document 2's due dates   not listed
//   6346  origin "M"                              not listed
//   6347  250 with 100 taken by document 2 and 50 paid back (30 of it still open)
const char *const kAdiantamentos = R"SQL(
DELETE FROM norva_fin.custo_titulo_pagar;
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_nota_entrada IN (1, 2) OR codigo_fornecedor = 10
    OR sequencial_titulo_pagar BETWEEN 6340 AND 6379;
DELETE FROM norva_fin.titulo_receber WHERE sequencial_titulo_receber = 6347;
DELETE FROM norva_fin.recebimento_titulo WHERE sequencial_recebimento_titulo = 6347;
DELETE FROM norva_fis.filial;
DELETE FROM norva_mat.vencimentos_nota WHERE sequencial_nota_entrada IN (1, 2);
DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais) VALUES (6340, 'Frigorífico Fora', 'MS', 1)
    ON CONFLICT DO NOTHING;
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor BETWEEN 6340 AND 6379;
INSERT INTO norva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (3, 1), (3, 2);
UPDATE norva_mat.fornecedor SET cgc_matriz = '12345678000100' WHERE codigo_fornecedor = 10;
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, cgc_matriz, uf, situacao)
VALUES (6340, 'D''AVILA CARNES MATRIZ', '12345678000100', NULL, 'MS', 'A'),
       (6341, 'D''AVILA CARNES FILIAL DOIS', '12345678000276', '12345678000100', 'MS', 'A'),
       (6342, 'OUTRO GRUPO LTDA', '99888777000166', NULL, 'SP', 'A');
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor,
       numero_titulo, origem, data_emissao, data_vencimento, valor, data_baixa, id_adiantamento_fornecedor)
VALUES (6340, 1, 10, 'AD-6340', 'A', '2026-01-05', '2026-02-01', 100, '2026-01-06', NULL),
       (6341, 3, 6340, 'CT-6341', 'T', '2026-01-05', '2026-02-02', 1200.5, '2026-01-06', NULL),
       (6342, 2, 6341, 'AD-6342', 'A', '2026-01-05', '2026-02-03', 300, NULL, NULL),
       (6343, 6340, 10, 'AD-6343', 'A', '2026-01-05', '2026-02-04', 400, '2026-01-06', NULL),
       (6344, 1, 6342, 'AD-6344', 'A', '2026-01-05', '2026-02-05', 500, '2026-01-06', NULL),
       (6345, 1, 10, 'AD-6345', 'A', '2026-01-05', '2026-02-06', 150, '2026-01-06', NULL),
       (6346, 1, 10, 'MT-6346', 'M', '2026-01-05', '2026-02-07', 160, '2026-01-06', NULL),
       (6347, 1, 10, 'AD-6347', 'A', '2026-01-05', '2026-02-08', 250, '2026-01-06', 6347);
INSERT INTO norva_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar, valor_pago)
VALUES (2, 6345, 150), (2, 6347, 100);
INSERT INTO norva_fin.titulo_receber (sequencial_titulo_receber, valor, id_adiantamento_fornecedor)
VALUES (6347, 50, 6347);
INSERT INTO norva_fin.recebimento_titulo (sequencial_recebimento_titulo, sequencial_titulo_receber, data, valor_liquido)
VALUES (6347, 6347, '2026-01-10', 20);
INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, retencao_fonte, gera_titulo_pagar,
       considera_valor_financeiro)
VALUES (77, 'INSS RETIDO', 1, 0, 0) ON CONFLICT (codigo_tipo_imposto) DO UPDATE SET retencao_fonte = 1,
       gera_titulo_pagar = 0;
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,
       codigo_tipo_imposto, imposto_creditado)
VALUES (6340, 1, 77, 100);
UPDATE norva_mat.nota_entrada SET valor_total = 100, total_produtos = 100 WHERE sequencial_nota_entrada = 1;
)SQL";

using Picker = TF_Nota_Entrada_Detalhe_Titulo_Adiantamento;

/// The grid as the user reads it: the titles, then one line per row.
QString grade(ui::DBGrid *g)
{
    QStringList linhas, titulos;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        titulos << g->model()->headerData(c, Qt::Horizontal).toString();
    linhas << titulos.join(QLatin1Char('|'));
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            celulas << g->model()->index(r, c).data().toString();
        linhas << celulas.join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('\n'));
}

void clicaLinha(ui::DBGrid *g, int linha, Qt::KeyboardModifiers teclas = {})
{
    const QRect celula = g->visualRect(g->model()->index(linha, 2));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, teclas, celula.center());
}

class Adiantamentos : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kAdiantamentos));
    }
    void TearDown() override
    {
        // the other tests of the document see no advances and no company group
        tests::adminExec(QStringLiteral(
            "DELETE FROM norva_fis.filial; DELETE FROM norva_mat.vencimentos_nota WHERE "
            "sequencial_titulo_pagar BETWEEN 6340 AND 6379; DELETE FROM norva_fin.titulo_pagar "
            "WHERE sequencial_titulo_pagar BETWEEN 6340 AND 6379; DELETE FROM "
            "norva_mat.tributacao_entrada WHERE sequencial_tributacao_entrada = 6340"));
        HeaderScreen::TearDown();
    }
    /// Document 1 in edit, "Adiciona" of its titles, script run on the picker it shows.
    void noPicker(const std::function<void(Picker &)> &script)
    {
        listCompany(1);
        bool mostrado = false;
        alter(1, {[&] {
                  clickTab(e->TabSheetCusto);
                  duringModal([&] { click(e->b_add_vencimento); }, {[&] {
                                  ASSERT_NE(F_Nota_Entrada_Detalhe_Titulo_Adiantamento, nullptr);
                                  mostrado = true;
                                  script(*F_Nota_Entrada_Detalhe_Titulo_Adiantamento);
                                  click(F_Nota_Entrada_Detalhe_Titulo_Adiantamento->B_Sair);
                              }});
              }});
        EXPECT_TRUE(mostrado);
    }
    /// The advances linked to a document, as "title:document", as another session reads them:
    /// each link is committed at once.
    QString vinculados()
    {
        return tests::valueInOtherSession(
                   QStringLiteral(
                       "SELECT coalesce(string_agg(sequencial_titulo_pagar || ':' || "
                       "sequencial_nota_entrada, ' ' ORDER BY sequencial_titulo_pagar), '-') "
                       "FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 6340 "
                       "AND 6379 AND sequencial_nota_entrada IS NOT NULL"))
            .toString();
    }
};

const char *const kTitulos =
    "Empresa|Data Emissão|Número Título|Origem|Vencimento|Valor Título|Valor Aberto|Ressarcimento "
    "em Aberto|Data Liquidação|Fornecedor|Razão Social";

// The family's advances of the company group with an open value, in due-date order; a click on a
// column's title orders them by it. The picker is laid out and looks as it should.
TEST_F(Adiantamentos, ListsTheFamilysOpenAdvancesOfTheCompanyGroup)
{
    noPicker([&](Picker &p) {
        EXPECT_EQ(p.caption(), QStringLiteral("Titulo Adiantamento"));
        EXPECT_EQ(p.SpeedButton1->caption(), QStringLiteral("Adiciona no Vencimento"));
        EXPECT_EQ(p.SpeedButton1->toolTip(), QStringLiteral("Adiciona no Vencimento"));
        EXPECT_EQ(grade(p.DBGrid1).toStdString(),
                  std::string(kTitulos) +
                      "\n1|05/01/2026|AD-6340|Adiantamento|01/02/2026|100,00|100,00|0,00|06/01/"
                      "2026|10|D'AVILA CARNES LTDA"
                      "\n3|05/01/2026|CT-6341|Contratos|02/02/2026|1.200,50|1.200,50|0,00|06/01/"
                      "2026|6340|D'AVILA CARNES MATRIZ"
                      "\n2|05/01/2026|AD-6342|Adiantamento|03/02/2026|300,00|300,00|0,00||6341|"
                      "D'AVILA CARNES FILIAL DOIS"
                      "\n1|05/01/2026|AD-6347|Adiantamento|08/02/2026|250,00|100,00|30,00|06/01/"
                      "2026|10|D'AVILA CARNES LTDA");
        expectLaidOut(&p, QStringLiteral("F_Nota_Entrada_Detalhe_Titulo_Adiantamento"));
        EXPECT_EQ(elidedGridValues(&p), QStringList());
        expectLooksLike(&p, QStringLiteral("invoice/header"),
                        QStringLiteral("titulo_adiantamento"));

        QHeaderView *titulos = p.DBGrid1->horizontalHeader();
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(5) + 10, titulos->height() / 2));
        QStringList numeros;
        for (int r = 0; r < p.DBGrid1->model()->rowCount(); ++r)
            numeros << p.DBGrid1->model()->index(r, 2).data().toString();
        EXPECT_EQ(numeros.join(QLatin1Char(' ')),
                  QStringLiteral("AD-6340 AD-6347 AD-6342 CT-6341"));
    });
    EXPECT_EQ(vinculados(), QStringLiteral("-"));
}

// "Adiciona no Vencimento" links each selected advance at once, in the list's order, and stops at
// one not paid yet: what was linked before it stays. The list and the header's titles are read
// again and the picker stays open for more.
TEST_F(Adiantamentos, LinksTheSelectedAdvancesUpToOneNotPaidYet)
{
    const struct
    {
        const char *nome;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> cliques;
        const char *mensagem; // error shown, or none
        const char *vinculados;
        const char *titulosDaNota; // the header's titles after the click
    } casos[] = {
        {"nothing selected", {}, "ATENÇÃO: É necessário selecionar o(s) Titulo(s) !", "-", ""},
        {"a paid one, then one not paid yet",
         {{2, {}}, {0, Qt::ControlModifier}},
         "O adiantamento não está liquidado! Efetue a liquidação deste título (AD-6342) para "
         "poder inclui-lo nos Vencimentos desta Nota!",
         "6340:1",
         ""},
        {"two paid ones",
         {{1, {}}, {0, Qt::ControlModifier}},
         nullptr,
         "6340:1 6341:1",
         "6340 6341"},
        {"from the first to the last with Shift, the one not paid yet among them",
         {{0, {}}, {3, Qt::ShiftModifier}},
         "O adiantamento não está liquidado! Efetue a liquidação deste título (AD-6342) para "
         "poder inclui-lo nos Vencimentos desta Nota!",
         "6340:1 6341:1",
         ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        tests::adminExec(QString::fromUtf8(kAdiantamentos));
        noPicker([&](Picker &p) {
            EXPECT_EQ(p.DBGrid1->selectedRowCount(), 0);
            for (const auto &[linha, teclas] : c.cliques)
                clicaLinha(p.DBGrid1, linha, teclas);
            if (c.mensagem)
                dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                        QString::fromUtf8(c.mensagem));
            click(p.SpeedButton1);
            EXPECT_TRUE(p.isVisible());
            EXPECT_EQ(vinculados(), QString::fromUtf8(c.vinculados));
            if (c.mensagem)
                return;
            // linked advances stay listed: their value is not taken by any due date yet
            EXPECT_EQ(p.Q_Titulo_Adiantamento->rowCount(), 4);
            EXPECT_EQ(p.DBGrid1->selectedRowCount(), 0);
            QStringList chaves;
            db::Query &titulos = *e->Q_Titulo_Pagar;
            for (titulos.first(); !titulos.eof(); titulos.next())
                chaves << titulos.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asString();
            EXPECT_EQ(chaves.join(QLatin1Char(' ')), QString::fromUtf8(c.titulosDaNota));
        });
    }
}

// Nothing selected: the message, then the grid has the focus.
TEST_F(Adiantamentos, TheGridHasTheFocusAfterTheRefusal)
{
    noPicker([&](Picker &p) {
        p.DBGrid1->clearFocus();
        ASSERT_NE(p.focusWidget(), p.DBGrid1);
        dialogs().expectMessage(
            MessageKind::Error, ModalResult::Ok,
            QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !"));
        click(p.SpeedButton1);
        EXPECT_EQ(p.focusWidget(), p.DBGrid1);
    });
}

} // namespace
} // namespace headertest

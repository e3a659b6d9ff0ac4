// The tax tab of the unified header driven through its screen: "Processar", a tax line typed by
// hand and its delete, the cell click, the other taxes through their editor and its checks, the
// withheld-tax check before payables, and the reprocessing of the items after the document's
// discount or expenses change. Rows are read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/browse/importcontext.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/tributacaoeditor.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/control.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (company 1, Brazil as country 55, category 1) with two items of CFOP 1102, a stale
// automatic line and a line typed by hand; tax types for the other taxes: 5 IRRF withheld with
// payables, 6 INSS allowed only for category 2, 7 not linked to the country, 9 ISSQN with a
// cumulative base.
const char *const kFixture = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0, data_sistema_custo_ne = NULL, codigo_pais_empresa = 55;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_mat.nota_entrada SET importada = 0, total_produtos = 200, descontos = 0, despesas_acessorias = 0,
       valor_servico = 0, valor_total = 200 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada IN (1, 2);
DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada IN (1, 2);
TRUNCATE norva_fis.tipo_imposto, norva_fis.pais_tipo_imposto, norva_fis.tipo_imposto_categoria_entrada,
         norva_fis.tipo_retencao_irrf, norva_fis.tipo_imposto_ret_permitido, norva_fis.tipo_imposto_titulo;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (571, 'Boi gordo'), (572, 'Vaca magra')
    ON CONFLICT (codigo_material) DO UPDATE SET nome = EXCLUDED.nome;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (71, 1, 'Central') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1) ON CONFLICT (codigo_situacao_tributaria) DO UPDATE SET codigo_tipo_tributacao = 1;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, codigo_natureza_operacao, codigo_situacao_tributaria, quantidade_und,
       valor_unitario_item, valor_mercadoria, valor_total, base_calculo_icms, icms, valor_icms_nfe,
       desconto_nota, despesas_acessorias, tributacao_alterada_manual)
VALUES (961, 1, 571, 71, 1102, '000', 10, 15, 150, 150, 150, 12, 18, 0, 0, 0),
       (962, 1, 572, 71, 1102, '000', 5, 10, 50, 50, 50, 12, 6, 0, 0, 1);
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,
       codigo_tipo_imposto, codigo_tipo_tributacao, codigo_natureza_operacao, base_calculo,
       imposto_creditado, origem)
VALUES (9001, 1, 1, 1, 1102, 999, 99, 'A'), (9002, 1, 2, 1, 1102, 10, 1, 'M');
INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, retencao_fonte, base_calculo_cumulativa,
       entrada, permitir_todas_categorias, gera_titulo_pagar)
VALUES (1, 'ICMS', 0, 0, 1, 1, 0), (2, 'IPI', 0, 0, 1, 1, 0), (5, 'IRRF', 1, 0, 1, NULL, 1),
       (6, 'INSS', 1, 0, 1, 0, 1), (7, 'CSLL', 0, 0, 1, 1, 0), (9, 'ISSQN', 0, 1, 1, 1, 0),
       (11, 'ISS', 0, 0, 1, 1, 0);
INSERT INTO norva_fis.pais_tipo_imposto (id_pais, codigo_tipo_imposto) VALUES (1, 1), (1, 2), (1, 5), (1, 6), (1, 9), (1, 11);
INSERT INTO norva_fis.tipo_imposto_categoria_entrada (sequencial_categoria_entrada, codigo_tipo_imposto) VALUES (2, 6);
INSERT INTO norva_fis.tipo_retencao_irrf (id_tipo_retencao_irrf, codigo_retencao, descricao)
VALUES (41, '1708', 'Serviços profissionais'), (42, '5952', 'CSRF');
INSERT INTO norva_fis.tipo_imposto_ret_permitido (codigo_tipo_imposto, id_tipo_retencao_irrf) VALUES (5, 41);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao)
VALUES (1102, 'Compra', 'Compra para comercialização', 'DE', 'E')
    ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET tipo_natureza = 'DE';
TRUNCATE norva.chamada_pacote, norva.falha_pacote;
)SQL";

class Tributacao : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kFixture));
    }

    TF_DetailGrid2 *outraEditor() { return rooms().subForms()->outraTributacao()->editor(); }
    header::OutraTributacaoServices *outra() { return rooms().subForms()->outraTributacao(); }
    TF_DetailGrid2 *linhaEditor() { return rooms().subForms()->tributacao()->editor(); }

    /// The lines of document 1 as "origin/tax/CFOP/base" joined by "|".
    QString lines(int documento = 1)
    {
        return value(QStringLiteral("SELECT coalesce(string_agg(concat_ws('/', origem, "
                                    "codigo_tipo_imposto, codigo_natureza_operacao, base_calculo), "
                                    "'|' ORDER BY origem, codigo_tipo_imposto, base_calculo), '-') "
                                    "FROM norva_mat.tributacao_entrada "
                                    "WHERE sequencial_nota_entrada = %1")
                         .arg(documento))
            .toString();
    }
    /// The middle of the tax grid's current line, where the user points at it.
    QPoint rowCenter()
    {
        QTableView *t = rooms().grd_Tributacao->tableView();
        return t->visualRect(t->model()->index(rooms().Q_Grid_Tributacao->currentRow(), 0))
            .center();
    }
    static void fail(const char *rotina)
    {
        failRoutine(rotina, QStringLiteral("Tributação indisponível"));
    }
    /// Document 1 open on the tax tab of the header of generation, then steps.
    void onTaxes(std::vector<Step> steps,
                 browse::Generation generation = browse::Generation::Unified)
    {
        listCompany(1, generation);
        alter(1, {[this] { clickTab(rooms().TabSheetImpostos); }}, std::move(steps));
    }
};

/// The cases both generations share, the header of each.
class TributacaoOf : public Tributacao, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void onTaxes(std::vector<Step> steps) { Tributacao::onTaxes(std::move(steps), GetParam()); }
};

// Lines typed by hand, a grid line and an other tax typed in its editor, survive "Processar";
// a regeneration made to fail keeps every old line; during an import close "Processar" works on
// the import's document even with document 1 on the screen.
TEST_F(Tributacao, ProcessarRegeneratesOnlyTheAutomaticLinesInOneUnit)
{
    const QString gerada = QStringLiteral("A/1/1102/200.00|A/2/1102/0.00|A/3/1102/0.00|"
                                          "A/4/1102/0.00");
    // an other tax typed in its editor, then "Processar"
    onTaxes(
        {[this] {
             tests::adminExec(QStringLiteral("TRUNCATE norva.chamada_pacote"));
             click(e->b_add_tributacao);
         },
         [this] {
             retype(outra()->DBEdit4, QStringLiteral("9"));
             retype(outra()->DBEdit1, QStringLiteral("50"));
             click(outraEditor()->B_Grava);
         },
         [this] {
             EXPECT_FALSE(outraEditor()->isShowingModal());
             click(e->b_gera_tributacao);
             ASSERT_TRUE(e->Q_Outra_Tributacao->locate(QStringLiteral("CODIGO_TIPO_IMPOSTO"), 9));
             EXPECT_EQ(
                 e->Q_Outra_Tributacao->fieldByName(QStringLiteral("BASE_CALCULO")).displayText(),
                 QStringLiteral("50,00"));
         }});
    EXPECT_EQ(lines(), gerada + QStringLiteral("|M/2/1102/10.00|M/9/1102/50.00"));

    // a regeneration that fails
    tests::adminExec(QString::fromUtf8(kFixture));
    const QString antes = QStringLiteral("A/1/1102/999.00|M/2/1102/10.00");
    onTaxes({[&] {
        fail("pkg_tributacao_entrada.gera_tributacao_item");
        dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                QStringLiteral("Tributação indisponível"));
        click(e->b_gera_tributacao);
        EXPECT_EQ(lines(), antes);
    }});
    EXPECT_EQ(lines(), antes);

    // an import close: the import's key
    tests::adminExec(
        QString::fromUtf8(kFixture) +
        QStringLiteral("INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_"
                       "entrada, sequencial_nota_entrada, codigo_tipo_imposto, origem) "
                       "VALUES (9101, 2, 1, 'A');"));
    onTaxes({[this] {
        tests::adminExec(QStringLiteral("TRUNCATE norva.chamada_pacote"));
        browse::importContext().FechamentoViaImportacao = true;
        e->SequenceNotaEntradaImportacao = 2;
        click(e->b_gera_tributacao);
        browse::importContext().FechamentoViaImportacao = false;
    }});
    EXPECT_EQ(calls(QStringLiteral("pkg_tributacao_entrada.gera_tributacao_item")),
              QStringLiteral("pkg_tributacao_entrada.gera_tributacao_item(2)"));
    EXPECT_EQ(lines(2), QStringLiteral("-"));
    EXPECT_EQ(lines(), antes);
}

// A tax line added by hand takes the CFOP box's number and is stored typed ("M"); a box text that
// is no number is refused with its message, nothing written and the row left in edit.
TEST_P(TributacaoOf, ATaxLineByHandTakesTheCfopOfTheBox)
{
    const struct
    {
        const char *name;
        QString cfop;
        QString message;
        QString stored;
    } cases[] = {
        {"a number", QStringLiteral("1102"), QString(),
         QStringLiteral("A/1/1102/999.00|M/1/1102/0.00|M/2/1102/10.00")},
        {"no number", QStringLiteral("11o2"), QStringLiteral("Natureza de Operação inválida!"),
         QStringLiteral("A/1/1102/999.00|M/2/1102/10.00")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        onTaxes({[&] {
                     rooms().Edit1->setText(c.cfop);
                     click(rooms().MenuItem1);
                 },
                 [&] {
                     // the tax and taxation types the editor's radio groups stand for
                     rooms()
                         .Q_Grid_Tributacao->fieldByName(QStringLiteral("CODIGO_TIPO_IMPOSTO"))
                         .setValue(1);
                     rooms()
                         .Q_Grid_Tributacao->fieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO"))
                         .setValue(1);
                     if (!c.message.isEmpty())
                         dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, c.message);
                     click(linhaEditor()->B_Grava);
                     if (!c.message.isEmpty()) {
                         EXPECT_EQ(rooms().Q_Grid_Tributacao->state(), db::DataSetState::Insert);
                         EXPECT_EQ(lines(), c.stored);
                         dialogs().expectMessage(
                             MessageKind::Confirmation, ModalResult::No,
                             QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                         click(linhaEditor()->B_Sair);
                     }
                 }});
        EXPECT_EQ(lines(), c.stored);
    }
}

// While the items tab is shown a generated line cannot be deleted, a typed one can (after the
// delete's question); with no line the delete says so. A click on a line of another CFOP takes
// it into the CFOP box with its name.
TEST_P(TributacaoOf, TheTaxLineDeleteAndTheCellClick)
{
    const QString linha2102 = QStringLiteral(
        "INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, "
        "tipo_natureza) VALUES (2102, 'Compra de outro estado', 'Compra interestadual', 'DE') "
        "ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET nome = EXCLUDED.nome;"
        "INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, "
        "sequencial_nota_entrada, codigo_tipo_imposto, codigo_tipo_tributacao, "
        "codigo_natureza_operacao, base_calculo, origem) VALUES (9003, 1, 3, 1, 2102, 7, 'M')");
    auto clickLine = [this](int key) {
        ASSERT_TRUE(rooms().Q_Grid_Tributacao->locate(
            QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA"), key));
        QTableView *t = rooms().grd_Tributacao->tableView();
        const QModelIndex cell = t->model()->index(rooms().Q_Grid_Tributacao->currentRow(), 0);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(cell).center());
    };
    // no line at all (no item to generate them from either)
    tests::adminExec(QStringLiteral("DELETE FROM norva_mat.tributacao_entrada WHERE "
                                    "sequencial_nota_entrada = 1; DELETE FROM "
                                    "norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;"));
    onTaxes({[this] {
        ASSERT_TRUE(rooms().Q_Grid_Tributacao->isEmpty());
        dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                QStringLiteral("Não existe Tributação gerada para ser removida!"));
        click(rooms().MenuItem11);
        ASSERT_FALSE(dialogs().shown().empty());
        EXPECT_EQ(dialogs().shown().back().title, QStringLiteral(".:: Advertência ::."));
    }});

    tests::adminExec(QString::fromUtf8(kFixture) + linha2102);
    onTaxes({[&] {
        ASSERT_TRUE(rooms().TabSheetItens->tabVisible());
        rooms().Q_Grid_Tributacao->locate(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA"), 9001);
        EXPECT_FALSE(rooms().MenuItem11->isEnabled());
        click(rooms().MenuItem11);
        EXPECT_EQ(lines(), QStringLiteral("A/1/1102/999.00|M/2/1102/10.00|M/3/2102/7.00"));
        clickLine(9003);
        EXPECT_EQ(rooms().Edit1->text(), QStringLiteral("2102"));
        EXPECT_EQ(rooms().Label32->caption(), QStringLiteral("Compra interestadual"));
        rooms().Q_Grid_Tributacao->locate(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA"), 9003);
        EXPECT_TRUE(rooms().MenuItem11->isEnabled());
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                QStringLiteral("Deseja excluir registro?"));
        click(rooms().MenuItem11);
        EXPECT_EQ(lines(), QStringLiteral("A/1/1102/999.00|M/2/1102/10.00"));
    }});
}

// On a freight document the ISS line is an other tax, not a tax line.
TEST_P(TributacaoOf, TheIssLineOfAFreightDocumentIsAnOtherTax)
{
    const struct
    {
        const char *name;
        int frete;
        QString linhas;
        QString outras;
    } cases[] = {
        {"goods", 0, QStringLiteral("1 11 2"), QStringLiteral("-")},
        {"freight", 1, QStringLiteral("1 2"), QStringLiteral("11")},
    };
    auto tipos = [](db::Query *q) {
        QStringList out;
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).asString();
        out.sort(); // as texts
        return out.isEmpty() ? QStringLiteral("-") : out.join(QLatin1Char(' '));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QString::fromUtf8(kFixture) +
            QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET frete = %1 WHERE "
                           "sequencial_categoria_entrada = 1;"
                           "INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_"
                           "entrada, sequencial_nota_entrada, codigo_tipo_imposto, "
                           "codigo_tipo_tributacao, codigo_natureza_operacao, origem) "
                           "VALUES (9004, 1, 11, 1, 1102, 'A');")
                .arg(c.frete));
        onTaxes({[&] {
            EXPECT_EQ(tipos(rooms().Q_Grid_Tributacao), c.linhas);
            EXPECT_EQ(tipos(rooms().Q_Outra_Tributacao), c.outras);
        }});
    }
}

// The checks of an other tax before its post, in their order; a refusal leaves the row in the
// editor and writes nothing. A base equal to the total to the cent passes; a withheld tax is
// not stated on the document; a permitted retention code gives its type.
TEST_P(TributacaoOf, TheOtherTaxChecksRefuseOrCompleteTheRow)
{
    const struct
    {
        const char *name;
        QString tipo;
        QString base;
        QString retencao;
        bool panel;
        MessageKind kind;
        QString message;
        QString stored; // tipo/base/destacado/retention type
    } cases[] = {
        {"type not of the country",
         "7",
         "10",
         {},
         false,
         MessageKind::Error,
         QStringLiteral("Tipo imposto inválido !"),
         "-"},
        {"ICMS is a tax line",
         "1",
         "10",
         {},
         false,
         MessageKind::Error,
         QStringLiteral("Tipo imposto inválido !"),
         "-"},
        {"ISS of a document that is no freight",
         "11",
         "10",
         {},
         false,
         MessageKind::Error,
         QStringLiteral("Tipo imposto inválido !"),
         "-"},
        {"retention code required",
         "5",
         "10",
         {},
         true,
         MessageKind::Warning,
         QStringLiteral(
             "Atenção! É obrigatório informar o Código de Retenção. Por favor verifique."),
         "-"},
        {"retention code not permitted", "5", "10", "5952", true, MessageKind::Warning,
         QStringLiteral("Atenção! Este tipo de retenção não é permitido para este imposto! "
                        "Verifique o cadastro de Tipo Imposto!"),
         "-"},
        {"base above the total", "5", "200,01", "1708", true, MessageKind::Warning,
         QStringLiteral("ATENÇÃO: a base de cálculo informada (200,01) está maior que o total "
                        "da nota (200,00)"),
         "-"},
        {"base equal to the total", "5", "200,00", "1708", true, {}, {}, "5/200.00/0/41"},
        {"cumulative base above the total", "9", "500", {}, false, {}, {}, "9/500.00/1/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        onTaxes({[this] { click(rooms().b_add_tributacao); },
                 [&] {
                     retype(outra()->DBEdit4, c.tipo);
                     retype(outra()->DBEdit1, c.base);
                     // the panel of a declared type, after the editor's own check of the type
                     outra()->PanelCodigoRetencao->setVisible(c.panel);
                     // the retention code the editor's lookup stands for
                     if (!c.retencao.isEmpty())
                         rooms()
                             .Q_Outra_Tributacao->fieldByName(QStringLiteral("CODIGO_RETENCAO"))
                             .setValue(c.retencao);
                     if (!c.message.isEmpty())
                         dialogs().expectMessage(c.kind, ModalResult::Ok, c.message);
                     click(outraEditor()->B_Grava);
                     if (!c.message.isEmpty()) {
                         EXPECT_EQ(rooms().Q_Outra_Tributacao->state(), db::DataSetState::Insert);
                         dialogs().expectMessage(
                             MessageKind::Confirmation, ModalResult::No,
                             QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                         click(outraEditor()->B_Sair);
                     }
                 }});
        EXPECT_EQ(
            value(QStringLiteral("SELECT coalesce(string_agg(concat_ws('/', codigo_tipo_imposto, "
                                 "base_calculo, destacado, coalesce(CAST(id_tipo_retencao_irrf AS "
                                 "text), '')), '|'), '-') FROM norva_mat.tributacao_entrada WHERE "
                                 "sequencial_nota_entrada = 1 AND origem = 'M' AND "
                                 "codigo_tipo_imposto <> 2"))
                .toString(),
            c.stored);
    }
}

// Withheld taxes that make payables need the company's parameters: without them the check lists
// each such type and answers false.
TEST_F(Tributacao, WithheldTaxesWithoutParametersBlockPayables)
{
    const struct
    {
        const char *name;
        QString rows;
        bool ok;
    } cases[] = {
        {"no withheld tax", QString(), true},
        {"withheld without parameters",
         QStringLiteral("INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, "
                        "sequencial_nota_entrada, codigo_tipo_imposto, codigo_tipo_tributacao, "
                        "imposto_creditado) VALUES (9201, 1, 5, 1, 3), (9202, 1, 5, 1, 4), "
                        "(9203, 1, 6, 1, 2);"),
         false},
        {"withheld with parameters",
         QStringLiteral("INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, "
                        "sequencial_nota_entrada, codigo_tipo_imposto, codigo_tipo_tributacao, "
                        "imposto_creditado) VALUES (9201, 1, 5, 1, 3);"
                        "INSERT INTO norva_fis.tipo_imposto_titulo (codigo_empresa, "
                        "codigo_tipo_imposto) VALUES (1, 5);"),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + c.rows);
        listCompany(1);
        if (!c.ok)
            dialogs().expectMessage(
                MessageKind::Warning, ModalResult::Ok,
                QStringLiteral("Configure os parâmetros para Geração do Título a Pagar Em "
                               "Detalhes do Cadastro Tipo Imposto!\nTipo Imposto: \n5-IRRF\n"
                               "6-INSS"));
        EXPECT_EQ(e->Valida_GeracaoTitPagar_ImpostosRetidos(1), c.ok);
        dialogs().verifyAllShown();
    }
}

// The reprocessing after the discount changes: nothing to do when only the products total changed
// without discount or expenses; the hand-changed question answered Yes reprocesses every item and
// regenerates the lines, No restores the fields and writes nothing (products typed over a
// document with a discount are back as they were, and the total with them); a failure at the end
// of the run leaves every item as it was.
TEST_F(Tributacao, RecalculaImpostoItensReprocessesAllOrNothing)
{
    const QString intactos = QStringLiteral("961:0.00/150.00/18.00/0 962:0.00/50.00/6.00/1");
    const QString reprocessados = QStringLiteral("961:15.00/135.00/16.20/0 962:5.00/45.00/5.40/0");
    const struct
    {
        const char *name;
        double descontos;
        double despesas;
        double produtos;
        std::optional<ModalResult> answer;
        const char *failing;
        QString items;
        double fieldAfter;
        QString calls;
        /// Typed into "Valor Produtos" of a document that has the discount already, instead of
        /// the values the totals panel's exits hand over.
        const char *typedProducts = nullptr;
    } cases[] = {
        {"products only", 0, 0, 300, std::nullopt, nullptr, intactos, 0, QString()},
        {"expenses without products", 0, 10, 0, std::nullopt, nullptr, intactos, 0, QString()},
        {"question No", 20, 0, 200, ModalResult::No, nullptr, intactos, 0, QString()},
        {"question Yes", 20, 0, 200, ModalResult::Yes, nullptr, reprocessados, 20,
         QStringLiteral("pkg_item_entrada.atualizar_distribuicao_financ(961, 0, 0, 15, 0)\n"
                        "pkg_item_entrada.atualizar_distribuicao_financ(962, 0, 0, 5, 0)")},
        {"a failure at the end", 20, 0, 200, ModalResult::Yes,
         "pkg_tributacao_entrada.gera_tributacao_item", intactos, 20, QString()},
        {"question No after the products changed", 20, 0, 300, ModalResult::No, nullptr, intactos,
         20, QString(), "300,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        if (c.failing)
            fail(c.failing);
        if (c.typedProducts)
            tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET descontos = %1, "
                                            "valor_total = 200 - %1 "
                                            "WHERE sequencial_nota_entrada = 1")
                                 .arg(c.descontos));
        listCompany(1);
        alter(1, {[&] {
                  if (c.answer)
                      dialogs().expectMessage(
                          MessageKind::Warning, *c.answer,
                          QStringLiteral("Existem tributações que foram alteradas manualmente, "
                                         "devido a essa alteração as tributações serão "
                                         "reprocessadas e as alterações manuais serão perdidas, "
                                         "deseja continuar?"));
                  if (c.typedProducts) {
                      retype(e->DBEdit7, QString::fromLatin1(c.typedProducts));
                      focus(e->DBMemo1);
                      dialogs().verifyAllShown();
                      EXPECT_EQ(e->DBEdit7->field()->asFloat(), 200.0);
                      EXPECT_EQ(e->DBEdit10->field()->asFloat(), 200.0 - c.descontos);
                      EXPECT_EQ(e->DBEdit8->field()->asFloat(), c.fieldAfter);
                      EXPECT_EQ(e->old_total_produtos, 200.0);
                      EXPECT_EQ(e->new_total_produtos, 200.0);
                      m_data->notaEntrada().cancel();
                      return;
                  }
                  // what the totals panel's exits hand over
                  e->DBEdit8->field()->setValue(c.descontos);
                  e->DBEdit7->field()->setValue(c.produtos);
                  e->old_descontos = 0;
                  e->new_descontos = c.descontos;
                  e->old_total_produtos = 200;
                  e->new_total_produtos = c.produtos;
                  if (c.failing)
                      EXPECT_THROW(e->RecalculaImpostoItens(), std::exception);
                  else
                      e->RecalculaImpostoItens();
                  EXPECT_EQ(e->DBEdit8->field()->asFloat(), c.fieldAfter);
                  EXPECT_EQ(e->old_descontos,
                            c.answer == ModalResult::Yes && !c.failing ? c.descontos : 0.0);
                  m_data->notaEntrada().cancel();
              }});
        EXPECT_EQ(value(QStringLiteral(
                            "SELECT string_agg(sequencial_item_entrada || ':' || concat_ws('/', "
                            "desconto_nota, base_calculo_icms, valor_icms_nfe, "
                            "tributacao_alterada_manual), ' ' ORDER BY sequencial_item_entrada) "
                            "FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1"))
                      .toString(),
                  c.items);
        EXPECT_EQ(calls(QStringLiteral("pkg_item_entrada.atualizar_distribuicao_financ")), c.calls);
    }
}

// The classic "Processar" stores the typed document row with the new lines in one unit: an other
// tax typed in its editor and the line typed by hand survive; a regeneration made to fail leaves
// the stored row and the lines as they were, nothing pending on the session, and the typed row in
// edit for the next save.
TEST_F(Tributacao, TheClassicProcessarStoresTheDocumentWithItsLines)
{
    const QString antes = QStringLiteral("A/1/1102/999.00|M/2/1102/10.00");
    const auto observacao = [this] {
        return value(QStringLiteral("SELECT coalesce(observacoes, '-') FROM "
                                    "norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1"))
            .toString();
    };
    const struct
    {
        const char *name;
        bool failing;
        QString lines;
        QString stored;
    } cases[] = {
        {"regenerated", false,
         QStringLiteral("A/1/1102/200.00|A/2/1102/0.00|A/3/1102/0.00|A/4/1102/0.00|"
                        "M/2/1102/10.00|M/9/1102/50.00"),
         QStringLiteral("processada")},
        {"the regeneration fails", true, antes, QStringLiteral("-")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) +
                         QStringLiteral("UPDATE norva_mat.nota_entrada SET observacoes = NULL "
                                        "WHERE sequencial_nota_entrada = 1;"));
        std::vector<Step> steps;
        if (!c.failing)
            steps = {[this] { click(rooms().b_add_tributacao); },
                     [this] {
                         retype(outra()->DBEdit4, QStringLiteral("9"));
                         retype(outra()->DBEdit1, QStringLiteral("50"));
                         click(outraEditor()->B_Grava);
                     }};
        steps.push_back([&] {
            retype(rooms().DBMemo1, QStringLiteral("processada"));
            if (c.failing) {
                fail("pkg_tributacao_entrada.gera_tributacao_item");
                dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                        QStringLiteral("Tributação indisponível"));
            }
            click(rooms().b_gera_tributacao);
            dialogs().verifyAllShown();
            // seen from another connection, and nothing left open on the session's
            EXPECT_EQ(lines(), c.lines);
            EXPECT_EQ(observacao(), c.stored);
            EXPECT_FALSE(m_db->inTransaction());
            EXPECT_EQ(rooms().documento()->state(), db::DataSetState::Edit);
            EXPECT_EQ(rooms().DBMemo1->field()->asString(), QStringLiteral("processada"));
            m_data->notaEntrada().cancel();
            m_data->notaEntrada().cancelUpdates();
        });
        onTaxes(std::move(steps), browse::Generation::Classic);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(observacao(), c.stored);
    }
}

// An other tax typed in the classic header's editor is written without an origin, so it is a
// typed line by the column's default: the regeneration of a later classic item post keeps it.
TEST_F(Tributacao, ATypedOtherTaxSurvivesTheClassicItemPost)
{
    tests::adminExec(QStringLiteral("INSERT INTO norva_mat.estoque (codigo_material, "
                                    "codigo_almoxarifado, ativo) VALUES (571, 71, 1), "
                                    "(572, 71, 1) ON CONFLICT DO NOTHING"));
    acceptItemTaxes();
    const auto outras = [this] {
        return value(
                   QStringLiteral("SELECT coalesce(string_agg(concat_ws('/', "
                                  "coalesce(origem, 'null'), codigo_tipo_imposto, "
                                  "base_calculo), '|'), '-') FROM norva_mat.tributacao_entrada "
                                  "WHERE sequencial_nota_entrada = 1 AND codigo_tipo_imposto = 9"))
            .toString();
    };
    onTaxes({[this] { click(rooms().b_add_tributacao); },
             [this] {
                 retype(outra()->DBEdit4, QStringLiteral("9"));
                 retype(outra()->DBEdit1, QStringLiteral("50"));
                 click(outraEditor()->B_Grava);
             }},
            browse::Generation::Classic);
    ASSERT_EQ(outras(), QStringLiteral("M/9/50.00"));

    tests::adminExec(QStringLiteral("TRUNCATE norva.chamada_pacote"));
    ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1));
    m_header->disableExistingDocumentControls();
    m_header->selectItemsTab();
    modifyClassicItem(961, [this] {
        retype(classic->itemEditor()->DBEdit13, QStringLiteral("8"));
        typeItemTaxes(*classic->Q_Item_Entrada);
        classic->Q_Item_Entrada->fieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS"))
            .setAsString(QStringLiteral("72"));
        click(classic->itemEditor()->editor()->B_Grava);
    });
    EXPECT_EQ(calls(QStringLiteral("pkg_tributacao_entrada.gera_tributacao_item")),
              QStringLiteral("pkg_tributacao_entrada.gera_tributacao_item(1)"));
    EXPECT_EQ(outras(), QStringLiteral("M/9/50.00"));
    // 961 now 8 x 15
    EXPECT_EQ(lines(), QStringLiteral("A/1/1102/170.00|A/2/1102/120.00|A/3/1102/120.00|"
                                      "A/4/1102/120.00|A/11/1102/120.00|M/2/1102/10.00|"
                                      "M/9/1102/50.00"));
}

// The classic tax-line actions by the items tab: while it is shown a generated line cannot be
// deleted; while it is hidden the lines can, and the tab's change generates the items from the
// orders, and with no line both "Adiciona" and "Exclui" are offered. A denied ("R") document is
// read-only: its grid offers neither and its lines stay.
TEST_F(Tributacao, TheClassicTaxLineButtonsFollowTheItemsTabAndTheSituation)
{
    const QString semLinhas =
        QStringLiteral("DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = "
                       "1; DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;");
    const struct
    {
        const char *name;
        QString rows;
        bool itemsTab;
        int line; // the current line, 0 for none
        bool adiciona, exclui;
        QString itemsGenerated;
    } cases[] = {
        {"items tab, generated line", QString(), true, 9001, true, false, QString()},
        {"items tab, typed line", QString(), true, 9002, true, true, QString()},
        {"no items tab, generated line", QString(), false, 9001, true, true,
         QStringLiteral("pkg_item_entrada.gera_item_entrada(1)")},
        {"no items tab, no line", semLinhas, false, 0, true, true, QString()},
        {"denied, typed line",
         QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = 'R' WHERE "
                        "sequencial_nota_entrada = 1;"),
         true, 9002, false, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + c.rows);
        const QString antes = lines();
        listCompany(1, browse::Generation::Classic);
        alter(1, {[&] {
                  rooms().TabSheetItens->setTabVisible(c.itemsTab);
                  clickTab(rooms().TabSheetImpostos);
                  EXPECT_EQ(calls(QStringLiteral("pkg_item_entrada.gera_item_entrada")),
                            c.itemsGenerated);
                  if (c.line != 0)
                      ASSERT_TRUE(rooms().Q_Grid_Tributacao->locate(
                          QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA"), c.line));
                  else
                      ASSERT_TRUE(rooms().Q_Grid_Tributacao->isEmpty());
                  // the tab change hides the button column: the grid's pop-up runs the buttons
                  // while their own flags allow it
                  const bool grade = rooms().grd_Tributacao->isEnabled();
                  EXPECT_EQ(grade && rooms().MenuItem1->isEnabled() &&
                                ui::ownEnabled(rooms().b_adiciona_tributacao),
                            c.adiciona);
                  EXPECT_EQ(grade && rooms().MenuItem11->isEnabled() &&
                                ui::ownEnabled(rooms().b_exclui_tributacao),
                            c.exclui);
                  if (!c.exclui && grade) {
                      click(rooms().MenuItem11);
                      dialogs().verifyAllShown();
                      EXPECT_EQ(lines(), antes);
                  }
                  rooms().TabSheetItens->setTabVisible(true);
              }});
        EXPECT_EQ(lines(), antes);
    }
}

// "Exclui" of an other tax follows the line's origin and the document's situation: a cancelled,
// closed or denied document (and one awaiting analysis, where it exists) keeps its lines.
TEST_P(TributacaoOf, AnOtherTaxIsDeletedOnlyOnAnEditableDocument)
{
    const struct
    {
        const char *name;
        const char *situacao;
        const char *origem;
        bool modifica, exclui;
        bool unifiedOnly;
    } cases[] = {
        {"typed, open", "A", "M", true, true, false},
        {"generated, open", "A", "A", false, false, false},
        {"typed, cancelled", "C", "M", true, false, false},
        {"typed, denied", "R", "M", true, false, false},
        {"typed, awaiting analysis", "O", "M", true, false, true},
    };
    for (const auto &c : cases) {
        if (c.unifiedOnly && GetParam() == browse::Generation::Classic)
            continue;
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QString::fromUtf8(kFixture) +
            QStringLiteral("INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_"
                           "entrada, sequencial_nota_entrada, codigo_tipo_imposto, "
                           "codigo_tipo_tributacao, codigo_natureza_operacao, base_calculo, "
                           "origem) VALUES (9005, 1, 9, 1, 1102, 30, '%1');"
                           "UPDATE norva_mat.nota_entrada SET situacao = '%2' WHERE "
                           "sequencial_nota_entrada = 1;")
                .arg(QLatin1String(c.origem), QLatin1String(c.situacao)));
        onTaxes({[&] {
            ASSERT_TRUE(
                rooms().Q_Outra_Tributacao->locate(QStringLiteral("CODIGO_TIPO_IMPOSTO"), 9));
            EXPECT_EQ(ui::ownEnabled(rooms().b_modifica_tributacao), c.modifica);
            EXPECT_EQ(ui::ownEnabled(rooms().b_del_tributacao), c.exclui);
        }});
    }
}

// --- the tax-line editor -------------------------------------------------------------------

// The fixed observations of CFOP 1102: exempt ICMS of company 1, other ICMS of every company,
// exempt IPI of company 2 only.
const char *const kObservacoes = R"SQL(
DELETE FROM norva_mat.observacao_imposto;
INSERT INTO norva_mat.observacao_imposto (id_observacao_imposto, sequencial_natureza_operacao,
       codigo_tipo_imposto, codigo_tipo_tributacao, codigo_empresa, observacao)
VALUES (6501, 1102, 1, 2, 1, 'Isento na empresa um'), (6502, 1102, 1, 3, NULL, 'Outras em todas'),
       (6503, 1102, 2, 2, 2, 'IPI isento na empresa dois');
)SQL";

class TaxLineEditorOf : public TributacaoOf
{
protected:
    void SetUp() override
    {
        TributacaoOf::SetUp();
        tests::adminExec(QString::fromUtf8(kObservacoes));
    }
    subforms::TributacaoEditor *editor()
    {
        return dynamic_cast<subforms::TributacaoEditor *>(rooms().subForms()->tributacao());
    }
    /// Document 1 (a freight document when frete) on the tax tab, "Adiciona" of the tax grid's
    /// pop-up picked, then the steps inside the editor.
    void add(bool frete, std::vector<Step> steps)
    {
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET frete = %1 "
                                        "WHERE sequencial_categoria_entrada = 1")
                             .arg(frete ? 1 : 0));
        // the tab change hides the buttons beside the grid: the grid's pop-up runs them
        steps.insert(steps.begin(), [this] {
            chooseFromPopup(rooms().grd_Tributacao->tableView()->viewport(),
                            QStringLiteral("Adiciona"), rowCenter());
        });
        onTaxes(std::move(steps));
    }
    /// The button of the choice's item, as the user sees it.
    static QRadioButton *item(ui::RadioGroup *group, const char *caption)
    {
        for (QRadioButton *b : group->findChildren<QRadioButton *>())
            if (b->text() == QString::fromUtf8(caption))
                return b;
        ADD_FAILURE() << "no item " << caption;
        throw std::runtime_error("no item");
    }
    /// A click on the round mark (a radio button takes clicks on its mark and text only).
    static void choose(ui::RadioGroup *group, const char *caption)
    {
        QRadioButton *b = item(group, caption);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    /// What the editor lets the user touch, "1" or "0" for: base, tax type, taxation, rate, tax
    /// value, corresponding rate, observation; then the taxation's five items (none while the
    /// taxation is locked).
    QString enabled()
    {
        subforms::TributacaoEditor *f = editor();
        QString out;
        for (QWidget *w :
             std::initializer_list<QWidget *>{f->DBEdit1, f->rtipoimposto, f->cx, f->DBEdit2,
                                              f->DBEdit3, f->DBEdit4, f->DBEdit5})
            out += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        out += QLatin1Char(' ');
        for (const char *c :
             {"Tributado", "Isentas", "Outras", "Diferença", "Substituição Tributária"})
            out += item(f->cx, c)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    /// The choices' values, "tax/taxation".
    QString chosen()
    {
        return editor()->rtipoimposto->value() + QLatin1Char('/') + editor()->cx->value();
    }
    /// The lines typed by hand besides the fixture's, "tax/taxation/base/observation".
    QString typed()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(concat_ws('/', codigo_tipo_imposto, "
                         "codigo_tipo_tributacao, base_calculo, coalesce(observacoes, '-')), '|' "
                         "ORDER BY sequencial_tributacao_entrada), '-') FROM "
                         "norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1 AND "
                         "origem = 'M' AND sequencial_tributacao_entrada <> 9002"))
            .toString();
    }
};

// The tab change hides the buttons beside the tax grid: the grid's own pop-up adds a line through
// the editor and deletes a typed one after the question, picked with the mouse or by its key while
// the grid has the focus; on a denied document it does neither.
TEST_P(TaxLineEditorOf, TheTaxGridsPopUpAddsAndDeletesALine)
{
    const struct
    {
        const char *name;
        bool byKey;
    } cases[] = {{"picked", false}, {"by its key", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(kObservacoes));
        auto pick = [&](const char *caption, int key, Qt::KeyboardModifiers modifiers) {
            QTableView *t = rooms().grd_Tributacao->tableView();
            if (c.byKey) {
                focus(t);
                pressKey(t, key, modifiers);
            } else {
                chooseFromPopup(t->viewport(), QString::fromUtf8(caption), rowCenter());
            }
        };
        onTaxes({[&] {
                     EXPECT_FALSE(rooms().Panel13->isVisible());
                     ui::PopupMenu *menu = ui::popupMenuOf(rooms().grd_Tributacao);
                     ASSERT_NE(menu, nullptr);
                     QStringList itens;
                     for (ui::MenuItem *m : menu->items())
                         itens << m->caption() + QLatin1Char(' ') + m->shortcut().toString();
                     EXPECT_EQ(itens.join(QLatin1Char('|')),
                               QStringLiteral("Adiciona Ins|Exclui Ctrl+Del"));
                     pick("Adiciona", Qt::Key_Insert, Qt::NoModifier);
                 },
                 [this] {
                     subforms::TributacaoEditor *f = editor();
                     ASSERT_TRUE(f->isShowingModal());
                     choose(f->rtipoimposto, "IPI");
                     retype(f->DBEdit1, QStringLiteral("80"));
                     click(f->B_Grava);
                 },
                 [&] {
                     EXPECT_FALSE(editor()->isVisible());
                     EXPECT_EQ(typed(), QStringLiteral("2/2/80.00/-"));
                     ASSERT_TRUE(
                         rooms().Q_Grid_Tributacao->locate(QStringLiteral("BASE_CALCULO"), 80));
                     dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                             QStringLiteral("Deseja excluir registro?"));
                     pick("Exclui", Qt::Key_Delete, Qt::ControlModifier);
                     dialogs().verifyAllShown();
                     EXPECT_EQ(typed(), QStringLiteral("-"));
                 }});
        EXPECT_EQ(lines(), QStringLiteral("A/1/1102/999.00|M/2/1102/10.00"));
    }
    // a denied document is read-only: its pop-up neither opens the editor nor deletes
    tests::adminExec(QString::fromUtf8(kFixture) +
                     QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = 'R' WHERE "
                                    "sequencial_nota_entrada = 1;"));
    onTaxes({[this] {
        ASSERT_TRUE(rooms().Q_Grid_Tributacao->locate(
            QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA"), 9002));
        QWidget *grade = rooms().grd_Tributacao->tableView()->viewport();
        chooseFromPopup(grade, QStringLiteral("Exclui"), rowCenter());
        chooseFromPopup(grade, QStringLiteral("Adiciona"), rowCenter());
        EXPECT_FALSE(editor()->isVisible());
        dialogs().verifyAllShown();
    }});
    EXPECT_EQ(lines(), QStringLiteral("A/1/1102/999.00|M/2/1102/10.00"));
}

// A new line opens on ICMS; on a goods document it is open to typing on "Isentas" (only "Isentas"
// and "Outras" choosable, rate and tax value locked in the menu colour); on a freight document it
// keeps "Tributado" with only the observation open. Saved as it stands, it is stored typed by hand
// with the observation its types find.
TEST_P(TaxLineEditorOf, ANewLineOpensByTheDocumentsKind)
{
    const struct
    {
        const char *name;
        bool frete;
        QString chosen, enabled;
        int baseColor;
        QString stored;
    } cases[] = {
        {"goods", false, QStringLiteral("1/2"), QStringLiteral("1110011 01100"), ui::clWindow,
         QStringLiteral("1/2/0.00/Isento na empresa um")},
        {"freight", true, QStringLiteral("1/1"), QStringLiteral("0000001 00000"), ui::clMenu,
         QStringLiteral("1/1/0.00/-")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(kObservacoes));
        add(c.frete, {[&] {
                          subforms::TributacaoEditor *f = editor();
                          ASSERT_TRUE(f->isShowingModal());
                          EXPECT_EQ(f->caption(),
                                    QStringLiteral("Nota Entrada Tributação Detalhe "));
                          EXPECT_TRUE(f->PnlTributacao->isVisible());
                          EXPECT_EQ(chosen(), c.chosen);
                          EXPECT_EQ(enabled(), c.enabled);
                          EXPECT_EQ(ui::control(f->DBEdit1)->color(), c.baseColor);
                          EXPECT_EQ(ui::control(f->DBEdit2)->color(), ui::clMenu);
                          EXPECT_EQ(ui::control(f->DBEdit3)->color(), ui::clMenu);
                          if (!c.frete) {
                              EXPECT_EQ(f->focusWidget(), f->DBEdit1);
                              if (GetParam() == browse::Generation::Unified)
                                  expectLooksLike(f, QStringLiteral("invoice/header"),
                                                  QStringLiteral("tax_line_editor"));
                              ui::test::expectLaidOut(f, f->objectName());
                          }
                          click(f->B_Grava);
                      },
                      [this] { EXPECT_FALSE(editor()->isVisible()); }});
        EXPECT_EQ(typed(), c.stored);
    }
}

// On a new line the taxation follows the user's clicks among "Isentas" and "Outras" only, and a
// change of the tax type puts it back on "Isentas".
TEST_P(TaxLineEditorOf, TheTaxTypeResetsTheTaxationAndOnlyTwoKindsAreChoosable)
{
    const struct
    {
        ui::RadioGroup *subforms::TributacaoEditor::*group;
        const char *item;
        const char *chosen;
    } clicks[] = {
        {&subforms::TributacaoEditor::cx, "Outras", "1/3"},
        {&subforms::TributacaoEditor::rtipoimposto, "IPI", "2/2"},
        {&subforms::TributacaoEditor::cx, "Tributado", "2/2"},
        {&subforms::TributacaoEditor::cx, "Diferença", "2/2"},
        {&subforms::TributacaoEditor::cx, "Substituição Tributária", "2/2"},
        {&subforms::TributacaoEditor::cx, "Outras", "2/3"},
        {&subforms::TributacaoEditor::rtipoimposto, "ICMS", "1/2"},
        {&subforms::TributacaoEditor::rtipoimposto, "IPI", "2/2"},
    };
    add(false, {[&] {
            subforms::TributacaoEditor *f = editor();
            for (const auto &k : clicks) {
                SCOPED_TRACE(k.item);
                choose(f->*k.group, k.item);
                EXPECT_EQ(chosen(), QString::fromUtf8(k.chosen));
                EXPECT_EQ(enabled(), QStringLiteral("1110011 01100"));
            }
            retype(f->DBEdit1, QStringLiteral("80,5"));
            click(f->B_Grava);
        }});
    // no IPI observation of company 1
    EXPECT_EQ(typed(), QStringLiteral("2/2/80.50/-"));
}

// Leaving the taxation choice of a new line replaces the observation with the fixed one of the
// nature, the types and the company: the company's own row, the row of every company, or none. A
// nature text that is no number finds none and says nothing (the save refuses it).
TEST_P(TaxLineEditorOf, LeavingTheTaxationFillsTheObservation)
{
    const struct
    {
        const char *name;
        QString natureza;
        const char *tipo, *tributacao;
        QString observacao;
        QString stored;
    } cases[] = {
        {"the company's", QStringLiteral("1102"), "ICMS", "Isentas",
         QStringLiteral("Isento na empresa um"), QStringLiteral("1/2/10.00/Isento na empresa um")},
        {"every company's", QStringLiteral("1102"), "ICMS", "Outras",
         QStringLiteral("Outras em todas"), QStringLiteral("1/3/10.00/Outras em todas")},
        {"another company's only", QStringLiteral("1102"), "IPI", "Isentas", QString(),
         QStringLiteral("2/2/10.00/-")},
        {"a nature that is no number", QStringLiteral("11o2"), "ICMS", "Isentas", QString(),
         QStringLiteral("-")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(kObservacoes));
        add(false, {[&] {
                rooms().Edit1->setText(c.natureza);
                subforms::TributacaoEditor *f = editor();
                retype(f->DBEdit1, QStringLiteral("10"));
                typeInto(f->DBEdit5, QStringLiteral("digitada"));
                choose(f->rtipoimposto, c.tipo);
                choose(f->cx, c.tributacao);
                EXPECT_TRUE(item(f->cx, c.tributacao)->hasFocus());
                pressKey(item(f->cx, c.tributacao), Qt::Key_Tab);
                EXPECT_TRUE(f->DBEdit4->hasFocus());
                EXPECT_EQ(rooms()
                              .Q_Grid_Tributacao->fieldByName(QStringLiteral("OBSERVACOES"))
                              .asString(),
                          c.observacao);
                dialogs().verifyAllShown();
                if (c.stored == QLatin1String("-")) {
                    dialogs().expectMessage(
                        MessageKind::Confirmation, ModalResult::No,
                        QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                    click(f->B_Sair);
                    return;
                }
                click(f->B_Grava);
            }});
        EXPECT_EQ(typed(), c.stored);
    }
}

// Leaving the editor's panel saves the line and closes the editor.
TEST_P(TaxLineEditorOf, LeavingThePanelSavesAndCloses)
{
    add(false, {[&] {
                    subforms::TributacaoEditor *f = editor();
                    retype(f->DBEdit1, QStringLiteral("25"));
                    focus(f);
                },
                [this] { EXPECT_FALSE(editor()->isVisible()); }});
    EXPECT_EQ(typed(), QStringLiteral("1/2/25.00/Isento na empresa um"));
}

// "&Novo" on a freight document stores the line, opens the next with the tax-type choice enabled
// and every other input but the observation locked.
TEST_P(TaxLineEditorOf, NovoOnAFreightDocumentKeepsTheTaxTypeOpen)
{
    add(true, {[&] {
            subforms::TributacaoEditor *f = editor();
            click(f->B_Novo);
            EXPECT_TRUE(f->isShowingModal());
            EXPECT_EQ(rooms().Q_Grid_Tributacao->state(), db::DataSetState::Insert);
            EXPECT_EQ(chosen(), QStringLiteral("1/1"));
            EXPECT_EQ(enabled(), QStringLiteral("0100001 00000"));
            EXPECT_EQ(typed(), QStringLiteral("1/1/0.00/-"));
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            click(f->B_Sair);
        }});
    EXPECT_EQ(typed(), QStringLiteral("1/1/0.00/-"));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, TributacaoOf,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

INSTANTIATE_TEST_SUITE_P(BothGenerations, TaxLineEditorOf,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

// --- the classic header's recomputation --------------------------------------------------------

// Three items of 100.00 on a classic document of 300.00; item 961 has two cost-object rows and a
// retained ST, 962 one row.
const char *const kTresItens = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0, data_sistema_custo_ne = NULL, codigo_pais_empresa = 55;
UPDATE norva_mat.nota_entrada SET importada = 0, total_produtos = 300, descontos = 0, despesas_acessorias = 0,
       valor_servico = 0, valor_total = 300 WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET nota_transferencia_icms = 0 WHERE sequencial_categoria_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (571, 'Boi gordo'), (572, 'Vaca magra'),
       (573, 'Novilha') ON CONFLICT (codigo_material) DO UPDATE SET nome = EXCLUDED.nome;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (71, 1, 'Central') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1), ('090', 'Outras', 3)
    ON CONFLICT (codigo_situacao_tributaria) DO UPDATE SET codigo_tipo_tributacao = EXCLUDED.codigo_tipo_tributacao;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, codigo_natureza_operacao, codigo_situacao_tributaria, quantidade_und,
       valor_unitario_item, valor_mercadoria, valor_total, base_calculo_icms, icms, valor_icms_nfe,
       desconto_nota, acrescimo_nota, despesas_acessorias, tributacao_alterada_manual, valor_icms_st_retido)
VALUES (961, 1, 571, 71, 1102, '000', 10, 10, 100, 100, 100, 12, 12, 0, 0, 0, 0, 5),
       (962, 1, 572, 71, 1102, '000', 10, 10, 100, 100, 100, 12, 12, 0, 0, 0, 0, 0),
       (963, 1, 573, 71, 1102, '000', 10, 10, 100, 100, 100, 12, 12, 0, 0, 0, 0, 0);
INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, sequencial_nota_entrada,
       codigo_material, codigo_almoxarifado, valor)
VALUES (1, 1, 571, 71, 60), (2, 1, 571, 71, 40), (3, 1, 572, 71, 100);
TRUNCATE norva.chamada_pacote, norva.falha_pacote;
)SQL";

class TributacaoClassic : public Tributacao
{
protected:
    /// The items of document 1 as "key:discount share/expenses share/base/ICMS value/by hand".
    QString items()
    {
        return value(QStringLiteral(
                         "SELECT string_agg(sequencial_item_entrada || ':' || concat_ws('/', "
                         "desconto_nota, despesas_acessorias, base_calculo_icms, valor_icms_nfe, "
                         "tributacao_alterada_manual), ' ' ORDER BY sequencial_item_entrada) "
                         "FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1"))
            .toString();
    }
    /// The cost-object rows of document 1 as "id:value".
    QString costObjects()
    {
        return value(
                   QStringLiteral("SELECT string_agg(id_objeto_custo_item_entrada || ':' || "
                                  "valor, ' ' ORDER BY 1) FROM norva_mat.objeto_custo_item_entrada "
                                  "WHERE sequencial_nota_entrada = 1"))
            .toString();
    }
};

// A value typed into the classic totals and left recomputes every item's shares and ICMS in one
// unit: nothing without a discount or expenses, a refusal of expenses without products, the
// hand-changed question, the remainder of 10.00 over three items of 100.00 on one item and its
// last cost-object row only (the retained ST left out), a transfer's deferred item, and a
// failure midway that changes nothing and leaves the accepted values where they were.
TEST_F(TributacaoClassic, TheTypedTotalsRecomputeTheItemsInOneUnit)
{
    const QString intactos = QStringLiteral("961:0.00/0.00/100.00/12.00/0 962:0.00/0.00/100.00/"
                                            "12.00/0 963:0.00/0.00/100.00/12.00/0");
    const QString rateados = QStringLiteral("961:3.34/0.00/96.67/11.60/0 962:3.33/0.00/96.67/"
                                            "11.60/0 963:3.33/0.00/96.67/11.60/0");
    const QString custoIntacto = QStringLiteral("1:60.00 2:40.00 3:100.00");
    const QString custoCorrigido = QStringLiteral("1:60.00 2:36.66 3:100.00");
    const QString manual =
        QStringLiteral("Existem tributações que foram alteradas manualmente, devido a essa "
                       "alteração as tributações serão reprocessadas e as alterações manuais "
                       "serão perdidas, deseja continuar?");
    const struct
    {
        const char *name;
        const char *sql;
        ui::DBEdit *header::HeaderControls::*edit;
        const char *typed;
        std::optional<std::tuple<MessageKind, ModalResult, QString>> message;
        QString items;
        QString costs;
        double fieldAfter;
        double oldAfter;
        int distributions;
    } cases[] = {
        {"products 1000 to 1200 without discount or expenses",
         "UPDATE norva_mat.nota_entrada SET total_produtos = 1000, valor_total = 1000 "
         "WHERE sequencial_nota_entrada = 1",
         &header::HeaderControls::DBEdit7, "1200,00", std::nullopt, intactos, custoIntacto, 1200,
         1000, 0},
        {"expenses without products",
         "UPDATE norva_mat.nota_entrada SET total_produtos = 0, valor_total = 0 "
         "WHERE sequencial_nota_entrada = 1",
         &header::HeaderControls::DBEdit9, "10,00",
         std::tuple{MessageKind::Error, ModalResult::Ok,
                    QStringLiteral("Para informar despesas acessórias o campo Valor Produtos deve "
                                   "ser maior que zero!")},
         intactos, custoIntacto, 10, 0, 0},
        {"a discount of 10.00", "", &header::HeaderControls::DBEdit8, "10,00", std::nullopt,
         rateados, custoCorrigido, 10, 10, 3},
        {"hand-changed, Yes",
         "UPDATE norva_mat.item_entrada SET tributacao_alterada_manual = 1 "
         "WHERE sequencial_item_entrada = 963",
         &header::HeaderControls::DBEdit8, "10,00",
         std::tuple{MessageKind::Warning, ModalResult::Yes, manual}, rateados, custoCorrigido, 10,
         10, 3},
        {"hand-changed, No",
         "UPDATE norva_mat.item_entrada SET tributacao_alterada_manual = 1 "
         "WHERE sequencial_item_entrada = 963",
         &header::HeaderControls::DBEdit8, "10,00",
         std::tuple{MessageKind::Warning, ModalResult::No, manual},
         QStringLiteral("961:0.00/0.00/100.00/12.00/0 962:0.00/0.00/100.00/12.00/0 "
                        "963:0.00/0.00/100.00/12.00/1"),
         custoIntacto, 0, 0, 0},
        {"items whose hand-changed mark is empty are left as they are",
         "UPDATE norva_mat.item_entrada SET tributacao_alterada_manual = NULL "
         "WHERE sequencial_nota_entrada = 1",
         &header::HeaderControls::DBEdit8, "10,00", std::nullopt,
         QStringLiteral("961:0.00/0.00/100.00/12.00 962:0.00/0.00/100.00/12.00 "
                        "963:0.00/0.00/100.00/12.00"),
         custoIntacto, 10, 0, 0},
        {"a transfer's deferred item",
         "UPDATE norva_mat.categoria_nota_entrada SET nota_transferencia_icms = 1 "
         "WHERE sequencial_categoria_entrada = 1;"
         "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '090' "
         "WHERE sequencial_item_entrada = 963",
         &header::HeaderControls::DBEdit8, "10,00", std::nullopt,
         // its ICMS kept on its base, not cleared as for a situation without ICMS
         QStringLiteral("961:3.34/0.00/96.67/11.60/0 962:3.33/0.00/96.67/11.60/0 "
                        "963:3.33/0.00/100.00/12.00/0"),
         custoCorrigido, 10, 10, 3},
        {"a failure midway",
         "INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES "
         "('pkg_item_entrada.atualizar_distribuicao_financ', 'Distribuição indisponível')",
         &header::HeaderControls::DBEdit8, "10,00",
         std::tuple{MessageKind::Error, ModalResult::Ok,
                    QStringLiteral("Distribuição indisponível")},
         intactos, custoIntacto, 10, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kTresItens) + QString::fromUtf8(c.sql));
        listCompany(1, browse::Generation::Classic);
        double field = -1;
        double old = -1;
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1));
        duringModal([this] { classic->AlteraRegistro(&m_data->notaEntrada()); }, {[&] {
                        if (c.message)
                            dialogs().expectMessage(std::get<0>(*c.message),
                                                    std::get<1>(*c.message),
                                                    std::get<2>(*c.message));
                        header::HeaderBase &h = *classic;
                        retype(h.*c.edit, QString::fromLatin1(c.typed));
                        focus(h.DBMemo1);
                        dialogs().verifyAllShown();
                        field = (h.*c.edit)->field()->asFloat();
                        old = c.edit == &header::HeaderControls::DBEdit7 ? h.old_total_produtos
                              : c.edit == &header::HeaderControls::DBEdit8
                                  ? h.old_descontos
                                  : h.old_despesas_acessorias;
                        classic->MainTable->cancel();
                        click(classic->B_Sair);
                    }});
        EXPECT_EQ(items(), c.items);
        EXPECT_EQ(costObjects(), c.costs);
        EXPECT_EQ(field, c.fieldAfter);
        EXPECT_EQ(old, c.oldAfter);
        EXPECT_EQ(calls(QStringLiteral("pkg_item_entrada.atualizar_distribuicao_financ"))
                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                      .size(),
                  c.distributions);
    }
}

} // namespace
} // namespace headertest

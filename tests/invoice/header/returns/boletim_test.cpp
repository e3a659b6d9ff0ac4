// The return occurrence reports of a return document, linked and unlinked through the group's
// buttons and the lookup as the user does; the document's row and the reports' links read back
// from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/header/returns/returnssql.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_application.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 of company 1 is a return of customer 20 (category 1 asks for reports), no emission
// date and no totals yet. Customer 21 is a branch of 20. Reports of company 1: 801 of the branch
// (product 1 in kilos twice at 1.50, 15.0075 + 15.00 rounded once to 30.01, then 14.25 and 5.00
// in units), 802 of the branch (100.00, its order
// paid by card), 803 of 20 without items; not offered: 804 excluded, 805 linked elsewhere, 806 of
// company 2.
const char *const kBoletins = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0, inicio_nova_dev_financeira = NULL;
UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 1, devolucao = 1,
       imprime_nota_devolucao = 0 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.nota_entrada SET codigo_fornecedor = NULL, codigo_cliente = 20, data_emissao = NULL,
       total_produtos = 0, valor_total = 0, regra_financeira_devolucao = NULL, importada = 0
 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_ven.entidade WHERE id_entidade = 1121;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj)
VALUES (21, 1121, 'MERCADO O''HARA FILIAL', '1', '34567890000298');
DELETE FROM norva_fin.cliente WHERE codigo_cliente = 21;
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf, id_entidade, cgc_matriz)
VALUES (21, 'MERCADO O''HARA FILIAL', '34567890000298', 'SP', 1121, '34567890000117');
DELETE FROM norva_fin.especie_cobranca WHERE id_especie_cobranca IN (81, 82);
INSERT INTO norva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo)
VALUES (81, 'Boleto', 'BL'), (82, 'Cartão', 'CT');
DELETE FROM norva_ven.pedido WHERE sequencial_pedido IN (8801, 8802, 8803);
INSERT INTO norva_ven.pedido (sequencial_pedido, codigo_empresa, id_especie_cobranca)
VALUES (8801, 1, 81), (8802, 1, 82), (8803, 1, 81);
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida IN (8901, 8902, 8903);
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, sequencial_pedido)
VALUES (8901, 1, 5501, 8801), (8902, 1, 5502, 8802), (8903, 1, 5503, 8803);
TRUNCATE norva_ven.boletim_ocorrencia_dev, norva_ven.boletim_ocorrencia_dev_item;
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, data, sequencial_pedido,
       codigo_cliente, codigo_empresa, gera_recepcao_fisica, operacao, sequencial_nota_entrada, nota_entrada)
VALUES (801, DATE '2026-03-01', 8801, 21, 1, 1, 'I', NULL, 0),
       (802, DATE '2026-03-02', 8802, 21, 1, 1, 'P', NULL, 0),
       (803, DATE '2026-03-03', 8803, 20, 1, 1, 'I', NULL, 0),
       (804, DATE '2026-03-04', 8801, 21, 1, 1, 'R', NULL, 0),
       (805, DATE '2026-03-05', 8801, 21, 1, 1, 'I', 2, 1),
       (806, DATE '2026-03-06', 8801, 21, 2, 1, 'I', NULL, 0);
INSERT INTO norva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev,
       sequencial_produto, codigo_unidade_medida, peso, quantidade, valor_unitario)
VALUES (8011, 801, 1, 'KG', 10.005, 99, 1.5), (8012, 801, 1, NULL, 10, 99, 1.5),
       (8013, 801, 2, 'UN', 999, 2, 7.125), (8014, 801, 3, 'UN', 999, 1, 5),
       (8021, 802, 1, 'KG', 40, 1, 2.5),
       (8041, 804, 1, 'KG', 1, 1, 1), (8051, 805, 1, 'KG', 1, 1, 1), (8061, 806, 1, 'KG', 1, 1, 1);
)SQL";

class Boletins : public HeaderScreen, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kBoletins));
        if (!F_PesquisaGlobal5) {
            m_lookup.reset(ui::createForm<TF_PesquisaGlobal5>(nullptr));
            F_PesquisaGlobal5 = m_lookup.get();
        }
    }
    void TearDown() override
    {
        HeaderScreen::TearDown();
        m_lookup.reset();
    }
    /// The values of column of the lookup on screen, in its order.
    static QString offered(const char *column)
    {
        db::Query *q = F_PesquisaGlobal5->Query;
        QStringList values;
        for (q->first(); !q->eof(); q->next())
            values << q->fieldByName(QString::fromUtf8(column)).asString();
        return values.join(QLatin1Char(' '));
    }
    /// The header of the generation listed.
    header::HeaderRooms &h() { return rooms(); }
    QWidget *form() { return classic ? static_cast<QWidget *>(classic) : e; }
    /// "+" clicked and report chosen in the lookup (0: the lookup cancelled).
    std::vector<Step> link(int report)
    {
        return {[this] { click(h().SpeedButton8); },
                [report] {
                    ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                    if (report == 0) {
                        click(F_PesquisaGlobal5->B_Cancela);
                        return;
                    }
                    ASSERT_TRUE(
                        F_PesquisaGlobal5->Query->locate(QStringLiteral("Número"), double(report)));
                    click(F_PesquisaGlobal5->B_OK);
                }};
    }
    /// The stored links of the reports, "report:document/NOTA_ENTRADA" joined by " ".
    QString links()
    {
        return value(QStringLiteral(
                         "SELECT string_agg(id_boletim_ocorrencia_dev || ':' || "
                         "coalesce(CAST(sequencial_nota_entrada AS text), '-') || '/' || "
                         "nota_entrada, ' ' ORDER BY id_boletim_ocorrencia_dev) FROM "
                         "norva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev < 804"))
            .toString();
    }
    /// Customer, emission date (today or not), products total and total of document 1 as stored.
    QString stored1()
    {
        return value(QStringLiteral(
                         "SELECT concat_ws('/', codigo_cliente, CASE WHEN data_emissao = "
                         "current_date THEN 'hoje' ELSE coalesce(CAST(data_emissao AS text), "
                         "'-') END, total_produtos, valor_total) FROM norva_mat.nota_entrada "
                         "WHERE sequencial_nota_entrada = 1"))
            .toString();
    }
    /// Products total and total as the header's row holds them.
    QString totals()
    {
        return QString::number(h().campo("TOTAL_PRODUTOS").asFloat(), 'f', 2) + QLatin1Char('/') +
               QString::number(h().campo("VALOR_TOTAL").asFloat(), 'f', 2);
    }
    /// The reports the grid lists, "report:invoice" joined by " ".
    QString listed()
    {
        QStringList out;
        db::Query *q = h().Q_BO;
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")).asString() +
                       QLatin1Char(':') + q->fieldByName(QStringLiteral("NF")).asString();
        return out.join(QLatin1Char(' '));
    }
    std::unique_ptr<TF_PesquisaGlobal5> m_lookup;
};

// The lookup offers the free reports of the document's company, of its customer or of a branch of
// it; the first link fills the customer, today's server date and the products total (kilos by
// weight, the rest by quantity, each product line to cents) and saves the header; a second adds
// its total, its unlink subtracts it; the total always follows the products total.
TEST_P(Boletins, LinkingAndUnlinkingFollowTheReportsTotals)
{
    listCompany(1, GetParam());
    std::vector<Step> steps = link(801);
    steps.front() = [this] {
        EXPECT_TRUE(h().GroupBox6->isVisibleTo(form()));
        ASSERT_TRUE(h().SpeedButton8->isEnabled());
        click(h().SpeedButton8);
    };
    steps.insert(steps.begin() + 1, [this] {
        EXPECT_EQ(offered("Número"), QStringLiteral("801 802 803"));
        EXPECT_EQ(offered("Efetuar Devolução Física"), QStringLiteral("Sim Sim Sim"));
    });
    // the lookup step above only looks: the next one chooses
    steps[1] = [this, choose = steps[2]] {
        EXPECT_EQ(offered("Número"), QStringLiteral("801 802 803"));
        choose();
    };
    steps.erase(steps.begin() + 2);
    steps.push_back([this] {
        EXPECT_EQ(stored1(), QStringLiteral("21/hoje/49.26/49.26"));
        EXPECT_EQ(links(), QStringLiteral("801:1/1 802:-/0 803:-/0"));
        EXPECT_EQ(listed(), QStringLiteral("801:5501"));
        EXPECT_EQ(totals(), QStringLiteral("49.26/49.26"));
    });
    for (Step &s : link(802))
        steps.push_back(s);
    steps.push_back([this] {
        EXPECT_EQ(links(), QStringLiteral("801:1/1 802:1/1 803:-/0"));
        EXPECT_EQ(listed(), QStringLiteral("801:5501 802:5502"));
        EXPECT_EQ(totals(), QStringLiteral("149.26/149.26"));
        // the totals taken again after each link save the document
        EXPECT_EQ(stored1(), QStringLiteral("21/hoje/149.26/149.26"));
        ASSERT_TRUE(h().Q_BO->locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), 802.0));
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                QStringLiteral("Deseja excluir o registro selecionado?"));
        click(h().SpeedButton9);
        dialogs().verifyAllShown();
        EXPECT_EQ(links(), QStringLiteral("801:1/1 802:-/0 803:-/0"));
        EXPECT_EQ(listed(), QStringLiteral("801:5501"));
        EXPECT_EQ(totals(), QStringLiteral("49.26/49.26"));
        // No keeps the link
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                QStringLiteral("Deseja excluir o registro selecionado?"));
        click(h().SpeedButton9);
        EXPECT_EQ(links(), QStringLiteral("801:1/1 802:-/0 803:-/0"));
        m_data->notaEntrada().cancel();
    });
    alter(1, steps);
}

// A report without items is refused before anything is written; a cancelled lookup writes
// nothing either.
TEST_P(Boletins, AReportWithoutItemsIsRefused)
{
    listCompany(1, GetParam());
    std::vector<Step> steps = link(803);
    steps.insert(steps.begin() + 1, [] {});
    steps[1] = [this, choose = steps[2]] {
        dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                QStringLiteral("Não foram encontrados itens para este B.O. "
                                               "selecionado ! Favor verificar este B.O. "));
        choose();
    };
    steps.erase(steps.begin() + 2);
    for (Step &s : link(0))
        steps.push_back(s);
    steps.push_back([this] {
        dialogs().verifyAllShown();
        EXPECT_EQ(links(), QStringLiteral("801:-/0 802:-/0 803:-/0"));
        EXPECT_EQ(stored1(), QStringLiteral("20/-/0.00/0.00"));
        EXPECT_EQ(listed(), QString());
        m_data->notaEntrada().cancel();
    });
    alter(1, steps);
}

// NOTA_ENTRADA follows the link only for a category that does not print return notes.
TEST_P(Boletins, TheReportsMarkFollowsTheCategory)
{
    const struct
    {
        int imprime;
        const char *linked, *unlinked;
    } cases[] = {{0, "801:1/1", "801:-/0"}, {1, "801:1/0", "801:-/0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.imprime);
        tests::adminExec(QString::fromUtf8(kBoletins) +
                         QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "imprime_nota_devolucao = %1 WHERE "
                                        "sequencial_categoria_entrada = 1")
                             .arg(c.imprime));
        listCompany(1, GetParam());
        std::vector<Step> steps = link(801);
        steps.push_back([&] {
            EXPECT_TRUE(links().startsWith(QLatin1String(c.linked))) << links().toStdString();
            // a report linked by hand elsewhere is marked: the unlink clears it only where the
            // category keeps the mark
            tests::adminExec(QStringLiteral("UPDATE norva_ven.boletim_ocorrencia_dev SET "
                                            "nota_entrada = 1 WHERE id_boletim_ocorrencia_dev = "
                                            "801 AND %1 = 0")
                                 .arg(c.imprime));
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                    QStringLiteral("Deseja excluir o registro selecionado?"));
            click(h().SpeedButton9);
            EXPECT_TRUE(links().startsWith(QLatin1String(c.unlinked))) << links().toStdString();
            m_data->notaEntrada().cancel();
        });
        alter(1, steps);
    }
}

// A report of a card-paid order fixes the rule to refund and locks it; with reports linked and
// the rule group shown, the close is refused until a rule is chosen.
TEST_P(Boletins, ACardOrderFixesTheRefundAndTheCloseWaitsForARule)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva.config_norva SET inicio_nova_dev_financeira = DATE '2000-01-01'"));
    listCompany(1, GetParam());
    std::vector<Step> steps = link(801);
    steps.push_back([this] {
        EXPECT_TRUE(h().GRB_RegraFinanceira->isVisibleTo(h().GroupBox6));
        EXPECT_TRUE(h().cxDB_RegraFinanceira->isEnabled());
        EXPECT_TRUE(h().campo("REGRA_FINANCEIRA_DEVOLUCAO").isNull());
        dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                QStringLiteral("Atenção! Para continuar escolha a Regra "
                                               "Financeira na aba Dados!"));
        click(h().b_conferir_nota);
        dialogs().verifyAllShown();
        EXPECT_EQ(stored(), QStringLiteral("A"));
    });
    for (Step &s : link(802))
        steps.push_back(s);
    steps.push_back([this] {
        EXPECT_EQ(h().campo("REGRA_FINANCEIRA_DEVOLUCAO").asString(), QStringLiteral("R"));
        EXPECT_EQ(h().cxDB_RegraFinanceira->itemIndex(), 0);
        EXPECT_FALSE(h().cxDB_RegraFinanceira->isEnabled());
        // the last card report unlinked frees the rule again
        ASSERT_TRUE(h().Q_BO->locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), 802.0));
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                QStringLiteral("Deseja excluir o registro selecionado?"));
        click(h().SpeedButton9);
        dialogs().verifyAllShown();
        EXPECT_EQ(listed(), QStringLiteral("801:5501"));
        EXPECT_TRUE(h().cxDB_RegraFinanceira->isEnabled());
        m_data->notaEntrada().cancel();
    });
    alter(1, steps);
}

// A link that fails leaves the report free and the document's totals as they were, the error
// named with its prefix.
TEST_P(Boletins, AFailingLinkIsPutBack)
{
    listCompany(1, GetParam());
    std::vector<Step> steps = link(801);
    steps.insert(steps.begin(), [] {
        failWrites(QStringLiteral("norva_ven.boletim_ocorrencia_dev"),
                   QStringLiteral("Boletim bloqueado"));
    });
    steps.back() = [this, choose = steps.back()] {
        dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                QStringLiteral("Problemas ao adicionar o B.O.! Boletim bloqueado"));
        choose();
    };
    steps.push_back([this] {
        dialogs().verifyAllShown();
        stopFailingWrites();
        EXPECT_EQ(links(), QStringLiteral("801:-/0 802:-/0 803:-/0"));
        EXPECT_EQ(totals(), QStringLiteral("0.00/0.00"));
        // the totals taken again after the link save the document with them
        EXPECT_EQ(stored1(), QStringLiteral("21/hoje/0.00/0.00"));
        EXPECT_EQ(listed(), QString());
        m_data->notaEntrada().cancel();
    });
    alter(1, steps);
}

// "Adiciona" as the user clicks it: the first report gives the customer, the issue date when
// there is none and the totals, and the header is stored before the report is linked (the link
// reads the stored customer); a report without items warns and the totals are taken again all
// the same (the classic header stores them before the total follows the products); an imported
// document keeps its totals on the classic header; the classic header rounds each product, price
// and unit group to cents, the unified each product and price.
TEST_P(Boletins, AdicionaAsTheUserClicksIt)
{
    const bool classica = GetParam() == browse::Generation::Classic;
    const struct
    {
        const char *name;
        const char *setup;
        int report;
        bool warns;
        const char *unified, *classic;
        const char *links;
    } cases[] = {
        {"first report", "", 801, false, "21/hoje/49.26/49.26 49.26/49.26 21",
         "21/hoje/49.26/49.26 49.26/49.26 21", "801:1/1 802:-/0 803:-/0"},
        {"issue date kept",
         "UPDATE norva_mat.nota_entrada SET data_emissao = DATE '2026-01-05' WHERE "
         "sequencial_nota_entrada = 1;",
         801, false, "21/2026-01-05 00:00:00/49.26/49.26 49.26/49.26 21",
         "21/2026-01-05 00:00:00/49.26/49.26 49.26/49.26 21", "801:1/1 802:-/0 803:-/0"},
        {"no items",
         "UPDATE norva_mat.nota_entrada SET total_produtos = 10 WHERE sequencial_nota_entrada = "
         "1;",
         803, true, "20/-/10.00/10.00 10.00/10.00 -", "20/-/10.00/0.00 10.00/10.00 -",
         "801:-/0 802:-/0 803:-/0"},
        {"imported",
         "UPDATE norva_mat.nota_entrada SET importada = 1, total_produtos = 7, valor_total = 7 "
         "WHERE sequencial_nota_entrada = 1;",
         801, false, "21/hoje/49.26/49.26 49.26/49.26 21", "20/-/7.00/7.00 7.00/7.00 20",
         "801:1/1 802:-/0 803:-/0"},
        // product 4 at 0.333 once by weight, once by quantity: 0.333 twice
        {"kilos beside pieces",
         "INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, data, "
         "sequencial_pedido, codigo_cliente, codigo_empresa, gera_recepcao_fisica, operacao, "
         "nota_entrada) VALUES (807, DATE '2026-03-07', 8801, 20, 1, 0, 'I', 0);"
         "INSERT INTO norva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, "
         "id_boletim_ocorrencia_dev, sequencial_produto, codigo_unidade_medida, peso, quantidade, "
         "valor_unitario) VALUES (8071, 807, 4, 'KG', 1, 9, 0.333), (8072, 807, 4, 'UN', 9, 1, "
         "0.333);",
         807, false, "20/hoje/0.67/0.67 0.67/0.67 20", "20/hoje/0.66/0.66 0.66/0.66 20",
         "801:-/0 802:-/0 803:-/0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // the link notes the customer stored when it runs
        tests::adminExec(QString::fromUtf8(kBoletins) + QString::fromUtf8(c.setup) +
                         QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION norva.teste_cliente_no_vinculo() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.sequencial_nota_entrada IS NOT NULL THEN
        NEW.codigo_motivo_devolucao_venda := (SELECT codigo_cliente FROM norva_mat.nota_entrada
                                               WHERE sequencial_nota_entrada = NEW.sequencial_nota_entrada);
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER teste_cliente_no_vinculo BEFORE UPDATE ON norva_ven.boletim_ocorrencia_dev
    FOR EACH ROW EXECUTE FUNCTION norva.teste_cliente_no_vinculo();
)SQL"));
        listCompany(1, GetParam());
        std::vector<Step> steps = link(c.report);
        if (c.warns)
            steps.back() = [this, choose = steps.back()] {
                dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                        QStringLiteral("Não foram encontrados itens para este "
                                                       "B.O. selecionado ! Favor verificar este "
                                                       "B.O. "));
                choose();
            };
        QString depois;
        steps.push_back([&] {
            dialogs().verifyAllShown();
            depois = stored1() + QLatin1Char(' ') + totals() + QLatin1Char(' ') +
                     value(QStringLiteral("SELECT coalesce(CAST(codigo_motivo_devolucao_venda AS "
                                          "text), '-') FROM norva_ven.boletim_ocorrencia_dev "
                                          "WHERE id_boletim_ocorrencia_dev = %1")
                               .arg(c.report))
                         .toString();
            EXPECT_EQ(links(), QString::fromUtf8(c.links));
            m_data->notaEntrada().cancel();
        });
        alter(1, steps);
        tests::adminExec(QStringLiteral("DROP TRIGGER teste_cliente_no_vinculo ON "
                                        "norva_ven.boletim_ocorrencia_dev"));
        EXPECT_EQ(depois, QString::fromUtf8(classica ? c.classic : c.unified));
    }
}

// An unlink that fails keeps the report linked and the document's totals, the error named with
// its prefix.
TEST_P(Boletins, AFailingUnlinkIsPutBack)
{
    listCompany(1, GetParam());
    std::vector<Step> steps = link(801);
    steps.push_back([this] {
        failWrites(QStringLiteral("norva_ven.boletim_ocorrencia_dev"),
                   QStringLiteral("Boletim bloqueado"));
        dialogs()
            .expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                           QStringLiteral("Deseja excluir o registro selecionado?"))
            .expectMessage(MessageKind::Error, ModalResult::Ok,
                           QStringLiteral("Problemas ao excluir o B.O.! Boletim bloqueado"));
        click(h().SpeedButton9);
        dialogs().verifyAllShown();
        stopFailingWrites();
        EXPECT_EQ(links(), QStringLiteral("801:1/1 802:-/0 803:-/0"));
        EXPECT_EQ(totals(), QStringLiteral("49.26/49.26"));
        m_data->notaEntrada().cancel();
    });
    alter(1, steps);
}

class BoletinsClassic : public Boletins
{
};

// The classic list's pop-up offers "Adiciona" (Insert) and "Exclui" (Ctrl+Del), "Modifica"
// hidden; "Exclui" with two or more rows selected asks nothing and unlinks nothing.
TEST_F(BoletinsClassic, SeveralSelectedRowsAreNotUnlinked)
{
    listCompany(1, browse::Generation::Classic);
    std::vector<Step> steps = link(801);
    for (Step &s : link(802))
        steps.push_back(s);
    steps.push_back([this] {
        ui::DBGrid *lista = classic->DBGrid10;
        ASSERT_EQ(lista->objectName(), QStringLiteral("DBGrid10"));
        QStringList menu;
        for (ui::MenuItem *item : classic->PopupBoletim->items())
            menu << item->caption() + QLatin1Char(':') +
                        (item->isVisible() ? item->shortcut().toString() : QStringLiteral("-"));
        EXPECT_EQ(menu.join(QLatin1Char(' ')),
                  QStringLiteral("Adiciona:Ins Modifica:- Exclui:Ctrl+Del"));
        const auto linha = [lista](int row, Qt::KeyboardModifiers keys) {
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, keys,
                              lista->visualRect(lista->model()->index(row, 1)).center());
        };
        linha(0, {});
        linha(1, Qt::ControlModifier);
        ASSERT_EQ(lista->selectedRowCount(), 2);
        click(classic->SpeedButton9);
        dialogs().verifyAllShown();
        EXPECT_EQ(links(), QStringLiteral("801:1/1 802:1/1 803:-/0"));
        EXPECT_EQ(totals(), QStringLiteral("149.26/149.26"));
        // one row selected: the pop-up's Ctrl+Del asks and unlinks it
        linha(1, {});
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                QStringLiteral("Deseja excluir o registro selecionado?"));
        pressKey(lista, Qt::Key_Delete, Qt::ControlModifier);
        dialogs().verifyAllShown();
        EXPECT_EQ(links(), QStringLiteral("801:1/1 802:-/0 803:-/0"));
        EXPECT_EQ(totals(), QStringLiteral("49.26/49.26"));
        m_data->notaEntrada().cancel();
    });
    alter(1, steps);
}

// A report linked to a live document is refused with that document's number; one linked to a
// cancelled document, or free, passes.
TEST_F(BoletinsClassic, AReportOfAnotherLiveDocumentIsRefused)
{
    listCompany(1, browse::Generation::Classic);
    const QString numero =
        value(QStringLiteral("SELECT nota_entrada FROM norva_mat.nota_entrada WHERE "
                             "sequencial_nota_entrada = 2"))
            .toString();
    alter(1, {[&] {
              dialogs().expectMessage(
                  MessageKind::Warning, ModalResult::Ok,
                  QStringLiteral("Este B.O. já está cadastrado para a Nota Fiscal de Nº ") +
                      numero +
                      QStringLiteral(". Verifique esta Nota Fiscal ou selecione um novo B.O. !"));
              EXPECT_THROW(classic->PesquisaBO(805), db::Abort);
              dialogs().verifyAllShown();
              EXPECT_NO_THROW(classic->PesquisaBO(801));
              tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = 'C' "
                                              "WHERE sequencial_nota_entrada = 2"));
              EXPECT_NO_THROW(classic->PesquisaBO(805));
              m_data->notaEntrada().cancel();
          }});
}

// On an X server, where the header takes its focus back only after the lookup has closed: a
// report chosen while the products value "Total Produtos" has the focus moves it to the service
// value; from another edit the focus stays where it was.
TEST_F(BoletinsClassic, AChosenReportMovesTheFocusOnXServer)
{
    NORVA_SKIP_WITHOUT_X_SERVER();
    const struct
    {
        const char *name;
        ui::DBEdit *header::HeaderControls::*focused, *header::HeaderControls::*after;
    } cases[] = {
        {"products value", &header::HeaderControls::DBEdit7, &header::HeaderControls::DBEdit29},
        {"discounts", &header::HeaderControls::DBEdit8, &header::HeaderControls::DBEdit8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kBoletins));
        listCompany(1, browse::Generation::Classic);
        header::HeaderControls &h = *classic;
        std::vector<Step> steps = link(801);
        steps.front() = [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(classic));
            ui::DBEdit *edit = h.*c.focused;
            xClick(edit, edit->rect().center());
            ASSERT_TRUE(edit->hasFocus());
            click(classic->SpeedButton8);
        };
        steps.back() = [choose = steps.back()] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(F_PesquisaGlobal5));
            choose();
        };
        steps.push_back([&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(classic));
            EXPECT_EQ(links(), QStringLiteral("801:1/1 802:-/0 803:-/0"));
            EXPECT_EQ(QApplication::focusWidget(), h.*c.after);
            m_data->notaEntrada().cancel();
        });
        alter(1, steps);
    }
}

INSTANTIATE_TEST_SUITE_P(BothHeaders, Boletins,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest

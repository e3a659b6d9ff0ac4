// The item's cost distribution page as the user meets it in both headers: the totals of the item
// the editor shows (its own lines, the document's discount shared only while no item carries
// one), and the lines made from a distribution table, read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>

#include <platform/db/column.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (products 1000, a discount of 100) distributes every item. Items 9101 (warehouse 7)
// and 9102 (warehouse 8) are of one material 9102; 9103 is another material. Item 9102 has a line
// of 50. Table 9100 shares a third and two thirds; table 9101 has no items.
const char *const kDistribuicaoFixture = R"SQL(
DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_item_entrada BETWEEN 9100 AND 9149;
UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1, controle_patrimonial = 0
 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.nota_entrada SET total_produtos = 1000, valor_servico = 0, descontos = 100
 WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (9102, 'Sal grosso', 'KG', 'N'), (9103, 'Arame', 'KG', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET utiliza_lote_validade = 'N';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7, 1, 'Currais'), (8, 1, 'Depósito') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, valor_total, despesas_acessorias, valor_frete, valor_desconto_item,
       codigo_natureza_operacao, codigo_situacao_tributaria, situacao_tributaria_ipi,
       situacao_tributaria_pis)
VALUES (9101, 1, 9102, 7, 6, 6, 6, 100, 600, 600, 10, 5, 0, 1102, '000', '49', '72'),
       (9102, 1, 9102, 8, 3, 3, 3, 100, 300, 300, 0, 0, 0, 1102, '000', '49', '72'),
       (9103, 1, 9103, 7, 1, 1, 1, 100, 100, 100, 0, 0, 0, 1102, '000', '49', '72');
INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, sequencial_nota_entrada,
       codigo_material, codigo_almoxarifado, valor)
VALUES (9101, 1, 9102, 8, 50);
DELETE FROM norva_ger.tabela_rateio_item WHERE id_tabela_rateio BETWEEN 9100 AND 9149;
DELETE FROM norva_ger.tabela_rateio WHERE id_tabela_rateio BETWEEN 9100 AND 9149;
INSERT INTO norva_ger.tabela_rateio VALUES (9100, 'Abate e desossa'), (9101, 'Vazia');
INSERT INTO norva_ger.tabela_rateio_item VALUES (9100, 9100, 500, 61, 33.3333), (9101, 9100, 510, 62, 66.6667);
)SQL";

class Distribuicao : public headertest::HeaderScreen,
                     public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kDistribuicaoFixture));
        acceptItemTaxes();
    }
    void TearDown() override
    {
        HeaderScreen::TearDown();
        // the category distributes no item for the tests after these
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 0 "
            "WHERE sequencial_categoria_entrada = 1"));
    }

    bool classico() const { return GetParam() == browse::Generation::Classic; }
    items::ItemEditor *editor() const
    {
        return classico() ? static_cast<items::ItemEditor *>(F_Nota_Entrada_Detalhe_Item)
                          : F_Nota_Entrada_Detalhe_Item_Novo;
    }

    using InItem = std::function<void(items::ItemEditor &)>;

    /// "Modifica" on the item of document 1 in the header of the generation; inside runs in the
    /// item editor, which is then left with the row discarded.
    void inItem(double item, const InItem &inside)
    {
        listCompany(1, GetParam());
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
        TF_DetailGrid2 *header = classico() ? static_cast<TF_DetailGrid2 *>(classic) : e;
        db::Query &q = classico() ? *classic->Q_Item_Entrada : *e->Q_Item_Entrada;
        std::vector<Step> steps{
            [&] {
                clickTab(classico() ? classic->TabSheetItens : e->TabSheetItens);
                ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), item));
                click(classico() ? classic->b_modifica_item : e->b_modifica_item);
            },
            [&] {
                items::ItemEditor *f = editor();
                ASSERT_TRUE(f && f->isShowingModal());
                showAndActivate(f);
                inside(*f);
            },
            [&] {
                if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
                    q.cancel();
                q.cancelUpdates();
                click(editor()->B_Sair);
            },
            [&] {
                if (editor()->isShowingModal())
                    closeModalForms();
                if (header->isShowingModal())
                    click(header->B_Sair);
            }};
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        duringModal([&] { header->AlteraRegistro(&m_data->notaEntrada()); }, steps);
    }

    /// The item's stored lines as "warehouse/commitment/value" in key order.
    QString lines()
    {
        return value(
                   QStringLiteral("SELECT coalesce(string_agg(concat_ws('/', codigo_almoxarifado, "
                                  "coalesce(CAST(codigo_empenho AS text), '-'), valor), ' ' ORDER "
                                  "BY codigo_almoxarifado, id_objeto_custo_item_entrada), '') "
                                  "FROM norva_mat.objeto_custo_item_entrada WHERE "
                                  "sequencial_nota_entrada = 1"))
            .toString();
    }
};

// The totals the page reads for the item shown: its own lines only (the other warehouse's line of
// the same material is not its), the document's discount in proportion of its merchandise while
// no item carries a discount of its own.
TEST_P(Distribuicao, TotalsAreTheItemsOwn)
{
    const struct
    {
        const char *caso;
        const char *sql;
        double item, distribuido, aDistribuir;
    } casos[] = {
        {"no discount",
         "UPDATE norva_mat.nota_entrada SET descontos = 0 WHERE sequencial_nota_entrada = 1", 9101,
         0, 615},
        {"document discount shared", "", 9101, 0, 555},
        {"another item's discount",
         "UPDATE norva_mat.item_entrada SET valor_desconto_item = 1 WHERE "
         "sequencial_item_entrada = 9103",
         9101, 0, 615},
        {"the other warehouse's own line", "", 9102, 50, 220},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        tests::adminExec(QString::fromUtf8(kDistribuicaoFixture) + QString::fromUtf8(c.sql));
        inItem(c.item, [&](items::ItemEditor &f) {
            clickTab(f.TabSheet2);
            ASSERT_EQ(f.Q_Total_Custo->recordCount(), 1);
            EXPECT_DOUBLE_EQ(db::column(*f.Q_Total_Custo, "VALOR_DISTRIBUIDO").asFloat(),
                             c.distribuido);
            EXPECT_DOUBLE_EQ(db::column(*f.Q_Total_Custo, "A_DISTRIBUIR").asFloat(), c.aDistribuir);
        });
    }
}

// The table bar: a table id that is no whole number is refused before anything is asked; No
// writes nothing; a table the procedure refuses leaves no line; Yes writes the item's lines,
// a third and two thirds of the base of the item as its save stored it (545), the rest on the
// last.
TEST_P(Distribuicao, LinesFromADistributionTable)
{
    const QString pergunta =
        QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ");
    inItem(9101, [&](items::ItemEditor &f) {
        clickTab(f.TabSheet2);
        // the table's id typed over what the edit held, then the focus moved on
        auto tabela = [&f](const QString &id) {
            focus(f.Edit2);
            QTest::keyClick(f.Edit2, Qt::Key_A, Qt::ControlModifier);
            typeInto(f.Edit2, id);
            focus(f.cxGridDistribuicao->tableView());
        };
        tabela(QStringLiteral("9x"));
        dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                QStringLiteral("Tabela de rateio inválida!"));
        click(f.SpeedButton2);
        EXPECT_EQ(lines(), QStringLiteral("8/-/50.00"));

        tabela(QStringLiteral("9100"));
        EXPECT_EQ(f.Label29->caption(), QStringLiteral("Abate e desossa"));
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                pergunta + QStringLiteral("Abate e desossa?"));
        click(f.SpeedButton2);
        EXPECT_EQ(lines(), QStringLiteral("8/-/50.00"));

        tabela(QStringLiteral("9101"));
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                pergunta + QStringLiteral("Vazia?"));
        dialogs().expectMessage(
            MessageKind::Error, ModalResult::Ok,
            QStringLiteral("Tabela de rateio 9101 não encontrada ou sem itens."));
        click(f.SpeedButton2);
        EXPECT_EQ(lines(), QStringLiteral("8/-/50.00"));

        tabela(QStringLiteral("9100"));
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                pergunta + QStringLiteral("Abate e desossa?"));
        click(f.SpeedButton2);
        EXPECT_EQ(lines(), QStringLiteral("7/500/181.67 7/510/363.33 8/-/50.00"));
        EXPECT_EQ(f.Q_Objeto_Custo_Empenho->recordCount(), 2);
    });
    dialogs().verifyAllShown();
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Distribuicao,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         headertest::generationName);

} // namespace

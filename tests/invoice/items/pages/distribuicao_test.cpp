// The item's cost distribution page as the user meets it in both headers: the totals of the item
// the editor shows (its own lines, the document's discount shared only while no item carries
// one), "Adiciona" and its refusals, a line deleted (one without commitment, one a trip expense
// made), and the lines made from a distribution table, read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h>

#include <platform/db/column.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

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
VALUES (7, 1, 'Currais'), (8, 1, 'Galpão') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
DELETE FROM norva_mat.estoque WHERE codigo_material IN (9102, 9103);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (9102, 7, 1), (9102, 8, 1), (9103, 7, 1);
DELETE FROM norva_ven.item_recepcao_produto WHERE id_recepcao_produto = 9100;
DELETE FROM norva_ven.recepcao_produto WHERE id_recepcao_produto = 9100;
DELETE FROM norva_fis.cte_viagem_despesa WHERE id_cte_viagem_despesa BETWEEN 9100 AND 9149;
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

    /// The page's button of that caption, as the user finds it.
    static ui::SpeedButton *botao(items::ItemEditor &f, const char *caption)
    {
        for (ui::SpeedButton *b : f.TabSheet2->findChildren<ui::SpeedButton *>())
            if (b->isVisibleTo(f.TabSheet2) && b->caption().trimmed() == QLatin1String(caption))
                return b;
        ADD_FAILURE() << "no button " << caption;
        throw std::runtime_error("no button");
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

// "Adiciona": a warehouse that is not the material's is refused and "Aplicação Direta" cleared; an
// item with nothing left and something distributed refuses a new line; a warehouse that differs
// from the reception's is refused; otherwise the line editor opens on a new line of what is left
// to distribute (0 when nothing is and nothing was distributed). Nothing is written.
TEST_P(Distribuicao, AddingALine)
{
    const QString emitida =
        value(QStringLiteral("SELECT to_char(data_emissao, 'DD/MM/YYYY') FROM "
                             "norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1"))
            .toString();
    const struct
    {
        const char *caso;
        const char *sql;
        double item;
        MessageKind tipo;
        QString mensagem;  // the refusal, or empty when the line editor opens
        const char *valor; // the new line's value the editor shows
        bool aplicacaoDireta;
    } casos[] = {
        {"a warehouse not of the material",
         "DELETE FROM norva_mat.estoque WHERE codigo_material = 9102 AND codigo_almoxarifado = 7",
         9101, MessageKind::Error,
         QStringLiteral("ATENÇÃO: O almoxarifado 7 não pertence a empresa 1, ou não pertence ao "
                        "material 9102! Por favor, verifique! "),
         "", false},
        {"nothing left, something distributed",
         "UPDATE norva_mat.objeto_custo_item_entrada SET valor = 270 WHERE "
         "id_objeto_custo_item_entrada = 9101",
         9102, MessageKind::Warning, QStringLiteral("Não há mais Saldo a ser Distribuído!!!"), "",
         true},
        {"a warehouse other than the reception's",
         "INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, "
         "id_entidade, numero_nota_entrada, serie) VALUES (9100, 1, 1110, 120, '1'); "
         "INSERT INTO norva_ven.item_recepcao_produto (id_item_recepcao_produto, "
         "id_recepcao_produto, codigo_almoxarifado, quantidade) VALUES (9100, 9100, 8, 10)",
         9101, MessageKind::Error,
         QStringLiteral("O Almoxarifado: 7 - Currais está Divergente do Almoxarifado 8 - Galpão "
                        "Informado nos Itens da Nota: 120 Série: 1 Emitida Dia: %1 Por Favor, "
                        "Verifique o Almoxarifado!")
             .arg(emitida),
         "", true},
        // what is left of the base of the item as its save stored it
        {"what is left", "", 9101, MessageKind::Information, QString(), "545,00", true},
        {"nothing distributed and a base of 0",
         "UPDATE norva_mat.item_entrada SET valor_unitario_item = 0, valor_mercadoria = 0, "
         "valor_total = 0 WHERE sequencial_item_entrada = 9103",
         9103, MessageKind::Information, QString(), "0,00", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        tests::adminExec(QString::fromUtf8(kDistribuicaoFixture) +
                         QStringLiteral("UPDATE norva_mat.item_entrada SET aplicacao_direta = 1 "
                                        "WHERE sequencial_item_entrada BETWEEN 9100 AND 9149;") +
                         QString::fromUtf8(c.sql));
        const QString antes = lines();
        inItem(c.item, [&](items::ItemEditor &f) {
            clickTab(f.TabSheet2);
            ui::SpeedButton *adiciona = botao(f, "Adiciona");
            if (!c.mensagem.isEmpty()) {
                dialogs().expectMessage(c.tipo, ModalResult::Ok, c.mensagem);
                click(adiciona);
                EXPECT_FALSE(f.F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe->isShowingModal());
            } else {
                auto *linha = f.F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe;
                bool aberta = false;
                duringModal([&] { click(adiciona); },
                            {[&] {
                                 aberta = linha->isShowingModal();
                                 ASSERT_TRUE(aberta);
                                 EXPECT_EQ(f.Q_Objeto_Custo_Empenho->state(),
                                           db::DataSetState::Insert);
                                 EXPECT_EQ(linha->DBEdit3->text(), QString::fromLatin1(c.valor));
                             },
                             [&] {
                                 f.Q_Objeto_Custo_Empenho->cancel();
                                 click(linha->B_Sair);
                             }});
                EXPECT_TRUE(aberta);
            }
            EXPECT_EQ(f.findChild<ui::DBCheckBox *>(QStringLiteral("cbTipoAplicacao"))->isChecked(),
                      c.aplicacaoDireta);
        });
        EXPECT_EQ(lines(), antes);
        dialogs().verifyAllShown();
    }
}

// Trip expense 9100, paid by item 9102's line.
const char *const kDespesaDaLinha =
    "INSERT INTO norva_fis.cte_viagem_despesa (id_cte_viagem_despesa, id_cte_viagem, "
    "despesa_valor, id_objeto_custo_item_entrada) VALUES (9100, 9100, 50, 9101)";

// "Exclui" on a listed line: one without commitment, and one a trip expense made, whose expense
// is paid by no line again.
TEST_P(Distribuicao, DeletingALine)
{
    const struct
    {
        const char *caso;
        const char *sql;
    } casos[] = {
        {"a line without commitment", ""},
        {"a line made from a trip expense", kDespesaDaLinha},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        tests::adminExec(QString::fromUtf8(kDistribuicaoFixture) + QString::fromUtf8(c.sql));
        inItem(9102, [&](items::ItemEditor &f) {
            clickTab(f.TabSheet2);
            EXPECT_EQ(f.cxGridDistribuicao->tableView()->model()->rowCount(), 1);
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                    QStringLiteral("Deseja excluir registro?"));
            click(botao(f, "Exclui"));
            EXPECT_EQ(f.Q_Objeto_Custo_Empenho->recordCount(), 0);
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(lines(), QString());
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_fis.cte_viagem_despesa WHERE "
                                       "id_cte_viagem_despesa BETWEEN 9100 AND 9149 AND "
                                       "id_objeto_custo_item_entrada IS NOT NULL"))
                      .toInt(),
                  0);
    }
}

// "Modifica" on a listed line: a line a trip expense made opens with its destination and value
// locked, any other line free; leaving changes neither the line nor the expense.
TEST_P(Distribuicao, ModifyingALineFromATripExpenseIsLocked)
{
    const struct
    {
        const char *caso;
        const char *sql;
        bool livre;
    } casos[] = {
        {"a line of its own", "", true},
        {"a line made from a trip expense", kDespesaDaLinha, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        tests::adminExec(QString::fromUtf8(kDistribuicaoFixture) + QString::fromUtf8(c.sql));
        const QString despesas = QStringLiteral(
            "SELECT count(*) FROM norva_fis.cte_viagem_despesa WHERE id_cte_viagem_despesa "
            "BETWEEN 9100 AND 9149 AND id_objeto_custo_item_entrada = 9101");
        bool aberta = false;
        inItem(9102, [&](items::ItemEditor &f) {
            clickTab(f.TabSheet2);
            auto *linha = f.F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe;
            duringModal(
                [&] { click(botao(f, "Modifica")); },
                {[&] {
                     aberta = linha->isShowingModal();
                     ASSERT_TRUE(aberta);
                     EXPECT_EQ(linha->DBEdit3->text(), QStringLiteral("50,00"));
                     for (const char *caption : {"Valor", "Conta Contábil", "Objeto Custo"}) {
                         SCOPED_TRACE(caption);
                         QWidget *edit = fieldByCaption(linha, QString::fromUtf8(caption));
                         ASSERT_TRUE(edit);
                         EXPECT_EQ(edit->isEnabled(), c.livre);
                     }
                     EXPECT_EQ(linha->b_empenho->isEnabled(), c.livre);
                     EXPECT_EQ(linha->b_objeto_custo->isEnabled(), c.livre);
                 },
                 [&] {
                     if (f.Q_Objeto_Custo_Empenho->state() != db::DataSetState::Browse)
                         f.Q_Objeto_Custo_Empenho->cancel();
                     click(linha->B_Sair);
                 }});
        });
        dialogs().verifyAllShown();
        EXPECT_TRUE(aberta);
        EXPECT_EQ(lines(), QStringLiteral("8/-/50.00"));
        EXPECT_EQ(value(despesas).toInt(), c.livre ? 0 : 1);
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

// The page as the user sees it: the table bar above the grid with its sum, the buttons beside it;
// a line without commitment listed with its value.
TEST_P(Distribuicao, PageIsLaidOut)
{
    inItem(9102, [&](items::ItemEditor &f) {
        clickTab(f.TabSheet2);
        EXPECT_EQ(f.cxGridDistribuicao->tableView()->model()->rowCount(), 1);
        expectLaidOut(&f, f.objectName());
        if (!classico()) {
            const int flash = QApplication::cursorFlashTime();
            QApplication::setCursorFlashTime(0);
            expectLooksLike(f.TabSheet2, QStringLiteral("invoice/items"),
                            QStringLiteral("distribuicao_pagina"));
            QApplication::setCursorFlashTime(flash);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Distribuicao,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         headertest::generationName);

} // namespace

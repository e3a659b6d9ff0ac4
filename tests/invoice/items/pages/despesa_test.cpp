// The trip-expense dialog of the distribution page as the user meets it in both headers: the
// supplier's open expenses listed, ticked, searched and saved as the item's lines, each expense
// then paid by its line; a failure, or another user's distribution, leaves nothing written.
#include <tests/invoice/items/itemscreen.h>

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Despesa.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Despesa_sql.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>

#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridtableview.h>

#include <tests/db/preparedtexts.h>
#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (company 1, supplier 10) distributes every item; item 9580 is of material 9580 in
// warehouse 7. Supplier 10 has three open expenses on accounts of company 1 (9580: 100.00 on the
// fuel account, which has commitment 9580, truck 9580 and cost object 9580; 9581: 50.50 on the
// toll account, without commitment; 9582: 30.00 on the fuel account, truck 9581), one on an
// account of company 2, one without account and one a line pays already; supplier 11 has one.
const char *const kDespesaFixture = R"SQL(
DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_item_entrada BETWEEN 9575 AND 9599;
UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1, controle_patrimonial = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (9580, 'Frete e pedágio', 'KG', 'N') ON CONFLICT (codigo_material) DO UPDATE SET utiliza_lote_validade = 'N';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7, 1, 'Currais') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
DELETE FROM norva_mat.estoque WHERE codigo_material = 9580;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (9580, 7, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, valor_total, despesas_acessorias, valor_frete, valor_desconto_item,
       codigo_natureza_operacao, codigo_situacao_tributaria, situacao_tributaria_ipi, situacao_tributaria_pis)
VALUES (9580, 1, 9580, 7, 1, 1, 1, 500, 500, 500, 0, 0, 0, 1102, '000', '49', '72');
DELETE FROM norva_fis.cte_viagem_despesa WHERE id_cte_viagem_despesa BETWEEN 9575 AND 9599;
DELETE FROM norva_fis.conta_contabil WHERE codigo_conta_contabil BETWEEN 9575 AND 9599;
DELETE FROM norva_ger.empenho WHERE codigo_empenho BETWEEN 9575 AND 9599;
DELETE FROM norva_fis.bem WHERE id_bem BETWEEN 9575 AND 9599;
DELETE FROM norva_ger.objeto_custo WHERE codigo_objeto_custo BETWEEN 9575 AND 9599;
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao)
VALUES (9580, 1, 9580, 'COMBUSTÍVEIS'), (9581, 1, 9581, 'PEDÁGIOS'), (9582, 2, 9582, 'OUTRA EMPRESA');
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_conta_contabil)
VALUES (9580, 'COMBUSTÍVEIS', 1, 1, 9580);
INSERT INTO norva_fis.bem (id_bem, codigo_bem, codigo_empresa, descricao)
VALUES (9580, 9580, 1, 'CAMINHÃO TRUCK'), (9581, 9581, 1, 'CARRETA');
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES (9580, 'FROTA', 1);
INSERT INTO norva_fis.cte_viagem_despesa (id_cte_viagem_despesa, id_cte_viagem, codigo_fornecedor, id_bem,
       codigo_conta_contabil, codigo_objeto_custo, quantidade, despesa_valor, id_objeto_custo_item_entrada)
VALUES (9580, 9575, 10, 9580, 9580, 9580, 40, 100.00, NULL),
       (9581, 9575, 10, NULL, 9581, NULL, 0, 50.50, NULL),
       (9582, 9576, 10, 9581, 9580, NULL, 12, 30.00, NULL),
       (9583, 9576, 10, 9580, 9582, NULL, 1, 70.00, NULL),
       (9584, 9576, 10, 9580, NULL, NULL, 1, 80.00, NULL),
       (9585, 9576, 10, 9580, 9580, NULL, 1, 90.00, 9599),
       (9586, 9576, 11, 9580, 9580, NULL, 1, 60.00, NULL);
)SQL";

class Despesa : public itemstest::ItemScreen,
                public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kDespesaFixture));
        acceptItemTaxes();
    }
    void TearDown() override
    {
        HeaderScreen::TearDown();
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 0 "
            "WHERE sequencial_categoria_entrada = 1"));
    }

    /// The dialog of the generation while it is open.
    TF_Nota_Entrada_Detalhe_Item_Despesa_Novo *dialogo() const
    {
        return classico() ? F_Nota_Entrada_Detalhe_Item_Despesa
                          : F_Nota_Entrada_Detalhe_Item_Despesa_Novo;
    }

    bool classico() const { return GetParam() == browse::Generation::Classic; }

    /// "Modifica" on item 9580, inside run on its distribution page.
    void inItem(const std::function<void(items::ItemEditor &)> &inside)
    {
        ItemScreen::inItem(GetParam(), 9580, {[&](items::ItemEditor &f, db::Query &) {
                               clickTab(f.TabSheet2);
                               inside(f);
                           }});
    }

    using InDialog = std::function<void(TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &)>;

    /// "Despesa" on the item's distribution page, inside run in the dialog; the dialog is left
    /// by "&Sair" when inside did not close it. Then after runs in the item editor.
    void inDialog(items::ItemEditor &f, const InDialog &inside)
    {
        bool aberto = false;
        duringModal([&] { click(f.btnDespesa); },
                    {[&] {
                         TF_Nota_Entrada_Detalhe_Item_Despesa_Novo *d = dialogo();
                         aberto = d && d->isShowingModal();
                         ASSERT_TRUE(aberto);
                         showAndActivate(d);
                         inside(*d);
                     },
                     [&] {
                         if (dialogo() && dialogo()->isShowingModal())
                             click(dialogo()->B_Sair);
                     }});
        EXPECT_TRUE(aberto);
        EXPECT_EQ(dialogo(), nullptr); // released
    }

    /// The expenses the grid shows, in its order.
    static QString mostradas(TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d)
    {
        QStringList chaves;
        ui::GridTableView *g = d.cxGrid1DBTableView1;
        for (int p = 0; p < g->displayedRecordCount(); ++p)
            chaves << g->displayedValue(g->displayedRecordIndex(p),
                                        QStringLiteral("ID_CTE_VIAGEM_DESPESA"))
                          .toString();
        return chaves.join(QLatin1Char(' '));
    }
    /// The grid's row of an expense.
    static int linhaDe(TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d, int despesa)
    {
        ui::GridTableView *g = d.cxGrid1DBTableView1;
        for (int p = 0; p < g->displayedRecordCount(); ++p)
            if (g->displayedValue(g->displayedRecordIndex(p),
                                  QStringLiteral("ID_CTE_VIAGEM_DESPESA"))
                    .toInt() == despesa)
                return p;
        ADD_FAILURE() << "expense " << despesa << " not shown";
        throw std::runtime_error("not shown");
    }
    static void marca(TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d, int despesa)
    {
        clickCheckBox(d.cxGrid1DBTableView1->tableView(), linhaDe(d, despesa), 0);
    }
    static void pesquisa(TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d, int campo, int operador,
                         const QString &texto)
    {
        chooseItem(d.ComboCampo, campo);
        chooseItem(d.ComboBox2, operador);
        retype(d.edPesquisa, texto);
        click(d.btnLocalizar);
    }

    /// The item's stored lines as "commitment/value/asset/cost object/material/warehouse/fuel"
    /// in key order.
    QString linhas()
    {
        return value(
                   QStringLiteral(
                       "SELECT coalesce(string_agg(concat_ws('/', coalesce(CAST(codigo_empenho AS "
                       "text), '-'), valor, coalesce(CAST(id_bem AS text), '-'), "
                       "coalesce(CAST(codigo_objeto_custo AS text), '-'), codigo_material, "
                       "codigo_almoxarifado, quantidade_combustivel), ' ' ORDER BY "
                       "id_objeto_custo_item_entrada), '') FROM "
                       "norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 1"))
            .toString();
    }
    /// The expenses as "key:value:paid" ("paid" when a line of the item pays it).
    QString despesas()
    {
        return value(QStringLiteral(
                         "SELECT string_agg(concat(d.id_cte_viagem_despesa, ':', d.despesa_valor, "
                         "CASE WHEN l.id_objeto_custo_item_entrada IS NOT NULL THEN ':paga' END), "
                         "' ' ORDER BY d.id_cte_viagem_despesa) FROM norva_fis.cte_viagem_despesa "
                         "d LEFT JOIN norva_mat.objeto_custo_item_entrada l ON "
                         "l.id_objeto_custo_item_entrada = d.id_objeto_custo_item_entrada WHERE "
                         "d.id_cte_viagem_despesa BETWEEN 9580 AND 9582"))
            .toString();
    }
};

const QString kLivres = QStringLiteral("9580:100.00 9581:50.50 9582:30.00");

TEST(DespesaSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::despesasql::allTexts());
}

// The list holds the supplier's open expenses on accounts of the document's company; ticking
// 100.00 and 50.50 shows 150.50 in the label's format, unticking one updates it; "&Sair" writes
// nothing. The dialog is laid out whole.
TEST_P(Despesa, ListsTheSuppliersOpenExpensesAndTotalsTheTicked)
{
    inItem([&](items::ItemEditor &f) {
        inDialog(f, [&](TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d) {
            EXPECT_EQ(d.caption(), QStringLiteral("Distribuição Financiera de Despesa"));
            EXPECT_EQ(mostradas(d), QStringLiteral("9580 9581 9582"));
            EXPECT_EQ(d.ComboCampo->text(), QStringLiteral("Cód. Veiculo"));
            EXPECT_EQ(d.ComboBox2->text(), QStringLiteral("Contendo"));
            EXPECT_EQ(d.lblTotal->text(), QStringLiteral("0.000.000.000,00"));
            EXPECT_EQ(ui::test::elidedGridValues(&d), QStringList());
            expectLaidOut(&d, d.objectName());
            marca(d, 9580);
            marca(d, 9581);
            EXPECT_EQ(d.lblTotal->text(), QStringLiteral("00.000.150,50"));
            marca(d, 9580);
            EXPECT_EQ(d.lblTotal->text(), QStringLiteral("00.000.050,50"));
        });
    });
    EXPECT_EQ(linhas(), QString());
    EXPECT_EQ(despesas(), kLivres);
}

// "&Grava": each ticked expense becomes a line of the item (the commitment of its account, or
// none; its value as shown, an edited one too; its truck, cost object and quantity; the item's
// material and warehouse) and is paid by it; the expense keeps its own value. Nothing ticked
// writes nothing. The page lists the new lines afterwards.
TEST_P(Despesa, SavingMakesALinePerTickedExpense)
{
    const struct
    {
        const char *caso;
        std::vector<int> marcadas;
        const char *valor9581; // typed into "Valor Despesa" of 9581, or nothing
        QString linhas, despesas;
        int listadas;
    } casos[] = {
        {"nothing ticked", {}, nullptr, QString(), kLivres, 0},
        {"two ticked, one value edited",
         {9580, 9581},
         "40",
         QStringLiteral("9580/100.00/9580/9580/9580/7/40.0000 -/40.00/-/-/9580/7/0.0000"),
         QStringLiteral("9580:100.00:paga 9581:50.50:paga 9582:30.00"),
         2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        tests::adminExec(QString::fromUtf8(kDespesaFixture));
        inItem([&](items::ItemEditor &f) {
            inDialog(f, [&](TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d) {
                for (int despesa : c.marcadas)
                    marca(d, despesa);
                if (c.valor9581) {
                    QTableView *t = d.cxGrid1DBTableView1->tableView();
                    typeIntoCell(t, linhaDe(d, 9581), 8, QString::fromLatin1(c.valor9581));
                    pressKey(t, Qt::Key_Return);
                }
                click(d.btnGravar);
            });
            EXPECT_EQ(f.Q_Objeto_Custo_Empenho->recordCount(), c.listadas);
        });
        EXPECT_EQ(linhas(), c.linhas);
        EXPECT_EQ(despesas(), c.despesas);
    }
}

// Saved expenses are offered no more; deleting the line offers its expense again.
TEST_P(Despesa, ASavedExpenseIsOfferedAgainOnceItsLineIsDeleted)
{
    inItem([&](items::ItemEditor &f) {
        inDialog(f, [&](TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d) {
            marca(d, 9582);
            click(d.btnGravar);
        });
        inDialog(f, [&](TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d) {
            EXPECT_EQ(mostradas(d), QStringLiteral("9580 9581"));
        });
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                QStringLiteral("Deseja excluir registro?"));
        click(f.b_exc_obj_custo_empenho);
        inDialog(f, [&](TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d) {
            EXPECT_EQ(mostradas(d), QStringLiteral("9580 9581 9582"));
        });
    });
    dialogs().verifyAllShown();
    EXPECT_EQ(linhas(), QString());
    EXPECT_EQ(despesas(), kLivres);
}

// The search: the column chosen in "&Campo" by its place, the value bound (a quote is a plain
// character); a blank text shows all again; a text that is not a number for a number column is
// refused and the list stays. "Selecionar Todos" after a search ticks only the rows it left, and
// only they are saved.
TEST_P(Despesa, SearchingAndSelectingTheRowsShown)
{
    const struct
    {
        const char *caso;
        int campo, operador;
        const char *texto;
        const char *mostradas; // nullptr: refused, the list as it was
    } casos[] = {
        {"account description containing", 5, 0, "gios", "9581"},
        {"a quote is searched as typed", 5, 0, "x' OR '1'='1", ""},
        {"vehicle equal", 2, 3, " 9581 ", "9582"},
        {"value greater than", 8, 6, "40", "9580 9581"},
        {"trip beginning with", 1, 1, "957", "9580 9581 9582"},
        {"blank shows all", 5, 0, "  ", "9580 9581 9582"},
        {"not a number for the vehicle", 2, 0, "abc", nullptr},
    };
    inItem([&](items::ItemEditor &f) {
        inDialog(f, [&](TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d) {
            for (const auto &c : casos) {
                SCOPED_TRACE(c.caso);
                const QString antes = mostradas(d);
                if (!c.mostradas)
                    dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                            QStringLiteral("Valor Inválido!"));
                pesquisa(d, c.campo, c.operador, QString::fromUtf8(c.texto));
                EXPECT_EQ(mostradas(d), c.mostradas ? QString::fromLatin1(c.mostradas) : antes);
                dialogs().verifyAllShown();
            }
            // the refused text leaves the edit before the next search's choices
            retype(d.edPesquisa, QStringLiteral(" "));
            pesquisa(d, 4, 3, QStringLiteral("9580"));
            EXPECT_EQ(mostradas(d), QStringLiteral("9580 9582"));
            click(d.btnSelecionarTodos);
            EXPECT_EQ(d.lblTotal->text(), QStringLiteral("00.000.130,00"));
            click(d.btnInverterSelecao);
            EXPECT_EQ(d.lblTotal->text(), QStringLiteral("00.000.000,00"));
            click(d.btnSelecionarTodos);
            click(d.btnDesmarcarTodos);
            EXPECT_EQ(d.lblTotal->text(), QStringLiteral("00.000.000,00"));
            click(d.btnSelecionarTodos);
            click(d.btnGravar);
        });
    });
    EXPECT_EQ(despesas(), QStringLiteral("9580:100.00:paga 9581:50.50 9582:30.00:paga"));
}

// A failure midway (the expenses' link refused) leaves neither lines nor links and reaches the
// error dialog; another user who distributed a ticked expense meanwhile makes the save write
// nothing, with the message naming it.
TEST_P(Despesa, AFailedOrRacedSaveWritesNothing)
{
    const struct
    {
        const char *caso;
        std::function<void()> antes;
        QString mensagem;
        QString despesas;
    } casos[] = {
        {"the link refused",
         [] {
             failWrites(QStringLiteral("norva_fis.cte_viagem_despesa"),
                        QStringLiteral("Gravação recusada"));
         },
         QStringLiteral(".*Gravação recusada.*"), kLivres},
        {"another user distributed 9581",
         [] {
             std::unique_ptr<db::Database> outro = tests::openDatabase();
             outro->exec(QStringLiteral("UPDATE norva_fis.cte_viagem_despesa SET "
                                        "id_objeto_custo_item_entrada = 9598 WHERE "
                                        "id_cte_viagem_despesa = 9581"));
         },
         QStringLiteral("A despesa de viagem 9581 já foi distribuída. Nada foi gravado."),
         QStringLiteral("9580:100.00 9581:50.50 9582:30.00")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        tests::adminExec(QString::fromUtf8(kDespesaFixture));
        inItem([&](items::ItemEditor &f) {
            inDialog(f, [&](TF_Nota_Entrada_Detalhe_Item_Despesa_Novo &d) {
                marca(d, 9580);
                marca(d, 9581);
                c.antes();
                dialogs().expectMessageMatching(MessageKind::Error, ModalResult::Ok, c.mensagem);
                click(d.btnGravar);
            });
        });
        stopFailingWrites();
        dialogs().verifyAllShown();
        EXPECT_EQ(linhas(), QString());
        EXPECT_EQ(despesas(), c.despesas);
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Despesa,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         headertest::generationName);

} // namespace

// The batch page as the user works it in the item editor of both headers: the list and its total
// in the material's unit (a batch that also reaches the item by transfer counted once), the
// product choice of "Adiciona", the row it stores and the checks of every later post, a total
// above the item's quantity, the removal, and the pages of a closed or a returned document;
// checked in the database.
#include <tests/invoice/header/support/headerscreen.h>
#include <tests/invoice/items/itemscreen.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbtext.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QDate>

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Material 9350 (KG) has its base product M9350 and the bag M9351 of 20 KG; material 9352 only
// its base product S9352. Item 9350 (55 KG) has two bags (40 KG), its own batch 9351 of 10 KG that
// also reaches it by transfer, and batch 9352 of no item, transferred to it with 5 KG. Item 9353
// (10 KG of 9352) has batch 9360 of 4 KG.
const char *const kLoteFixture = R"SQL(
DELETE FROM norva_mat.lote_validade_transferencia WHERE sequencial_item_entrada BETWEEN 9350 AND 9399;
DELETE FROM norva_mat.lote_validade WHERE id_lote_validade BETWEEN 9350 AND 9399
    OR sequencial_item_entrada BETWEEN 9350 AND 9399;
DELETE FROM norva_mat.item_entrada WHERE sequencial_item_entrada BETWEEN 9350 AND 9399;
DELETE FROM norva_ven.produto WHERE sequencial_produto BETWEEN 9350 AND 9399;
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 0, nota_transferencia_icms = 0,
       ressarcimento_st = 0, objeto_custo_item_nota_entrada = 0, importacao = 0,
       controle_patrimonial = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('KG', 'QUILOGRAMA') ON CONFLICT (codigo_unidade_medida) DO NOTHING;
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('SC20', 'SACO 20 KG') ON CONFLICT (codigo_unidade_medida) DO UPDATE SET descricao = 'SACO 20 KG';
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (9350, 'Semente de milho', 'KG', 'S'), (9352, 'Semente de soja', 'KG', 'S')
    ON CONFLICT (codigo_material) DO UPDATE SET codigo_unidade_medida = 'KG', utiliza_lote_validade = 'S';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
DELETE FROM norva_mat.estoque WHERE codigo_material IN (9350, 9352);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (9350, 7, 1), (9352, 7, 1);
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, codigo_produto, descricao,
       codigo_unidade_medida, quantidade_caixa)
VALUES (9350, 9350, 'M9350', 'Milho', 'KG', 1), (9351, 9350, 'M9351', 'Milho saco 20', 'SC20', 20),
       (9352, 9352, 'S9352', 'Soja', 'KG', 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, codigo_natureza_operacao, codigo_situacao_tributaria,
       situacao_tributaria_ipi, situacao_tributaria_pis, codigo_unidade_medida)
VALUES (9350, 1, 9350, 7, 55, 55, 55, 1, 55, 1102, '000', '49', '72', 'KG'),
       (9353, 1, 9352, 7, 10, 10, 10, 1, 10, 1102, '000', '49', '72', 'KG');
INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, sequencial_produto,
       quantidade, data_validade, numero_lote_fabrica)
VALUES (9350, 9350, 9351, 2, DATE '2030-01-31', 'A'), (9351, 9350, 9350, 10, DATE '2030-01-31', 'B'),
       (9352, NULL, 9350, 7, DATE '2030-01-31', 'C'), (9360, 9353, 9352, 4, DATE '2030-01-31', 'D');
INSERT INTO norva_mat.lote_validade_transferencia (id_lote_validade_transferencia, id_lote_validade,
       sequencial_item_entrada, quantidade)
VALUES (9350, 9351, 9350, 10), (9351, 9352, 9350, 5);
-- the batches added next take keys after these
SELECT setval('norva_mat.sq_lote_validade', 9370);
)SQL";

const QString kDivergente = QStringLiteral("Quantidade da Nota divergente da Quantidade do Lote!");

class Lote : public itemstest::ItemScreen, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        ItemScreen::SetUp();
        loadFixture();
        useGeneration1Lookup();
    }
    void loadFixture()
    {
        tests::adminExec(QString::fromUtf8(kLoteFixture));
        acceptItemTaxes();
    }

    void inItem(double item, const std::vector<InItem> &inside)
    {
        ItemScreen::inItem(GetParam(), item, inside);
    }

    /// The batch page opened by its tab, as the user opens it.
    static ui::TabSheet *openPage(items::ItemEditor &f)
    {
        ui::TabSheet *page = nullptr;
        for (ui::TabSheet *t : f.findChildren<ui::TabSheet *>())
            if (t->caption() == QLatin1String("Lote Validade"))
                page = t;
        EXPECT_TRUE(page && page->tabVisible());
        if (page)
            clickTab(page);
        return page;
    }
    static ui::SpeedButton *button(ui::TabSheet *page, const char *caption)
    {
        for (ui::SpeedButton *b : page->findChildren<ui::SpeedButton *>())
            if (b->caption() == QLatin1String(caption))
                return b;
        ADD_FAILURE() << "no button " << caption;
        return nullptr;
    }
    static ui::DBGrid *grid(ui::TabSheet *page) { return page->findChild<ui::DBGrid *>(); }
    /// The grid's column titled caption.
    static int columnOf(ui::DBGrid *g, const char *caption)
    {
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->column(i)->caption() == QString::fromUtf8(caption))
                return i;
        ADD_FAILURE() << "no column " << caption;
        return 0;
    }
    /// The grid's rows as "Nº Lote:Qtde" as it shows them.
    static std::string shown(ui::DBGrid *g)
    {
        QStringList rows;
        for (int r = 0; r < g->dataModel()->rowCount(); ++r)
            rows << g->dataModel()->displayText(r, columnOf(g, "Nº Lote")) + QLatin1Char(':') +
                        g->dataModel()->displayText(r, columnOf(g, "Qtde"));
        return rows.join(QLatin1Char(' ')).toStdString();
    }
    /// The total as its label shows it.
    static std::string total(ui::TabSheet *page)
    {
        return page->findChild<ui::DBText *>(QStringLiteral("DBTxtTotalLote"))
            ->text()
            .toStdString();
    }
    /// The stored batches of item as "key:quantity:expiry:number".
    std::string lots(double item)
    {
        return value(QStringLiteral("SELECT coalesce(string_agg(CAST(id_lote_validade AS text) "
                                    "|| ':' || CAST(CAST(quantidade AS float8) AS text) || ':' || "
                                    "coalesce(to_char(data_validade, 'DD/MM/YYYY'), '-') || ':' || "
                                    "coalesce(numero_lote_fabrica, '-'), ' ' ORDER BY "
                                    "id_lote_validade), '') FROM norva_mat.lote_validade WHERE "
                                    "sequencial_item_entrada = %1")
                         .arg(item))
            .toString()
            .toStdString();
    }
};

// The list holds the item's own batches and those transferred to it, each once; the total adds
// them in the material's unit (two bags of 20 KG are 40), so a balanced item closes. The page is
// laid out whole, its values read in full.
TEST_P(Lote, TheListAndTheTotalCountEachBatchOnceInTheMaterialsUnit)
{
    QStringList titles;
    inItem(9350, {[&](items::ItemEditor &f, db::Query &) {
               ui::TabSheet *page = openPage(f);
               ui::DBGrid *g = grid(page);
               for (int i = 0; i < g->columnCount(); ++i)
                   titles << g->column(i)->caption();
               EXPECT_EQ(shown(g), "9350:2,000 9351:10,000 9352:5,000");
               EXPECT_EQ(total(page), "55,000");
               EXPECT_EQ(g->dataModel()->displayText(0, columnOf(g, "Unidade")),
                         QStringLiteral("SACO 20 KG"));
           }});
    dialogs().verifyAllShown();
    EXPECT_EQ(titles.join(QLatin1Char('|')),
              QStringLiteral("Nº Lote|Código|Produto|Unidade|Qtde|Validade|N° Lote Fábrica|"
                             "At./Cert.|Pureza|Germinação"));
}

// "Adiciona" offers every product of a material with only its base product, and only the
// packagings when a base product stands beside them; cancelled, it stores nothing.
TEST_P(Lote, TheProductChoiceOffersThePackagingsBesideABaseProduct)
{
    const struct
    {
        double item;
        const char *offered, *firstColumn;
        bool balanced;
    } cases[] = {
        {9353, "S9352", "Código", false},
        {9350, "M9351", "Codigo", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        QStringList offered;
        QString column;
        const std::string before = lots(c.item);
        inItem(c.item, {[&](items::ItemEditor &f, db::Query &) {
                            ui::TabSheet *page = openPage(f);
                            click(button(page, "Adiciona"));
                        },
                        [&](items::ItemEditor &, db::Query &) {
                            auto *lookup = activeDialog<TF_PesquisaGlobal>();
                            ASSERT_TRUE(lookup);
                            db::Query &list = *lookup->Query;
                            column = list.field(0).fieldName();
                            for (list.first(); !list.eof(); list.next())
                                offered << list.field(0).asString();
                            click(lookup->B_Cancela);
                            if (!c.balanced)
                                dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                                        kDivergente);
                        }});
        dialogs().verifyAllShown();
        EXPECT_EQ(offered.join(QLatin1Char(' ')), QString::fromUtf8(c.offered));
        EXPECT_EQ(column, QString::fromUtf8(c.firstColumn));
        EXPECT_EQ(lots(c.item), before);
    }
}

// The row "Adiciona" stores at once (quantity 0) is checked like any other when it is typed: each
// refusal names what is missing and writes nothing; tomorrow's expiry with a quantity and a
// number is stored, and the balanced item then closes.
TEST_P(Lote, AnAddedBatchIsStoredAndItsTypingIsChecked)
{
    const QString amanha = QDate::currentDate().addDays(1).toString(QStringLiteral("ddMMyyyy"));
    const QString hoje = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
    const struct
    {
        const char *name, *quantidade;
        QString validade;
        const char *numero, *message;
    } cases[] = {
        {"a zero quantity", "0", amanha, "L1", "Quantidade do Lote não pode ser zero! "},
        {"no expiry date", "6", QString(), "L1", "Data de Validade não pode ser nula! "},
        {"no batch number", "6", amanha, "", "Número do Lote não pode ser nulo! "},
        {"today's expiry", "6", hoje, "L1",
         "Data de Validade tem que ser maior que a Data Atual !"},
        {"tomorrow's expiry", "6", amanha, "L1", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        loadFixture();
        std::string placeholder, stored;
        inItem(9353,
               {[&](items::ItemEditor &f, db::Query &) { click(button(openPage(f), "Adiciona")); },
                [&](items::ItemEditor &, db::Query &) {
                    auto *lookup = activeDialog<TF_PesquisaGlobal>();
                    ASSERT_TRUE(lookup);
                    ASSERT_TRUE(
                        lookup->Query->locate(QStringLiteral("Código"), QStringLiteral("S9352")));
                    click(lookup->B_OK);
                },
                [&](items::ItemEditor &f, db::Query &) {
                    // the lookup closed: the editor is the active window again
                    showAndActivate(&f);
                    placeholder = lots(9353);
                    ui::DBGrid *g = grid(openPage(f));
                    const int row = g->dataModel()->rowCount() - 1;
                    if (!c.validade.isEmpty())
                        typeIntoCell(g, row, columnOf(g, "Validade"), c.validade);
                    typeIntoCell(g, row, columnOf(g, "Qtde"), QString::fromUtf8(c.quantidade));
                    clickCell(g, row, columnOf(g, "N° Lote Fábrica"));
                    if (*c.numero)
                        typeIntoCell(g, row, columnOf(g, "N° Lote Fábrica"),
                                     QString::fromUtf8(c.numero));
                    if (c.message)
                        dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                                QString::fromUtf8(c.message));
                    pressKey(g, Qt::Key_Tab);
                    dialogs().verifyAllShown();
                    stored = lots(9353);
                    // the refused row given up and the batches made whole elsewhere,
                    // so that the editor closes
                    if (c.message) {
                        f.Q_LoteValidade->cancel();
                        tests::adminExec(QStringLiteral(
                            "UPDATE norva_mat.lote_validade SET quantidade = 6 WHERE "
                            "id_lote_validade > 9360"));
                    }
                }});
        dialogs().verifyAllShown();
        const QString key = value(QStringLiteral("SELECT max(id_lote_validade) FROM "
                                                 "norva_mat.lote_validade WHERE "
                                                 "sequencial_item_entrada = 9353"))
                                .toString();
        EXPECT_EQ(placeholder,
                  QStringLiteral("9360:4:31/01/2030:D %1:0:-:-").arg(key).toStdString());
        EXPECT_EQ(stored, c.message ? placeholder
                                    : QStringLiteral("9360:4:31/01/2030:D %1:6:%2:L1")
                                          .arg(key, QDate::currentDate().addDays(1).toString(
                                                        QStringLiteral("dd/MM/yyyy")))
                                          .toStdString());
    }
}

// A batch typed above the item's quantity stays stored with an error; the close then refuses,
// also when the item's changes are discarded, until the batches add up.
TEST_P(Lote, ATotalAboveTheQuantityStaysStoredAndTheCloseRefuses)
{
    bool aberto = false;
    inItem(
        9353, {[&](items::ItemEditor &f, db::Query &q) {
            ui::TabSheet *page = openPage(f);
            ui::DBGrid *g = grid(page);
            click(button(page, "Modifica"));
            typeIntoCell(g, 0, columnOf(g, "Qtde"), QStringLiteral("12"));
            dialogs().expectMessage(
                MessageKind::Error, ModalResult::Ok,
                QStringLiteral("Quantidade do Lote não pode ser maior que a Quantidade da Nota !"));
            pressKey(g, Qt::Key_Tab);
            dialogs().verifyAllShown();
            EXPECT_EQ(lots(9353), "9360:12:31/01/2030:D");
            EXPECT_EQ(total(page), "12,000");
            q.cancel();
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, kDivergente);
            click(f.B_Sair);
            dialogs().verifyAllShown();
            aberto = f.isVisible();
            click(button(page, "Modifica"));
            typeIntoCell(g, 0, columnOf(g, "Qtde"), QStringLiteral("10"));
            pressKey(g, Qt::Key_Tab);
        }});
    dialogs().verifyAllShown();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(lots(9353), "9360:10:31/01/2030:D");
}

// "Exclui" asks; No keeps the batch, Yes (here from the grid's pop-up) removes it from the
// database at once and the total follows.
TEST_P(Lote, RemovingABatchAsksAndWritesAtOnce)
{
    inItem(9353, {[&](items::ItemEditor &f, db::Query &) {
               ui::TabSheet *page = openPage(f);
               ui::DBGrid *g = grid(page);
               dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                       QStringLiteral("Deseja excluir registro?"));
               click(button(page, "Exclui"));
               dialogs().verifyAllShown();
               EXPECT_EQ(lots(9353), "9360:4:31/01/2030:D");
               dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                       QStringLiteral("Deseja excluir registro?"));
               chooseFromPopup(g->viewport(), QStringLiteral("Exclui"));
               dialogs().verifyAllShown();
               EXPECT_EQ(lots(9353), "");
               EXPECT_EQ(total(page), "0,000");
               dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, kDivergente);
           }});
    dialogs().verifyAllShown();
}

// What the page lets the user do by the document: a closed one only shows its batches, also once
// the page is opened; a returned one changes only expiry dates (and writes them); the next
// document edits again.
TEST_P(Lote, ClosedAndReturnedDocumentsLimitTheBatches)
{
    const QString situacao =
        value(QStringLiteral(
                  "SELECT situacao FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1"))
            .toString();
    const QString origem =
        value(QStringLiteral("SELECT coalesce(origem, '') FROM norva_mat.nota_entrada WHERE "
                             "sequencial_nota_entrada = 1"))
            .toString();
    const struct
    {
        const char *name, *situacao, *origem;
        bool adiciona, modifica, exclui, grade;
        const char *editaveis; // the grid's columns open to typing
    } cases[] = {
        {"closed", "F", "D", false, false, false, false, ""},
        {"returned", "A", "R", false, true, false, true, "Validade"},
        {"an open one afterwards", nullptr, nullptr, true, true, true, true,
         "Unidade|Qtde|Validade|N° Lote Fábrica|At./Cert.|Pureza|Germinação"},
    };
    // balanced, so that each editor closes; a category that distributes per item, so that the
    // batch page is reached from the distribution page
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.lote_validade SET quantidade = 10 WHERE id_lote_validade = 9360; "
        "UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1 WHERE "
        "sequencial_categoria_entrada = 1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = '%1', "
                                        "origem = '%2' WHERE sequencial_nota_entrada = 1")
                             .arg(c.situacao ? QLatin1String(c.situacao) : situacao,
                                  c.origem ? QLatin1String(c.origem) : origem));
        bool adiciona = true, modifica = true, exclui = true, grade = true;
        QStringList editaveis;
        inItem(9353, {[&](items::ItemEditor &f, db::Query &) {
                   for (ui::TabSheet *t : f.findChildren<ui::TabSheet *>())
                       if (t->caption() == QLatin1String("Distribuição Financeira"))
                           clickTab(t);
                   ui::TabSheet *page = openPage(f);
                   ui::DBGrid *g = grid(page);
                   adiciona = button(page, "Adiciona")->isEnabled();
                   modifica = button(page, "Modifica")->isEnabled();
                   exclui = button(page, "Exclui")->isEnabled();
                   grade = g->isEnabled() && !g->isReadOnly();
                   for (ui::GridColumn *col : g->columns())
                       if (!col->isReadOnly())
                           editaveis << col->caption();
                   // a returned batch takes a new expiry date, written at once
                   if (c.origem && QLatin1String(c.origem) == QLatin1String("R")) {
                       typeIntoCell(g, 0, columnOf(g, "Validade"), QStringLiteral("01022031"));
                       pressKey(g, Qt::Key_Tab);
                       EXPECT_EQ(lots(9353), "9360:10:01/02/2031:D");
                   }
               }});
        dialogs().verifyAllShown();
        EXPECT_EQ(adiciona, c.adiciona);
        EXPECT_EQ(modifica, c.modifica);
        EXPECT_EQ(exclui, c.exclui);
        EXPECT_EQ(grade, c.grade);
        if (c.grade) {
            EXPECT_EQ(editaveis.join(QLatin1Char('|')), QString::fromUtf8(c.editaveis));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Lote,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         [](const auto &info) {
                             return info.param == browse::Generation::Classic
                                        ? std::string("Classic")
                                        : std::string("Unified");
                         });

} // namespace

// The item's quantities and values as the user types them: the stock quantity by the purchase
// unit's factor, the merchandise value and the item total, the unit value from a typed total, the
// release boxes a changed value withdraws and the tax refresh it asks for, the "Agregado" page;
// the average unit cost over a document's complement chain (cycles included) as the header and the
// mapping forms call it; the three rounding routines side by side; the fuel family; and the
// unified header's item save storing the cost. Both generations where they differ.
#include "headerstandin.h"

#include <tests/db/preparedtexts.h>
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemvaloressql.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <shell/rounding.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace ui::test;
using Unified = TF_Nota_Entrada_Detalhe_Item_Novo;
using Classic = TF_Nota_Entrada_Detalhe_Item;

// Material 601 is stocked in KG and bought in boxes of 12 or sacks of 60; 602 is the company's
// fuel. Documents of company 1, supplier 10 (series '1'):
//  1 (note 1000) with item 101: 100 KG for 1000.00;
//  2 (note 1001) complements note 1000: item 201, 50.00 and no quantity;
//  3 (note 1002) complements note 1000 for supplier 11: item 301, 999.00 (not the same party);
//  4 (note 4000) and 5 (note 5000) complement each other: items 401 (4 for 40) and 501 (6 for 60);
//  6 (note 6000) complements itself: item 601 (3 for 30);
//  8 (note 8000), a return of customer 20: item 801 (8 for 80); 9 (note 8001) complements it for
//  that customer: item 901 (20, no quantity);
//  10 (note 7000): item 1001, the one typed into.
const char *const kFixture = R"SQL(
TRUNCATE norva_mat.nota_entrada CASCADE;
DELETE FROM norva_fis.empresa;
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'Frigorífico Um', 'MS'), (2, 'Frigorífico Dois', 'MS');
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada BETWEEN 91 AND 94;
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, devolucao, operacao_controle_patrimonial)
VALUES (91, 'Compra', 0, NULL), (92, 'Devolução', 1, NULL), (93, 'Imobilizado', 0, 'A'), (94, 'Transferência de bens', 0, 'T');
DELETE FROM norva_mat.conversao_unidade WHERE codigo_material IN (601, 602);
DELETE FROM norva_mat.material WHERE codigo_material IN (601, 602);
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, codigo_grupo, codigo_familia)
VALUES (601, 'Milho', 'KG', 5, 7), (602, 'Diesel', 'LT', 3, 4);
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('KG', 'Quilo'), ('CX', 'Caixa'), ('SC', 'Saco'), ('LT', 'Litro')
    ON CONFLICT (codigo_unidade_medida) DO UPDATE SET descricao = EXCLUDED.descricao;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao)
VALUES (601, 'CX', 12), (601, 'SC', 60);
DELETE FROM norva_fro.parametro_empresa;
INSERT INTO norva_fro.parametro_empresa (codigo_empresa, codigo_grupo_combustivel, codigo_familia_combustivel)
VALUES (1, 3, 4), (2, 5, 9);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, situacao,
       sequencial_categoria_entrada, codigo_fornecedor, codigo_cliente, nota_complemento, serie_complemento,
       total_produtos, descontos, despesas_acessorias, frete)
VALUES (1, 1, 1000, '1', 'A', 91, 10, NULL, NULL, NULL, 1000, 0, 0, 0),
       (2, 1, 1001, '1', 'A', 91, 10, NULL, 1000, '1', 50, 0, 0, 0),
       (3, 1, 1002, '1', 'A', 91, 11, NULL, 1000, '1', 999, 0, 0, 0),
       (4, 1, 4000, '1', 'A', 91, 10, NULL, 5000, '1', 40, 0, 0, 0),
       (5, 1, 5000, '1', 'A', 91, 10, NULL, 4000, '1', 60, 0, 0, 0),
       (6, 1, 6000, '1', 'A', 91, 10, NULL, 6000, '1', 30, 0, 0, 0),
       (8, 1, 8000, '1', 'A', 92, 10, 20, NULL, NULL, 80, 0, 0, 0),
       (9, 1, 8001, '1', 'A', 92, NULL, 20, 8000, '1', 20, 0, 0, 0),
       (10, 1, 7000, '1', 'A', 91, 10, NULL, NULL, NULL, NULL, 0, 0, 0);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_unidade_medida, quantidade_conversao, quantidade_und, valor_unitario_item, valor_mercadoria,
       valor_unitario)
VALUES (101, 1, 601, 'KG', 100, 100, 10, 1000, 7), (201, 2, 601, 'KG', 0, 0, 0, 50, 0),
       (301, 3, 601, 'KG', 1, 1, 999, 999, 0), (401, 4, 601, 'KG', 4, 4, 10, 40, 0),
       (501, 5, 601, 'KG', 6, 6, 10, 60, 0), (601, 6, 601, 'KG', 3, 3, 10, 30, 0),
       (801, 8, 601, 'KG', 8, 8, 10, 80, 0), (901, 9, 601, 'KG', 0, 0, 0, 20, 0),
       (1001, 10, 601, 'CX', 1, 12, 6, 6, 0);
UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '000', situacao_tributaria_ipi = '49',
       situacao_tributaria_pis = '50', valor_desconto_item = 0, percentual_desconto_item = 0, valor_ipi = 0,
       valor_icms_st = 0, valor_frete = 0;
)SQL";

class ItemValores : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tests::adminExec(QString::fromUtf8(kFixture));
        m_db = tests::openDatabase();
        m_header = std::make_unique<itemstest::HeaderStandIn>();
        m_header->create();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of use: the editor was created on the header, so it goes
        // while the header still lives, and the database connection goes last of the three.
        m_editor.reset();
        m_header.reset();
        m_db.reset();
        ScreenTest::TearDown();
    }

    /// The editor of the generation on the stand-in header (made again for each case).
    items::ItemEditor &editor(bool classic)
    {
        // Destroys the previous editor before the next one is made, so a reference kept from an
        // earlier call to editor() is dangling from here on.
        m_editor.reset();
        // Both forms are created without a parent widget, which leaves m_editor as the owner.
        // Callers work through the common ItemEditor base and need not know which generation they
        // hold.
        if (classic)
            m_editor.reset(ui::createForm<Classic>(*m_header, nullptr));
        else
            m_editor.reset(ui::createForm<Unified>(*m_header, nullptr));
        return *m_editor;
    }

    /// Item of document opened in the editor of the generation ("Modifica"), inEditor run
    /// inside it; the row is discarded afterwards.
    void inEditor(bool classic, double document, double item,
                  const std::function<void(items::ItemEditor &, db::Query &)> &step)
    {
        // The editor is made first and the document opened after it, so rows a test changed
        // through adminExec before calling inEditor are the ones the editor sees.
        items::ItemEditor &e = editor(classic);
        m_header->openDocument(document);
        // in edit, as the header keeps it while its items are edited
        m_header->Q_Nota_Entrada->edit();
        db::Query &q = *m_header->Q_Item_Entrada;
        // An ASSERT in a helper leaves only the helper. The test goes on, so callers preset their
        // result variables to something that fails the later check, such as an empty text or the
        // opposite flag.
        ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), item));
        // AlteraRegistro shows the editor modally and returns only when it closes. The second
        // argument runs while it is open: the test's step first, then the clean-up, then the click
        // that closes it.
        duringModal([&] { e.AlteraRegistro(&q); }, {[&] {
                        step(e, q);
                        // A step may leave the row in edit or already back in browse. Only a row
                        // still in edit has something to cancel.
                        if (q.state() != db::DataSetState::Browse)
                            q.cancel();
                        // Drops the changes the query still holds after the cancel, so that
                        // closing the editor has no changed row left to deal with.
                        q.cancelUpdates();
                        // Ends the modal opened above; without this click AlteraRegistro would not
                        // return to the test.
                        click(e.B_Sair);
                    }});
        // Undoes the edit state put on the note at the start. It comes after the modal, since the
        // note has to stay in edit while the item is open.
        m_header->Q_Nota_Entrada->cancel();
    }

    /// The columns as "NAME=text" (texts as the fields write them, pt_BR).
    static QString render(const db::Query &q, const QString &columns)
    {
        // Names are separated by exactly one space, as split() would turn a second one into an
        // empty column name. A null field gives nothing after the sign: document 10, stored
        // without a products total, shows "TOTAL_PRODUTOS_NOTA=".
        QStringList out;
        for (const QString &c : columns.split(QLatin1Char(' ')))
            out << c + QLatin1Char('=') + q.fieldByName(c).asString();
        return out.join(QLatin1Char(' '));
    }

    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<itemstest::HeaderStandIn> m_header;
    std::unique_ptr<items::ItemEditor> m_editor;
};

/// Types text into the edit as the user does and leaves it with Tab.
void typeAndLeave(QWidget *edit, const QString &text)
{
    // The two steps belong together: the typed text is taken over and the edit's exit handler runs
    // only when the Tab moves the focus away.
    retype(edit, text);
    pressKey(edit, Qt::Key_Tab);
}

// Finds a control by its object name. The default type suits the edits, which most cases use;
// combos, check boxes and tab sheets name their own type.
template <typename T = ui::DBEdit> T *control(items::ItemEditor &e, const char *name)
{
    return find<T>(&e, QString::fromLatin1(name));
}

TEST_F(ItemValores, RoundingOnTheServerInTheClientAndAsTheCostRounds)
{
    struct Case
    {
        const char *name;
        double value;
        // Expected results in the order of the three checks below; the initialisers are
        // positional, so swapping two members would quietly swap the expectations.
        double redonda, redondaValores, round2;
    };
    const Case cases[] = {
        {"3 x 3.3333", 3 * 3.3333, 10, 10, 10},
        // x 100 is exactly 267.5 in binary: the half goes to the even 268 in the client too
        {"2.675, stored just below its text", 2.675, 2.68, 2.68, 2.68},
        {"0.125, a half cent", 0.125, 0.13, 0.12, 0.13},
        {"-0.125", -0.125, -0.13, -0.12, -0.13},
    };
    // One editor serves all the cases, as the routines are called directly on it with no modal
    // open.
    items::ItemEditor &e = editor(false);
    m_header->openDocument(10);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is exact, without a tolerance: the result has to be the very double that
        // the literal gives, not merely one close to it.
        EXPECT_EQ(e.Redonda(c.value, 2), c.redonda);
        EXPECT_EQ(e.RedondaValores(c.value, 2), c.redondaValores);
        EXPECT_EQ(shell::round2(c.value), c.round2);
    }
}

// Each case prepares item 1001 in the database, opens it, types into one edit and reads the row
// back while the editor is still open. What is tested is the chain behind an edit's exit: stock
// quantity, merchandise value less discount, item total, then the unit cost.
TEST_F(ItemValores, TypedValuesMakeTheStockQuantityAndTheTotals)
{
    // Item 1001 starts as 1 box of 12 KG at 6.00.
    struct Case
    {
        // The cases use designated initialisers, which must follow the order of declaration. A new
        // member with a default can be added without touching the existing cases.
        const char *name;
        const char *row;                                          // SET clause for item 1001
        // By the columns they move: DBEdit13 is the purchase quantity, DBEdit3 the item's unit
        // value, DBEdit14 the merchandise value, DBEdit46 the freight and DBEdit9 the surcharge.
        std::vector<std::pair<const char *, const char *>> typed; // edit, text; each left with Tab
        const char *columns;
        const char *expected;
        bool classic = false;
        // Given to the header before the editor opens; 0 stands for a category that moves no
        // stock, where a typed total does not work back to a unit value.
        int estoque = 1;
        // Runs with the editor open and before anything is typed, for state that the row cannot
        // carry, such as vCalculaQtdeEstoque or a read-only edit.
        std::function<void(items::ItemEditor &)> before = {};
        // Text of the one warning the last typed value must raise; null when no message is
        // expected.
        const char *warning = nullptr;
        // Object name of the edit that must hold the focus after the exit. Left null, the focus is
        // not checked.
        const char *focus = nullptr;
    };
    // Quantity cases: 10 boxes make 10 x 12 = 120 KG and 10 x 6.00 = 60.00, so the cost is 60 /
    // 120 = 0.5. In KG the factor is 1 and the cost 60 / 10 = 6. LT has no conversion for this
    // material: the stock quantity is 0 and the cost is 60 / 1 = 60.
    const char *const quantidades = "QUANTIDADE_UND VALOR_MERCADORIA VALOR_TOTAL VALOR_UNITARIO";
    // Value cases: 3 x 3.3333 = 9.9999 becomes 10.00 and less 3.33 % gives 9.667; without the
    // early rounding it would be 9.6669. A typed 90 goes back as 90 / 0.9 / 3 = 33.33, which no
    // quantity or a 100 % discount would turn into a division by zero, so the unit value then
    // stays 0. Freight gives (6 + 6) / 12 = 1 while the total remains 6. The surcharge of 4 stays
    // out: 6 / 12 = 0.5, not 10 / 12.
    const Case cases[] = {
        {.name = "10 boxes of 12",
         .row = "quantidade_und = 12",
         .typed = {{"DBEdit13", "10"}},
         .columns = quantidades,
         .expected = "QUANTIDADE_UND=120 VALOR_MERCADORIA=60 VALOR_TOTAL=60 VALOR_UNITARIO=0,5"},
        {.name = "classic: 10 boxes of 12",
         .row = "quantidade_und = 12",
         .typed = {{"DBEdit13", "10"}},
         .columns = quantidades,
         .expected = "QUANTIDADE_UND=120 VALOR_MERCADORIA=60 VALOR_TOTAL=60 VALOR_UNITARIO=0,5",
         .classic = true},
        {.name = "the material's own unit counts 1",
         .row = "codigo_unidade_medida = 'KG', quantidade_und = 1",
         .typed = {{"DBEdit13", "10"}},
         .columns = quantidades,
         .expected = "QUANTIDADE_UND=10 VALOR_MERCADORIA=60 VALOR_TOTAL=60 VALOR_UNITARIO=6"},
        {.name = "a unit without a conversion gives no stock quantity; the cost divides by 1",
         .row = "codigo_unidade_medida = 'LT', quantidade_und = 0",
         .typed = {{"DBEdit13", "10"}},
         .columns = quantidades,
         .expected = "QUANTIDADE_UND=0 VALOR_MERCADORIA=60 VALOR_TOTAL=60 VALOR_UNITARIO=60"},
        {.name = "a stock quantity typed by the user stays",
         .row = "quantidade_und = 7",
         .typed = {{"DBEdit13", "10"}},
         .columns = "QUANTIDADE_UND VALOR_MERCADORIA",
         .expected = "QUANTIDADE_UND=7 VALOR_MERCADORIA=60",
         .before = [](items::ItemEditor &e) { e.vCalculaQtdeEstoque = false; }},
        {.name = "a read-only quantity edit runs nothing",
         .row = "quantidade_und = 12",
         .typed = {{"DBEdit13", "10"}},
         .columns = "QUANTIDADE_CONVERSAO QUANTIDADE_UND VALOR_MERCADORIA",
         .expected = "QUANTIDADE_CONVERSAO=1 QUANTIDADE_UND=12 VALOR_MERCADORIA=6",
         .before = [](items::ItemEditor &e) { e.DBEdit13->setReadOnly(true); }},
        {.name = "3 x 3,3333 rounds to 10,00 before a discount of 3,33 %",
         .row = "quantidade_conversao = 3, quantidade_und = 36, percentual_desconto_item = 3.33",
         .typed = {{"DBEdit3", "3,3333"}},
         .columns = "VALOR_MERCADORIA VALOR_TOTAL",
         .expected = "VALOR_MERCADORIA=9,667 VALOR_TOTAL=9,667"},
        {.name = "a discount of 50 on 4 x 10: warned, zeroed, the total kept",
         .row = "valor_unitario_item = 10, valor_mercadoria = 10, valor_desconto_item = 50",
         .typed = {{"DBEdit13", "4"}},
         .columns = "VALOR_DESCONTO_ITEM VALOR_MERCADORIA",
         .expected = "VALOR_DESCONTO_ITEM=0 VALOR_MERCADORIA=40",
         .warning = "O Valor do Desconto não pode ser maior que o Total de Produtos/Serviços.",
         .focus = "DBEdit17"},
        {.name = "the total is merchandise, IPI and ICMS ST",
         .row = "quantidade_und = 12, valor_ipi = 5, valor_icms_st = 2",
         .typed = {{"DBEdit13", "10"}},
         .columns = "VALOR_MERCADORIA VALOR_TOTAL",
         .expected = "VALOR_MERCADORIA=60 VALOR_TOTAL=67"},
        {.name = "a typed total of 90 less 10 % over 3 gives the unit value, moving stock",
         .row = "quantidade_conversao = 3, quantidade_und = 36, valor_unitario_item = 0, "
                "valor_mercadoria = 0, percentual_desconto_item = 10",
         .typed = {{"DBEdit14", "90"}},
         .columns = "VALOR_UNITARIO_ITEM VALOR_TOTAL",
         .expected = "VALOR_UNITARIO_ITEM=33,3333333333333 VALOR_TOTAL=90"},
        {.name = "the same total in a category that moves no stock",
         .row = "quantidade_conversao = 3, quantidade_und = 36, valor_unitario_item = 0, "
                "valor_mercadoria = 0, percentual_desconto_item = 10",
         .typed = {{"DBEdit14", "90"}},
         .columns = "VALOR_UNITARIO_ITEM VALOR_TOTAL",
         .expected = "VALOR_UNITARIO_ITEM=0 VALOR_TOTAL=90",
         .estoque = 0},
        {.name = "a typed total without a purchase quantity leaves the unit value",
         .row = "quantidade_conversao = 0, quantidade_und = 0, valor_unitario_item = 0, "
                "valor_mercadoria = 0",
         .typed = {{"DBEdit14", "90"}},
         .columns = "VALOR_UNITARIO_ITEM VALOR_MERCADORIA",
         .expected = "VALOR_UNITARIO_ITEM=0 VALOR_MERCADORIA=90"},
        {.name = "a typed total under a discount of 100 % leaves the unit value",
         .row = "quantidade_conversao = 3, quantidade_und = 36, valor_unitario_item = 0, "
                "valor_mercadoria = 0, percentual_desconto_item = 100",
         .typed = {{"DBEdit14", "90"}},
         .columns = "VALOR_UNITARIO_ITEM VALOR_MERCADORIA",
         .expected = "VALOR_UNITARIO_ITEM=0 VALOR_MERCADORIA=90"},
        {.name = "the freight enters the cost",
         .row = "quantidade_und = 12",
         .typed = {{"DBEdit46", "6"}},
         .columns = "VALOR_FRETE VALOR_TOTAL VALOR_UNITARIO",
         .expected = "VALOR_FRETE=6 VALOR_TOTAL=6 VALOR_UNITARIO=1"},
        {.name = "classic: \"Outras Despesas\" derives the cost again, without entering it",
         .row = "quantidade_und = 12",
         .typed = {{"DBEdit9", "4"}},
         .columns = "VALOR_ACRESCIMO VALOR_UNITARIO",
         .expected = "VALOR_ACRESCIMO=4 VALOR_UNITARIO=0,5",
         .classic = true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written before inEditor opens the document, so these are the values the editor starts
        // from. The clause names only the columns that differ from the fixture's item.
        tests::adminExec(
            QStringLiteral(
                "UPDATE norva_mat.item_entrada SET %1 WHERE sequencial_item_entrada = 1001")
                .arg(QString::fromUtf8(c.row)));
        m_header->fields().Estoque = c.estoque;
        // Filled inside the modal and checked after it, because inEditor discards the row before
        // it returns.
        QString rendered, focused;
        inEditor(c.classic, 10, 1001, [&](items::ItemEditor &e, db::Query &q) {
            if (c.before)
                c.before(e);
            for (const auto &[name, text] : c.typed) {
                // Compares addresses, not texts, so the warning is tied to the last entry even if
                // an earlier one typed the same text. It is registered before the typing because
                // the message appears during the exit.
                if (c.warning && &text == &c.typed.back().second)
                    dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                            QString::fromUtf8(c.warning));
                typeAndLeave(control(e, name), QString::fromUtf8(text));
            }
            rendered = render(q, QString::fromLatin1(c.columns));
            // Read before the editor closes; the click on B_Sair that follows the step may move
            // the focus.
            QWidget *f = QApplication::focusWidget();
            focused = f ? f->objectName() : QString();
        });
        // Fails the case if the registered warning did not appear, which the row's values alone
        // would not show.
        dialogs().verifyAllShown();
        EXPECT_EQ(rendered, QString::fromUtf8(c.expected));
        if (c.focus) {
            EXPECT_EQ(focused, QLatin1String(c.focus));
        }
        // The next case's UPDATE sets only some columns, so the rest have to be back at the
        // fixture's values; a discount left from one case would change the totals of the next.
        tests::adminExec(QString::fromUtf8(kFixture));
    }
}

// The stock quantity follows the unit as well as the quantity: the same 10 counts 120 KG in boxes
// of 12 and 600 KG in sacks of 60. The merchandise value stays at 60, so the cost falls to 60 /
// 600 = 0.1.
TEST_F(ItemValores, AnotherUnitChosenInTheComboConvertsAgain)
{
    inEditor(false, 10, 1001, [&](items::ItemEditor &e, db::Query &q) {
        // The unit list is opened again for material 601, so that the combo offers this material's
        // units and position 1 is the sack. A parameter takes effect on the next open, hence the
        // close first.
        e.Q_Unidade->close();
        e.Q_Unidade->paramByName(QStringLiteral("material")).setValue(601);
        e.Q_Unidade->open();
        // Settles the quantity at 10 boxes first, so that the change to 600 below can come only
        // from the new unit.
        typeAndLeave(e.DBEdit13, QStringLiteral("10"));
        EXPECT_EQ(render(q, QStringLiteral("QUANTIDADE_UND")),
                  QStringLiteral("QUANTIDADE_UND=120"));
        auto *unidade = control<ui::DBLookupComboBox>(e, "DBLookupComboBox1");
        chooseItem(unidade, 1); // "Saco", 60 KG
        EXPECT_EQ(render(q, QStringLiteral("CODIGO_UNIDADE_MEDIDA QUANTIDADE_UND VALOR_UNITARIO")),
                  QStringLiteral("CODIGO_UNIDADE_MEDIDA=SC QUANTIDADE_UND=600 VALOR_UNITARIO=0,1"));
        // a key released in the combo converts what the row holds now
        q.fieldByName(QStringLiteral("QUANTIDADE_CONVERSAO")).setAsFloat(2);
        // Shift changes nothing in the combo, so only the release of a key is at work: 2 sacks x
        // 60 = 120. The row held 600 just before, so this 120 is not left over from the boxes.
        pressKey(unidade, Qt::Key_Shift);
        EXPECT_EQ(render(q, QStringLiteral("QUANTIDADE_UND")),
                  QStringLiteral("QUANTIDADE_UND=120"));
    });
}

// Input that is no number has to stop before the field: the exit raises the error, and the
// calculations that hang on the quantity do not run.
TEST_F(ItemValores, ATypedNonNumberIsRefusedAndChangesNothing)
{
    inEditor(false, 10, 1001, [&](items::ItemEditor &e, db::Query &q) {
        // The edit takes the focus before the call list is cleared, so what the opening and the
        // entry recorded does not count against the exit.
        focus(e.DBEdit13);
        e.chamadas.clear();
        // Registered ahead of the typing, because the error is shown while the Tab is being
        // handled.
        dialogs().expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral(
                "'1x' não é um valor numérico válido para o campo quantidade_conversao"));
        typeAndLeave(e.DBEdit13, QStringLiteral("1x"));
        // Lets queued events run before the checks, so that the text and the focus are judged once
        // the exit has settled.
        QApplication::processEvents();
        // the text stays for the user to correct; the quantity and what follows from it do not
        // move, and no release box is withdrawn
        EXPECT_EQ(render(q, QStringLiteral("QUANTIDADE_CONVERSAO QUANTIDADE_UND VALOR_MERCADORIA")),
                  QStringLiteral("QUANTIDADE_CONVERSAO=1 QUANTIDADE_UND=12 VALOR_MERCADORIA=6"));
        EXPECT_EQ(e.DBEdit13->text(), QStringLiteral("1x"));
        EXPECT_EQ(QApplication::focusWidget(), e.DBEdit13);
        // The recorded calls are printed on failure, which shows which box's handler ran.
        EXPECT_TRUE(e.chamadas.filter(QStringLiteral("chkLiberado")).isEmpty())
            << e.chamadas.join(QLatin1Char(' ')).toStdString();
    });
    dialogs().verifyAllShown();
}

// Reads the editor's own record of calls, chamadas, to see in which order an exit withdraws
// release boxes and applies the tax situations. The first three arguments of verifica_situacao are
// the item's ICMS, IPI and PIS situations from the fixture; the last is one digit for each flag, 1
// meaning that the value is to be computed.
TEST_F(ItemValores, AChangedValueWithdrawsItsReleaseBoxesAndAsksForTheTaxes)
{
    // verifica_situacao's flags in its order: ICMS base and value, IPI base and value, PIS/COFINS
    // base, ISS base, PIS, COFINS and ISS values, relief.
    const QString todas = QStringLiteral(
        "chkLiberadoICMSClick(chkLiberadaBaseICMS) chkLiberadoICMSClick(chkLiberadoICMS) "
        "chkLiberadoICMSClick(chkLiberadoIPI) chkLiberadoICMSClick(chkLiberadoCOFINS) "
        "chkLiberadoICMSClick(chkLiberadoPIS) chkLiberadoICMSClick(chkLiberadoISS)");
    // The Tab that leaves the quantity is released in the unit combo, whose key-up runs the
    // quantity's exit again: unchanged by then.
    const QString deNovo = QStringLiteral(" verifica_situacao(000, 49, 50, 0, 1101001110)");
    // The ICMS value the run writes changes its edit, whose change applies the situations once
    // more, nested: the PIS and COFINS values unless released.
    const QString aninhada = QStringLiteral(" verifica_situacao(000, 49, 50, 0, 0000001100)");
    // Reading the digits: 1111111110 recomputes all but the relief. 1101001110 leaves out the IPI,
    // PIS/COFINS and ISS bases. 1101000110 differs from it only in the seventh digit, the PIS
    // value, which stays because it is released.
    struct Case
    {
        const char *name;
        bool classic;
        const char *edit, *text;
        // Applied before the opening, so the box is already ticked when the user types. A changed
        // value clears it before the taxes are asked for, which is why the released ICMS value is
        // still computed in the unit value case.
        const char *released; // SET clause of release flags, or nullptr
        // Box and situation calls joined by spaces in the order they ran; order and repetition are
        // part of the expectation.
        QString calls;
    };
    // Only the quantity cases end with deNovo, as only there does the Tab land in the unit combo.
    // The nested run is missing where the text is typed again unchanged, since the ICMS value then
    // does not move. The relief box is cleared only by the unified unit value edit.
    const Case cases[] = {
        {"quantity changed", false, "DBEdit13", "10", nullptr,
         todas + " verifica_situacao(000, 49, 50, 0, 1111111110)" + aninhada + deNovo},
        {"quantity typed again as it was: nothing withdrawn, no base", false, "DBEdit13", "1",
         nullptr, QStringLiteral("verifica_situacao(000, 49, 50, 0, 1101001110)") + deNovo},
        {"unit value changed, the ICMS value released: its box cleared, value recomputed", false,
         "DBEdit3", "7", "liberado_valor_icms_nfe = 1",
         todas +
             " chkLiberadoICMSClick(chkLiberadaValorDesoneracao) "
             "verifica_situacao(000, 49, 50, 0, 1111111110)" +
             aninhada},
        {"classic unit value changed: no relief box", true, "DBEdit3", "7", nullptr,
         todas + " verifica_situacao(000, 49, 50, 0, 1111111110)" + aninhada},
        {"merchandise value changed", false, "DBEdit14", "8", nullptr,
         todas + " verifica_situacao(000, 49, 50, 0, 1111111110)" + aninhada},
        {"freight unchanged with the PIS value released: its value kept", false, "DBEdit46", "0",
         "liberado_valor_pis_nfe = 1", "verifica_situacao(000, 49, 50, 0, 1101000110)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A taxed rate: the opening writes the ICMS value, so only a value that moves it nests.
        tests::adminExec(QStringLiteral(
            "INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, "
            "codigo_tipo_tributacao, codigo_tipo_reducao, substituicao_tributaria, diferimento) "
            "VALUES ('000', 'Tributada integralmente', 1, 0, 0, 0) ON CONFLICT "
            "(codigo_situacao_tributaria) DO UPDATE SET codigo_tipo_tributacao = 1, "
            "codigo_tipo_reducao = 0, substituicao_tributaria = 0, diferimento = 0; "
            "UPDATE norva_mat.item_entrada SET icms = 12 WHERE sequencial_item_entrada = 1001"));
        if (c.released)
            tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET %1 WHERE "
                                            "sequencial_item_entrada = 1001")
                                 .arg(QString::fromUtf8(c.released)));
        QString calls;
        // Starts as true so that the check after the modal fails if the step did not run.
        bool icmsChecked = true;
        inEditor(c.classic, 10, 1001, [&](items::ItemEditor &e, db::Query &) {
            QWidget *edit = control(e, c.edit);
            focus(edit);
            // Opening the item and entering the edit record calls of their own; clearing here
            // leaves only those of the typing and the exit.
            e.chamadas.clear();
            typeAndLeave(edit, QString::fromUtf8(c.text));
            // Other recorded calls are dropped, so the expectation does not depend on them. The
            // release boxes share one click handler, recorded with the box's name in brackets, so
            // one prefix catches them all.
            QStringList relevant;
            for (const QString &call : e.chamadas)
                if (call.startsWith(QLatin1String("chkLiberado")) ||
                    call.startsWith(QLatin1String("verifica_situacao")))
                    relevant << call;
            calls = relevant.join(QLatin1Char(' '));
            // The box's state is read in the open editor, as the row is cancelled afterwards. It
            // checks that the box really is cleared and not merely that its handler ran.
            icmsChecked = control<ui::DBCheckBox>(e, "chkLiberadoICMS")->isChecked();
        });
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(icmsChecked);
        // Brings item 1001 back without the release flag or the rate, so that a flag set for one
        // case does not reach the next.
        tests::adminExec(QString::fromUtf8(kFixture));
    }
}

// The page needs both conditions: a category whose asset operation is 'A' (93) and a quantity of
// exactly 1. Categories 94 ('T') and 91 (null) keep it hidden even for a single unit.
TEST_F(ItemValores, TheAgregadoPageForASingleAcquiredUnit)
{
    struct Case
    {
        const char *name;
        int categoria;
        const char *quantidade;
        bool visible;
    };
    const Case cases[] = {
        {"acquisition of one unit", 93, "1", true},
        {"acquisition of two", 93, "2", false},
        {"transfer of one", 94, "1", false},
        {"no asset operation", 91, "1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No reload is needed at the end of the loop: each case sets the category itself, and
        // inEditor discards the typed quantity.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET "
                                        "sequencial_categoria_entrada = %1 WHERE "
                                        "sequencial_nota_entrada = 10")
                             .arg(c.categoria));
        bool visible = !c.visible;
        inEditor(false, 10, 1001, [&](items::ItemEditor &e, db::Query &) {
            auto *agregado = control<ui::TabSheet>(e, "tsAgregado");
            // The tab is first put in the opposite state, so the exit has to set it in each case,
            // also when hiding it. With "1" typed over a stored 1, this shows too that the page is
            // decided without a changed quantity.
            agregado->setTabVisible(!c.visible);
            typeAndLeave(e.DBEdit13, QString::fromLatin1(c.quantidade));
            visible = agregado->tabVisible();
        });
        EXPECT_EQ(visible, c.visible);
    }
}

// Valor_Unitario adds up the values of the notes linked as complements and divides by the origin's
// stock quantity: (1000 + 50) / 100 = 10.5. Item 301 names the same note but has another supplier;
// its 999 would give 20.49 if it were counted.
TEST_F(ItemValores, TheAverageCostSumsTheComplementChainAndDividesByTheOrigin)
{
    struct Case
    {
        const char *name;
        double document, item;
        const char *expected; // VALOR_UNITARIO and the note's totals copied into the row
        bool classic = false;
        // Changes typed on the note or the item after both were opened. They are not stored, so a
        // case passes only if the cost is taken from the rows in memory.
        std::function<void(db::Query &nota, db::Query &item)> before = {};
        // False leaves the item in browse, where the method must not write.
        bool inEdit = true;
    };
    // Besides the cost, the company and the note's own totals are checked: for the complement they
    // are those of document 2 (50), although its cost comes from the whole chain.
    const char *const columns = "VALOR_UNITARIO CODIGO_EMPRESA TOTAL_PRODUTOS_NOTA DESCONTOS_NOTA";
    // The numbers: a note discount of 100 gives (1050 - 100) / 100 = 9.5. The item's discount of
    // 100 gives 1150 / 100 = 11.5 in the classic editor and leaves 10.5 in the unified one. The
    // cycle gives (40 + 60) / 4 = 25, divided by the opened item's 4. The note that complements
    // itself gives 30 / 3 = 10, where counting it twice would give 20. The return gives (80 + 20)
    // / 8 = 12.5.
    const Case cases[] = {
        {.name = "the origin note: 1000.00 over 100 plus the complement's 50.00",
         .document = 1,
         .item = 101,
         .expected =
             "VALOR_UNITARIO=10,5 CODIGO_EMPRESA=1 TOTAL_PRODUTOS_NOTA=1000 DESCONTOS_NOTA=0"},
        {.name = "the complement note: the same cost, divided by the origin's quantity",
         .document = 2,
         .item = 201,
         .expected =
             "VALOR_UNITARIO=10,5 CODIGO_EMPRESA=1 TOTAL_PRODUTOS_NOTA=50 DESCONTOS_NOTA=0"},
        {.name = "the document as edited, not as stored: a discount of 100 typed on the note",
         .document = 1,
         .item = 101,
         .expected =
             "VALOR_UNITARIO=9,5 CODIGO_EMPRESA=1 TOTAL_PRODUTOS_NOTA=1000 DESCONTOS_NOTA=100",
         .before =
             [](db::Query &nota, db::Query &) {
                 nota.fieldByName(QStringLiteral("DESCONTOS")).setAsFloat(100);
             }},
        {.name = "classic: the item's discount counts in the gross value",
         .document = 1,
         .item = 101,
         .expected =
             "VALOR_UNITARIO=11,5 CODIGO_EMPRESA=1 TOTAL_PRODUTOS_NOTA=1000 DESCONTOS_NOTA=0",
         .classic = true,
         .before =
             [](db::Query &, db::Query &item) {
                 item.fieldByName(QStringLiteral("VALOR_DESCONTO_ITEM")).setAsFloat(100);
             }},
        {.name = "unified: the same row, the merchandise value alone",
         .document = 1,
         .item = 101,
         .expected =
             "VALOR_UNITARIO=10,5 CODIGO_EMPRESA=1 TOTAL_PRODUTOS_NOTA=1000 DESCONTOS_NOTA=0",
         .before =
             [](db::Query &, db::Query &item) {
                 item.fieldByName(QStringLiteral("VALOR_DESCONTO_ITEM")).setAsFloat(100);
             }},
        {.name = "two notes complementing each other: each counted once",
         .document = 4,
         .item = 401,
         .expected = "VALOR_UNITARIO=25 CODIGO_EMPRESA=1 TOTAL_PRODUTOS_NOTA=40 DESCONTOS_NOTA=0"},
        {.name = "a note recorded as its own complement",
         .document = 6,
         .item = 601,
         .expected = "VALOR_UNITARIO=10 CODIGO_EMPRESA=1 TOTAL_PRODUTOS_NOTA=30 DESCONTOS_NOTA=0"},
        {.name = "a return: the chain follows the customer",
         .document = 8,
         .item = 801,
         .expected =
             "VALOR_UNITARIO=12,5 CODIGO_EMPRESA=1 TOTAL_PRODUTOS_NOTA=80 DESCONTOS_NOTA=0"},
        {.name = "no stock quantity: divided by 1",
         .document = 10,
         .item = 1001,
         .expected = "VALOR_UNITARIO=6 CODIGO_EMPRESA=1 TOTAL_PRODUTOS_NOTA= DESCONTOS_NOTA=0",
         .before =
             [](db::Query &, db::Query &item) {
                 item.fieldByName(QStringLiteral("QUANTIDADE_UND")).setAsFloat(0);
             }},
        {.name = "a row not in edit is left as stored",
         .document = 1,
         .item = 101,
         .expected = "VALOR_UNITARIO=7 CODIGO_EMPRESA=1 TOTAL_PRODUTOS_NOTA=1000 DESCONTOS_NOTA=0",
         .inEdit = false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        items::ItemEditor &e = editor(c.classic);
        m_header->openDocument(c.document);
        db::Query &nota = *m_header->Q_Nota_Entrada;
        db::Query &q = *m_header->Q_Item_Entrada;
        // Here the ASSERT is in the test body, so a missing item ends the whole test and not just
        // this case.
        ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), c.item));
        // as the header's item save and the mapping forms call it
        e.MainTable = &q;
        // The note goes into edit in each case, even when the item does not, since a case's own
        // changes may be typed on either.
        nota.edit();
        if (c.inEdit)
            q.edit();
        // Comes after both edit() calls, because a field can be set only while its row is in edit.
        if (c.before)
            c.before(nota, q);
        // Taken just before the call, as the method overwrites the column it is compared with.
        const double stored = q.fieldByName(QStringLiteral("VALOR_UNITARIO")).asFloat();
        // -1 is no cost these cases can give, so a value left from the previous case cannot pass
        // for a fresh one.
        e.Custo_medio_unit_old = e.Custo_medio_unit_new = -1;
        e.Valor_Unitario(nullptr);
        EXPECT_EQ(render(q, QString::fromLatin1(columns)), QString::fromUtf8(c.expected));
        if (c.inEdit) {
            // The old cost is the one the row held before the call (7 for item 101) and the new
            // one is what the call wrote. Both are checked only when the row was in edit.
            EXPECT_EQ(e.Custo_medio_unit_old, stored);
            EXPECT_EQ(e.Custo_medio_unit_new,
                      q.fieldByName(QStringLiteral("VALOR_UNITARIO")).asFloat());
            q.cancel();
        }
        // Drops a discount typed on the note, so it does not carry over to the next case; nothing
        // of these cases is written to the database.
        nota.cancel();
    }
}

// A material is fuel only if both its group and its family are those set for the document's
// company. Company 1 has group 3 and family 4, which is material 602. Company 2 has 5 and 9:
// material 601 shares the group 5, but its family is 7, so it is refused.
TEST_F(ItemValores, TheFuelFamilyOfTheDocumentsCompany)
{
    struct Case
    {
        const char *name;
        double material, company;
        bool fuel;
    };
    const Case cases[] = {
        {"the company's fuel group and family", 602, 1, true},
        {"another material", 601, 1, false},
        {"another company's fuel", 602, 2, false},
        {"the group of one company, the family of none", 601, 2, false},
    };
    // One editor is kept for all the cases, so an answer remembered from an earlier company or
    // material would show up as a failure.
    items::ItemEditor &e = editor(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Company and material are both rewritten in each case, so no reload of the fixture is
        // needed in between.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET codigo_empresa = %1 "
                                        "WHERE sequencial_nota_entrada = 10; UPDATE "
                                        "norva_mat.item_entrada SET codigo_material = %2 WHERE "
                                        "sequencial_item_entrada = 1001")
                             .arg(c.company)
                             .arg(c.material));
        // Opened again so that the rows carry the company and material just written. No locate is
        // needed, as document 10 has item 1001 alone.
        m_header->openDocument(10);
        e.MainTable = m_header->Q_Item_Entrada;
        EXPECT_EQ(e.MaterialFamiliaCombustivel(), c.fuel);
    }
}

// Checks that the server accepts each text of the module, without running it on data. It needs
// neither screen nor fixture, hence a plain TEST.
TEST(ItemValoresSql, EveryTextPreparesAgainstTheTemplate)
{
    // Held in a local variable, so that the connection lent to the check below stays open until it
    // is done.
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::valoressql::allTexts());
}

// The unified header's save of a typed item: the cost its check step derives is what is stored.
class HeaderItemCost : public headertest::HeaderScreen
{
};

// Rows for the save on note 1. Its items are deleted first, so the final SELECT can find only the
// one this test adds. The upserts let the script run over a database that already has the material
// and the warehouse, bringing them to the same state, and the material keeps no lot or expiry
// control that the item would have to fill in.
const char *const kHeaderFixture = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva.permissao_usuario;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 0, nota_transferencia_icms = 0,
       ressarcimento_st = 0, objeto_custo_item_nota_entrada = 0, importacao = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (501, 'Boi gordo', 'CB', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET codigo_unidade_medida = EXCLUDED.codigo_unidade_medida,
       utiliza_lote_validade = EXCLUDED.utiliza_lote_validade;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1, descricao = EXCLUDED.descricao;
DELETE FROM norva_mat.estoque WHERE codigo_material = 501;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1);
)SQL";

// Follows the cost through the whole save: 4 at 3.00 is 12.00, the freight of 2.00 makes it 14.00,
// and 14 / 4 = 3.5. Without the derivation at the save, the freight would be missing and 3 would
// be stored.
TEST_F(HeaderItemCost, TheSavedItemKeepsTheCostTheCheckDerived)
{
    tests::adminExec(QString::fromUtf8(kHeaderFixture));
    // Has to be in place before the item is saved, as the tax step is reached from within the
    // save.
    acceptItemTaxes();
    listCompany(1);
    alter(1, {[&] {
              clickTab(e->TabSheetItens);
              db::Query &q = *e->Q_Item_Entrada;
              // Two levels are open at once: the note in alteration, and on top of it the item
              // editor that the add button shows. The inner step runs while that button's click is
              // still being handled.
              duringModal([&] { click(e->b_add_item); }, {[&] {
                              neutralItemCategory(*e);
                              // A cast to a reference throws if the header opened another
                              // generation's editor, so the test cannot go on with the wrong one.
                              auto &editor = *dynamic_cast<Unified *>(e->subForms()->item());
                              typeNewItem(editor, q); // 4 at 3.00
                              typeItemTaxes(q);
                              // typed without its exit: only the save's cost counts it
                              q.fieldByName(QStringLiteral("VALOR_FRETE")).setAsFloat(2);
                              // Saving runs the check step, which derives the cost from the row as
                              // it now stands, freight included.
                              click(editor.B_Grava);
                          }});
          }});
    // Read back from the table and not from the row in memory, as the stored value is what counts.
    // The cast makes it a plain floating-point number, and 3.5 is exact in binary, so equality is
    // a fair test.
    EXPECT_EQ(value(QStringLiteral("SELECT CAST(valor_unitario AS float8) FROM "
                                   "norva_mat.item_entrada WHERE sequencial_nota_entrada = 1 AND "
                                   "codigo_material = 501"))
                  .toDouble(),
              3.5);
}

} // namespace

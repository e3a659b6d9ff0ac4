// The item editor on the header's rows: the note-discount switch over the stored items of a
// document, and a row of the header's item dataset edited and saved through the editor.
#include "headerstandin.h"

#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ui::test;

class ItemEditor : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        itemstest::loadItems();
        m_db = tests::openDatabase();
        m_header = std::make_unique<itemstest::HeaderStandIn>();
        m_header->create();
        m_editor.reset(ui::createForm<TF_Nota_Entrada_Detalhe_Item_Novo>(*m_header, nullptr));
    }
    void TearDown() override
    {
        m_editor.reset();
        m_header.reset();
        m_db.reset();
        ScreenTest::TearDown();
    }
    QVariant stored(const QString &sql) { return m_db->value(sql); }

    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<itemstest::HeaderStandIn> m_header;
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_Novo> m_editor;
};

TEST_F(ItemEditor, IsBuiltOnTheHeadersItemSource)
{
    EXPECT_EQ(m_editor->caption(), QStringLiteral("Detalhes Item Entrada"));
    EXPECT_EQ(m_editor->DS_Item_Entrada, m_header->DS_Item_Entrada);
    for (ui::DBEdit *edit : {m_editor->DBEdit1, m_editor->DBEdit17, m_editor->DBEdit62})
        EXPECT_EQ(edit->dataSource(), m_header->DS_Item_Entrada)
            << edit->objectName().toStdString();
    EXPECT_EQ(m_editor->DBEdit17->dataField(), QStringLiteral("VALOR_DESCONTO_ITEM"));
    EXPECT_EQ(m_editor->TS_Importacao->caption(), QStringLiteral("Importação"));
    EXPECT_EQ(m_editor->TabSheet3->caption(), QStringLiteral("Declaração de Importação"));
    EXPECT_EQ(m_editor->TabSheet11->caption(), QStringLiteral("Valores"));
}

TEST_F(ItemEditor, NoteDiscountFollowsTheDiscountsOfTheOtherStoredItems)
{
    struct Case
    {
        const char *what;
        double nota, item, desconto; // nota 0: a new document, not stored yet
        const char *gravar;
        bool enabled;
        double descontos; // the document's DESCONTOS afterwards
    };
    const Case cases[] = {
        {"no item carries a discount (0 and none)", 3, 0, 0, "N", true, 11},
        {"an item carries one, nothing written", 1, 0, 0, "N", false, 11},
        {"the only discounted item left out", 2, 201, 0, "N", true, 11},
        {"the sum written after an item post", 1, 0, 0, "S", false, 7.5},
        {"the sum of the others plus the given value", 1, 101, 1.25, "S", false, 3.75},
        {"a deleted item's discount taken off", 1, 0, -5, "S", false, 2.5},
        {"the given value alone when no other item has one", 2, 201, 4, "S", false, 4},
        {"the only discounted item deleted: its discount taken off", 2, 0, -9, "S", true, 0},
        {"the only discounted item back to 0", 2, 201, 0, "S", true, 0},
        {"nothing to add up: the given value alone", 3, 0, 0, "S", true, 0},
        {"a new document has no stored items", 0, 0, 0, "N", true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_header->openDocument(c.nota ? c.nota : 1);
        if (c.nota)
            m_header->Q_Nota_Entrada->edit();
        else
            m_header->Q_Nota_Entrada->insert();
        // the opposite look first, so that each case shows the switch
        m_header->DBEdit8->setEnabled(!c.enabled);
        m_header->DBEdit8->setColor(c.enabled ? ui::clMenu : ui::clWhite);

        m_editor->configurarCampoDesconto(c.item, c.desconto, QString::fromLatin1(c.gravar));

        EXPECT_EQ(m_header->DBEdit8->isEnabled(), c.enabled);
        EXPECT_EQ(m_header->DBEdit8->color(), c.enabled ? ui::clWhite : ui::clMenu);
        EXPECT_DOUBLE_EQ(
            m_header->Q_Nota_Entrada->fieldByName(QStringLiteral("DESCONTOS")).asFloat(),
            c.descontos);
        // the routine writes into the row only; the header's save stores it
        EXPECT_EQ(stored(QStringLiteral(
                             "SELECT count(*) FROM norva_mat.nota_entrada WHERE descontos = 11"))
                      .toInt(),
                  3);
        m_header->Q_Nota_Entrada->cancel();
    }
}

TEST_F(ItemEditor, EditsTheHeadersItemRowAndSavesIt)
{
    // a price the discount fits in
    tests::adminExec(
        QStringLiteral("UPDATE norva_mat.item_entrada SET quantidade_conversao = 1, "
                       "valor_unitario_item = 10 WHERE sequencial_item_entrada = 102"));
    m_header->openDocument(1);
    // in edit, as the header keeps it: the item's discount writes the document's
    m_header->Q_Nota_Entrada->edit();
    db::Query &items = *m_header->Q_Item_Entrada;
    ASSERT_TRUE(items.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 102.0));
    TF_Nota_Entrada_Detalhe_Item_Novo *e = m_editor.get();
    // the document's discount (11) closed: the item's own discount is typed
    m_header->DBEdit8->setEnabled(false);
    QTimer::singleShot(0, [&] {
        retype(e->DBEdit17, QStringLiteral("3,75"));
        click(e->B_Grava);
    });
    e->AlteraRegistro(&items);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT CAST(valor_desconto_item AS float8) FROM "
                                           "norva_mat.item_entrada WHERE "
                                           "sequencial_item_entrada = 102"))
                         .toDouble(),
                     3.75);
    EXPECT_FALSE(items.updatesPending());
    // the other items' 5 and the typed 3.75, in the row the header's save stores
    EXPECT_DOUBLE_EQ(m_header->Q_Nota_Entrada->fieldByName(QStringLiteral("DESCONTOS")).asFloat(),
                     8.75);
    m_header->Q_Nota_Entrada->cancel();
}

} // namespace

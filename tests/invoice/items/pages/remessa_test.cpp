// The item's remittance note in both headers, as the user types or chooses it: only the
// supplier's issued storage remittances carrying the item's material are listed and accepted;
// the item stores the chosen note's key, and the header refuses an item without one while the
// category asks for it.
#include <tests/invoice/items/itemscreen.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemremessasql.h>

#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>

#include <tests/db/preparedtexts.h>
#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (supplier 10, entity 1110) in a category that asks each item for its remittance;
// item 9590 of material 9590 names note 9594. Notes 9590 and 9594 (both number 7001, 9590 the
// older) qualify; 7002 is a sale, 7003 goes to another supplier's entity, 7004 carries no product
// of the material, 7005 is not issued.
const char *const kRemessaFixture = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_item_entrada BETWEEN 9575 AND 9599;
UPDATE norva_mat.categoria_nota_entrada SET realizar_apontamento_ret_rem = 1 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (9590, 'Milho em grãos', 'KG', 'N'), (9591, 'Soja', 'KG', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET utiliza_lote_validade = 'N';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7, 1, 'Currais') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
DELETE FROM norva_mat.estoque WHERE codigo_material = 9590;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (9590, 7, 1);
DELETE FROM norva_ven.item_saida_produto WHERE sequencial_item_saida_produto BETWEEN 9575 AND 9599;
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida BETWEEN 9575 AND 9599;
DELETE FROM norva_ven.produto WHERE sequencial_produto BETWEEN 9575 AND 9599;
DELETE FROM norva_ven.categoria_pedido WHERE codigo_categoria_pedido BETWEEN 9575 AND 9599;
DELETE FROM norva_fin.cliente WHERE codigo_cliente BETWEEN 9575 AND 9599;
INSERT INTO norva_ven.categoria_pedido (codigo_categoria_pedido, descricao, remessa_armazenagem)
VALUES (9590, 'Remessa para armazenagem', 1), (9591, 'Venda', 0);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, id_entidade)
VALUES (9590, 'D''AVILA CARNES LTDA', 1110), (9591, 'BOA VISTA PECUARIA', 1111);
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, descricao)
VALUES (9590, 9590, 'Milho'), (9591, 9591, 'Soja');
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, codigo_cliente,
       data_saida, sequencial_categoria_pedido)
VALUES (9590, 1, 7001, 'I', 9590, DATE '2026-01-10', 9590), (9594, 1, 7001, 'I', 9590, DATE '2026-03-10', 9590),
       (9591, 1, 7002, 'I', 9590, DATE '2026-01-11', 9591), (9592, 1, 7003, 'I', 9591, DATE '2026-01-12', 9590),
       (9593, 1, 7004, 'I', 9590, DATE '2026-01-13', 9590), (9595, 1, 7005, 'C', 9590, DATE '2026-01-14', 9590);
INSERT INTO norva_ven.item_saida_produto (sequencial_item_saida_produto, sequencial_nota_saida, sequencial_produto)
VALUES (9590, 9590, 9590), (9591, 9591, 9590), (9592, 9592, 9590), (9593, 9593, 9591), (9594, 9594, 9590),
       (9595, 9595, 9590);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, valor_total, despesas_acessorias, valor_frete, valor_desconto_item,
       codigo_natureza_operacao, codigo_situacao_tributaria, situacao_tributaria_ipi, situacao_tributaria_pis,
       sequencial_nota_saida)
VALUES (9590, 1, 9590, 7, 1, 1, 1, 500, 500, 500, 0, 0, 0, 1102, '000', '49', '72', 9594);
)SQL";

const QString kObrigatoria = QStringLiteral(
    "Operação não permitida! A Categoria Nota Entrada está configurada para Realizar apontamento "
    "de Retorno por Nota de Remessa, portanto, torna-se obrigatório o preenchimento da Nota "
    "Remessa!");
const QString kNaoLocalizada =
    QStringLiteral("Atenção! Nota Remessa não localizada. Por favor verifique.");

class Remessa : public itemstest::ItemScreen,
                public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kRemessaFixture));
        acceptItemTaxes();
        if (!F_PesquisaGlobal2) {
            m_pesquisa2.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_pesquisa2.get();
        }
    }
    void TearDown() override
    {
        if (m_pesquisa2)
            F_PesquisaGlobal2 = nullptr;
        m_pesquisa2.reset();
        HeaderScreen::TearDown();
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.categoria_nota_entrada SET realizar_apontamento_ret_rem = NULL "
            "WHERE sequencial_categoria_entrada = 1"));
    }

    /// The item's stored remittance key ("-" when none).
    QString guardada()
    {
        return value(QStringLiteral("SELECT coalesce(CAST(sequencial_nota_saida AS text), '-') "
                                    "FROM norva_mat.item_entrada WHERE sequencial_item_entrada = "
                                    "9590"))
            .toString();
    }

    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa2;
};

TEST(RemessaSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::remessasql::allTexts());
}

// A typed number, the edit left, then "&Grava": a qualifying note's key is stored (the first of
// two notes of one number); any other number is refused, its key cleared and the focus kept, so
// that the save refuses it again and the stored link stays; an emptied edit removes the link,
// which the header refuses.
TEST_P(Remessa, TheTypedNumberOfAQualifyingNoteIsStored)
{
    const struct
    {
        const char *caso;
        const char *numero;
        bool localizada;
        const char *guardada;
    } casos[] = {
        {"a storage remittance to the supplier, two of that number", "7001", true, "9590"},
        {"a sale", "7002", false, "9594"},
        {"another supplier's entity", "7003", false, "9594"},
        {"no product of the material", "7004", false, "9594"},
        {"not issued", "7005", false, "9594"},
        {"emptied", "", true, "9594"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        tests::adminExec(QString::fromUtf8(kRemessaFixture));
        const bool gravada = QLatin1String(c.guardada) != QLatin1String("9594");
        inItem(GetParam(), 9590, {[&](items::ItemEditor &f, db::Query &) {
                   EXPECT_TRUE(f.edtNotaRemessa->isVisible());
                   EXPECT_EQ(f.edtNotaRemessa->text(), QStringLiteral("7001"));
                   if (!c.localizada)
                       dialogs().expectMessage(MessageKind::Information, ModalResult::Ok,
                                               kNaoLocalizada);
                   retype(f.edtNotaRemessa, QString::fromLatin1(c.numero));
                   if (!*c.numero)
                       pressKey(f.edtNotaRemessa, Qt::Key_Delete);
                   pressKey(f.edtNotaRemessa, Qt::Key_Tab);
                   dialogs().verifyAllShown();
                   if (!c.localizada) {
                       EXPECT_EQ(QApplication::focusWidget(), f.edtNotaRemessa);
                   }
                   // the save runs the focused edit's exit first: a number not found is refused
                   // again; an empty one reaches the header's check
                   if (!c.localizada)
                       dialogs().expectMessage(MessageKind::Information, ModalResult::Ok,
                                               kNaoLocalizada);
                   else if (!gravada)
                       dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, kObrigatoria);
                   click(f.B_Grava);
                   dialogs().verifyAllShown();
               }});
        EXPECT_EQ(guardada(), QString::fromLatin1(c.guardada));
    }
}

// F3 lists each qualifying number with its date, by date; the chosen row's number goes into the
// edit and its key into the item, stored by "&Grava". A cancelled lookup changes nothing.
TEST_P(Remessa, TheLookupListsOnlyQualifyingNotes)
{
    tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET sequencial_nota_saida = "
                                    "NULL WHERE sequencial_item_entrada = 9590"));
    QStringList listadas;
    const auto escolhe = [&](int linha) {
        return [&, linha](items::ItemEditor &, db::Query &) {
            TF_PesquisaGlobal2 *lookup = activeDialog<TF_PesquisaGlobal2>();
            ASSERT_TRUE(lookup);
            db::Query &q = *lookup->Query;
            listadas.clear();
            for (q.first(); !q.eof(); q.next())
                listadas << q.field(0).asString() + QLatin1Char('/') +
                                q.field(1).asDateTime().date().toString(Qt::ISODate);
            if (linha < 0) {
                click(lookup->B_Cancela);
                return;
            }
            q.setRecNo(linha + 1);
            click(lookup->B_OK);
        };
    };
    inItem(GetParam(), 9590,
           {[&](items::ItemEditor &f, db::Query &) {
                focus(f.edtNotaRemessa);
                pressKey(f.edtNotaRemessa, Qt::Key_F3);
            },
            escolhe(-1),
            [&](items::ItemEditor &f, db::Query &) {
                EXPECT_EQ(f.edtNotaRemessa->text(), QString());
                focus(f.edtNotaRemessa);
                pressKey(f.edtNotaRemessa, Qt::Key_F3);
            },
            escolhe(1),
            [&](items::ItemEditor &f, db::Query &) {
                EXPECT_EQ(f.edtNotaRemessa->text(), QStringLiteral("7001"));
                click(f.B_Grava);
            }});
    EXPECT_EQ(listadas,
              QStringList({QStringLiteral("7001/2026-01-10"), QStringLiteral("7001/2026-03-10")}));
    EXPECT_EQ(guardada(), QStringLiteral("9590"));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Remessa,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         headertest::generationName);

} // namespace

// The items' distribution check that stops payables from being added, on the header of each
// generation: which items of document 1 it lists, to the cent, and where it leaves the items. Rows
// are written in the database and read by the header as "&Altera" opens it.
#include <tests/invoice/header/support/headerscreen.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (products 100, no discount) with items 950 (material 501) and 951 (material 502),
// both of 50 in warehouse 7, category 1 asking for cost objects; no distribution yet.
const char *const kItens = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.nota_entrada SET sequencial_categoria_entrada = 1, total_produtos = 100, descontos = 0,
       despesas_acessorias = 0, valor_servico = 0, situacao = 'A' WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
TRUNCATE norva_mat.objeto_custo_item_entrada;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (501, 'Boi gordo'), (502, 'Vaca')
    ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, valor_total, desconto_nota, valor_frete, despesas_acessorias, valor_icms_st,
       valor_icms_st_retido, aplicacao_direta)
VALUES (950, 1, 501, 7, 10, 10, 10, 5, 50, 50, 0, 0, 0, 0, 0, 0),
       (951, 1, 502, 7, 10, 10, 10, 5, 50, 50, 0, 0, 0, 0, 0, 0);
)SQL";

/// SQL that gives material's item of document 1 a distribution of the values.
QString distribuicao(int material, std::initializer_list<const char *> valores)
{
    QString sql;
    for (const char *v : valores)
        sql += QStringLiteral("INSERT INTO norva_mat.objeto_custo_item_entrada "
                              "(sequencial_nota_entrada, codigo_material, codigo_almoxarifado, "
                              "valor) VALUES (1, %1, 7, %2);")
                   .arg(material)
                   .arg(QString::fromLatin1(v));
    return sql;
}

class DivergenciaRateio : public HeaderScreen,
                          public ::testing::WithParamInterface<browse::Generation>
{
};

// Each case changes the fixture; the check lists the materials whose distribution misses the
// item's value less its discount share plus freight and expenses (the retained ST left out) by a
// cent or more, and passes otherwise. An item of value 0 is compared like any other, and sums that
// binary floating point misses by a fraction of a cent still match.
TEST_P(DivergenciaRateio, ListsTheItemsWhoseDistributionMissesTheirValue)
{
    const struct
    {
        const char *name;
        QString sql;        // after the fixture
        const char *listed; // the message's list; null: the check passes
    } cases[] = {
        {"both match", distribuicao(501, {"30", "20"}) + distribuicao(502, {"50"}), nullptr},
        {"no cost objects where the category asks for them", distribuicao(501, {"50"}), "502"},
        {"one cent short and one cent over",
         distribuicao(501, {"30", "19.99"}) + distribuicao(502, {"50.01"}), "501,502"},
        {"an item of value 0 without distribution",
         QStringLiteral("UPDATE norva_mat.item_entrada SET valor_mercadoria = 0, valor_total = 0 "
                        "WHERE sequencial_item_entrada = 951;") +
             distribuicao(501, {"50"}),
         nullptr},
        {"an item of value 0 whose freight is distributed",
         QStringLiteral("UPDATE norva_mat.item_entrada SET valor_mercadoria = 0, valor_total = 0, "
                        "valor_frete = 4.2 WHERE sequencial_item_entrada = 951;") +
             distribuicao(501, {"50"}) + distribuicao(502, {"4.2"}),
         nullptr},
        {"an item of value 0 with freight left out of the distribution",
         QStringLiteral("UPDATE norva_mat.item_entrada SET valor_mercadoria = 0, valor_total = 0, "
                        "valor_frete = 4.2 WHERE sequencial_item_entrada = 951;") +
             distribuicao(501, {"50"}),
         "502"},
        {"a sum floating point misses by a fraction of a cent",
         QStringLiteral("UPDATE norva_mat.item_entrada SET valor_total = 0.1, valor_frete = 0.2 "
                        "WHERE sequencial_item_entrada = 950;"
                        "UPDATE norva_mat.item_entrada SET valor_total = 1234567.11, "
                        "despesas_acessorias = 0.07 WHERE sequencial_item_entrada = 951;") +
             distribuicao(501, {"0.3"}) + distribuicao(502, {"1234567.18"}),
         nullptr},
        {"discount share, freight and expenses count, the retained ST does not",
         QStringLiteral("UPDATE norva_mat.nota_entrada SET descontos = 5 WHERE "
                        "sequencial_nota_entrada = 1;"
                        "UPDATE norva_mat.item_entrada SET desconto_nota = 5, valor_frete = 2, "
                        "despesas_acessorias = 3, valor_icms_st_retido = 1.5;") +
             distribuicao(501, {"50"}) + distribuicao(502, {"51.5"}),
         "502"},
        {"without a document discount the item's discount share does not count",
         QStringLiteral("UPDATE norva_mat.item_entrada SET desconto_nota = 5;") +
             distribuicao(501, {"45"}) + distribuicao(502, {"50"}),
         "501"},
        {"the category does not ask, the item's direct application does",
         QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                        "objeto_custo_item_nota_entrada = 0 WHERE sequencial_categoria_entrada = 1;"
                        "UPDATE norva_mat.item_entrada SET aplicacao_direta = 1 WHERE "
                        "sequencial_item_entrada = 951;"),
         "502"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kItens) + c.sql);
        listCompany(1, GetParam());
        alter(1, {[&] {
                  rooms().reabreItens();
                  db::Query &itens = *rooms().Q_Item_Entrada;
                  ASSERT_TRUE(itens.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 951));
                  if (c.listed) {
                      dialogs().expectMessage(
                          MessageKind::Information, ModalResult::Ok,
                          QStringLiteral("Existem os itens (") + QString::fromLatin1(c.listed) +
                              QStringLiteral(") com divergência de rateio de custo. Necessário "
                                             "ajustar antes de adicionar os títulos a pagar!"));
                      EXPECT_THROW(rooms().verificaDivergenciaRateioItem(), db::Abort);
                  } else {
                      EXPECT_NO_THROW(rooms().verificaDivergenciaRateioItem());
                  }
                  dialogs().verifyAllShown();
                  EXPECT_EQ(itens.recNo(), 1);
              }});
    }
}

// The per-item test the payables call on the current item: the same cents rule, item by item.
TEST_P(DivergenciaRateio, PerItemTestOfTheCurrentItem)
{
    tests::adminExec(QString::fromUtf8(kItens) + distribuicao(501, {"49.99"}) +
                     distribuicao(502, {"50"}));
    listCompany(1, GetParam());
    alter(1, {[&] {
              rooms().reabreItens();
              db::Query &itens = *rooms().Q_Item_Entrada;
              ASSERT_TRUE(itens.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 950));
              EXPECT_TRUE(rooms().divergenciaRateioItem());
              ASSERT_TRUE(itens.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 951));
              EXPECT_FALSE(rooms().divergenciaRateioItem());
          }});
    dialogs().verifyAllShown();
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, DivergenciaRateio,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest

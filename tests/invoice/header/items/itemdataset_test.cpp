// The item rows of the unified header: a new item's defaults, as "Adiciona" gives them to the
// item editor, and a stored row with empty values written back.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/services/subformservices.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;

// Drives the items tab of the invoice header over a test database and checks what the item query
// holds, shows and writes. SetUp leaves document 1 without items and prepares the codes the tests
// refer to. Each test then stores its own rows, lists the company and opens document 1, in that
// order, because the rows have to exist before the header reads them. Steps passed to alter run
// while the header is open, and results are carried out of them in variables captured by
// reference. Tests for both generations reach the header through h(), the others use the unified
// header directly.
class ItemDataSet : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        acceptItemTaxes();
        // The two UPDATEs change nothing and raise no error when supplier 10 or CFOP 1102 is
        // absent, so both rows must exist by now. ON CONFLICT DO NOTHING keeps a row that is
        // already there with its own values: a material 501 stored earlier under another name
        // would keep that name and break the test that expects "000501 - Boi gordo".
        tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
-- the company and document 1's supplier of one state, 1102 a CFOP inside it
UPDATE norva_mat.fornecedor SET uf = (SELECT e.uf FROM norva_fis.empresa e WHERE e.codigo_empresa = 1)
 WHERE codigo_fornecedor = 10;
UPDATE norva_mat.natureza_operacao SET tipo_natureza = 'DE' WHERE codigo_natureza_operacao = 1102;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (501, 'Boi gordo')
    ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'Central')
    ON CONFLICT (codigo_almoxarifado) DO NOTHING;
-- the situations a new item copies, which its opening applies
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1), ('060', 'Cobrado por substituição', 3), ('090', 'Outras', 3)
    ON CONFLICT (codigo_situacao_tributaria) DO NOTHING;
)SQL"));
    }
    /// The header of the generation listed.
    header::HeaderBase &h() { return classic ? static_cast<header::HeaderBase &>(*classic) : *e; }
    /// The defaults of the row "Adiciona" puts into the item editor on document 1 in the header
    /// of generation (afterList runs once the browse lists it).
    QString newItemDefaults(const char *afterList,
                            browse::Generation generation = browse::Generation::Unified)
    {
        // One test calls this helper once per case. Closing the configuration query drops the row
        // read for the previous case, so that a setting changed since then, such as the company's
        // country, is read again.
        if (m_data)
            m_data->configNorva().close();
        listCompany(1, generation);
        // Runs between the listing and the opening of the document: a change made here is seen by
        // the opening but not by the listing before it. Null runs nothing.
        if (afterList)
            tests::adminExec(QString::fromUtf8(afterList));
        // Filled inside the innermost step. It stays empty if the editor never opens, and the
        // caller's comparison then fails.
        QString shown;
        alter(1, {[&] {
                  clickTab(h().TabSheetItens);
                  header::ItemServices *item = h().subForms()->item();
                  TF_DetailGrid2 *editor = item->editor();
                  // The editor is modal, so the click returns only once it is closed. The checks
                  // therefore run as a step inside it, and that step has to end by leaving the
                  // editor.
                  duringModal([&] { click(h().b_add_item); }, {[&] {
                                  db::Query *q = h().Q_Item_Entrada;
                                  // the material and warehouse are open for a new item, the
                                  // intermediary's controls hidden for an own import
                                  EXPECT_TRUE(ui::ownEnabled(item->DBEdit1));
                                  // Checked apart from the enabled state, since an edit can be
                                  // enabled and still refuse typing.
                                  EXPECT_FALSE(item->DBEdit1->isReadOnly());
                                  EXPECT_TRUE(ui::ownEnabled(item->b_fornecedor));
                                  EXPECT_TRUE(ui::ownEnabled(item->DBEdit11));
                                  EXPECT_TRUE(ui::ownEnabled(item->b_almoxarifado));
                                  EXPECT_TRUE(item->DBIntermediador->isHidden());
                                  QStringList parts;
                                  // The order of the names is the order of the expected text. A
                                  // field without a value leaves nothing after its sign, as in
                                  // "TIPO_DI=", which keeps an empty default distinct from 0.
                                  for (const char *name :
                                       {"SEQUENCIAL_NOTA_ENTRADA", "CREDITA_ICMS", "CREDITA_IPI",
                                        "CREDITA_PIS", "CREDITA_DIFERENCIAL_ALIQUOTA", "TIPO_DI",
                                        "CODIGO_NATUREZA_OPERACAO", "CODIGO_SITUACAO_TRIBUTARIA",
                                        "SITUACAO_TRIBUTARIA_IPI", "SITUACAO_TRIBUTARIA_PIS",
                                        "VALOR_MERCADORIA", "CALCULAR_DEPRECIACAO"})
                                      parts << QString::fromLatin1(name) + QLatin1Char('=') +
                                                   q->fieldByName(QLatin1String(name)).asString();
                                  shown = parts.join(QLatin1Char(' '));
                                  // The defaults are read from a row not yet posted, which is also
                                  // why leaving the editor asks about saving.
                                  EXPECT_EQ(q->state(), db::DataSetState::Insert);
                                  // Registered before the click, because the question is answered
                                  // while the click is still running. No discards the new row, so
                                  // no item is stored by this helper.
                                  dialogs().expectMessage(
                                      ui::MessageKind::Confirmation, ui::ModalResult::No,
                                      QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                                  click(editor->B_Sair);
                              }});
              }});
        return shown;
    }
};

// Kept apart from ItemDataSet so that the tests written for the unified header run once, while the
// TEST_P ones run once per generation.
class ItemDataSetOf : public ItemDataSet, public ::testing::WithParamInterface<browse::Generation>
{
};

// The rules of both generations; only the PIS and COFINS situation differs (classic 70).
TEST_P(ItemDataSetOf, ANewItemStartsFromItsCategoryTheLastItemAndTheCountry)
{
    const bool classico = GetParam() == browse::Generation::Classic;
    const QString pis = classico ? QStringLiteral("70") : QStringLiteral("72");
    // Undoes what the previous case may have set: items, credits, the import mark and the country.
    // The UPDATEs have no WHERE on purpose, so no category or configuration row keeps an old
    // value.
    const char *const reset = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao,
       utiliza_permissao_usuario, imprime_nota_devolucao, ativa)
VALUES (1, 'Compra', 0, 0, 1) ON CONFLICT (sequencial_categoria_entrada) DO NOTHING;
UPDATE norva_mat.categoria_nota_entrada
   SET credita_icms = NULL, credita_ipi = NULL, credita_diferencial_aliquota = NULL, importacao = 0;
UPDATE norva.config_norva SET codigo_pais_empresa = NULL;
)SQL";
    // The case with keys 920, 910 and 930 shows that both codes come from one row: 930 has no CFOP
    // and situation 090, so the new item gets an empty CFOP and 090, not the 2102 of item 920.
    const struct
    {
        const char *name;
        const char *sql;
        const char *afterList;
        // Only the middle of the text: %1 takes the PIS situation of the generation, and the loop
        // adds the document key before it and the last two fields after it.
        const char *expected;
    } cases[] = {
        // the category's DIF credit is unmarked by the opening: the company marks none itself
        {"category with its credits, first item",
         "UPDATE norva_mat.categoria_nota_entrada SET credita_icms = 0, credita_ipi = 1, "
         "credita_diferencial_aliquota = 1 WHERE sequencial_categoria_entrada = 1",
         nullptr,
         "CREDITA_ICMS=0 CREDITA_IPI=1 CREDITA_PIS=0 CREDITA_DIFERENCIAL_ALIQUOTA=0 TIPO_DI= "
         "CODIGO_NATUREZA_OPERACAO= CODIGO_SITUACAO_TRIBUTARIA= SITUACAO_TRIBUTARIA_IPI= "
         "SITUACAO_TRIBUTARIA_PIS=%1"},
        {"import category",
         "UPDATE norva_mat.categoria_nota_entrada SET importacao = 1 "
         "WHERE sequencial_categoria_entrada = 1",
         nullptr,
         "CREDITA_ICMS= CREDITA_IPI= CREDITA_PIS=0 CREDITA_DIFERENCIAL_ALIQUOTA= TIPO_DI=0 "
         "CODIGO_NATUREZA_OPERACAO= CODIGO_SITUACAO_TRIBUTARIA= SITUACAO_TRIBUTARIA_IPI= "
         "SITUACAO_TRIBUTARIA_PIS=%1"},
        {"country 5860", "UPDATE norva.config_norva SET codigo_pais_empresa = 5860", nullptr,
         "CREDITA_ICMS= CREDITA_IPI= CREDITA_PIS=0 CREDITA_DIFERENCIAL_ALIQUOTA= TIPO_DI= "
         "CODIGO_NATUREZA_OPERACAO= CODIGO_SITUACAO_TRIBUTARIA= SITUACAO_TRIBUTARIA_IPI=003 "
         "SITUACAO_TRIBUTARIA_PIS=%1"},
        {"CFOP and situation of the item with the highest key",
         "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
         "codigo_material, codigo_natureza_operacao, codigo_situacao_tributaria) VALUES "
         "(920, 1, 501, 2102, '060'), (910, 1, 501, 1102, '000'), (930, 1, 501, NULL, '090')",
         nullptr,
         "CREDITA_ICMS= CREDITA_IPI= CREDITA_PIS=0 CREDITA_DIFERENCIAL_ALIQUOTA= TIPO_DI= "
         "CODIGO_NATUREZA_OPERACAO= CODIGO_SITUACAO_TRIBUTARIA=090 SITUACAO_TRIBUTARIA_IPI= "
         "SITUACAO_TRIBUTARIA_PIS=%1"},
        // the copied CFOP passes the CFOP's exit: an entry CFOP of the company's own state
        {"CFOP copied",
         "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
         "codigo_material, codigo_natureza_operacao, codigo_situacao_tributaria) VALUES "
         "(910, 1, 501, 2102, '060'), (920, 1, 501, 1102, '000')",
         nullptr,
         "CREDITA_ICMS= CREDITA_IPI= CREDITA_PIS=0 CREDITA_DIFERENCIAL_ALIQUOTA= TIPO_DI= "
         "CODIGO_NATUREZA_OPERACAO=1102 CODIGO_SITUACAO_TRIBUTARIA=000 SITUACAO_TRIBUTARIA_IPI= "
         "SITUACAO_TRIBUTARIA_PIS=%1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the case's own SQL, whose rows and marks it would otherwise wipe out.
        tests::adminExec(QString::fromUtf8(reset));
        sql(QString::fromUtf8(c.sql));
        EXPECT_EQ(newItemDefaults(c.afterList, GetParam()),
                  QStringLiteral("SEQUENCIAL_NOTA_ENTRADA=1 ") +
                      QString::fromUtf8(c.expected).arg(pis) +
                      QStringLiteral(" VALOR_MERCADORIA=0 CALCULAR_DEPRECIACAO=1"));
    }
}

// The list's display formats, set at each opening; the boxes' by the first item: with decimals
// when a product of its material has a composition.
TEST_P(ItemDataSetOf, TheListShowsItsFormatsTheBoxesByTheFirstItem)
{
    const struct
    {
        const char *name;
        // Goes into %1 as the material of product 6001. The composition's component is material
        // 502 in both cases, so being a component does not make an item composed.
        int composto; // material whose product has a composition
        const char *caixas;
    } cases[] = {
        {"first item composed", 501, ",0.00"},
        {"a later item composed", 502, ",0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Item 951 holds material 501 and item 952 holds 502. With %1 = 501 the first item has the
        // composed product and the boxes show ",0.00"; with 502 only the second has it and they
        // stay at ",0". The composition is deleted before the product it refers to.
        tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (502, 'Vaca magra')
    ON CONFLICT (codigo_material) DO NOTHING;
DELETE FROM norva_ven.composicao WHERE id_composicao = 6001;
DELETE FROM norva_ven.produto WHERE sequencial_produto = 6001;
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, descricao) VALUES (6001, %1, 'Kit');
INSERT INTO norva_ven.composicao (id_composicao, sequencial_produto, codigo_material, quantidade)
VALUES (6001, 6001, 502, 1);
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado)
VALUES (951, 1, 501, 1), (952, 1, 502, 1);
)SQL")
                             .arg(c.composto));
        listCompany(1, GetParam());
        QStringList formatos;
        alter(1, {[&] {
                  clickTab(h().TabSheetItens);
                  db::Query *q = h().Q_Item_Entrada;
                  // QUANTIDADE_CAIXA comes first because its format is the one that varies by
                  // case; the other seven are the same in both cases and both generations.
                  for (const char *name : {"QUANTIDADE_CAIXA", "VALOR_TOTAL", "VALOR_UNITARIO",
                                           "VALOR_UNITARIO_ITEM", "CUSTO_MEDIO", "QUANTIDADE_UND",
                                           "ALIQUOTA_PERCENTUAL_PIS", "VALOR_BASE_CIAP_BEM"})
                      formatos << q->fieldByName(QLatin1String(name)).displayFormat();
              }});
        EXPECT_EQ(formatos.join(QLatin1Char(' ')),
                  QString::fromUtf8(c.caixas) +
                      QStringLiteral(" ###,###,##0.00 ###,##0.0000000 ,0.0000000 ###,##0.000000 "
                                     ",0.0000 #0.0000 ,0.000"));
    }
}

// Runs each TEST_P above against both headers, with generationName giving the name of each run.
INSTANTIATE_TEST_SUITE_P(BothGenerations, ItemDataSetOf,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

// The new item copies CFOP 2102 from item 910, and the check made on leaving the CFOP refuses it.
// The insertion has to end within the click, with no editor shown and no half-made row left
// behind.
TEST_F(ItemDataSet, ACopiedCfopTheExitRefusesEndsTheInsertion)
{
    // Document 1's company and supplier are of one state: a CFOP from another state is refused.
    acceptItemTaxes();
    // 2102 is stored as type 'FE', while SetUp gave the supplier the company's state and 1102 the
    // type 'DE'. That difference is what triggers the refusal.
    tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, nome, tipo_natureza, operacao)
VALUES (2102, 'Compra de fora', 'FE', 'E') ON CONFLICT (codigo_natureza_operacao) DO NOTHING;
INSERT INTO norva_fis.base_credito_cfop VALUES (2102, 0) ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.tipo_credito_cfop VALUES (2102, 0) ON CONFLICT DO NOTHING;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_natureza_operacao, codigo_situacao_tributaria)
VALUES (910, 1, 501, 2102, '060');
)SQL"));
    listCompany(1);
    alter(1, {[&] {
              clickTab(e->TabSheetItens);
              TF_DetailGrid2 *editor = e->subForms()->item()->editor();
              // Taken before the click, so that a row appended and not removed shows up as a
              // difference.
              const int linhas = e->Q_Item_Entrada->rowCount();
              dialogs().expectMessage(
                  ui::MessageKind::Error, ui::ModalResult::Ok,
                  QStringLiteral("Não pode utilizar este CFOP, pois não é de Dentro do Estado!"));
              // No duringModal here: the editor is not expected to open, so the click returns by
              // itself after the error message.
              click(e->b_add_item);
              EXPECT_FALSE(editor->isVisible());
              EXPECT_EQ(e->Q_Item_Entrada->state(), db::DataSetState::Browse);
              EXPECT_EQ(e->Q_Item_Entrada->rowCount(), linhas);
              // A cancelled row must not wait among the cached changes, or a later apply could
              // still write it.
              EXPECT_FALSE(e->Q_Item_Entrada->updatesPending());
          }});
    // Read from the table itself: the one row is item 910, stored above.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada "
                                   "WHERE sequencial_nota_entrada = 1"))
                  .toInt(),
              1);
}

TEST_F(ItemDataSet, AStoredRowWithEmptyValuesIsSavedBackWithZeros)
{
    // Names only five columns and leaves the amounts out, so that they are stored empty.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
        "codigo_material, codigo_almoxarifado, detalhes) VALUES (950, 1, 501, 1, 'antes')"));
    listCompany(1);
    alter(1, {[&] {
              clickTab(e->TabSheetItens);
              db::Query *q = e->Q_Item_Entrada;
              // A failed ASSERT leaves only this lambda; the check of the stored row after alter
              // still runs.
              ASSERT_EQ(q->recordCount(), 1);
              EXPECT_EQ(q->fieldByName(QStringLiteral("MATERIAL")).asString(),
                        QStringLiteral("000501 - Boi gordo"));
              // The amount is still null once loaded, so the zeros found at the end come from
              // writing the row back, not from reading it.
              EXPECT_TRUE(q->fieldByName(QStringLiteral("I.VALOR_TOTAL")).isNull());
              q->edit();
              // Gives the row a real change to write. 'depois' in the table then proves that the
              // update reached it.
              q->fieldByName(QStringLiteral("DETALHES")).setAsString(QStringLiteral("depois"));
              // The row is written as it is: the item checks stand aside, as for a bulk refresh.
              e->vSelecao = true;
              q->post();
              // Cleared right after the post, so that the flag covers this post alone.
              e->vSelecao = false;
              // Sends the cached row to the database; commitUpdates comes after it because it
              // settles changes already applied.
              q->applyUpdates();
              q->commitUpdates();
          }});
    // Spliced into an SQL array and compared with 0 = ALL. One null among the columns makes that
    // comparison null, and CASE then falls to ' not zeros', so a column left empty fails the test
    // just as a wrong number does.
    const QString zeros = QStringLiteral(
        "valor_total, icms, ipi, quantidade, quantidade_conferida, valor_unitario, "
        "percentual_desconto, percentual_acrescimo, valor_desconto, valor_acrescimo, reducao_icms, "
        "credita_icms, credita_ipi, quantidade_conversao, valor_mercadoria, valor_ipi, "
        "quantidade_und, aliquota_desoneracao, valor_desoneracao, libera_valor_desoneracao");
    // The listed columns become 0; every other one is written as given, nulls included.
    EXPECT_EQ(
        value(QStringLiteral("SELECT detalhes || CASE WHEN 0 = ALL (ARRAY[%1]) THEN ' zeros' "
                             "ELSE ' not zeros' END || CASE WHEN aliquota_icms_nfe IS NULL "
                             "AND valor_frete IS NULL THEN ' nulls' ELSE '' END "
                             "FROM norva_mat.item_entrada WHERE sequencial_item_entrada = 950")
                  .arg(zeros))
            .toString(),
        QStringLiteral("depois zeros nulls"));
}

// The list keeps the order the items were entered in, whatever order the rows lie in the table
// (an update moves a row to the table's end, an import may write them in any order).
TEST_F(ItemDataSet, TheItemsListInTheOrderTheyWereEntered)
{
    // Stored as 953, 951, 952, so that a list read in the table's own order would differ from the
    // order of the keys, which stands for the order of entry.
    tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, detalhes)
VALUES (953, 1, 501, 1, 'terceiro'), (951, 1, 501, 1, 'primeiro'), (952, 1, 501, 1, 'segundo');
)SQL"));
    listCompany(1);
    QStringList keys;
    alter(1, {[&] {
              clickTab(e->TabSheetItens);
              db::Query *q = e->Q_Item_Entrada;
              // Walks the query from its first row, so the keys are collected in the order the
              // list presents them.
              for (q->first(); !q->eof(); q->next())
                  keys << q->fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).asString();
          }});
    EXPECT_EQ(keys.join(QLatin1Char(' ')), QStringLiteral("951 952 953"));
}

} // namespace
} // namespace headertest

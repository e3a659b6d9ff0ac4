// The merge of the mapping rows into items, as the item rows show it, and the refusals that
// stop the save with nothing written.
#include "saveitemsscreen.h"

#include <invoice/browse/importcontext.h>
#include <platform/db/error.h>
#include <platform/db/memorytable.h>
#include <shell/error.h>

#include <gtest/gtest.h>

namespace {

using saveitemstest::SaveItemsScreen;

// One merge case: the mapping rows, whether the remittance note separates items, the item rows
// expected in the columns of kColunas, and the warehouse that the save remembers last.
struct Mesclagem
{
    const char *name;
    QList<QVariantMap> rows;
    bool notaRemessa;
    QStringList itens;
    // Follows the item's warehouse, not the last row's: in the case with rows of warehouses 2 and
    // 0 it stays 2.
    double ultimoAlmoxarifado;
};

// The quantity, value, freight and base columns show what was added up or replaced; the codes show
// what an item takes from its rows. The unit value is the merged value over the merged quantity,
// as in 105 / 10 = 10.5.
const QString kColunas = QStringLiteral(
    "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE, QUANTIDADE_CONVERSAO, VALOR_MERCADORIA, "
    "VALOR_UNITARIO_ITEM, VALOR_FRETE, BASE_CALCULO_PIS, SEQUENCIAL_NOTA_SAIDA, "
    "CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, VALOR_ICMS_ST_RETIDO");

// The mark that makes a row replace the quantity gathered so far instead of adding to it, while
// its value is still added.
const QVariantMap ticked{{"AgruparMaterial", "True"}};

// Lays b over a, with b winning where both have a key. The first map is taken by value, so the
// shared ticked stays unchanged between cases.
QVariantMap com(QVariantMap a, const QVariantMap &b)
{
    for (auto i = b.begin(); i != b.end(); ++i)
        a.insert(i.key(), i.value());
    return a;
}

// Plain rows add up, 5 + 3 = 8. Ticked rows of 4 and 6 leave 6 but add 40 + 60, so the unit value
// is 100 / 6. Notes 501, 502, 501 give three items, since the last row does not rejoin the first.
// The freight enters the base, 100 + 15 = 115, and a negative one lowers it, 987654321 - 5. The
// retained ST rows come in as 30, 10, 20 so that a value tied to position instead of material
// would show.
const Mesclagem kMesclagens[] = {
    {"FiveAndThreeOfOneMaterialAreOneItemOfEight",
     {{{"ProdutoQtde", 5.0}, {"QuantidadeConvertida", 5.0}, {"ProdutoValor", 50.0}},
      {{"ProdutoQtde", 3.0}, {"QuantidadeConvertida", 3.0}, {"ProdutoValor", 30.0}}},
     false,
     {"10|1|8|8|80|10|0|80|-|1102|000|0"},
     1},
    {"ATickedRowReplacesTheQuantityAndAddsItsValue",
     {{{"ProdutoQtde", 10.0}, {"QuantidadeConvertida", 10.0}, {"ProdutoValor", 100.0}},
      com(ticked, {{"ProdutoQtde", 10.0}, {"QuantidadeConvertida", 10.0}, {"ProdutoValor", 5.0}})},
     false,
     {"10|1|10|10|105|10.5|0|105|-|1102|000|0"},
     1},
    {"RemittanceNotesSplitItemsAlsoWhenApart",
     {{{"SequencialNotaSaida", 501},
       {"ProdutoQtde", 2.0},
       {"QuantidadeConvertida", 2.0},
       {"ProdutoValor", 20.0}},
      {{"SequencialNotaSaida", 502},
       {"ProdutoQtde", 3.0},
       {"QuantidadeConvertida", 3.0},
       {"ProdutoValor", 30.0}},
      {{"SequencialNotaSaida", 501},
       {"ProdutoQtde", 1.0},
       {"QuantidadeConvertida", 1.0},
       {"ProdutoValor", 10.0}}},
     true,
     {"10|1|2|2|20|10|0|20|501|1102|000|0", "10|1|3|3|30|10|0|30|502|1102|000|0",
      "10|1|1|1|10|10|0|10|501|1102|000|0"},
     1},
    {"OnlyTickedRowsCarryNoCodesAndTheLastWarehouseAboveZero",
     {com(ticked, {{"CodigoAlmoxarifado", 2.0},
                   {"ProdutoQtde", 4.0},
                   {"QuantidadeConvertida", 4.0},
                   {"ProdutoValor", 40.0}}),
      com(ticked, {{"CodigoAlmoxarifado", 0.0},
                   {"ProdutoQtde", 6.0},
                   {"QuantidadeConvertida", 6.0},
                   {"ProdutoValor", 60.0}})},
     false,
     {"10|2|6|6|100|16.6666666667|0|100|-|-|-|0"},
     2},
    {"FreightAddsUpAndEntersTheStandardBase",
     {{{"ProdutoValor", 50.0}, {"ValorFrete", 10.0}},
      {{"ProdutoValor", 50.0}, {"ValorFrete", 5.0}}},
     false,
     {"10|1|2|2|100|50|15|115|-|1102|000|0"},
     1},
    {"EachItemItsOwnRetainedST",
     {{{"ProdutoPara", "30"}, {"VALOR_ICMS_ST_RETIDO", 3.0}},
      {{"ProdutoPara", "10"}, {"VALOR_ICMS_ST_RETIDO", 1.0}},
      {{"ProdutoPara", "20"}, {"VALOR_ICMS_ST_RETIDO", 2.0}}},
     false,
     {"10|1|1|1|10|10|0|10|-|1102|000|1", "20|1|1|1|10|10|0|10|-|1102|000|2",
      "30|1|1|1|10|10|0|10|-|1102|000|3"},
     1},
    {"ACodeWithZerosOrSpacesIsTheSameMaterial",
     {{{"ProdutoPara", "10"}}, {{"ProdutoPara", "010"}}, {{"ProdutoPara", " 10"}}},
     false,
     {"10|1|3|3|30|10|0|30|-|1102|000|0"},
     1},
    {"LargeWholeNegativeAndFractionalValuesKeepTheirDigits",
     {{{"ProdutoQtde", 2.0},
       {"QuantidadeConvertida", 2.0},
       {"ProdutoValor", 987654321.0},
       {"ValorFrete", -5.0}}},
     false,
     {"10|1|2|2|987654321|493827160.5|-5|987654316|-|1102|000|0"},
     1},
};

class Merge : public SaveItemsScreen, public ::testing::WithParamInterface<Mesclagem>
{
};

TEST_P(Merge, WritesTheItemsOfTheMergedRows)
{
    const Mesclagem &c = GetParam();
    // Set before grava, because it decides which rows merge.
    g->apontaNotaRemessa = c.notaRemessa;
    linhas(c.rows);
    grava();
    EXPECT_EQ(itens(kColunas).join(QLatin1Char('\n')), c.itens.join(QLatin1Char('\n')));
    EXPECT_EQ(g->ultimoAlmoxarifado, c.ultimoAlmoxarifado);
    // The merged items remain in the auxiliary table after the save, one record for each item
    // written.
    EXPECT_EQ(f->RxMemoryDataAux->recordCount(), c.itens.size()) << "the merged items stay";
}

INSTANTIATE_TEST_SUITE_P(SaveItems, Merge, ::testing::ValuesIn(kMesclagens),
                         [](const auto &info) { return std::string(info.param.name); });

class MergePolicy : public SaveItemsScreen
{
};

// Runs the merge and the write on a save object of its own, since the policy is given at
// construction. Notes 501 and 502 end in one item that carries the first note, with 20 + 30 = 50
// over a quantity of 2.
TEST_F(MergePolicy, ASaveWithoutTheRemittanceNoteInTheKeyMergesAcrossNotes)
{
    xmlimport::PoliticaGravacao semNota;
    semNota.notaRemessaNaChave = false;
    xmlimport::Gravacao outra(*f, database(), semNota);
    outra.nota = m_nota;
    outra.tipoDocumento = QStringLiteral("NFe");
    // Left on so that only the policy can explain the merge; with the note in the key these two
    // rows would be two items.
    outra.apontaNotaRemessa = true;
    linhas({{{"SequencialNotaSaida", 501}, {"ProdutoValor", 20.0}},
            {{"SequencialNotaSaida", 502}, {"ProdutoValor", 30.0}}});
    // The test opens and commits the unit itself because it does not go through grava. The
    // grouping must come first, as the write works on the merged items.
    db::SaveScope unidade(database());
    xmlimport::agrupaItens(outra);
    xmlimport::gravaItens(outra);
    unidade.commit();
    EXPECT_EQ(itens(kColunas).join(QLatin1Char('\n')),
              QStringLiteral("10|1|2|2|50|25|0|50|501|1102|000|0"));
}

class Refusals : public SaveItemsScreen
{
};

// Caught by hand instead of with EXPECT_THROW so that the whole text can be compared. No dialog is
// expected here: the message travels in the error.
TEST_F(Refusals, ARowWithoutQuantityStopsTheSaveWithTheTextAlone)
{
    linhas({{{"ProdutoQtde", 0.0}, {"QuantidadeConvertida", 0.0}}});
    try {
        grava();
        ADD_FAILURE() << "saved";
    } catch (const shell::Error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Atenção! Existem itens sem quantidade informada!\r\nPara gravar "
                                 "o item é necessário que a quantidade esteja preenchida! Por "
                                 "Favor Verifique os itens!"));
    }
    // Selecting the constant 1 gives one entry per item row, so an empty list means that no item
    // was written.
    EXPECT_TRUE(itens(QStringLiteral("1")).isEmpty());
}

// The first row is valid and the second names an unknown UnidadeMaterial beside a known
// UnidadeMedida, so it is the material's unit that is refused. The valid row must not be written
// either.
TEST_F(Refusals, TheItemsUnitOfTheMaterialIsChecked)
{
    linhas({{}, {{"ProdutoPara", "20"}, {"UnidadeMedida", "UN"}, {"UnidadeMaterial", "XX"}}});
    // The answer has to be registered before the save, which shows the message and then leaves
    // with db::Abort.
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Unidade de Medida informada não existe! Por Favor "
                                           "verifique!"));
    EXPECT_THROW(grava(), db::Abort);
    dialogs().verifyAllShown();
    EXPECT_TRUE(itens(QStringLiteral("1")).isEmpty());
}

// The same refusal reaches the caller in two ways: as a message followed by db::Abort, or, in a
// multiple CT-e import, as a shell::Error that carries the text.
TEST_F(Refusals, AWarehouseRefusedStopsTheSaveAndNothingIsWritten)
{
    struct Caso
    {
        const char *name;
        bool semUsuario;
    };
    for (const Caso c :
         {Caso{"shown, then the silent abort", false}, Caso{"raised in the batch", true}}) {
        SCOPED_TRACE(c.name);
        // Both passes share one fixture, so the rows of the first have to go before the second
        // adds its own.
        static_cast<db::MemoryTable *>(f->RxMemoryData)->emptyTable();
        browse::importContext().ImportacaoMultiCTe = c.semUsuario;
        // Warehouse 2 is refused for material 20 only; the merge cases save material 10 there. The
        // valid default row comes first, to show that it is not kept.
        linhas({{}, {{"ProdutoPara", "20"}, {"CodigoAlmoxarifado", 2.0}}});
        const QString texto = QStringLiteral(
            "ATENÇÃO: O almoxarifado 2 não está permitido para o material/produto 20!\r\nVerifique "
            "no Cadastro de Materiais, aba Estoque, os almoxarifados permitidos.");
        if (c.semUsuario) {
            try {
                grava();
                ADD_FAILURE() << "saved";
            } catch (const shell::Error &e) {
                // Only the beginning is compared, so the error may carry more after this text.
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(texto)) << e.what();
            }
        } else {
            dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok, texto);
            EXPECT_THROW(grava(), db::Abort);
            dialogs().verifyAllShown();
        }
        EXPECT_TRUE(itens(QStringLiteral("1")).isEmpty()) << "the first item went with the unit";
    }
}

} // namespace

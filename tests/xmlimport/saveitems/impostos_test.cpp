// The tax columns of the import's item rows: the situations that give credit or not, the
// standard base, the CT-e bases, the automatic entry-tax rules, and the arguments the ICMS
// calculation takes for an imported item.
#include "saveitemsscreen.h"

#include <xmlimport/itensimportacao.h>

#include <gtest/gtest.h>

namespace {

using saveitemstest::SaveItemsScreen;

// One case of the table: the mapping rows to save, the columns to read back and what each written
// item must show in them. The optional step changes the save's settings before it runs, so a case
// that needs none leaves it null.
struct Imposto
{
    const char *name;
    // Each map names just the fields that matter to the case; the screen's default row supplies
    // the rest, so a row without ProdutoPara is of material 10. Rows of the same material may
    // merge, so there can be fewer items than rows.
    QList<QVariantMap> rows;
    const char *colunas;
    // One text per written item, its values joined by "|" in the order of colunas. A dash stands
    // where a code or id was not written.
    QStringList itens;
    // The expected geraCustoMedio after the save. One credit on one item is enough to keep it
    // true: the three-item case has a material 20 without credits and still expects true.
    bool custoMedio = true;
    void (*prepara)(xmlimport::Gravacao &) = nullptr;
};

const char *const kIpi = "BASE_CALCULO_IPI, ALIQUOTA_IPI_NFE, VALOR_IPI, VALOR_IPI_NFE, "
                         "CREDITA_IPI, IPI, VALOR_TOTAL, SITUACAO_TRIBUTARIA_IPI";
// Situations 40 and 60 write rate and value as 0 although the row states 12, while 000 and the
// unknown 99 keep them and credit. The base does not follow the credit: 40 keeps its stated 100,
// and 60 shows 0 because its row states none, not 94 from 100 less 10 plus 4.
const char *const kIcms = "CODIGO_SITUACAO_TRIBUTARIA, SITUACAO_TRIBUTARIA_ICMS, ICMS, "
                          "ALIQUOTA_ICMS_NFE, VALOR_ICMS_NFE, CREDITA_ICMS, CREDITA_ICMS_ST, "
                          "BASE_CALCULO_ICMS";
// One code, CofinsPara, decides both taxes: 73 clears the rates, values and credits of PIS and
// COFINS but leaves the stated bases of 100. In the taxed case the row states neither base nor
// value, so 100 comes from the item's value and 1.65 % and 7.6 % of it give 1.65 and 7.6.
const char *const kPisCofins =
    "ALIQUOTA_PIS, ALIQUOTA_PERCENTUAL_PIS, ALIQUOTA_COFINS, ALIQUOTA_PERCENTUAL_COFINS, "
    "VALOR_PIS_NFE, VALOR_COFINS_NFE, CREDITA_PIS, CREDITA_COFINS, BASE_CALCULO_PIS, "
    "BASE_CALCULO_COFINS, SITUACAO_TRIBUTARIA_PIS, SITUACAO_TRIBUTARIA_COFINS";
const char *const kQuantidades =
    "QUANTIDADE, QUANTIDADE_UND, QUANTIDADE_CONVERSAO, VALOR_UNITARIO, VALOR_UNITARIO_ITEM";
// The same two rows, 60 at 12 % and 40 at 7 %, tell the document types apart. A CT-e takes the
// first rate and the header's 250 as ICMS and IPI base, with 0 for PIS; an NF-e takes the last
// rate and 60 + 40 = 100 as IPI and PIS base.
const char *const kCte = "ICMS, BASE_CALCULO_ICMS, BASE_CALCULO_IPI, BASE_CALCULO_PIS";
// The same row is saved with and without the rules. With them the base is (1000 + 100) less 10 % =
// 990 and the value 12 % of that, 118.8; the LIBERADO columns are 0 and the rule ids are written.
// Without them the stated 1100 and 132 stay, the LIBERADO columns are 1 and the ids and the ST
// format are left out.
const char *const kAutomatico =
    "BASE_CALCULO_ICMS, VALOR_ICMS_NFE, LIBERADO_VALOR_ICMS_NFE, LIBERADO_VALOR_IPI_NFE, "
    "LIBERADO_VALOR_PIS_NFE, LIBERADO_VALOR_COFINS_NFE, LIBERADO_VALOR_ISS, "
    "ID_PARAMETRO_IMP_ENT_ICMS, ID_PARAMETRO_IMP_ENT_IPI, ID_PARAMETRO_IMP_ENT_PISCOFINS, "
    "FORMATO_ICMS_ST_RETIDO";
const char *const kCredito =
    "CODIGO_TIPO_CREDITO, CODIGO_BASE_CREDITO, DESTACA_IPI_BASE_CALCULO_ICMS, "
    "CODIGO_UNIDADE_MEDIDA, UNIDADE_ENTRADA, QUANTIDADE_CAIXA, APLICACAO_DIRETA";

// No code here gives credit, and the COFINS one covers PIS too. All three are needed: a row that
// leaves one out falls back to a default that credits, and the average cost would then be
// generated.
const QVariantMap kSemCredito{{"IpiPara", "53"}, {"IcmsPara", "40"}, {"CofinsPara", "73"}};

// An item of material 30 (its IPI enters the ICMS base) whose ICMS the rules recompute.
const QVariantMap kRegrado{{"ProdutoPara", "30"},
                           {"ProdutoValor", 1000.0},
                           {"ValorIPI", 100.0},
                           {"AliquotaIPI", 10.0},
                           {"BaseCalculoIPI", 1000.0},
                           {"ReducaoIcms", 10.0},
                           {"AliquotaIcms", 12.0},
                           {"BaseCalculoIcms", 1100.0},
                           {"ValorIcms", 132.0},
                           {"FORMATO_ICMS_ST_RETIDO", 2.0},
                           {"id_parametro_imp_ent_ICMS", 71.0},
                           {"id_parametro_imp_ent_IPI", 72.0},
                           {"id_parametro_imp_ent_PISCOFINS", 73.0}};

const Imposto kImpostos[] = {
    {"IpiBaseHalvesToEvenAndKeepsTheDocumentsValue",
     {{{"ProdutoValor", 100.125}, {"AliquotaIPI", 10.0}, {"ValorIPI", 7.0}}},
     kIpi,
     {"100.12|10|7|10.01|1|10|107.13|50"}},
    {"IpiWithoutCreditKeepsTheDocumentsValue",
     {{{"ProdutoValor", 100.0}, {"AliquotaIPI", 10.0}, {"ValorIPI", 7.0}, {"IpiPara", "53"}}},
     kIpi,
     {"0|0|7|7|0|10|107|53"}},
    {"Icms40IsLookedUpAs040AndWrittenAs40",
     {{{"IcmsPara", "40"},
       {"AliquotaIcms", 12.0},
       {"ValorIcms", 12.0},
       {"BaseCalculoIcms", 100.0},
       {"ProdutoValor", 100.0}}},
     kIcms,
     {"40|-|0|0|0|0|0|100"}},
    {"IcmsTaxedCredits",
     {{{"AliquotaIcms", 12.0},
       {"ValorIcms", 12.0},
       {"BaseCalculoIcms", 100.0},
       {"ProdutoValor", 100.0}}},
     kIcms,
     {"000|-|12|12|12|1|0|100"}},
    {"IcmsSubstitutionCreditsTheStOnly",
     {{{"IcmsPara", "60"},
       {"AliquotaIcms", 12.0},
       {"ValorIcms", 12.0},
       {"ProdutoValor", 100.0},
       {"DescontoItem", 10.0},
       {"DespesasAcessorias", 4.0}}},
     kIcms,
     {"60|-|0|0|0|0|1|0"}},
    {"IcmsOfASituationTheFirmLacksCredits",
     {{{"IcmsPara", "99"},
       {"AliquotaIcms", 12.0},
       {"ValorIcms", 12.0},
       {"BaseCalculoIcms", 100.0},
       {"ProdutoValor", 100.0}}},
     kIcms,
     {"99|-|12|12|12|1|0|100"}},
    {"PisCofinsAtRateZeroWriteNoRatesNorValues",
     {{{"CofinsPara", "73"},
       {"AliquotaPis", 1.65},
       {"AliquotaCofins", 7.6},
       {"BaseCalculoPIS", 100.0},
       {"ValorPIS", 1.65},
       {"BaseCalculoCofins", 100.0},
       {"ValorCofins", 7.6}}},
     kPisCofins,
     {"0|0|0|0|0|0|0|0|100|100|73|73"}},
    {"PisCofinsValuesFromRateAndStandardBase",
     {{{"ProdutoValor", 100.0}, {"AliquotaPis", 1.65}, {"AliquotaCofins", 7.6}}},
     kPisCofins,
     {"1.65|1.65|7.6|7.6|1.65|7.6|1|1|100|100|50|50"}},
    // the situations of all the rows are read before the first item is written: each item
    // still gets the rows of its own codes, whichever codes come before and after it
    {"EachItemTheSituationsOfItsOwnCodes",
     {{{"ProdutoPara", "10"}},
      {{"ProdutoPara", "20"}, {"IpiPara", "53"}, {"IcmsPara", "40"}, {"CofinsPara", "73"}},
      {{"ProdutoPara", "30"}, {"IcmsPara", "60"}, {"CofinsPara", "73"}}},
     "CODIGO_MATERIAL, CREDITA_IPI, CREDITA_ICMS, CREDITA_ICMS_ST, CREDITA_PIS, CREDITA_COFINS",
     {"10|1|1|0|1|1", "20|0|0|0|0|0", "30|1|0|1|0|0"}},
    {"NoSituationCreditsNoAverageCost",
     {kSemCredito},
     "CREDITA_IPI, CREDITA_ICMS, CREDITA_ICMS_ST, CREDITA_PIS, CREDITA_COFINS",
     {"0|0|0|0|0"},
     false},
    {"AReturnWithoutQuantitiesIsWrittenAtItsValue",
     {{{"ProdutoQtde", 0.0}, {"QuantidadeConvertida", 0.0}, {"ProdutoValor", 50.0}}},
     kQuantidades,
     {"0|0|0|50|0"},
     true,
     [](xmlimport::Gravacao &g) {
         // Both settings belong to the case: under the default ones, a row whose two quantities
         // are zero is refused with an error.
         g.categoria = 8;
         g.devolucao = true;
     }},
    {"ACteItemTakesTheHeadersTotalAndItsFirstRowsRates",
     {{{"AliquotaIcms", 12.0}, {"ProdutoValor", 60.0}},
      {{"AliquotaIcms", 7.0}, {"ProdutoValor", 40.0}}},
     kCte,
     {"12|250|250|0"},
     true,
     [](xmlimport::Gravacao &g) {
         g.tipoDocumento = QStringLiteral("CTe");
         // Deliberately unlike the 100 the rows add up to, so a base of 250 can only come from the
         // header.
         g.valorTotalNota = 250;
     }},
    // the ICMS base is the document's (none stated here), the other bases the standard one
    {"AnNfeItemTakesItsLastRowsRatesAndTheStandardBase",
     {{{"AliquotaIcms", 12.0}, {"ProdutoValor", 60.0}},
      {{"AliquotaIcms", 7.0}, {"ProdutoValor", 40.0}}},
     kCte,
     {"7|0|100|100"}},
    {"CreditTypeAndBaseOfTheCfopAndTheMaterialsIpiSwitch",
     {{{"QtdeCxPc", 3}, {"AplicacaoDireta", 1}, {"UnidadeEstoque", "CX"}},
      {{"ProdutoPara", "30"}, {"CfopPara", "1999"}}},
     kCredito,
     {"101|1|0|UN|CX|3|1", "-|-|1|UN|UN|-|0"}},
    {"AutomaticRulesGiveTheRoutinesBaseAndValueAndTheirIds",
     {kRegrado},
     kAutomatico,
     {"990|118.8|0|0|0|0|0|71|72|73|2"},
     true,
     [](xmlimport::Gravacao &g) { g.impostoAutomatico = true; }},
    {"WithoutAutomaticRulesTheDocumentsIcmsAndNoIds",
     {kRegrado},
     kAutomatico,
     {"1100|132|1|1|1|1|1|-|-|-|-"}},
};

// WithParamInterface adds GetParam to the existing screen fixture, so each case runs on a fixture
// object of its own and a setting changed by one prepara does not reach the next.
class ItemTaxes : public SaveItemsScreen, public ::testing::WithParamInterface<Imposto>
{
};

TEST_P(ItemTaxes, WritesTheItemsTaxColumns)
{
    const Imposto &c = GetParam();
    // The settings have to be in place before grava, which reads them while it merges and writes.
    if (c.prepara)
        c.prepara(*g);
    linhas(c.rows);
    grava();
    // Joining the items into one text also compares their number and order, and a failure shows
    // all of them at once.
    EXPECT_EQ(itens(QString::fromLatin1(c.colunas)).join(QLatin1Char('\n')),
              c.itens.join(QLatin1Char('\n')));
    EXPECT_EQ(g->geraCustoMedio, c.custoMedio);
    // The count is checked for the other document types as well, where it must stay 0.
    EXPECT_EQ(f->parametrosCte, g->tipoDocumento == QLatin1String("CTe") ? c.itens.size() : 0)
        << "the CT-e parameters follow each CT-e item";
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(SaveItems, ItemTaxes, ::testing::ValuesIn(kImpostos),
                         [](const auto &info) { return std::string(info.param.name); });

// Calls the column calculation directly, because the saved row shows 10.01 and cannot tell where
// the rounding happens. The base is rounded first, 100.125 to 100.12, and 10 % of it stays 10.012.
TEST(ImportedItemColumns, TheRecomputedIpiValueIsNotRounded)
{
    xmlimport::ItemImportado item;
    item.produtoValor = 100.125;
    item.aliquotaIpi = 10;
    item.valorIpi = 7;
    xmlimport::SituacoesItem tributada;
    tributada.tipoTributacaoIpi = 1;
    const xmlimport::ColunasItem c = xmlimport::colunasItem(item, tributada, false, 0);
    EXPECT_DOUBLE_EQ(c.baseIpi, 100.12);
    EXPECT_DOUBLE_EQ(c.valorIpiNfe, 10.012);
    EXPECT_DOUBLE_EQ(c.valorIpi, 7);
}

// The arguments of CalculaICMSItem for an imported item, in the routine's order.
TEST(ImportedItemIcms, TheRoutinesArgumentsOneByOne)
{
    // The amounts differ from one another wherever they could be swapped, so an argument passed in
    // the wrong place changes the text below.
    xmlimport::ItemImportado item;
    item.produtoValor = 1000;
    item.descontoItem = 30;
    item.despesas = 20;
    item.frete = 15;
    item.aliquotaIcms = 12;
    item.reducaoIcms = 10;
    item.baseIcms = 900;
    item.valorIcms = 108;
    item.valorIpi = 50;
    xmlimport::RegraIcmsItem regra;
    regra.tipoTributacao = 1;
    regra.ipiNaBase = true;
    regra.recalculaBase = true;
    regra.sequencialNota = 501;
    regra.sequencialItem = 9001;
    const shell::IcmsItemValues v = xmlimport::argumentosCalculaICMSItem(item, regra);
    // The discount is taken out beforehand: 1000 - 30 = 970 goes in as both item value and note
    // total, with a note discount of 0. The expenses of 20 go in for both note and item, so the
    // item's share is the whole.
    const std::pair<const char *, double> argumentos[] = {
        {"Aliquota", v.aliquota},
        {"Reducao", v.reducao},
        {"Base", v.base},
        {"DescontoNota", v.descontoNota},
        {"ValorItem", v.valorItem},
        {"TotalNota", v.totalNota},
        {"DespesasNota", v.despesasNota},
        {"Frete", v.frete},
        {"IPI", v.ipi},
        {"TipoTributacao", v.tipoTributacao},
        {"AjustaRateio", v.ajustaRateio},
        {"DescontoItem", v.descontoItem},
        {"DespesasItem", v.despesasItem},
        {"ValorICMS", v.valorIcms},
        {"AtualizaBase", v.atualizaBase},
        {"CalculaValor", v.calculaValor},
        {"SequencialNota", v.sequencialNota},
        {"SequencialItem", v.sequencialItem},
        {"NaoConsideraDesconto", v.naoConsideraDesconto},
        {"Transferencia", v.transferencia},
        {"PercentualDiferido", v.percentualDiferido},
    };
    QStringList texto;
    for (const auto &[nome, valor] : argumentos)
        texto << QStringLiteral("%1=%2").arg(QLatin1String(nome)).arg(valor);
    EXPECT_EQ(texto.join(QLatin1Char(' ')),
              QStringLiteral("Aliquota=12 Reducao=10 Base=900 DescontoNota=0 ValorItem=970 "
                             "TotalNota=970 DespesasNota=20 Frete=15 IPI=50 TipoTributacao=1 "
                             "AjustaRateio=0 DescontoItem=30 DespesasItem=20 ValorICMS=108 "
                             "AtualizaBase=1 CalculaValor=1 SequencialNota=501 "
                             "SequencialItem=9001 NaoConsideraDesconto=0 Transferencia=0 "
                             "PercentualDiferido=0"));

    // The item's own expenses come back as its whole share; its discount is already out.
    shell::IcmsItemValues calculado = v;
    // The routine writes its results into the struct it is given, hence the copy.
    CalculaICMSItem(calculado, shell::IcmsItemContext{});
    EXPECT_DOUBLE_EQ(calculado.despesasItem, 20);
    EXPECT_DOUBLE_EQ(calculado.descontoItem, 0);
    EXPECT_DOUBLE_EQ(calculado.base, 949.5); // 970 + 50 + 20 + 15, less 10 %
    // 12 % of the recomputed 949.5, not the 108 that the item stated.
    EXPECT_DOUBLE_EQ(calculado.valorIcms, 113.94);

    // The four numbers are the expected arguments; those that a variant does not touch must keep
    // the values of the base rule.
    struct Variante
    {
        const char *name;
        xmlimport::RegraIcmsItem regra;
        double ipi, atualizaBase, transferencia, tipo;
    };
    // Each copy departs from the base rule in one respect, except the transfer, which also changes
    // the taxation type to 3.
    xmlimport::RegraIcmsItem semIpi = regra, mantem = regra, transferencia = regra;
    semIpi.ipiNaBase = false;
    mantem.recalculaBase = false;
    transferencia.transferencia = true;
    transferencia.tipoTributacao = 3;
    for (const Variante &c :
         {Variante{"IPI outside the base", semIpi, 0, 1, 0, 1},
          Variante{"an import or complement keeps its base", mantem, 50, 0, 0, 1},
          Variante{"a transfer 090", transferencia, 50, 1, 1, 3}}) {
        SCOPED_TRACE(c.name);
        // Only the arguments are built here, the routine is not run. Leaving the base alone
        // therefore shows as atualizaBase 0 while the IPI of 50 is still passed.
        const shell::IcmsItemValues w = xmlimport::argumentosCalculaICMSItem(item, c.regra);
        EXPECT_EQ(w.ipi, c.ipi);
        EXPECT_EQ(w.atualizaBase, c.atualizaBase);
        EXPECT_EQ(w.transferencia, c.transferencia);
        EXPECT_EQ(w.tipoTributacao, c.tipo);
    }
}

} // namespace

// What the import save learns of the mapping grid, over what earlier imports learned for supplier
// 920 under category 31 (aprendidos.sql): the supplier's codes by their digits, the unit factors
// of units the material converts from, and the category's CFOP and situation mappings, the last
// row of a pair winning.
#include "gravacaoscreen.h"

#include <gtest/gtest.h>

namespace gravacaotest {
namespace {

using xmlimport::aprendeCodigosFornecedor;
using xmlimport::aprendeConversoesEMapeamentos;

// Fixture for the learning steps. A test fills the mapping grid with mapeia, builds the save's
// state with gravacao and runs the steps through the inherited grava, which commits or returns the
// stopping text. It then reads the tables back through codigos, conversoes and mapeamentos. Each
// reader returns one text line per row in a fixed order, so comparing the whole string also
// catches a row that should not have been added, not just a wrong value.
class Aprendizado : public GravacaoScreen
{
protected:
    // The base goes first: its script resets the invoice and empties the package call log, which
    // the last test counts from.
    void SetUp() override
    {
        GravacaoScreen::SetUp();
        tests::adminExec(dado("aprendidos.sql"));
    }
    // Hides the base method of the same name, which is not virtual, and keeps all it sets except
    // the supplier: category 31, which the mappings are learned under, comes from there.
    xmlimport::Gravacao gravacao()
    {
        // The qualified call is needed; an unqualified gravacao() would find this method again and
        // recurse without end.
        xmlimport::Gravacao g = GravacaoScreen::gravacao();
        g.codigoFornecedor = 920;
        return g;
    }
    /// A completed mapping row.
    void mapeia(const QVariantMap &campos)
    {
        // The guard must be a named object: it lives to the end of the method and so covers the
        // call below, while a temporary would be gone before the row is put in.
        formtest::SemEventosDeCampo semEventos(f->RxMemoryData);
        linha(f->RxMemoryData, campos);
    }
    /// The supplier's learned codes of these materials, and whether each row was there before.
    QString codigos()
    {
        // Rows are told apart by key: 93101 to 93199 is the range counted as there before, and any
        // other key reads as "novo". The coalesce calls matter because joining a NULL with ||
        // makes the whole line NULL, which would hide the row's other values.
        return linhas(QStringLiteral(
            "SELECT codigo_material || '|' || coalesce(codigo_material_fornecedor, '-') || '|' || "
            "coalesce(codigo_unidade_medida, '-') || '|' || coalesce(descricao, '-') || '|' || "
            "CASE WHEN sequencial_material_fornecedor BETWEEN 93101 AND 93199 THEN 'antigo' ELSE "
            "'novo' END FROM norva_mat.material_fornecedor WHERE codigo_fornecedor = 920 AND "
            "codigo_material IN (3101, 3102, 3104, 3106) ORDER BY codigo_material"));
    }
    QString conversoes()
    {
        // The cast to float8 drops the trailing zeros a numeric may carry, so a factor reads "12"
        // whatever the column's scale. ORDER BY 1 sorts by the joined text, hence by material and
        // then unit: 3101|CX comes before 3101|KG.
        return linhas(
            QStringLiteral("SELECT codigo_material || '|' || unidade_medida_conversao || '|' || "
                           "CAST(fator_conversao AS float8) FROM norva_mat.conversao_unidade WHERE "
                           "codigo_material IN (3101, 3102, 3106) ORDER BY 1"));
    }
    /// The four mappings of category 31.
    QString mapeamentos()
    {
        // The union sits in a subquery because PostgreSQL lets a union be ordered by its output
        // columns only, not by an expression such as a COLLATE. With "C" the order is by bytes and
        // does not depend on the database's locale: "0" comes before ">", so "icms 000>020"
        // precedes "icms 00>051".
        return linhas(QStringLiteral(
            "SELECT linha FROM ("
            "SELECT 'cfop ' || codigo_natureza_operacao_de || '>' || codigo_natureza_operacao_para "
            "AS linha "
            "FROM norva_mat.depara_natureza_operacao WHERE sequencial_categoria_entrada = 31 "
            "UNION ALL SELECT 'icms ' || codigo_st_de || '>' || codigo_st_para "
            "FROM norva_mat.depara_situacao_tributaria WHERE sequencial_categoria_entrada = 31 "
            "UNION ALL SELECT 'ipi ' || codigo_situacao_ipi_de || '>' || codigo_situacao_ipi_para "
            "FROM norva_mat.depara_situacao_tributaria_ipi WHERE sequencial_categoria_entrada = 31 "
            "UNION ALL SELECT 'pis ' || codigo_st_pis_cofins_de || '>' || "
            "codigo_st_pis_cofins_para "
            "FROM norva_mat.depara_st_pis_cofins WHERE sequencial_categoria_entrada = 31) x "
            "ORDER BY linha COLLATE \"C\""));
    }
};

// A code is stored by its digits, a known pair takes the document's code, a code without digits
// is not learned, and a new pair takes the material's own unit.
TEST_F(Aprendizado, TheSuppliersCodeIsLearnedByItsDigits)
{
    // The codes as aprendidos.sql leaves them, and also the expected result of the cases that must
    // change nothing. Material 3104 is absent, so the cases that use it exercise a new pair.
    const QString antes = QStringLiteral("3101|950|KG|FARELO DE SOJA|antigo\n"
                                         "3102|0012|SC|UREIA PECUARIA|antigo\n"
                                         "3106|777|SC|NUCLEO MINERAL|antigo");
    // One mapping row per case. Within the list below, `antes` is the string above, not the member
    // of that name; a case that leaves the last member out gets nullptr and runs no extra SQL.
    struct Case
    {
        const char *name, *de, *para, *descricao;
        // How many imports run over the same grid row. With 2, the second one meets what the first
        // has learned and must not add a row or change the code.
        int vezes;
        // What codigos() must return. An empty description is expected as "-", that is, stored as
        // NULL; an empty string would show as nothing between the bars.
        QString depois;
        /// run before the import, on what earlier imports learned
        const char *antes = nullptr;
    } cases[] = {
        {"AB-0012 as 0012, in two imports", "AB-0012", "3102", "UREIA PECUARIA", 2, antes},
        {"0099 replaces 0012", "0099", "3102", "UREIA PECUARIA", 1,
         QStringLiteral("3101|950|KG|FARELO DE SOJA|antigo\n"
                        "3102|0099|SC|UREIA PECUARIA|antigo\n"
                        "3106|777|SC|NUCLEO MINERAL|antigo")},
        {"ABC learns nothing", "ABC", "3101", "FARELO DE SOJA", 1, antes},
        {"a new pair with the material's unit", "EP-55", "3104", "FRETE SOBRE COMPRAS", 1,
         QStringLiteral("3101|950|KG|FARELO DE SOJA|antigo\n"
                        "3102|0012|SC|UREIA PECUARIA|antigo\n"
                        "3104|55|UN|FRETE SOBRE COMPRAS|novo\n"
                        "3106|777|SC|NUCLEO MINERAL|antigo")},
        // the codes travel with their descriptions: quotes, backslashes, commas and braces
        // are the description's own
        {"a description as it is written", "EP-56", "3104", "SAL \"FINO\" 1\\2, {B}", 1,
         QStringLiteral("3101|950|KG|FARELO DE SOJA|antigo\n"
                        "3102|0012|SC|UREIA PECUARIA|antigo\n"
                        "3104|56|UN|SAL \"FINO\" 1\\2, {B}|novo\n"
                        "3106|777|SC|NUCLEO MINERAL|antigo")},
        {"a known pair holding the document's very text keeps it", "EP-77", "3106",
         "NUCLEO MINERAL", 1,
         QStringLiteral("3101|950|KG|FARELO DE SOJA|antigo\n"
                        "3102|0012|SC|UREIA PECUARIA|antigo\n"
                        "3106|EP-77|SC|NUCLEO MINERAL|antigo"),
         "UPDATE norva_mat.material_fornecedor SET codigo_material_fornecedor = 'EP-77' "
         "WHERE codigo_fornecedor = 920 AND codigo_material = 3106"},
        {"no description", "EP-57", "3104", "", 1,
         QStringLiteral("3101|950|KG|FARELO DE SOJA|antigo\n"
                        "3102|0012|SC|UREIA PECUARIA|antigo\n"
                        "3104|57|UN|-|novo\n"
                        "3106|777|SC|NUCLEO MINERAL|antigo")},
    };
    // An ASSERT that fails inside the loop leaves the whole test, so later cases do not run; a
    // failed EXPECT lets them go on.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded again for each case, because the import commits: without it the 0099 learned by
        // the second case would still be there when the third expects 0012.
        tests::adminExec(dado("aprendidos.sql"));
        // Has to follow the reload, which would otherwise overwrite it. The one case that uses it
        // stores the text EP-77 for material 3106; the import then keeps that text instead of
        // cutting it to 77.
        if (c.antes)
            tests::adminExec(QString::fromUtf8(c.antes));
        novo();
        // No unit is given here, so the UN expected for material 3104 cannot come from this row.
        mapeia({{QStringLiteral("ProdutoDe"), QString::fromUtf8(c.de)},
                {QStringLiteral("ProdutoPara"), QString::fromUtf8(c.para)},
                {QStringLiteral("DescricaoProdutoPara"), QString::fromUtf8(c.descricao)}});
        // Each round takes a fresh Gravacao, so nothing held in the first import's state reaches
        // the second; only the committed rows do.
        for (int i = 0; i < c.vezes; ++i) {
            xmlimport::Gravacao g = gravacao();
            ASSERT_EQ(grava(g, {aprendeCodigosFornecedor}), QString());
        }
        EXPECT_EQ(codigos(), c.depois);
    }
}

// Only a unit the material already converts from takes the grid's factor; a unit it does not
// convert from stops the save naming it in capitals, and nothing the attempt learned stays.
TEST_F(Aprendizado, AUnitFactorIsOnlyUpdated)
{
    // The factors as loaded, with no CX for material 3101. It is the expected result both when the
    // save stops and when the row has no unit.
    const QString semCx = QStringLiteral("3101|KG|1\n3102|SC|1\n3106|SC|1");
    struct Case
    {
        const char *name, *unidade;
        // Whether material 3101 gets a CX conversion before the import. The grid says "cx" in
        // small letters, so the case with one also shows that the unit is matched whatever its
        // case.
        bool comCx;
        // An empty mensagem means that the save must commit; the checks on the code and the CFOP
        // below choose their expected value by it.
        QString mensagem, depois;
    } cases[] = {
        {"cx without a conversion", "cx", false,
         QStringLiteral("Atenção! Para a conversão de unidade automática é necessário cadastrar o "
                        "tipo de unidade CX ou informar manualmente um tipo de unidade já "
                        "cadastrado."),
         semCx},
        {"cx with a conversion", "cx", true, QString(),
         QStringLiteral("3101|CX|12\n3101|KG|1\n3102|SC|1\n3106|SC|1")},
        {"no unit", "", false, QString(), semCx},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(dado("aprendidos.sql"));
        // The inserted row holds no 12, so the 3101|CX|12 expected afterwards can only come from
        // the grid's factor.
        if (c.comCx)
            tests::adminExec(QStringLiteral("INSERT INTO norva_mat.conversao_unidade VALUES "
                                            "(3101, 'CX', 10, 0)"));
        novo();
        // A row that is fine in itself and comes before the one that may stop the save. Its code
        // 0099 and CFOP 5102 are the traces looked for afterwards; its factor 1 equals the stored
        // one, so conversoes() is not affected by it.
        mapeia({{QStringLiteral("ProdutoDe"), QStringLiteral("0099")},
                {QStringLiteral("ProdutoPara"), QStringLiteral("3102")},
                {QStringLiteral("UnidadeMedida"), QStringLiteral("SC")},
                {QStringLiteral("FatorConversao"), 1},
                {QStringLiteral("CfopDe"), QStringLiteral("5102")},
                {QStringLiteral("CfopPara"), QStringLiteral("1102")}});
        // The row under test. Its code EP950 gives 950, which material 3101 already has, so only
        // its unit and factor matter.
        mapeia({{QStringLiteral("ProdutoDe"), QStringLiteral("EP950")},
                {QStringLiteral("ProdutoPara"), QStringLiteral("3101")},
                {QStringLiteral("UnidadeMedida"), QString::fromUtf8(c.unidade)},
                {QStringLiteral("FatorConversao"), 12}});
        xmlimport::Gravacao g = gravacao();
        // The codes are learned by the first step and the missing unit is met in the second, so
        // the stop comes after 0099 has been written within the same unit. The checks that follow
        // show whether that write was undone with the rest.
        EXPECT_EQ(grava(g, {aprendeCodigosFornecedor, aprendeConversoesEMapeamentos}), c.mensagem);
        EXPECT_EQ(conversoes(), c.depois);
        // 0012 is the loaded code: finding it after a stop proves the rollback, and finding 0099
        // proves the commit.
        EXPECT_EQ(linhas(QStringLiteral("SELECT codigo_material_fornecedor FROM "
                                        "norva_mat.material_fornecedor WHERE codigo_fornecedor = "
                                        "920 AND codigo_material = 3102")),
                  c.mensagem.isEmpty() ? QStringLiteral("0099") : QStringLiteral("0012"));
        // Counted over all categories, so 0 means that no category holds 5102 and 1 that it was
        // learned exactly once.
        EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM norva_mat.depara_natureza_operacao "
                                        "WHERE codigo_natureza_operacao_de = '5102'")),
                  c.mensagem.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Both steps as the save runs them over one grid. The CFOP 5102 of two rows keeps the last row's
// target; an empty ICMS source is learned as 000 (replacing 090), and an empty IPI source under
// the key the engine looks it up by, 000 (replacing 02 by 02); IPI codes take the NF-e's two
// digits (3 as 03, 2 as 02); an empty PIS/COFINS source learns nothing; the row ticked for "Agrupar
// Qtde*" learns its code and factor and no mapping.
TEST_F(Aprendizado, TheCategoryMappingsFollowTheGridTheLastRowWinning)
{
    // One grid row with each source and target as text, in the order of the fields listed in the
    // loop below; only the factor is a number.
    struct Linha
    {
        const char *de, *para, *descricao, *unidade;
        double fator;
        const char *agrupar, *cfopDe, *cfopPara, *icmsDe, *icmsPara, *ipiDe, *ipiPara, *cofinsDe,
            *cofinsPara;
    } grade[] = {
        {"EP950", "3101", "FARELO DE SOJA", "kg", 1, "", "5102", "1102", "", "020", "", "2", "",
         "50"},
        {"AB-0012", "3102", "UREIA PECUARIA", "SC", 1, "", "5102", "1910", "010", "060", "3", "49",
         "06", "70"},
        {"EP-77", "3106", "NUCLEO MINERAL", "sc", 3, "True", "5405", "1403", "000", "060", "50",
         "1", "01", "50"},
    };
    for (const Linha &l : grade) {
        const char *const campos[][2] = {
            {"ProdutoDe", l.de},
            {"ProdutoPara", l.para},
            {"DescricaoProdutoPara", l.descricao},
            {"UnidadeMedida", l.unidade},
            {"AgruparMaterial", l.agrupar},
            {"CfopDe", l.cfopDe},
            {"CfopPara", l.cfopPara},
            {"IcmsDe", l.icmsDe},
            {"IcmsPara", l.icmsPara},
            {"IpiDe", l.ipiDe},
            {"IpiPara", l.ipiPara},
            {"CofinsDe", l.cofinsDe},
            {"CofinsPara", l.cofinsPara},
        };
        // The factor goes in as a double and the other fields as strings. Empty ones are set to ""
        // rather than left out, since an empty source is itself one of the cases here.
        QVariantMap valores{{QStringLiteral("FatorConversao"), l.fator}};
        for (const auto &c : campos)
            valores.insert(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
        mapeia(valores);
    }

    xmlimport::Gravacao g = gravacao();
    ASSERT_EQ(grava(g, {aprendeCodigosFornecedor, aprendeConversoesEMapeamentos}), QString());

    // The loaded mappings with the grid's changes. Rows 1 and 2 both map 5102, to 1102 and 1910,
    // and 1910 stays. Row 3 is ticked: had it been learned, there would be a 5405>1403 and a pis
    // 01, icms 000 would lead to 060 instead of 020, and ipi 50 would no longer lead to 49.
    EXPECT_EQ(mapeamentos(), QStringLiteral("cfop 5101>1101\n"
                                            "cfop 5102>1910\n"
                                            "cfop 5353>1353\n"
                                            "cfop 6101>2101\n"
                                            "icms 000>020\n"
                                            "icms 00>051\n"
                                            "icms 010>060\n"
                                            "icms 020>020\n"
                                            "icms 40>040\n"
                                            "ipi 000>02\n"
                                            "ipi 03>49\n"
                                            "ipi 50>49\n"
                                            "ipi 53>03\n"
                                            "ipi 99>99\n"
                                            "pis 06>70\n"
                                            "pis 07>50"));
    // EP950 and AB-0012 give the digits already stored. EP-77 replaces 777 with 77, because the
    // stored code was not the document's own text; compare the case above where EP-77 itself was
    // stored and kept.
    EXPECT_EQ(codigos(), QStringLiteral("3101|950|KG|FARELO DE SOJA|antigo\n"
                                        "3102|0012|SC|UREIA PECUARIA|antigo\n"
                                        "3106|77|SC|NUCLEO MINERAL|antigo"));
    // The ticked row's factor 3 reaches 3106, and "kg" and "sc" find the units stored in capitals
    // without adding rows.
    EXPECT_EQ(conversoes(), QStringLiteral("3101|KG|1\n3102|SC|1\n3106|SC|3"));
    // the other category learned nothing
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM norva_mat.depara_natureza_operacao WHERE "
                                    "sequencial_categoria_entrada = 32")),
              QStringLiteral("1"));
}

// Three rows of one material, unit, CFOP and situations: each learned pair is written once, with
// the last row's values, however many rows share it (a trigger records every row written to the
// six tables).
TEST_F(Aprendizado, EachLearnedPairIsWrittenOnceWithTheLastRowsValues)
{
    // The tables the two steps write to. Each gets the same trigger, so a row written twice shows
    // up as a count of 2 even when the final values are right.
    const QString tabelas[] = {
        QStringLiteral("norva_mat.material_fornecedor"),
        QStringLiteral("norva_mat.conversao_unidade"),
        QStringLiteral("norva_mat.depara_natureza_operacao"),
        QStringLiteral("norva_mat.depara_situacao_tributaria"),
        QStringLiteral("norva_mat.depara_situacao_tributaria_ipi"),
        QStringLiteral("norva_mat.depara_st_pis_cofins"),
    };
    // The function comes first in the script because the triggers refer to it. It must return NEW:
    // a BEFORE row trigger that returns NULL makes PostgreSQL skip the write. TG_TABLE_NAME
    // carries no schema, hence the bare table names in the expected log.
    QString gatilhos = QStringLiteral(
        "CREATE OR REPLACE FUNCTION norva.teste_registra_aprendido() RETURNS trigger LANGUAGE "
        "plpgsql AS $$ BEGIN PERFORM norva.registra_chamada('aprendido', TG_TABLE_NAME || ' ' || "
        "TG_OP); RETURN NEW; END $$;\n");
    // Built along with the triggers, so that every table given one also has it dropped.
    QString retira;
    for (const QString &t : tabelas) {
        // FOR EACH ROW makes the log count rows; a statement trigger would log a single entry for
        // a statement that writes three rows.
        gatilhos += QStringLiteral("CREATE OR REPLACE TRIGGER teste_registra_aprendido BEFORE "
                                   "INSERT OR UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                   "norva.teste_registra_aprendido();\n")
                        .arg(t);
        retira += QStringLiteral("DROP TRIGGER teste_registra_aprendido ON %1;\n").arg(t);
    }
    tests::adminExec(gatilhos);

    // Columns: supplier's code, factor, then the targets for CFOP, ICMS, IPI and PIS/COFINS. All
    // differ from row to row, so the stored value tells which row won: CFOP 5949 is sent to 1102,
    // 1910 and 1403, and only 1403 may remain.
    const char *const linhasDaGrade[][6] = {
        {"EP-1", "2", "1102", "020", "01", "50"},
        {"EP-2", "3", "1910", "060", "49", "70"},
        {"EP-3", "4", "1403", "051", "02", "06"},
    };
    for (const auto &l : linhasDaGrade)
        mapeia({{QStringLiteral("ProdutoDe"), QString::fromUtf8(l[0])},
                {QStringLiteral("ProdutoPara"), QStringLiteral("3102")},
                {QStringLiteral("DescricaoProdutoPara"), QStringLiteral("UREIA PECUARIA")},
                {QStringLiteral("UnidadeMedida"), QStringLiteral("SC")},
                {QStringLiteral("FatorConversao"), QString::fromUtf8(l[1]).toDouble()},
                {QStringLiteral("CfopDe"), QStringLiteral("5949")},
                {QStringLiteral("CfopPara"), QString::fromUtf8(l[2])},
                {QStringLiteral("IcmsDe"), QStringLiteral("90")},
                {QStringLiteral("IcmsPara"), QString::fromUtf8(l[3])},
                {QStringLiteral("IpiDe"), QStringLiteral("52")},
                {QStringLiteral("IpiPara"), QString::fromUtf8(l[4])},
                {QStringLiteral("CofinsDe"), QStringLiteral("08")},
                {QStringLiteral("CofinsPara"), QString::fromUtf8(l[5])}});

    xmlimport::Gravacao g = gravacao();
    // The result is kept and asserted only after the triggers are dropped. An ASSERT here would
    // leave the test on failure with the triggers still on the tables, where later tests would
    // fire them.
    const QString erro = grava(g, {aprendeCodigosFornecedor, aprendeConversoesEMapeamentos});
    const QString escritos = linhas(QStringLiteral(
        "SELECT argumentos || ' ' || count(*) FROM norva.chamada_pacote WHERE rotina = "
        "'aprendido' GROUP BY argumentos ORDER BY argumentos COLLATE \"C\""));
    tests::adminExec(retira);
    ASSERT_EQ(erro, QString());
    // The conversion is only updated, and the four mappings are new pairs, so each is one INSERT.
    // The known pair 3102 logs both operations: in PostgreSQL an INSERT ... ON CONFLICT DO UPDATE
    // that meets an existing row fires the BEFORE INSERT trigger and then the BEFORE UPDATE one,
    // so this is still one write.
    EXPECT_EQ(escritos, QStringLiteral("conversao_unidade UPDATE 1\n"
                                       "depara_natureza_operacao INSERT 1\n"
                                       "depara_situacao_tributaria INSERT 1\n"
                                       "depara_situacao_tributaria_ipi INSERT 1\n"
                                       "depara_st_pis_cofins INSERT 1\n"
                                       "material_fornecedor INSERT 1\n"
                                       "material_fornecedor UPDATE 1"));
    // EP-3 gives 3. linhas returns one line per row, so this also shows that the supplier has a
    // single row for the material.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT codigo_material_fornecedor FROM norva_mat.material_fornecedor WHERE "
                  "codigo_fornecedor = 920 AND codigo_material = 3102")),
              QStringLiteral("3"));
    // SC of 3102 takes the last factor, 4, not 2 or 3; the materials outside the grid keep theirs.
    EXPECT_EQ(conversoes(), QStringLiteral("3101|KG|1\n3102|SC|4\n3106|SC|1"));
    const QString mapeados = mapeamentos();
    // mapeamentos() also returns the loaded pairs, so the new ones are looked for by whole line;
    // the full list is printed if one is missing.
    for (const char *par : {"cfop 5949>1403", "icms 90>051", "pis 08>06"})
        EXPECT_TRUE(mapeados.split(u'\n').contains(QString::fromUtf8(par)))
            << par << "\n"
            << mapeados.toStdString();
}

} // namespace
} // namespace gravacaotest

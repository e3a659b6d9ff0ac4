// The payables step of the import save: titles numbered in due-date order with the values shown in
// the grid, the cost block and the approval inside the replication bracket, the advance links
// left to their own distribution and approval, the stops that undo the whole unit, and the
// user's local company.
#include "gravacaoscreen.h"

#include <platform/db/query.h>

#include <gtest/gtest.h>

namespace gravacaotest {
namespace {

class Titulos : public GravacaoScreen
{
protected:
    /// The invoice's titles, by number.
    QString titulosDaNota()
    {
        return linhas(QStringLiteral(
            "SELECT numero_titulo || '|' || codigo_fornecedor || '|' || to_char(data_emissao, "
            "'DD/MM/YYYY') || '|' || to_char(data_vencimento_original, 'DD/MM/YYYY') || '|' || "
            "to_char(data_vencimento, 'DD/MM/YYYY') || '|' || valor || '|' || "
            "coalesce(CAST(sequencial_especie_titulo AS varchar), '-') || '|' || origem || '|' "
            "|| codigo_empresa || '|' || coalesce(CAST(codigo_indice AS varchar), '-') || '|' || "
            "numero_titulo_banco || '|' || codigo_empresa_local || '|' || "
            "coalesce(situacao_aprovacao, '-') || '|' || multa + mora_diaria + desconto + "
            "valor_pago + abatimento + despesas + desconto_diario + juros_multa + juros_mora "
            "FROM norva_fin.titulo_pagar WHERE sequencial_nota_entrada = 93401 AND origem = 'M' "
            "ORDER BY numero_titulo"));
    }
    /// The package calls in order, a title by its number.
    QString chamadas()
    {
        return linhas(QStringLiteral(
            "SELECT CASE WHEN c.rotina = 'pkg_nota_entrada_custo.gera_custo_titulo_pagar' "
            "THEN 'custo ' || split_part(c.argumentos, ', ', 1) || ' ' || t.numero_titulo "
            "ELSE c.rotina || coalesce(' ' || c.argumentos, '') END "
            "FROM norva.chamada_pacote c LEFT JOIN norva_fin.titulo_pagar t "
            "ON c.rotina = 'pkg_nota_entrada_custo.gera_custo_titulo_pagar' "
            "AND t.sequencial_titulo_pagar = "
            "CAST(nullif(split_part(c.argumentos, ', ', 2), '') AS numeric) "
            "ORDER BY c.id_chamada_pacote"));
    }
};

// Created in due-date order whatever the grid's order, each with the value the grid shows, the
// company's default species, the invoice's currency index and the company as its local company
// (no collection parameter); only the approved one is approved, inside the replication bracket.
TEST_F(Titulos, AreNumberedByDueDateWithTheShownValuesAndApprovedInsideTheBracket)
{
    titulo(QDate(2027, 3, 10), 1000.00);
    titulo(QDate(2027, 1, 10), 1234.56, 910, 1);
    titulo(QDate(2027, 2, 10), 765.44);
    EXPECT_EQ(f->RxMTitulos->displayTextAt(1, f->RxMTitulos->fieldByName("Valor").index()),
              QStringLiteral("1.234,56"));

    xmlimport::Gravacao g = gravacao();
    ASSERT_EQ(grava(g, {xmlimport::gravaTitulos}), QString());

    EXPECT_EQ(
        titulosDaNota(),
        QStringLiteral("1234-1|910|05/01/2027|10/01/2027|10/01/2027|1234.56|4|M|1|1|.|1|A|0.0000\n"
                       "1234-2|910|05/01/2027|10/02/2027|10/02/2027|765.44|4|M|1|1|.|1|-|0.0000\n"
                       "1234-3|910|05/01/2027|10/03/2027|10/03/2027|1000.00|4|M|1|1|.|1|-|0.0000"));
    EXPECT_EQ(chamadas(), QStringLiteral("custo 93401 1234-1\n"
                                         "pkg_rpl.enable_replication_mode\n"
                                         "aprovacao 1234-1 1\n"
                                         "pkg_rpl.disable_replication_mode\n"
                                         "custo 93401 1234-2\n"
                                         "custo 93401 1234-3"));
    EXPECT_EQ(database().value(QStringLiteral("SELECT pkg_rpl.get_replication_mode()")).toInt(), 0);
    // the grid keeps the order the step gave it
    EXPECT_EQ(f->RxMTitulos->displayTextAt(0, f->RxMTitulos->fieldByName("Valor").index()),
              QStringLiteral("1.234,56"));
}

// An advance row is linked to the invoice and counts in the numbering; the cost and approval
// block is for the created titles only: it neither regenerates the costs of the title created
// before the advance nor approves it, and the advance keeps its own approval (pending or approved).
TEST_F(Titulos, AnAdvanceIsLinkedAndLeftToItsOwnDistributionAndApproval)
{
    titulo(QDate(2027, 1, 1), 500);
    titulo(QDate(2027, 1, 2), 800, 910, 1, 93451);
    titulo(QDate(2027, 1, 3), 700);
    titulo(QDate(2027, 1, 4), 300, 910, 1, 93453);

    xmlimport::Gravacao g = gravacao();
    ASSERT_EQ(grava(g, {xmlimport::gravaTitulos}), QString());

    EXPECT_EQ(
        linhas(QStringLiteral("SELECT numero_titulo || '|' || origem || '|' || "
                              "coalesce(situacao_aprovacao, '-') FROM norva_fin.titulo_pagar "
                              "WHERE sequencial_nota_entrada = 93401 ORDER BY numero_titulo")),
        QStringLiteral("1234-1|M|-\n1234-3|M|-\nAD-1|A|N\nAD-2|A|A"));
    EXPECT_EQ(chamadas(), QStringLiteral("custo 93401 1234-1\ncusto 93401 1234-3"));
}

// Every stop leaves nothing of the unit: no title, no link, no cost call. The supplier is checked
// on every row, the last one included; the advance's two texts follow nNF without " - ".
TEST_F(Titulos, AStopUndoesTheWholeUnit)
{
    struct Case
    {
        const char *name;
        int ultimoFornecedor;
        double adiantamento, total;
        const char *pago;
        QString mensagem;
    } cases[] = {
        {"inactive supplier on the last row", 911, 0, 3000, "",
         QStringLiteral(" - Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o "
                        "Cadastro de Entidades! ")},
        {"paid against the invoice above its total", 910, 93451, 3000,
         "INSERT INTO norva_mat.vencimentos_nota VALUES (93401, 93452, 3000.01)",
         QStringLiteral("Atenção! Não é possível adicionar título, pois a somatória dos títulos é "
                        "superior ao valor total da nota!")},
        {"nothing paid and a total of zero", 910, 93451, 0, "",
         QStringLiteral("Atenção! Não é possível adicionar título, pois o valor total da nota é "
                        "igual a zero!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kNota));
        if (*c.pago)
            tests::adminExec(QString::fromUtf8(c.pago));
        novo();
        titulo(QDate(2027, 1, 1), 500, 910, 1);
        titulo(QDate(2027, 1, 2), 800, c.ultimoFornecedor, 1, c.adiantamento);
        xmlimport::Gravacao g = gravacao();
        g.nValotTotalNF = c.total;
        EXPECT_EQ(grava(g, {xmlimport::gravaTitulos}), c.mensagem);
        EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM norva_fin.titulo_pagar WHERE "
                                        "sequencial_nota_entrada = 93401")),
                  QStringLiteral("0"));
        EXPECT_EQ(chamadas(), QString());
    }
}

// The title's local company is the user's collection parameter for the company, else the company.
TEST_F(Titulos, TheLocalCompanyIsTheUsersCollectionParameterElseTheCompany)
{
    for (const bool comParametro : {false, true}) {
        SCOPED_TRACE(comParametro ? "with a parameter" : "without one");
        tests::adminExec(QString::fromUtf8(kNota));
        if (comParametro)
            tests::adminExec(
                QStringLiteral(
                    "INSERT INTO norva_fin.parametro_local_cobranca (codigo_empresa, "
                    "usuario, codigo_empresa_local) VALUES (1, %1, 77), (1, 'OUTRO', 78)")
                    .arg(db::Database::quoteLiteral(
                        database().value(QStringLiteral("SELECT TRIM(USER)")).toString())));
        novo();
        titulo(QDate(2027, 1, 1), 500);
        xmlimport::Gravacao g = gravacao();
        ASSERT_EQ(grava(g, {xmlimport::gravaTitulos}), QString());
        EXPECT_EQ(linhas(QStringLiteral("SELECT codigo_empresa_local FROM norva_fin.titulo_pagar "
                                        "WHERE sequencial_nota_entrada = 93401")),
                  comParametro ? QStringLiteral("77") : QStringLiteral("1"));
    }
}

} // namespace
} // namespace gravacaotest

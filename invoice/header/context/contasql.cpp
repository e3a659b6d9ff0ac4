/*
 * Composes SQL text and runs nothing: the caller places the fragments in its own statement and
 * binds the named parameters they mention. The account conditions lean on the alias cc, or on
 * column expressions handed in, so the surrounding statement must supply them. The cost-object
 * query is assembled from a fixed head, the user's own objects as a join, and optional filters.
 * Since flags decide which filters are written, they also decide which parameters the finished
 * text contains.
 */
#include "contasql.h"

namespace header::contasql {

// The outer parentheses keep the OR together when the fragment is joined to other conditions with
// AND. :codigo_empresa appears twice but is one named value.
QString empresaDaConta()
{
    return QStringLiteral(
        R"sql((cc.codigo_empresa = CAST(:codigo_empresa AS NUMERIC)
        OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM norva_fis.filial f
                                  WHERE f.codigo_empresa_filial = CAST(:codigo_empresa AS NUMERIC))))sql");
}

QString contaFolha()
{
    return QStringLiteral("pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0");
}

// Without NVL a null :referenciada would make NOT IN yield null and reject every account; as 0 it
// passes the first test and no list restricts it.
QString restricaoReferenciada(const QString &relacionada, const QString &estoque, bool doMaterial)
{
    // Without doMaterial this is empty, so :codigo_material is absent from the text and there is
    // nothing to bind for it.
    const QString material = doMaterial
                                 ? QStringLiteral("\n                   AND i.codigo_material = "
                                                  "CAST(:codigo_material AS NUMERIC)")
                                 : QString();
    // The three-argument arg() fills %1, %2 and %3 in a single pass, so a percent mark inside an
    // inserted expression is not replaced again.
    return QStringLiteral(R"sql((NVL(CAST(:referenciada AS NUMERIC), 0) NOT IN (1, 2)
        OR (CAST(:referenciada AS NUMERIC) = 1
            AND %1 IN (
                SELECT c.codigo_conta_contabil
                  FROM norva_mat.nota_entrada_documentos d
                  JOIN norva_mat.nota_entrada_custo c
                    ON c.sequencial_nota_entrada = d.nota_entrada_relacionada
                 WHERE d.sequencial_nota_entrada = CAST(:sequencial_nota_entrada AS NUMERIC)))
        OR (CAST(:referenciada AS NUMERIC) = 2
            AND %2 IN (
                SELECT g.conta_despesa_estoque
                  FROM norva_mat.item_entrada i
                  JOIN norva_mat.material m ON m.codigo_material = i.codigo_material
                  JOIN norva_mat.grupo_conta_contabil g
                    ON g.codigo_familia = m.codigo_familia
                   AND g.codigo_grupo = m.codigo_grupo
                   AND g.codigo_empresa = CAST(:codigo_empresa AS NUMERIC)
                 WHERE i.sequencial_nota_entrada = CAST(:sequencial_nota_entrada AS NUMERIC)%3))))sql")
        .arg(relacionada, estoque, material);
}

// DISTINCT matters because this is joined: an object linked to the user twice would otherwise list
// twice. The text ends with the alias C, ready to follow JOIN.
QString objetosDoUsuario()
{
    return QStringLiteral(
        R"sql((SELECT DISTINCT ocf.codigo_objeto_custo
           FROM norva_ger.objeto_custo_funcionario ocf
           JOIN norva_rh.funcionario fu ON fu.codigo_funcionario = ocf.codigo_funcionario
          WHERE fu.username = upper(session_user)) C)sql");
}

QString objetosCusto(bool doEmpenho, bool daConta, bool soAtivos, bool porCodigo)
{
    // WHERE 1 = 1 lets each filter below start with AND, whichever flags are set.
    QString sql = QStringLiteral("SELECT /*PRG #1754*/ O.descricao \"Descrição\", "
                                 "C.codigo_objeto_custo \"Código\"") +
                  (porCodigo ? QStringLiteral(", O.ativo \"Ativo\"") : QString()) +
                  QStringLiteral("\n  FROM norva_ger.objeto_custo O\n  JOIN ") +
                  objetosDoUsuario() +
                  QStringLiteral(" ON C.codigo_objeto_custo = O.codigo_objeto_custo\n WHERE 1 = 1");
    if (soAtivos)
        sql += QStringLiteral("\n   AND O.ativo = 1");
    // EXISTS filters without multiplying rows, as a join to several links would. With only
    // doEmpenho and soAtivos set, the text holds :codigo_empenho and :codigo_empresa but neither
    // :codigo_conta_contabil nor :codigo_objeto_custo.
    if (daConta)
        sql += QStringLiteral(R"sql(
   AND EXISTS (SELECT 1 FROM norva_fis.conta_contabil_objeto_custo co
                WHERE co.codigo_objeto_custo = C.codigo_objeto_custo
                  AND co.codigo_conta_contabil = CAST(:codigo_conta_contabil AS NUMERIC)))sql");
    if (doEmpenho)
        sql += QStringLiteral(R"sql(
   AND EXISTS (SELECT 1 FROM norva_ger.empenho_conta ec
                WHERE ec.codigo_objeto_custo = C.codigo_objeto_custo
                  AND ec.codigo_empenho = CAST(:codigo_empenho AS NUMERIC)
                  AND ec.codigo_empresa = CAST(:codigo_empresa AS NUMERIC)))sql");
    if (porCodigo)
        sql += QStringLiteral(
            "\n   AND O.codigo_objeto_custo = CAST(:codigo_objeto_custo AS NUMERIC)");
    return sql;
}

} // namespace header::contasql

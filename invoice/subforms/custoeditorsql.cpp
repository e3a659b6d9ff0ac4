#include "custoeditorsql.h"

namespace subforms::custosql {

namespace {

// An account cc of the company or of the company it is a branch of.
const char *const kEmpresa =
    R"sql((cc.codigo_empresa = CAST(:codigo_empresa AS NUMERIC)
        OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM norva_fis.filial f
                                  WHERE f.codigo_empresa_filial = CAST(:codigo_empresa AS NUMERIC))))sql";

const char *const kFolha = "pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0";

// 1: the account carries a cost line of a document this one relates to; 2: it is the stock
// expense account of an item's material group; any other kind restricts nothing. Each list is
// read once for the statement (IN), not once per account.
const char *const kReferenciada =
    R"sql((NVL(CAST(:referenciada AS NUMERIC), 0) NOT IN (1, 2)
        OR (CAST(:referenciada AS NUMERIC) = 1
            AND cc.codigo_conta_contabil IN (
                SELECT c.codigo_conta_contabil
                  FROM norva_mat.nota_entrada_documentos d
                  JOIN norva_mat.nota_entrada_custo c
                    ON c.sequencial_nota_entrada = d.nota_entrada_relacionada
                 WHERE d.sequencial_nota_entrada = CAST(:sequencial_nota_entrada AS NUMERIC)))
        OR (CAST(:referenciada AS NUMERIC) = 2
            AND cc.conta IN (
                SELECT g.conta_despesa_estoque
                  FROM norva_mat.item_entrada i
                  JOIN norva_mat.material m ON m.codigo_material = i.codigo_material
                  JOIN norva_mat.grupo_conta_contabil g
                    ON g.codigo_familia = m.codigo_familia
                   AND g.codigo_grupo = m.codigo_grupo
                   AND g.codigo_empresa = CAST(:codigo_empresa AS NUMERIC)
                 WHERE i.sequencial_nota_entrada = CAST(:sequencial_nota_entrada AS NUMERIC)))))sql";

// The user's cost objects C.
const char *const kObjetosDoUsuario =
    R"sql((SELECT DISTINCT ocf.codigo_objeto_custo
           FROM norva_ger.objeto_custo_funcionario ocf
           JOIN norva_rh.funcionario fu ON fu.codigo_funcionario = ocf.codigo_funcionario
          WHERE fu.username = upper(session_user)) C)sql";

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The three sources with the first that gave each account.
QString fontes()
{
    return QStringLiteral(
        R"sql(SELECT x.conta, x.codigo_conta_contabil, x.descricao, MIN(x.fonte) fonte
  FROM (SELECT cc.conta, cc.codigo_conta_contabil, cc.descricao, 1 fonte
          FROM norva_ger.empenho e
          JOIN norva_fis.conta_contabil cc ON cc.codigo_conta_contabil = e.codigo_conta_contabil
         WHERE e.codigo_empenho = CAST(:codigo_empenho AS NUMERIC)
        UNION ALL
        SELECT cc.conta, cc.codigo_conta_contabil, cc.descricao, 2 fonte
          FROM norva_ger.empenho e
          JOIN norva_ger.empenho_conta ec ON ec.codigo_empenho = e.codigo_empenho
          JOIN norva_fis.conta_contabil cc ON cc.codigo_conta_contabil = ec.codigo_conta_contabil
         WHERE e.codigo_empenho = CAST(:codigo_empenho AS NUMERIC)
           AND e.codigo_conta_contabil IS NULL
           AND ec.codigo_empresa = CAST(:codigo_empresa AS NUMERIC)
           AND ec.codigo_objeto_custo = CAST(:codigo_objeto_custo AS NUMERIC)
        UNION ALL
        SELECT cc.conta, cc.codigo_conta_contabil, cc.descricao, 3 fonte
          FROM norva_fis.conta_contabil cc
         WHERE cc.conta = CAST(:codigo_empenho AS NUMERIC)) x
 GROUP BY x.conta, x.codigo_conta_contabil, x.descricao)sql");
}

QString derivada(const QString &restricao)
{
    return QStringLiteral("SELECT /*PRG #1754*/ cc.conta, cc.codigo_conta_contabil, cc.descricao\n"
                          "  FROM (") +
           fontes() + QStringLiteral(") cc\n") + restricao +
           QStringLiteral(" ORDER BY cc.fonte, cc.codigo_conta_contabil");
}

} // namespace

QString empenhos(bool formaUnificada, bool porCodigo)
{
    QString sql;
    if (formaUnificada) {
        // The group is the account's, outer-joined; its type test keeps only accounts of an
        // expense or investment group, as the outer join with that test always did.
        sql =
            QStringLiteral(
                R"sql(SELECT /*PRG #1754*/ DISTINCT p.descricao "Descrição", p.codigo_empenho "Conta Contábil"
  FROM norva_ger.empenho p
  JOIN norva_fis.conta_contabil cc ON cc.conta = p.codigo_empenho
  LEFT JOIN norva_ger.grupo_empenho g ON g.codigo_grupo_empenho = cc.codigo_grupo_empenho
 WHERE p.ativo = 1
   AND p.tipo_empenho_financeiro = 1
   AND g.tipo IN ('D', 'I')
   AND )sql") +
            s(kEmpresa) + QStringLiteral("\n   AND ") + s(kFolha) + QStringLiteral("\n   AND ") +
            s(kReferenciada);
    } else {
        sql =
            QStringLiteral(
                R"sql(SELECT /*PRG #1754*/ DISTINCT p.descricao "Descrição", E.codigo_empenho "Código Empenho"
  FROM norva_ger.empenho_conta E
  JOIN norva_ger.empenho p ON p.codigo_empenho = E.codigo_empenho
  JOIN norva_ger.grupo_empenho g ON g.codigo_grupo_empenho = p.codigo_grupo_empenho
 WHERE p.ativo = 1
   AND p.tipo_empenho_financeiro = 1
   AND g.tipo IN ('D', 'I')
   AND E.codigo_empresa = CAST(:codigo_empresa AS NUMERIC)
   AND E.codigo_objeto_custo IN (SELECT C.codigo_objeto_custo FROM )sql") +
            s(kObjetosDoUsuario) + QStringLiteral(")");
    }
    if (porCodigo)
        sql += QStringLiteral("\n   AND p.codigo_empenho = CAST(:codigo_empenho AS NUMERIC)");
    return sql;
}

QString objetos(bool formaUnificada, bool daConta, bool porCodigo)
{
    QString sql = QStringLiteral("SELECT /*PRG #1754*/ O.descricao \"Descrição\", "
                                 "C.codigo_objeto_custo \"Código\"") +
                  (porCodigo ? QStringLiteral(", O.ativo \"Ativo\"") : QString()) +
                  QStringLiteral("\n  FROM norva_ger.objeto_custo O\n  JOIN ") +
                  s(kObjetosDoUsuario) +
                  QStringLiteral(" ON C.codigo_objeto_custo = O.codigo_objeto_custo\n WHERE 1 = 1");
    if (!porCodigo)
        sql += QStringLiteral("\n   AND O.ativo = 1");
    if (formaUnificada && daConta)
        sql += QStringLiteral(R"sql(
   AND EXISTS (SELECT 1 FROM norva_fis.conta_contabil_objeto_custo co
                WHERE co.codigo_objeto_custo = C.codigo_objeto_custo
                  AND co.codigo_conta_contabil = CAST(:codigo_conta_contabil AS NUMERIC)))sql");
    if (!formaUnificada)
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

QString contaDerivada()
{
    return derivada(QString());
}

QString contaDerivadaReferenciada()
{
    // Only the two kinds that restrict keep a row.
    return derivada(QStringLiteral(" WHERE CAST(:referenciada AS NUMERIC) IN (1, 2) AND ") +
                    s(kReferenciada) + QStringLiteral("\n"));
}

QString contas()
{
    return QStringLiteral(
               R"sql(SELECT /*PRG #1754*/ cc.conta "Conta", cc.classificacao "Classificação", cc.descricao "Descrição"
  FROM norva_fis.conta_contabil cc
 WHERE cc.ativa = 1
   AND )sql") +
           s(kEmpresa) + QStringLiteral("\n   AND ") + s(kFolha) + QStringLiteral("\n   AND ") +
           s(kReferenciada) + QStringLiteral("\n ORDER BY cc.classificacao");
}

QString conta()
{
    return QStringLiteral(R"sql(SELECT /*PRG #1754*/ cc.codigo_conta_contabil, cc.descricao
  FROM norva_fis.conta_contabil cc
 WHERE cc.conta = CAST(:conta AS NUMERIC)
   AND cc.ativa = 1
   AND )sql") +
           s(kEmpresa) + QStringLiteral("\n   AND ") + s(kFolha) + QStringLiteral(R"sql(
 ORDER BY CASE WHEN cc.codigo_empresa = CAST(:codigo_empresa AS NUMERIC) THEN 0 ELSE 1 END,
          cc.codigo_conta_contabil
 LIMIT 1)sql");
}

} // namespace subforms::custosql

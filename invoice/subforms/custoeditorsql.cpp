/*
 * Assembles the cost-line editor's statements from shared fragments of header::contasql and from
 * one local union that derives an account from a commitment. The fragments name columns through
 * fixed aliases such as cc, so each statement must give its tables those aliases. Values stay as
 * named parameters; the flags choose only which text is joined.
 */
#include "custoeditorsql.h"

#include <invoice/header/context/contasql.h>

namespace subforms::custosql {

using namespace header::contasql;

namespace {

// The header's lines compare the stock-expense account with the account's number.
QString referenciada()
{
    return restricaoReferenciada(QStringLiteral("cc.codigo_conta_contabil"),
                                 QStringLiteral("cc.conta"), false);
}

// The three sources with the first that gave each account.
QString fontes()
{
    // Sources 1 and 2 exclude each other, since source 2 asks for a commitment without an account
    // of its own. Source 3 needs no commitment row, just an account with that number. An account
    // found by both 1 and 3 comes out once, with fonte 1, because the grouping keeps the lowest;
    // that also makes UNION ALL enough.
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

// restricao is either empty or a whole WHERE clause with its leading blank. The union is named cc
// and keeps the account's column names so that the text of referenciada() fits it unchanged.
QString derivada(const QString &restricao)
{
    return QStringLiteral("SELECT /*PRG #1754*/ cc.conta, cc.codigo_conta_contabil, cc.descricao\n"
                          "  FROM (") +
           fontes() + QStringLiteral(") cc\n") + restricao +
           QStringLiteral(" ORDER BY cc.fonte, cc.codigo_conta_contabil");
}

} // namespace

// The two forms find the account or commitment differently: the unified one pairs commitment and
// account by equal numbers, the other goes through the rows of empenho_conta for the company.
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
            empresaDaConta() + QStringLiteral("\n   AND ") + contaFolha() +
            QStringLiteral("\n   AND ") + referenciada();
    } else {
        // The text of objetosDoUsuario() continues the inner FROM and must provide the alias C;
        // the closing parenthesis of the IN list is added after it.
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
            objetosDoUsuario() + QStringLiteral(")");
    }
    // Works for both texts because each ends inside its WHERE clause and names the commitment p;
    // an ORDER BY added above would break it.
    if (porCodigo)
        sql += QStringLiteral("\n   AND p.codigo_empenho = CAST(:codigo_empenho AS NUMERIC)");
    return sql;
}

QString objetos(bool formaUnificada, bool daConta, bool porCodigo)
{
    // daConta counts only in the unified form. objetos(true, true, false) passes false, true,
    // true, false, and objetos(false, true, true) passes true, false, false, true.
    return objetosCusto(!formaUnificada, formaUnificada && daConta, !porCodigo, porCodigo);
}

QString contaDerivada()
{
    return derivada(QString());
}

QString contaDerivadaReferenciada()
{
    // Only the two kinds that restrict keep a row.
    return derivada(QStringLiteral(" WHERE CAST(:referenciada AS NUMERIC) IN (1, 2) AND ") +
                    referenciada() + QStringLiteral("\n"));
}

QString contas()
{
    return QStringLiteral(
               R"sql(SELECT /*PRG #1754*/ cc.conta "Conta", cc.classificacao "Classificação", cc.descricao "Descrição"
  FROM norva_fis.conta_contabil cc
 WHERE cc.ativa = 1
   AND )sql") +
           empresaDaConta() + QStringLiteral("\n   AND ") + contaFolha() +
           QStringLiteral("\n   AND ") + referenciada() +
           QStringLiteral("\n ORDER BY cc.classificacao");
}

QString conta()
{
    // Two accounts may share a number. The company's own sorts as 0 and another as 1, so it wins
    // even with the higher key; a null company also sorts as 1. Unlike contas(), this text carries
    // no referenced-document restriction.
    return QStringLiteral(R"sql(SELECT /*PRG #1754*/ cc.codigo_conta_contabil, cc.descricao
  FROM norva_fis.conta_contabil cc
 WHERE cc.conta = CAST(:conta AS NUMERIC)
   AND cc.ativa = 1
   AND )sql") +
           empresaDaConta() + QStringLiteral("\n   AND ") + contaFolha() + QStringLiteral(R"sql(
 ORDER BY CASE WHEN cc.codigo_empresa = CAST(:codigo_empresa AS NUMERIC) THEN 0 ELSE 1 END,
          cc.codigo_conta_contabil
 LIMIT 1)sql");
}

} // namespace subforms::custosql

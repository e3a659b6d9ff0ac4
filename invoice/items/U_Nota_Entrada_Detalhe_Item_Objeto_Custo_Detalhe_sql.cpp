/*
 * Holds the SQL texts behind the editor of one distribution line: commitments, cost objects,
 * assets, and plant and fleet service orders. Nothing here runs a query; a caller takes a text and
 * binds its parameters. Texts that never vary are constants, while those that depend on the case
 * are built by functions from condition fragments shared through contasql. Several subjects come
 * in two forms, a lookup filtered by :wordsearch and a check of one typed code, which do not
 * always apply the same conditions. allTexts gathers both kinds under names.
 */
#include "U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_sql.h"

#include <invoice/header/context/contasql.h>
#include <invoice/header/context/headersql.h>

namespace items::linhasql {

using namespace header::contasql;

// Both joins are inner, so a document without a category gives no row at all. Only the first
// column turns null into 0; the other two can come back null.
const char *const Q_INFORMAR_EQUIPAMENTO =
    R"sql(SELECT /*PRG# 5049*/ NVL(C.INFORMAR_EQUIPAMENTO_ITEM, 0) INFORMAR_EQUIPAMENTO,
       C.EXIGE_OS_MNT_APLICACAO_DIRETA, C.TIPO_OS_APLICACAO_DIRETA
  FROM NORVA_MAT.NOTA_ENTRADA N
  JOIN NORVA_MAT.CATEGORIA_NOTA_ENTRADA C
    ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)sql";

// Takes the asset's internal ID_BEM, not the CODIGO_BEM the user types; BemDoCodigo turns one into
// the other. The cost object itself may be null.
const char *const Q_ObjCusto = R"sql(SELECT /*PRG# 5049*/ B.CODIGO_OBJETO_CUSTO
  FROM NORVA_FIS.BEM B
 WHERE B.ID_BEM = :ID_BEM)sql";

// Narrows the header's account query to accounts whose number is also a commitment code, by
// inserting one more condition into its text.
QString Q_ContaContabil()
{
    QString sql = QString::fromUtf8(header::sql::Q_ContaContabil);
    // The condition has to land before the sort, so the base text must keep a final ORDER BY on
    // its own line with exactly this spacing, a WHERE clause before it and the alias CC. Searching
    // from the end passes over any earlier ORDER BY.
    const QString ordem = QStringLiteral("\n ORDER BY ");
    sql.insert(sql.lastIndexOf(ordem),
               QStringLiteral("\n   AND EXISTS (SELECT 1 FROM NORVA_GER.EMPENHO E"
                              " WHERE E.CODIGO_EMPENHO = CC.CONTA)"));
    return sql;
}

// Walks from the document's delivered orders through purchase order and process to the
// requisitions that name a service order. The number 0 makes the decode compare the column with
// itself, so every linked order is listed; 15 leaves only order 15, and null matches nothing.
// DISTINCT is needed because one order can be reached through several deliveries or requisitions.
const char *const Q_VerificaOrdemServicoIndustrial =
    R"sql(SELECT /*PRG #1757*/ DISTINCT sc.sequencial_ordem_servico
  FROM norva_mat.ordem_compra_entregue oce
  JOIN norva_mat.ordem_compra oc
    ON oc.numero_ordem_compra = oce.numero_ordem_compra
   AND oc.ano_ordem_compra = oce.ano_ordem_compra
  JOIN norva_mat.processo_compra pc
    ON pc.ano_processo = oc.ano_processo
   AND pc.numero_processo = oc.numero_processo
  JOIN norva_mat.solicitacao_compra sc
    ON sc.ano_processo = pc.ano_processo
   AND sc.numero_processo = pc.numero_processo
 WHERE oce.sequencial_nota_entrada = :sequencial_nota_entrada
   AND sc.sequencial_ordem_servico IS NOT NULL
   AND sc.sequencial_ordem_servico = decode(CAST(:sequencial_ordem_servico AS NUMERIC), 0,
                                             sc.sequencial_ordem_servico,
                                             CAST(:sequencial_ordem_servico AS NUMERIC))
 ORDER BY 1)sql";

namespace {

// The item's own material group decides the stock-expense restriction of a line.
QString referenciada(const char *conta)
{
    // Returns a bare condition, so each caller writes the AND in front of it.
    return restricaoReferenciada(QString::fromLatin1(conta), QString::fromLatin1(conta), true);
}

// Correlated with the alias P, so it fits only inside a query that selects EMPENHO as P.
const char *const kGrupoDespesa = R"sql(EXISTS (SELECT 1 FROM NORVA_GER.GRUPO_EMPENHO GE
                WHERE GE.CODIGO_GRUPO_EMPENHO = P.CODIGO_GRUPO_EMPENHO
                  AND GE.TIPO IN ('D', 'I')))sql";

} // namespace

// Each case builds a query that ends inside its outer WHERE, without ORDER BY, because the last
// step appends one more AND. A new case must keep that, along with the alias P and the column
// order of description, then code.
QString empenhos(Empenhos quais, bool porCodigo)
{
    const QString grupo = QString::fromUtf8(kGrupoDespesa);
    QString sql;
    switch (quais) {
    // The three alternatives sit in the join's ON, so the active and account conditions below
    // apply to whichever one matched. A null flag counts as 0; a value other than 0 or 1 matches
    // no commitment.
    case Empenhos::AplicacaoDireta:
        // The group's own commitment; else the ones listed for the group; or every one.
        sql =
            QStringLiteral(
                R"sql(SELECT /*PRG# 5049*/ DISTINCT P.DESCRICAO "Descrição", P.CODIGO_EMPENHO "Conta Contábil"
  FROM NORVA_MAT.MATERIAL M
  JOIN NORVA_MAT.GRUPO G ON G.CODIGO_GRUPO = M.CODIGO_GRUPO
  JOIN NORVA_GER.EMPENHO P
    ON (NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND P.CODIGO_EMPENHO = G.CODIGO_EMPENHO)
    OR (NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND G.CODIGO_EMPENHO IS NULL
        AND P.CODIGO_EMPENHO IN (SELECT GOE.CODIGO_EMPENHO FROM NORVA_MAT.GRUPO_OBJETO_EMPENHO GOE
                                  WHERE GOE.CODIGO_GRUPO = M.CODIGO_GRUPO))
    OR G.PERMITE_TODAS_CONTAS_CONSUMO = 1
 WHERE M.CODIGO_MATERIAL = CAST(:codigo_material AS NUMERIC)
   AND P.ATIVO = 1
   AND )sql") +
            referenciada("P.CODIGO_CONTA_CONTABIL");
        // Only the lookup asks for an expense or investment group.
        if (!porCodigo)
            sql += QStringLiteral("\n   AND ") + grupo;
        break;
    // The commitment needs an account with the same number and the same group; the company, leaf
    // and reference conditions are tested on that account, inside the EXISTS.
    case Empenhos::PlanoUnificado:
        sql =
            QStringLiteral(
                R"sql(SELECT /*PRG# 5049*/ DISTINCT P.DESCRICAO "Descrição", P.CODIGO_EMPENHO "Conta Contábil"
  FROM NORVA_GER.EMPENHO P
 WHERE P.ATIVO = 1
   AND P.TIPO_EMPENHO_FINANCEIRO = 1
   AND )sql") +
            grupo + QStringLiteral(R"sql(
   AND EXISTS (SELECT 1 FROM NORVA_FIS.CONTA_CONTABIL cc
                WHERE cc.CONTA = P.CODIGO_EMPENHO
                  AND cc.CODIGO_GRUPO_EMPENHO = P.CODIGO_GRUPO_EMPENHO
                  AND )sql") +
            empresaDaConta() + QStringLiteral("\n                  AND ") + contaFolha() +
            QStringLiteral("\n                  AND ") + referenciada("cc.codigo_conta_contabil") +
            QStringLiteral(")");
        break;
    // Keeps commitments linked, in the given company, to at least one of the user's cost objects.
    // The inserted fragment must supply the alias C. EXISTS keeps a commitment linked to several
    // objects from repeating.
    case Empenhos::DoUsuario:
        sql =
            QStringLiteral(
                R"sql(SELECT /*PRG# 5049*/ DISTINCT P.DESCRICAO "Descrição", P.CODIGO_EMPENHO "Código Empenho"
  FROM NORVA_GER.EMPENHO P
 WHERE P.ATIVO = 1
   AND P.TIPO_EMPENHO_FINANCEIRO = 1
   AND )sql") +
            grupo + QStringLiteral(R"sql(
   AND EXISTS (SELECT 1 FROM NORVA_GER.EMPENHO_CONTA EC
                 JOIN )sql") +
            objetosDoUsuario() +
            QStringLiteral(R"sql( ON C.codigo_objeto_custo = EC.CODIGO_OBJETO_CUSTO
                WHERE EC.CODIGO_EMPENHO = P.CODIGO_EMPENHO
                  AND EC.CODIGO_EMPRESA = CAST(:codigo_empresa AS NUMERIC)))sql");
        break;
    }
    // The description is upper-cased but the bound word is not, so the caller must send it in
    // capitals: %GAS% finds "Gasolina", %gas% finds nothing.
    sql += porCodigo ? QStringLiteral("\n   AND P.CODIGO_EMPENHO = CAST(:empenho AS NUMERIC)")
                     : QStringLiteral("\n   AND UPPER(P.DESCRICAO) LIKE :wordsearch");
    return sql;
}

// The search condition is appended at the end, so the shared text must stop in an open WHERE and
// name its table O.
QString objetos(bool doEmpenho, bool daConta, bool porCodigo)
{
    QString sql = objetosCusto(doEmpenho, daConta, true, porCodigo);
    if (!porCodigo)
        sql += QStringLiteral("\n   AND UPPER(O.descricao) LIKE :wordsearch");
    return sql;
}

// Joins active fleet equipment with plant objects, which have no active test here. The full
// description is carried beside the 40-character one so that search and order use all of it: a
// word starting at character 45 is still found.
const char *const PesquisaBem =
    R"sql(SELECT /*PRG# 5049*/ X."Descrição", X."Código", X."Placa"
  FROM (SELECT SUBSTR(B.DESCRICAO, 1, 40) "Descrição", B.CODIGO_BEM "Código",
               E.NUMERO_PLACA "Placa", B.DESCRICAO
          FROM NORVA_FIS.BEM B
          JOIN NORVA_FRO.EQUIPAMENTO E ON E.ID_BEM = B.ID_BEM
         WHERE E.ATIVO_INATIVO = 'A'
        UNION
        SELECT SUBSTR(B.DESCRICAO, 1, 40), B.CODIGO_BEM, NULL, B.DESCRICAO
          FROM NORVA_FIS.BEM B
          JOIN NORVA_MAN.OBJETO_INDUSTRIA OI ON OI.ID_BEM = B.ID_BEM) X
 WHERE UPPER(X.DESCRICAO) LIKE :wordsearch
 ORDER BY X.DESCRICAO)sql";

// Unlike the lookup, this also returns inactive equipment, with its state in ATIVO; plant objects
// always report 'A'. The asset may belong to the given company, its branches, its parent or the
// parent's other branches. If company 1 has branches 2 and 3, asking as 2 accepts assets of 2, 1
// and 3. An asset that is both equipment and plant object gives two rows.
const char *const BemDoCodigo =
    R"sql(SELECT /*PRG# 5049*/ X.ID_BEM, X.DESCRICAO, X.ATIVO
  FROM (SELECT B.ID_BEM, B.DESCRICAO, B.CODIGO_EMPRESA, E.ATIVO_INATIVO ATIVO
          FROM NORVA_FIS.BEM B
          JOIN NORVA_FRO.EQUIPAMENTO E ON E.ID_BEM = B.ID_BEM
         WHERE B.CODIGO_BEM = CAST(:codigo_bem AS NUMERIC)
        UNION ALL
        SELECT B.ID_BEM, B.DESCRICAO, B.CODIGO_EMPRESA, 'A'
          FROM NORVA_FIS.BEM B
          JOIN NORVA_MAN.OBJETO_INDUSTRIA OI ON OI.ID_BEM = B.ID_BEM
         WHERE B.CODIGO_BEM = CAST(:codigo_bem AS NUMERIC)) X
 WHERE X.CODIGO_EMPRESA = CAST(:codigo_empresa AS NUMERIC)
    OR X.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA_FILIAL FROM NORVA_FIS.FILIAL F
                             WHERE F.CODIGO_EMPRESA = CAST(:codigo_empresa AS NUMERIC))
    OR X.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NORVA_FIS.FILIAL F
                             WHERE F.CODIGO_EMPRESA_FILIAL = CAST(:codigo_empresa AS NUMERIC))
    OR X.CODIGO_EMPRESA IN (SELECT O.CODIGO_EMPRESA_FILIAL
                              FROM NORVA_FIS.FILIAL F
                              JOIN NORVA_FIS.FILIAL O ON O.CODIGO_EMPRESA = F.CODIGO_EMPRESA
                             WHERE F.CODIGO_EMPRESA_FILIAL = CAST(:codigo_empresa AS NUMERIC))
 ORDER BY X.ID_BEM)sql";

// Open orders only, newest first. The number is compared as text, so %12% finds 12, 120 and 312.
const char *const PesquisaOrdemIndustrial =
    R"sql(SELECT /*PRG# 5049*/ O.SEQUENCIAL_ORDEM_SERVICO "Ordem Serviço",
       O.DESCRICAO_ORDEM_SERVICO "Descrição", O.DATA_ABERTURA "Data Abertura"
  FROM NORVA_MAN.ORDEM_SERVICO O
 WHERE O.DATA_ENCERRAMENTO IS NULL
   AND CAST(O.SEQUENCIAL_ORDEM_SERVICO AS VARCHAR) LIKE :wordsearch
 ORDER BY O.DATA_ABERTURA DESC)sql";

// Has no test of the closing date, so a closed order still gives its description.
const char *const OrdemIndustrial = R"sql(SELECT /*PRG# 5049*/ O.DESCRICAO_ORDEM_SERVICO
  FROM NORVA_MAN.ORDEM_SERVICO O
 WHERE O.SEQUENCIAL_ORDEM_SERVICO = CAST(:numero AS NUMERIC))sql";

// An order reaches its asset through the equipment, so a null asset code lists nothing.
const char *const PesquisaOrdemFrotas =
    R"sql(SELECT /*PRG# 5049*/ O.SEQUENCIAL_ORDEM_SERVICO "Ordem Serviço", O.DATA_ABERTURA "Data Abertura"
  FROM NORVA_FRO.ORDEM_SERVICO O
  JOIN NORVA_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = O.CODIGO_EQUIPAMENTO
 WHERE O.DATA_ENCERRAMENTO IS NULL
   AND E.ID_BEM IN (SELECT B.ID_BEM FROM NORVA_FIS.BEM B
                     WHERE B.CODIGO_BEM = CAST(:codigo_bem AS NUMERIC))
   AND CAST(O.SEQUENCIAL_ORDEM_SERVICO AS VARCHAR) LIKE :wordsearch
 ORDER BY O.DATA_ABERTURA DESC)sql";

// No row can mean an unknown number, a closed order or an order of another asset; the query does
// not tell them apart. The date comes back as formatted text.
const char *const OrdemFrotas =
    R"sql(SELECT /*PRG# 5049*/ TO_CHAR(O.DATA_ABERTURA, 'DD/MM/YYYY') DATA_ABERTURA
  FROM NORVA_FRO.ORDEM_SERVICO O
  JOIN NORVA_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = O.CODIGO_EQUIPAMENTO
 WHERE O.DATA_ENCERRAMENTO IS NULL
   AND O.SEQUENCIAL_ORDEM_SERVICO = CAST(:numero AS NUMERIC)
   AND E.ID_BEM IN (SELECT B.ID_BEM FROM NORVA_FIS.BEM B
                     WHERE B.CODIGO_BEM = CAST(:codigo_bem AS NUMERIC)))sql";

// A text added to this unit appears in the list only if it is also entered here, constants in one
// table and built texts in the other.
const std::vector<header::sql::Text> &allTexts()
{
    // The built texts kept for the life of the program, as the list holds their characters.
    static const std::vector<std::pair<const char *, QByteArray>> construidos = {
        {"Q_ContaContabil", Q_ContaContabil().toUtf8()},
        {"empenhos.AplicacaoDireta", empenhos(Empenhos::AplicacaoDireta, false).toUtf8()},
        {"empenhos.AplicacaoDireta.porCodigo", empenhos(Empenhos::AplicacaoDireta, true).toUtf8()},
        {"empenhos.PlanoUnificado", empenhos(Empenhos::PlanoUnificado, false).toUtf8()},
        {"empenhos.PlanoUnificado.porCodigo", empenhos(Empenhos::PlanoUnificado, true).toUtf8()},
        {"empenhos.DoUsuario", empenhos(Empenhos::DoUsuario, false).toUtf8()},
        {"empenhos.DoUsuario.porCodigo", empenhos(Empenhos::DoUsuario, true).toUtf8()},
        {"objetos", objetos(false, false, false).toUtf8()},
        {"objetos.doEmpenho.porCodigo", objetos(true, false, true).toUtf8()},
        {"objetos.daConta", objetos(false, true, false).toUtf8()},
    };
    static const std::vector<header::sql::Text> texts = [] {
        std::vector<header::sql::Text> t = {
            {"Q_INFORMAR_EQUIPAMENTO", Q_INFORMAR_EQUIPAMENTO},
            {"Q_ObjCusto", Q_ObjCusto},
            {"Q_VerificaOrdemServicoIndustrial", Q_VerificaOrdemServicoIndustrial},
            {"PesquisaBem", PesquisaBem},
            {"BemDoCodigo", BemDoCodigo},
            {"PesquisaOrdemIndustrial", PesquisaOrdemIndustrial},
            {"OrdemIndustrial", OrdemIndustrial},
            {"PesquisaOrdemFrotas", PesquisaOrdemFrotas},
            {"OrdemFrotas", OrdemFrotas},
        };
        // Only pointers are stored, into byte arrays that are const and static, so they stay valid
        // as long as the list does.
        for (const auto &[nome, sql] : construidos)
            t.push_back({nome, sql.constData()});
        return t;
    }();
    return texts;
}

} // namespace items::linhasql

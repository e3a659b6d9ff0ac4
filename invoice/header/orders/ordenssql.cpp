/*
 * Holds the SQL that finds, links and reads the orders of an entry document, as constants joined
 * at compile time, plus a function that picks the tax id for a supplier-family search. Macros
 * carry the fragments that several texts share, and these fit only where the alias `O` stands for
 * ORDEM_COMPRA. The open-order search and the check of a typed number use the same joins and
 * conditions, so a change to those macros moves both. No query runs here: callers bind the named
 * parameters, and allTexts hands out the texts with their names.
 */
#include "ordenssql.h"

#include <platform/db/field.h>
#include <platform/db/query.h>

// The payment term an order shows: the condition its supplier quoted in the order's purchase
// process, else the terms agreed there. The supplier test sits in the join, so that another
// supplier's quotation leaves the order listed without a condition.
#define ORDENS_PRAZO_PAGAMENTO                                                                     \
    R"sql(SUBSTR(nvl(CP.DESCRICAO,pkg_ordem_compra.concatena_forma_pagamento(O.Numero_Ordem_Compra,O.Ano_Ordem_Compra)),1,40) PRAZO_PAGAMENTO)sql"
// Needs `O` in scope and adds `C`, `CF` and `CP`, of which ORDENS_PRAZO_PAGAMENTO reads `CP`, so
// the two macros go together. Each piece opens with a line break, which lets the macro follow a
// text that ends right after an alias. As a run of joins, it has to come before the WHERE.
#define ORDENS_CONDICAO_PAGAMENTO                                                                  \
    "\n  LEFT JOIN NORVA_MAT.COTACAO_COMPRA C"                                                     \
    "\n    ON C.ANO_PROCESSO = O.ANO_PROCESSO AND C.NUMERO_PROCESSO = O.NUMERO_PROCESSO"           \
    "\n  LEFT JOIN NORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF"                                         \
    "\n    ON CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA AND CF.CODIGO_FORNECEDOR = "              \
    "O.CODIGO_FORNECEDOR"                                                                          \
    "\n  LEFT JOIN NORVA_MAT.CONDICAO_PAGAMENTO_COMPRA CP"                                         \
    "\n    ON CP.ID_CONDICAO_PAGAMENTO_COMPRA = CF.ID_CONDICAO_PAGAMENTO_COMPRA"

namespace header::sql {

// The order is joined from the left, so a delivered-order row stays listed even when ORDEM_COMPRA
// has no match for its year and number. Both columns are needed in the join, since the number is
// paired with its year throughout these texts.
const char *const Q_Ordem_Compra_Entregue =
    R"sql(SELECT /*PRG #1754*/ OC.*, )sql" ORDENS_PRAZO_PAGAMENTO
    R"sql(
  FROM NORVA_MAT.V_ORDEM_COMPRA_ENTREGUE OC
  LEFT JOIN NORVA_MAT.ORDEM_COMPRA O
    ON O.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA)sql" ORDENS_CONDICAO_PAGAMENTO
    R"sql(
 WHERE OC.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
 ORDER BY OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA)sql";

} // namespace header::sql

namespace header::ordenssql {

// A const at namespace scope is private to its source file unless it was declared extern before.
// The declarations in the included header are what make these constants visible to other units, so
// the include has to stay ahead of them.
const char *const ItensDaNota =
    R"sql( select * from norva_mat.item_entrada where sequencial_nota_entrada = :sequencial_nota_entrada )sql";

// A company with no parameter row gives an empty result rather than a 0, so the reader has to
// handle both.
const char *const PermiteVariasOrdens =
    R"sql(SELECT /*PRG #1754*/ PERMITE_VARIAS_ORDENS_COMPRA
  FROM NORVA_MAT.NOTA_ENTRADA_PARAMETROS
 WHERE CODIGO_EMPRESA = :codigo_empresa)sql";

// Blanks are dropped on both sides, so a typed " 123 " finds "123". The same number can belong to
// several orders of the family; the newest year comes first, then the highest number. With 2023/10
// and 2024/5 both matching, a reader of the first row gets 2024/5.
const char *const OrdemDoFornecedor =
    R"sql(SELECT /*PRG #1754*/ O.NUMERO_ORDEM_COMPRA, O.ANO_ORDEM_COMPRA, O.CODIGO_EMPENHO,
       O.DATA_EMISSAO, )sql" ORDENS_PRAZO_PAGAMENTO R"sql(
  FROM NORVA_MAT.ORDEM_COMPRA O)sql" ORDENS_CONDICAO_PAGAMENTO R"sql(
 WHERE RTRIM(LTRIM(O.Numero_Ordem)) = RTRIM(LTRIM(:numero_ordem))
   AND O.CODIGO_FORNECEDOR IN (SELECT FF.CODIGO_FORNECEDOR
                                 FROM NORVA_MAT.FAMILIA_FORNECEDOR(:fornecedor) FF)
 ORDER BY O.ANO_ORDEM_COMPRA DESC, O.NUMERO_ORDEM_COMPRA DESC)sql";

// NVL turns a missing value into 0, so orders without a value and those worth zero are both left
// out. The NOT EXISTS looks at the given document alone: a cattle order linked to another document
// is still offered. The left joins keep an order whose property or rancher is not found. The mask
// has nine integer digits, so a value of 1,000,000,000 or more shows as number signs.
const char *const PesquisaOrdemGado =
    R"sql(SELECT /*PRG #1754*/ o.id_ordem_compra_gado "Número",
       TO_CHAR(o.valor_total,'FM999G999G999D90') "Valor", o.id_pecuarista "Código",
       e.nome "Pecuarista", pr.descricao "Propriedade"
  FROM NORVA_PEC.ordem_compra_gado o
  LEFT JOIN NORVA_PEC.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN NORVA_PEC.pecuarista p ON p.id_pecuarista = o.id_pecuarista
  LEFT JOIN NORVA_VEN.entidade e ON e.id_entidade = p.id_entidade
 WHERE NVL(o.valor_total,0) > 0
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO g
                    WHERE g.id_ordem_compra_gado = o.id_ordem_compra_gado
                      AND g.sequencial_nota_entrada = :sequencial_nota_entrada)
 ORDER BY o.data_emissao DESC)sql";

// Open means neither cancelled nor linked to a document. The link is the SEQUENCIAL_NOTA_ENTRADA
// column itself, so VinculaOrdemAbastecimento takes an order off this list and
// DesvinculaOrdemAbastecimento brings it back, unless it was cancelled. A row whose trip does not
// exist is dropped by the inner join.
const char *const PesquisaOrdemAbastecimento =
    R"sql(SELECT /*PRG #1754*/ VA.CODIGO_ORDEM_ABASTECIMENTO "Abastecimento",
       V.ID_CTE_VIAGEM "Viagem", V.DATA_EMISSAO "Data Emissão"
  FROM NORVA_FIS.CTE_VIAGEM_ABASTECIMENTO VA
  JOIN NORVA_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = VA.ID_CTE_VIAGEM
 WHERE VA.DATA_CANCELAMENTO IS NULL
   AND VA.SEQUENCIAL_NOTA_ENTRADA IS NULL
   AND VA.CODIGO_FORNECEDOR = :codigo_fornecedor)sql";

// Keyed by the order code, which is what the search shows as "Abastecimento". The pieces are
// joined without separators, so the blanks at the start of each one keep the words apart.
const char *const VinculaOrdemAbastecimento =
    "UPDATE NORVA_FIS.CTE_VIAGEM_ABASTECIMENTO SET"
    "   SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"
    " WHERE CODIGO_ORDEM_ABASTECIMENTO = :CODIGO_ORDEM_ABASTECIMENTO";

// Keyed by the id of the supply row, not by the order code that the linking update takes; the two
// values must not be swapped.
const char *const DesvinculaOrdemAbastecimento =
    "UPDATE NORVA_FIS.CTE_VIAGEM_ABASTECIMENTO SET"
    "   SEQUENCIAL_NOTA_ENTRADA = NULL"
    " WHERE ID_CTE_VIAGEM_ABASTECIMENTO = :ID_CTE_VIAGEM_ABASTECIMENTO";

// Meant as an existence test: a material that appears on two lines or in two orders of the
// document gives several rows, all holding the same code. The order's year and number are both
// compared, because a number alone could match an order of another year.
const char *const MaterialDasOrdens = R"sql(  select ic.codigo_material
  from norva_mat.ordem_compra_entregue oce, norva_mat.item_compra ic
 where ic.ano_ordem_compra = oce.ano_ordem_compra
   and ic.numero_ordem_compra = oce.numero_ordem_compra
   and ic.codigo_material = :codigo_material
   and oce.sequencial_nota_entrada = :sequencial_nota_entrada)sql";

// The order link is tested with EXISTS instead of a join, so that link rows cannot multiply the
// item rows before the sums. Two lines of 10 and 5 give 15 however many link rows match. The sums
// cover all lines of the material in the document, without splitting them by order.
const char *const Q_Notas =
    R"sql(SELECT /*PRG #1754*/ N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.SERIE, N.DATA_ENTRADA,
       SUM(I.QUANTIDADE) QUANTIDADE, SUM(I.VALOR_TOTAL) VALOR_TOTAL
  FROM NORVA_MAT.NOTA_ENTRADA N
  JOIN NORVA_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
 WHERE I.CODIGO_MATERIAL = :CODIGO_MATERIAL
   AND EXISTS (SELECT 1 FROM NORVA_MAT.ORDEM_COMPRA_ENTREGUE OE
                WHERE OE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
                  AND OE.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
                  AND OE.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA)
 GROUP BY N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.SERIE, N.DATA_ENTRADA
 ORDER BY N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA)sql";

// ---- the import's order picker ----
const char *const OrdemPorAnoNumero =
    R"sql(SELECT /*PRG #1754*/ O.NUMERO_ORDEM_COMPRA, O.ANO_ORDEM_COMPRA, O.CODIGO_EMPENHO, )sql" ORDENS_PRAZO_PAGAMENTO
    R"sql(
  FROM NORVA_MAT.ORDEM_COMPRA O)sql" ORDENS_CONDICAO_PAGAMENTO R"sql(
 WHERE O.ANO_ORDEM_COMPRA = :ano_ordem_compra
   AND O.NUMERO_ORDEM_COMPRA = :numero_ordem_compra
 LIMIT 1)sql";
// ---- end of the import's order picker ----

// ---- the order-link editor ----
// An open order: sent, approved, not settled by hand, with an approved line not fully received
// whose material and group exist; its values converted by the index on the document's emission
// (a factor of 0 or none counts as 1).
#define ORDENS_ORDEM_ABERTA                                                                        \
    "\n  FROM NORVA_MAT.ORDEM_COMPRA O"                                                            \
    "\n  JOIN NORVA_FIN.INDICE D ON D.CODIGO_INDICE = O.CODIGO_INDICE"                             \
    "\n  JOIN NORVA_MAT.ITEM_COMPRA I"                                                             \
    "\n    ON I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = "                \
    "O.NUMERO_ORDEM_COMPRA"                                                                        \
    "\n  JOIN NORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"                       \
    "\n  JOIN NORVA_MAT.GRUPO G"                                                                   \
    "\n    ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"             \
    "\n  LEFT JOIN NORVA_MAT.PROCESSO_COMPRA P"                                                    \
    "\n    ON P.ANO_PROCESSO = O.ANO_PROCESSO AND P.NUMERO_PROCESSO = O.NUMERO_PROCESSO"           \
    "\n CROSS JOIN LATERAL (SELECT COALESCE(NULLIF(NORVA_FIN.VALOR_INDICE(O.CODIGO_INDICE,"        \
    " CAST(:data_emissao AS timestamp)), 0), 1) FATOR) F"
// Carries the WHERE keyword, so it goes after the last join and further tests are added with AND.
// The conditions work per line: one with 10 ordered and 4 received passes, one with 10 of 10 does
// not, and an order is kept while a single line passes. A line whose received quantity is null
// fails the comparison and drops out.
#define ORDENS_CONDICOES_ABERTA                                                                    \
    "\n WHERE I.QUANTIDADE_RECEBIDA < I.QUANTIDADE"                                                \
    "\n   AND I.APROVADO = 1"                                                                      \
    "\n   AND O.ENVIADA = 1"                                                                       \
    "\n   AND O.DATA_BAIXA IS NULL"                                                                \
    "\n   AND O.APROVADO = 'S'"                                                                    \
    "\n   AND O.CODIGO_FORNECEDOR IN (SELECT FF.CODIGO_FORNECEDOR"                                 \
    "\n                                 FROM NORVA_MAT.FAMILIA_FORNECEDOR(:fornecedor) FF)"
// Year and number as one text, such as 2024/15, cut at 12 characters. The process is joined from
// the left, and a CASE without ELSE gives null, so an order without a process shows an empty
// column.
#define ORDENS_PROCESSO                                                                            \
    "CASE WHEN P.ANO_PROCESSO IS NOT NULL THEN SUBSTR(P.ANO_PROCESSO || '/' || "                   \
    "P.NUMERO_PROCESSO, "                                                                          \
    "1, 12) END \"Processo Compra\""

// The fragments must keep this order: open-order joins, payment joins, then the conditions with
// their WHERE. The joins give a row per open line and the GROUP BY folds them into one per order,
// with `F.FATOR` in the group because the total uses it outside the sum. Pending value is what
// remains: 10 ordered, 4 received, unit value 2.50 and factor 5 give 6 * 2.50 * 5 = 75. GREATEST
// stops an order due in the future from showing a negative delay. A link to a document in
// situation 'F' does not hide the order, so a partly delivered one can be picked again.
const char *const PesquisaOrdemCompra =
    R"sql(SELECT /*PRG #1754*/ SUBSTR(O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA, 1, 12) "Ordem Compra",
       O.NUMERO_ORDEM "Documento", O.DATA_EMISSAO "Data", O.ID_INTEGRACAO "Cód. NIMBI",
       )sql" ORDENS_PROCESSO R"sql(, O.PREVISAO_ENTREGA "Previsão Entrega",
       GREATEST(CAST(CURRENT_DATE AS date) - CAST(O.PREVISAO_ENTREGA AS date), 0) "Atraso",
       TO_CHAR(O.VALOR_TOTAL * F.FATOR, '999G999G999G999D99') "Valor",
       TO_CHAR(SUM((I.QUANTIDADE - I.QUANTIDADE_RECEBIDA) * I.VALOR_UNITARIO * F.FATOR),
               '999G999G999G999D99') "Vr.Pendente",
       D.DESCRICAO "Índice", TO_CHAR(O.VALOR_TOTAL, '999G999G999G999D99') "Valor Índice",
       SUBSTR(NVL(CP.DESCRICAO, pkg_ordem_compra.concatena_forma_pagamento(O.NUMERO_ORDEM_COMPRA,
              O.ANO_ORDEM_COMPRA)), 1, 40) "Prazo Pagamento")sql" ORDENS_ORDEM_ABERTA
        ORDENS_CONDICAO_PAGAMENTO ORDENS_CONDICOES_ABERTA R"sql(
   AND O.CODIGO_EMPRESA = :codigo_empresa
   AND NOT EXISTS (SELECT 1
                     FROM NORVA_MAT.ORDEM_COMPRA_ENTREGUE E
                     JOIN NORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA
                    WHERE E.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA
                      AND E.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA
                      AND N.SITUACAO <> 'F')
 GROUP BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, D.DESCRICAO, P.ANO_PROCESSO, P.NUMERO_PROCESSO,
          CP.DESCRICAO, F.FATOR
 ORDER BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA)sql";

// Shares the open-order rules with PesquisaOrdemCompra but not its company filter nor its test of
// links to other documents, so a typed number can be found here without being listed there. An
// order with three open lines would come out three times with the same values, hence the limit of
// one row.
const char *const ConfereOrdemCompra =
    R"sql(SELECT /*PRG #1754*/ O.DATA_EMISSAO "Data", O.NUMERO_ORDEM_COMPRA, O.ANO_ORDEM_COMPRA,
       )sql" ORDENS_PROCESSO
    R"sql(, TO_CHAR(O.VALOR_TOTAL * F.FATOR, '999G999G999G999D99') "Valor")sql" ORDENS_ORDEM_ABERTA
        ORDENS_CONDICOES_ABERTA R"sql(
   AND RTRIM(LTRIM(O.NUMERO_ORDEM)) = RTRIM(LTRIM(:numero_ordem))
 FETCH FIRST 1 ROWS ONLY)sql";

// A material without a type is a product.
const char *const ValoresOrdemCompra =
    R"sql(SELECT /*PRG #1754*/ CASE WHEN P.CONSIDERA_DESC_OC_NE = 1 THEN NVL(N.VALOR_DESCONTOS, 0) ELSE 0 END DESCONTO,
       NVL(N.IPI, 0) VALOR_IPI, NVL(N.VALOR_ACRESCIMOS, 0) ACRESCIMO,
       (SELECT NVL(SUM(I.VALOR_TOTAL), 0)
          FROM NORVA_MAT.ITEM_COMPRA I
          JOIN NORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
         WHERE I.ANO_ORDEM_COMPRA = N.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = N.NUMERO_ORDEM_COMPRA
           AND NVL(M.TIPO_MATERIAL, ' ') <> 'S') VALOR_TOTAL,
       (SELECT NVL(SUM(I.VALOR_TOTAL), 0)
          FROM NORVA_MAT.ITEM_COMPRA I
          JOIN NORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
         WHERE I.ANO_ORDEM_COMPRA = N.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = N.NUMERO_ORDEM_COMPRA
           AND M.TIPO_MATERIAL = 'S') VALOR_SERVICO
  FROM NORVA_MAT.ORDEM_COMPRA N
  JOIN NORVA_MAT.PARAMETRO_MATERIAIS P ON P.CODIGO_EMPRESA = N.CODIGO_EMPRESA
 WHERE N.NUMERO_ORDEM_COMPRA = :ordem
   AND N.ANO_ORDEM_COMPRA = :ano)sql";

// Two statements in one text, so it has to be run by something that accepts both. The arguments
// are positional: document, year, order number. Year and number are both plain numbers, and
// swapping them would point at another order.
const char *const GeraItemEntradaOrdem =
    R"sql(CALL pkg_item_entrada.gera_item_entrada(:sequencial_nota, :ano, :ordem);
COMMIT;)sql";

QVariant fornecedorDaFamilia(db::Query &documento)
{
    // Trimmed so that a head-office id made of blanks counts as none.
    const QString matriz = documento.fieldByName(QStringLiteral("CGC_MATRIZ")).asString().trimmed();
    // The head office's id goes back trimmed, while the supplier's goes back as the field holds
    // it, so a null stays null. The result suits the :fornecedor parameter of the family searches
    // above.
    return matriz.isEmpty() ? documento.fieldByName(QStringLiteral("CGC_FORNECEDOR")).value()
                            : QVariant(matriz);
}
// ---- end of the order-link editor ----

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The list is written by hand: a text added to the header has to be added here as
    // well.
    static const std::vector<header::sql::Text> texts = {
        {"ItensDaNota", ItensDaNota},
        {"PermiteVariasOrdens", PermiteVariasOrdens},
        {"OrdemDoFornecedor", OrdemDoFornecedor},
        {"PesquisaOrdemGado", PesquisaOrdemGado},
        {"PesquisaOrdemAbastecimento", PesquisaOrdemAbastecimento},
        {"VinculaOrdemAbastecimento", VinculaOrdemAbastecimento},
        {"DesvinculaOrdemAbastecimento", DesvinculaOrdemAbastecimento},
        {"MaterialDasOrdens", MaterialDasOrdens},
        {"Q_Notas", Q_Notas},
        {"OrdemPorAnoNumero", OrdemPorAnoNumero},
        {"PesquisaOrdemCompra", PesquisaOrdemCompra},
        {"ConfereOrdemCompra", ConfereOrdemCompra},
        {"ValoresOrdemCompra", ValoresOrdemCompra},
        {"GeraItemEntradaOrdem", GeraItemEntradaOrdem},
    };
    return texts;
}

} // namespace header::ordenssql

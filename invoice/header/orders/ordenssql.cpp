#include "ordenssql.h"

// The payment term an order shows: the condition its supplier quoted in the order's purchase
// process, else the terms agreed there. The supplier test sits in the join, so that another
// supplier's quotation leaves the order listed without a condition.
#define ORDENS_PRAZO_PAGAMENTO                                                                     \
    R"sql(SUBSTR(nvl(CP.DESCRICAO,pkg_ordem_compra.concatena_forma_pagamento(O.Numero_Ordem_Compra,O.Ano_Ordem_Compra)),1,40) PRAZO_PAGAMENTO)sql"
#define ORDENS_CONDICAO_PAGAMENTO                                                                  \
    "\n  LEFT JOIN NORVA_MAT.COTACAO_COMPRA C"                                                     \
    "\n    ON C.ANO_PROCESSO = O.ANO_PROCESSO AND C.NUMERO_PROCESSO = O.NUMERO_PROCESSO"           \
    "\n  LEFT JOIN NORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF"                                         \
    "\n    ON CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA AND CF.CODIGO_FORNECEDOR = "              \
    "O.CODIGO_FORNECEDOR"                                                                          \
    "\n  LEFT JOIN NORVA_MAT.CONDICAO_PAGAMENTO_COMPRA CP"                                         \
    "\n    ON CP.ID_CONDICAO_PAGAMENTO_COMPRA = CF.ID_CONDICAO_PAGAMENTO_COMPRA"

namespace header::sql {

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

const char *const ItensDaNota =
    R"sql( select * from norva_mat.item_entrada where sequencial_nota_entrada = :sequencial_nota_entrada )sql";

const char *const PermiteVariasOrdens =
    R"sql(SELECT /*PRG #1754*/ PERMITE_VARIAS_ORDENS_COMPRA
  FROM NORVA_MAT.NOTA_ENTRADA_PARAMETROS
 WHERE CODIGO_EMPRESA = :codigo_empresa)sql";

const char *const OrdemDoFornecedor =
    R"sql(SELECT /*PRG #1754*/ O.NUMERO_ORDEM_COMPRA, O.ANO_ORDEM_COMPRA, O.CODIGO_EMPENHO,
       O.DATA_EMISSAO, )sql" ORDENS_PRAZO_PAGAMENTO R"sql(
  FROM NORVA_MAT.ORDEM_COMPRA O)sql" ORDENS_CONDICAO_PAGAMENTO R"sql(
 WHERE RTRIM(LTRIM(O.Numero_Ordem)) = RTRIM(LTRIM(:numero_ordem))
   AND O.CODIGO_FORNECEDOR IN (SELECT FF.CODIGO_FORNECEDOR
                                 FROM NORVA_MAT.FAMILIA_FORNECEDOR(:fornecedor) FF)
 ORDER BY O.ANO_ORDEM_COMPRA DESC, O.NUMERO_ORDEM_COMPRA DESC)sql";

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

const char *const PesquisaOrdemAbastecimento =
    R"sql(SELECT /*PRG #1754*/ VA.CODIGO_ORDEM_ABASTECIMENTO "Abastecimento",
       V.ID_CTE_VIAGEM "Viagem", V.DATA_EMISSAO "Data Emissão"
  FROM NORVA_FIS.CTE_VIAGEM_ABASTECIMENTO VA
  JOIN NORVA_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = VA.ID_CTE_VIAGEM
 WHERE VA.DATA_CANCELAMENTO IS NULL
   AND VA.SEQUENCIAL_NOTA_ENTRADA IS NULL
   AND VA.CODIGO_FORNECEDOR = :codigo_fornecedor)sql";

const char *const VinculaOrdemAbastecimento =
    "UPDATE NORVA_FIS.CTE_VIAGEM_ABASTECIMENTO SET"
    "   SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"
    " WHERE CODIGO_ORDEM_ABASTECIMENTO = :CODIGO_ORDEM_ABASTECIMENTO";

const char *const DesvinculaOrdemAbastecimento =
    "UPDATE NORVA_FIS.CTE_VIAGEM_ABASTECIMENTO SET"
    "   SEQUENCIAL_NOTA_ENTRADA = NULL"
    " WHERE ID_CTE_VIAGEM_ABASTECIMENTO = :ID_CTE_VIAGEM_ABASTECIMENTO";

const char *const MaterialDasOrdens = R"sql(  select ic.codigo_material
  from norva_mat.ordem_compra_entregue oce, norva_mat.item_compra ic
 where ic.ano_ordem_compra = oce.ano_ordem_compra
   and ic.numero_ordem_compra = oce.numero_ordem_compra
   and ic.codigo_material = :codigo_material
   and oce.sequencial_nota_entrada = :sequencial_nota_entrada)sql";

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

const std::vector<header::sql::Text> &allTexts()
{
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
    };
    return texts;
}

} // namespace header::ordenssql

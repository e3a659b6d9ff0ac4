/*
 * Keeps the SQL for checking and correcting how a document's values are shared among items and
 * cost objects. Two statements sum an item's cost-object rows for comparison. The correcting ones
 * form a chain: one finds the item and the remainder, the next adds it to that item, a third
 * measures the gap this leaves against the cost objects, and the last closes it on one row. The
 * measuring must follow the item's update, because it reads the columns that update changes. The
 * rest concern unit values and whether costs are recomputed.
 */
#include "rateiosql.h"

namespace header::rateiosql {

// SUM over no rows is null, so the outer NVL makes an item without a distribution total 0.
const char *const TotalRateio =
    R"sql(SELECT /*PRG #1754*/ NVL(SUM(VALOR),0) TOTAL FROM NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA 
 WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND CODIGO_MATERIAL = :CODIGO_MATERIAL
   AND CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO)sql";

// Here the nvl sits inside the second SUM: rows with a null quantity count as 0, but with no rows
// at all QUANTIDADE_OS is null and the reader has to turn it into 0.
const char *const TotalRateioOrdemServico =
    R"sql(SELECT /*PRG #1754*/ NVL(SUM(VALOR),0) TOTAL, SUM(nvl(QUANTIDADE_OS_MANUTENCAO,0)) QUANTIDADE_OS
  FROM NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA
 WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND CODIGO_MATERIAL = :CODIGO_MATERIAL
   AND CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO)sql";

// Ties on the largest value go to the first item entered.
const char *const ItemDiferencaRateio =
    R"sql(SELECT /*PRG #1754*/ X.SEQUENCIAL_ITEM_ENTRADA, X.DIFERENCA_DESCONTO, X.DIFERENCA_DESPESAS_ACESSORIAS
  FROM (SELECT I.SEQUENCIAL_ITEM_ENTRADA, I.VALOR_TOTAL,
               NVL(CAST(:descontos AS NUMERIC),0) - SUM(NVL(I.DESCONTO_NOTA,0)) OVER () DIFERENCA_DESCONTO,
               NVL(CAST(:despesas AS NUMERIC),0) - SUM(NVL(I.ACRESCIMO_NOTA,0)) OVER () DIFERENCA_DESPESAS_ACESSORIAS,
               SUM(NVL(I.VALOR_TOTAL,0)) OVER () SOMA_VALOR_TOTAL
          FROM NORVA_MAT.ITEM_ENTRADA I
         WHERE I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada) X
  JOIN NORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
 WHERE NVL(N.TOTAL_PRODUTOS,0) + NVL(N.VALOR_SERVICO,0) = X.SOMA_VALOR_TOTAL
   AND (NVL(CAST(:descontos AS NUMERIC),0) > 0 OR NVL(CAST(:despesas AS NUMERIC),0) > 0)
 ORDER BY X.VALOR_TOTAL DESC NULLS LAST, X.SEQUENCIAL_ITEM_ENTRADA
 LIMIT 1)sql";

// If a discount of 10.00 was shared as 3.33 on three items, the remainder is 0.01 and the chosen
// item goes to 3.34. One bind feeds both acrescimo_nota and despesas_acessorias, so the two move
// by the same amount. The item must also belong to the given note, otherwise no row changes.
const char *const AjustaItemRateio = R"sql(UPDATE /*PRG #1754*/ NORVA_MAT.ITEM_ENTRADA
   set desconto_nota  = desconto_nota + :diferenca_desconto, 
       acrescimo_nota = acrescimo_nota + :diferenca_acrescimo, 
       despesas_acessorias = despesas_acessorias + :diferenca_acrescimo 
 WHERE SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada
   AND SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada;
 COMMIT; )sql";

// The retained ST (where :com_st_retido is 1) is part of the difference but not of the filter.
const char *const DiferencaObjetoCusto =
    R"sql(SELECT /*PRG #1754*/ (I.VALOR_TOTAL + NVL(I.DESPESAS_ACESSORIAS,0) - NVL(I.DESCONTO_NOTA,0) +
        CASE WHEN CAST(:com_st_retido AS INTEGER) = 1 THEN NVL(I.VALOR_ICMS_ST_RETIDO,0) ELSE 0 END)
       - SUM(O.VALOR) DIFERENCA,
       MAX(O.ID_OBJETO_CUSTO_ITEM_ENTRADA) ID_OBJETO_CUSTO_ITEM_ENTRADA
  FROM NORVA_MAT.ITEM_ENTRADA I
  JOIN NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA O
    ON O.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA
   AND O.CODIGO_MATERIAL = I.CODIGO_MATERIAL
   AND O.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO
 WHERE I.SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada
 GROUP BY I.SEQUENCIAL_ITEM_ENTRADA, I.VALOR_TOTAL, I.DESPESAS_ACESSORIAS, I.DESCONTO_NOTA,
          I.VALOR_ICMS_ST_RETIDO
HAVING I.VALOR_TOTAL + NVL(I.DESPESAS_ACESSORIAS,0) - NVL(I.DESCONTO_NOTA,0) <> SUM(O.VALOR))sql";

const char *const AjustaObjetoCusto =
    R"sql(UPDATE /*PRG #1754*/ NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA o
   SET valor = o.valor + :diferenca 
 WHERE o.ID_OBJETO_CUSTO_ITEM_ENTRADA = :id_objeto_custo_item_entrada;
 COMMIT; )sql";

// Sets an absolute value, so repeating it with the same binds gives the same result. Unlike the
// two correcting blocks it carries no COMMIT of its own.
const char *const AtualizaValorUnitario = R"sql( UPDATE NORVA_MAT.ITEM_ENTRADA 
    SET VALOR_UNITARIO = :VALOR_UNITARIO 
  WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA )sql";

// A situation that does not exist counts as one that changes the cost.
const char *const RecalculaCustoMedio =
    R"sql(SELECT /*PRG #1754*/ CASE
         WHEN IPI.CODIGO_SITUACAO_IPI IS NULL OR IPI.CODIGO_TIPO_TRIBUTACAO = 1 THEN 1
         WHEN ICMS.CODIGO_SITUACAO_TRIBUTARIA IS NULL OR ICMS.CODIGO_TIPO_TRIBUTACAO = 1
              OR ICMS.SUBSTITUICAO_TRIBUTARIA = 1 THEN 1
         WHEN PIS.CODIGO_SITUACAO_PIS_COFINS IS NULL
              OR (PIS.CODIGO_TIPO_TRIBUTACAO = 1 AND NVL(PIS.TRIBUTADO_ALIQUOTA_ZERO,0) <> 1) THEN 1
         ELSE 0
       END RECALCULA
  FROM DUAL
  LEFT JOIN NORVA_FIS.SITUACAO_TRIBUTARIA_IPI IPI
    ON IPI.CODIGO_SITUACAO_IPI = CAST(:situacao_ipi AS VARCHAR)
  LEFT JOIN NORVA_FIS.SITUACAO_TRIBUTARIA ICMS
    ON ICMS.CODIGO_SITUACAO_TRIBUTARIA = CAST(:situacao_icms AS VARCHAR)
  LEFT JOIN NORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS PIS
    ON PIS.CODIGO_SITUACAO_PIS_COFINS = CAST(:situacao_pis_cofins AS VARCHAR))sql";

// The list is kept by hand: a statement added to this namespace is not covered by the check until
// it has an entry here under its name.
const std::vector<header::sql::Text> &allTexts()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const std::vector<header::sql::Text> texts = {
        {"TotalRateio", TotalRateio},
        {"TotalRateioOrdemServico", TotalRateioOrdemServico},
        {"ItemDiferencaRateio", ItemDiferencaRateio},
        {"AjustaItemRateio", AjustaItemRateio},
        {"DiferencaObjetoCusto", DiferencaObjetoCusto},
        {"AjustaObjetoCusto", AjustaObjetoCusto},
        {"AtualizaValorUnitario", AtualizaValorUnitario},
        {"RecalculaCustoMedio", RecalculaCustoMedio},
    };
    return texts;
}

} // namespace header::rateiosql

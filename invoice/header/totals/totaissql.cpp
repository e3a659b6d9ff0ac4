/*
 * Holds two aggregate queries that condense a document's items into one row, one for tax and
 * freight sums and one for weights. The weight query first works out net weight and tare per item,
 * then sums both. For 10 pieces of a product weighing 2 with tare 1, counted by product weight,
 * that gives 20 net and 21 gross.
 */
#include "totaissql.h"

namespace header::totaissql {

// Without GROUP BY the query returns one row even when there are no items; SUM is then null, and
// nvl makes it 0.
const char *const SomaItens =
    R"sql(SELECT /*PRG #1754*/ nvl(SUM(t.valor_icms_st),0) valor_total_icms_st,
       nvl(SUM(t.valor_frete),0) valor_frete,
       nvl(SUM(t.valor_imposto_importacao),0) valor_imposto_importacao
  FROM NORVA_MAT.item_entrada t
 WHERE t.sequencial_nota_entrada = :sequencial_nota_entrada)sql";

// A missing net weight counts as 0, so that the item's tare still reaches the gross weight.
const char *const PesoNota =
    R"sql(SELECT /*PRG #1754*/ NVL(SUM(X.PESO_LIQUIDO), 0) PESO_LIQUIDO,
       NVL(SUM(X.PESO_LIQUIDO + X.TARA), 0) PESO_BRUTO
  FROM (SELECT NVL(CASE
                     WHEN IE.CODIGO_UNIDADE_MEDIDA = 'KG' THEN IE.QUANTIDADE
                     WHEN P.APURACAO_QUANTIDADE_EXPEDIDA = 0
                       THEN NVL(IE.QUANTIDADE_CAIXA, IE.QUANTIDADE) * P.PESO_LIQUIDO
                     ELSE IE.QUANTIDADE
                   END, 0) PESO_LIQUIDO,
               NVL(P.QUANTIDADE_EMBALAGEM, 1) * NVL(P.EMBALAGEM_INDIVIDUAL, 0) + NVL(E.PESO, 0)
                 + NVL(P.EMBALAGEM_COLETIVA, 0) TARA
          FROM NORVA_MAT.ITEM_ENTRADA IE
          JOIN NORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = IE.CODIGO_MATERIAL
          LEFT JOIN NORVA_VEN.EMBALAGEM E ON E.ID_EMBALAGEM = P.ID_EMBALAGEM
         WHERE IE.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada) X)sql";

const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts = {
        {"SomaItens", SomaItens},
        {"PesoNota", PesoNota},
    };
    return texts;
}

} // namespace header::totaissql

/*
 * Keeps the statements behind the CFOP field as constant texts, to be bound by parameter name
 * where they are run. The two searches feed the lookup, the credit statement supplies defaults for
 * a code, and the last one yields its kind and name. allTexts lists them under their names for
 * code that has to walk through them.
 */
#include "itemcfopsql.h"

namespace items::cfopsql {

const char *const PesquisaCfopEntrada =
    R"sql(SELECT /*PRG #1757*/ N.NOME "Descrição", N.CODIGO_NATUREZA_OPERACAO "Código"
  FROM NORVA_MAT.NATUREZA_OPERACAO N
 WHERE N.OPERACAO = 'E'
 ORDER BY N.NOME)sql";

// Returns the same two columns in the same order as the list above, because b_cfopClick opens both
// with the same column arguments.
const char *const PesquisaCfopPorTipo =
    R"sql(SELECT /*PRG #1757*/ N.NOME "Descrição", N.CODIGO_NATUREZA_OPERACAO "Código"
  FROM NORVA_MAT.NATUREZA_OPERACAO N
 WHERE N.OPERACAO = 'E'
   AND N.TIPO_NATUREZA = :tipo_natureza
 ORDER BY N.NOME)sql";

// MIN without grouping yields one row even when nothing matches, so the cross join always has one
// row to give and the final WHERE drops it if both codes are null. With bases 3 and 7 allowed, 3
// is taken. The left joins keep the row when a code or its description is missing.
const char *const Q_BaseCreditoCFOP =
    R"sql(SELECT /*PRG# 6775*/ B.CODIGO_BASE_CREDITO, BP.DESCRICAO AS DESCRICAO_BASE_CREDITO,
       T.CODIGO_TIPO_CREDITO, TP.DESCRICAO AS DESCRICAO_TIPO_CREDITO
  FROM (SELECT MIN(CODIGO_BASE_CREDITO) AS CODIGO_BASE_CREDITO
          FROM NORVA_FIS.BASE_CREDITO_CFOP
         WHERE CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO) B
 CROSS JOIN (SELECT MIN(CODIGO_TIPO_CREDITO) AS CODIGO_TIPO_CREDITO
               FROM NORVA_FIS.TIPO_CREDITO_CFOP
              WHERE CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO) T
  LEFT JOIN NORVA_FIS.BASE_CREDITO_PIS_COFINS BP ON BP.CODIGO_CREDITO = B.CODIGO_BASE_CREDITO
  LEFT JOIN NORVA_FIS.TIPO_CREDITO_PIS_COFINS TP ON TP.CODIGO_CREDITO = T.CODIGO_TIPO_CREDITO
 WHERE B.CODIGO_BASE_CREDITO IS NOT NULL
    OR T.CODIGO_TIPO_CREDITO IS NOT NULL)sql";

const char *const NaturezaOperacao = R"sql(SELECT /*PRG #1757*/ N.TIPO_NATUREZA, N.NOME
  FROM NORVA_MAT.NATUREZA_OPERACAO N
 WHERE N.CODIGO_NATUREZA_OPERACAO = :cfop)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // new statement must be added here by hand.
    static const std::vector<header::sql::Text> texts = {
        {"PesquisaCfopEntrada", PesquisaCfopEntrada},
        {"PesquisaCfopPorTipo", PesquisaCfopPorTipo},
        {"Q_BaseCreditoCFOP", Q_BaseCreditoCFOP},
        {"NaturezaOperacao", NaturezaOperacao},
    };
    return texts;
}

} // namespace items::cfopsql

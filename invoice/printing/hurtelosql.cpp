/*
 * Holds the SQL that hurtelo.cpp hands to the numbering as lock, next number and store. The three
 * belong in one transaction in that order: without the lock held until the update commits, two
 * sessions could read the same maximum and store the same number.
 */
#include "hurtelosql.h"

namespace printing::hurtelosql {

const char *const kTag = "/*PRG #7591*/";

const char *const LockNotas =
    R"sql(LOCK TABLE /*PRG #7591*/ NORVA_MAT.NOTA_SAIDA, NORVA_MAT.NOTA_ENTRADA IN EXCLUSIVE MODE)sql";

// An empty ORIGEM is no value: it compares with "D" as NULL does.
const char *const ProximaNota = R"sql(SELECT /*PRG #7591*/
       CASE WHEN P.CONTROLA_NUMERACAO_NOTA = 1 THEN
            (SELECT COALESCE(MAX(N.NOTA_ENTRADA) + 1, 1) FROM NORVA_MAT.NOTA_ENTRADA N
              WHERE N.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND N.ESPECIE = P.ESPECIE
                AND N.SERIE = P.SERIE AND NULLIF(N.ORIGEM, '') <> 'D')
       ELSE (SELECT COALESCE(MAX(N.NOTA_ENTRADA) + 1, 1) FROM NORVA_MAT.NOTA_ENTRADA N
              WHERE N.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND N.ESPECIE = 'NF'
                AND NULLIF(N.ORIGEM, '') <> 'D')
       END NOTA_ENTRADA
  FROM NORVA_VEN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA = CAST(:empresa AS NUMERIC))sql";

// Number and print mark change in one UPDATE, so neither can be stored without the other.
const char *const GravaNumero = R"sql(UPDATE /*PRG #7591*/ NORVA_MAT.NOTA_ENTRADA
   SET NOTA_ENTRADA = :nota, USO_INTERNO = 'I'
 WHERE SEQUENCIAL_NOTA_ENTRADA = CAST(:sequencial_nota_entrada AS NUMERIC))sql";

} // namespace printing::hurtelosql

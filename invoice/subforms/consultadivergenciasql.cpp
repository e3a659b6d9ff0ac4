/*
 * Holds statement text for the divergence list; the include also gives the constant external
 * linkage, which a namespace-scope const has only after an extern declaration.
 */
#include "consultadivergenciasql.h"

namespace subforms::sql {

// A row whose SITUACAO is null is left out too, because the <> test is then unknown.
const QString divergenciasAbertas =
    QStringLiteral(R"(SELECT /*PRG #1754*/ D.DESCRICAO, D.VALOR_A, D.VALOR_B, D.TIPO
  FROM NORVA_MAT.NOTA_ENTRADA_DIVERGENCIA D
 WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND D.SITUACAO <> 'R'
   AND NOT EXISTS (SELECT 1
                     FROM NORVA_MAT.NOTA_ENTRADA_OCORR_ITEM O
                    WHERE O.ID_NOTA_ENTRADA_DIVERGENCIA = D.ID_NOTA_ENTRADA_DIVERGENCIA))");

} // namespace subforms::sql

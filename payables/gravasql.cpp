/*
 * Supplies the exchange query of a title and a named list of it, built once on the first call.
 */
#include "gravasql.h"

namespace payables::gravasql {

// A Null :ORIGEM does not equal 'T', so VALOR_CAMBIO then takes the index value.
const char *const Q_Cotacao = R"sql(SELECT /*PRG #4044*/
       CASE WHEN CAST(:ORIGEM AS VARCHAR) = 'T' THEN CAST(:VALOR AS NUMERIC)
            ELSE NORVA_FIN.VALOR_INDICE(CAST(:CODIGO_INDICE AS NUMERIC), CAST(:HOJE AS TIMESTAMP(0)))
       END VALOR_CAMBIO,
       NORVA_FIN.VALOR_INDICE(CAST(:CODIGO_INDICE AS NUMERIC), CAST(:HOJE AS TIMESTAMP(0))) COTACAO_HOJE
  FROM DUAL)sql";

const std::vector<Text> &allTexts()
{
    static const std::vector<Text> texts = {
        {"Q_Cotacao", Q_Cotacao},
    };
    return texts;
}

} // namespace payables::gravasql

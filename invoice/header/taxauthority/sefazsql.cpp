/*
 * Supplies the query for an entry's NF-e status and two alternative key filters.
 */
#include "sefazsql.h"

namespace header::sefazsql {

const char *const SituacaoNfe = R"sql(SELECT /*PRG #1754*/ N.SITUACAO
  FROM NORVA_NFE.NOTA_FISCAL N
  JOIN NORVA_MAT.NOTA_ENTRADA NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE NF.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)sql";

const char *const CondicaoChaveLike = " chave LIKE %1";
const char *const CondicaoChaveIgual = " chave = %1";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and reused; the filters are fragments, not statements, so they are
    // left out.
    static const std::vector<header::sql::Text> texts = {
        {"SituacaoNfe", SituacaoNfe},
    };
    return texts;
}

} // namespace header::sefazsql

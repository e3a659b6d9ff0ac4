#include "historicosql.h"

namespace header::historicosql {

const char *const BemDaNota = R"sql(SELECT /*PRG #1754*/ O.ID_BEM
  FROM NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA O
 WHERE O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND O.ID_BEM = :ID_BEM
 LIMIT 1)sql";

const std::vector<Text> &allTexts()
{
    static const std::vector<Text> texts{
        {"BemDaNota", BemDaNota},
    };
    return texts;
}

} // namespace header::historicosql

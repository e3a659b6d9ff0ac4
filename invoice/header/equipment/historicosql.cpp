/*
 * Holds the SQL that limits the equipment notes to assets charged on the document's own items, and
 * hands the texts out by name. Each statement goes through OBJETO_CUSTO_ITEM_ENTRADA, so an asset
 * without such a line is not found.
 */
#include "historicosql.h"

namespace header::historicosql {

// Only the existence of a line matters, so one row is enough for an asset charged on several
// items.
const char *const BemDaNota = R"sql(SELECT /*PRG #1754*/ O.ID_BEM
  FROM NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA O
 WHERE O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND O.ID_BEM = :ID_BEM
 LIMIT 1)sql";

// The text adds no wildcard to the LIKE, so the value bound to :wordsearch has to bring its own.
const char *const PesquisaBem =
    R"sql(SELECT B.CODIGO_BEM "Código", B.DESCRICAO "Descrição", B.ID_BEM "Código Identificador"
  FROM NORVA_FIS.BEM B
  JOIN NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA O ON O.ID_BEM = B.ID_BEM
 WHERE O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND B.DESCRICAO like :wordsearch)sql";

const char *const BemDoCodigo = R"sql(SELECT B.DESCRICAO AS Descricao, B.CODIGO_BEM, B.id_BEM
  FROM NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA O, NORVA_FIS.BEM B
 WHERE O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND O.ID_BEM = B.ID_BEM
   AND B.CODIGO_BEM = :CODIGO_BEM)sql";

const std::vector<Text> &allTexts()
{
    static const std::vector<Text> texts{
        {"BemDaNota", BemDaNota},
        {"PesquisaBem", PesquisaBem},
        {"BemDoCodigo", BemDoCodigo},
    };
    return texts;
}

} // namespace header::historicosql

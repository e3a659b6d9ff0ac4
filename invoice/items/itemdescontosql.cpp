/*
 * Keeps a counting query and a deleting block as constants with named parameters, and lists them
 * by name.
 */
#include "itemdescontosql.h"

namespace items::descontosql {

// Being a bare COUNT(*), it gives one row even when nothing matches, with 0 in it.
const char *const CompraAprovadaMaterial = R"sql(SELECT COUNT(*)
  FROM NORVA_MAT.V_ORDEM_COMPRA_ENTREGUE V
  JOIN NORVA_MAT.ITEM_COMPRA I
    ON I.NUMERO_ORDEM_COMPRA = V.NUMERO_ORDEM_COMPRA
   AND I.ANO_ORDEM_COMPRA = V.ANO_ORDEM_COMPRA
 WHERE I.APROVADO = 1
   AND I.CODIGO_MATERIAL = :codigo_material
   AND V.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)sql";

// Lines are matched by these three columns and not by an item key, so items of one document that
// share them lose their lines together.
const char *const ExcluiDistribuicaoItem = R"sql(DELETE FROM NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA
 WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota
   AND CODIGO_MATERIAL = :codigo_material
   AND CODIGO_ALMOXARIFADO = :codigo_almoxarifado;
COMMIT;)sql";

const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts = {
        {"CompraAprovadaMaterial", CompraAprovadaMaterial},
        {"ExcluiDistribuicaoItem", ExcluiDistribuicaoItem},
    };
    return texts;
}

} // namespace items::descontosql

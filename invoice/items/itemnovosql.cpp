/*
 * Holds the query that sums the other stored items' discounts, giving 0 when none exist.
 */
#include "itemnovosql.h"

namespace items::sql {

const QString somaDescontoOutrosItens =
    QStringLiteral(R"(SELECT NVL(SUM(VALOR_DESCONTO_ITEM), 0) DESCONTO
  FROM NORVA_MAT.ITEM_ENTRADA
 WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND SEQUENCIAL_ITEM_ENTRADA <> :sequencial_item_entrada)");

} // namespace items::sql

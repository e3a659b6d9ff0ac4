/*
 * Supplies the two SQL texts behind an item's remittance note: one lists the notes the user may
 * pick, the other turns a picked number into the note's key. Both splice in the same FROM and
 * WHERE fragment, so a number offered by the list is looked up under the same supplier and
 * material conditions. The fragment ends inside its WHERE clause, which lets a text go straight on
 * with ORDER BY or with one more AND. allTexts hands out both under their names.
 */
#include "itemremessasql.h"

namespace items::remessasql {

// An issued note of a storage order category, addressed to the supplier's own entity, with a
// product of the material.
#define NORVA_REMESSAS_DO_ITEM                                                                     \
    "  FROM NORVA_MAT.NOTA_SAIDA NS\n"                                                             \
    "  JOIN NORVA_VEN.CATEGORIA_PEDIDO CP\n"                                                       \
    "    ON CP.CODIGO_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO\n"                         \
    "  JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE\n"                         \
    "  JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = C.ID_ENTIDADE\n"                             \
    " WHERE NS.SITUACAO = 'I'\n"                                                                   \
    "   AND CP.REMESSA_ARMAZENAGEM = 1\n"                                                          \
    "   AND F.CODIGO_FORNECEDOR = :codigo_fornecedor\n"                                            \
    "   AND EXISTS (SELECT 1\n"                                                                    \
    "                 FROM NORVA_VEN.ITEM_SAIDA_PRODUTO I\n"                                       \
    "                 JOIN NORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"   \
    "                WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA\n"                   \
    "                  AND P.CODIGO_MATERIAL = :codigo_material)\n"

// DISTINCT merges notes that share number and date, since the key is not selected; the sort
// columns must therefore stay in the select list.
const char *const PesquisaNotaRemessa =
    R"sql(SELECT DISTINCT NS.NOTA_SAIDA "Nota Saída", NS.DATA_SAIDA "Data Saída"
)sql" NORVA_REMESSAS_DO_ITEM R"sql( ORDER BY NS.DATA_SAIDA, NS.NOTA_SAIDA)sql";

// Several notes may carry the same number, so this can return more than one row; the sort makes
// the first row the one to use.
const char *const ChaveNotaRemessa = R"sql(SELECT NS.SEQUENCIAL_NOTA_SAIDA
)sql" NORVA_REMESSAS_DO_ITEM R"sql(   AND NS.NOTA_SAIDA = :nota_saida
 ORDER BY NS.DATA_SAIDA, NS.SEQUENCIAL_NOTA_SAIDA)sql";

#undef NORVA_REMESSAS_DO_ITEM

// A text added to this unit also needs an entry here, or code that walks the list will not meet
// it.
const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts = {
        {"PesquisaNotaRemessa", PesquisaNotaRemessa},
        {"ChaveNotaRemessa", ChaveNotaRemessa},
    };
    return texts;
}

} // namespace items::remessasql

/*
 * Supplies the statements that list an item's batches, total them, insert or delete one, and
 * choose the product of a new one. The list and the total embed the same union of own and
 * transferred batches, so a change to it reaches both and they keep counting the same rows. For a
 * new batch, ContaProdutosBase decides which of the two lookups is offered, ProdutoEscolhido then
 * reads the chosen product with a fresh key, and LoteValidadeInsere stores the row. Parameter
 * names follow the field names of the list query, from which the row writes take their values.
 */
#include "itemlotesql.h"

namespace items::lotesql {

// The item's batches, each once: its own that do not also reach it by transfer, then those
// transferred to it with the transferred quantity (and the item's key when the batch has none).
#define NORVA_LOTES_DO_ITEM                                                                        \
    "SELECT L.ID_LOTE_VALIDADE, L.SEQUENCIAL_ITEM_ENTRADA, L.SEQUENCIAL_PRODUTO, L.QUANTIDADE,\n"  \
    "       L.DATA_VALIDADE, L.NUMERO_LOTE_FABRICA, L.DOCUMENTO, L.REFERENCIA, L.REFERENCIA2,\n"   \
    "       L.ID_ITEM_COMPRA, L.ID_DEVOLUCAO_CLIENTE_ITEM, L.ETIQUETA_IMPRESSA\n"                  \
    "  FROM NORVA_MAT.LOTE_VALIDADE L\n"                                                           \
    " WHERE L.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA\n"                                \
    "   AND NOT EXISTS (SELECT 1\n"                                                                \
    "                     FROM NORVA_MAT.LOTE_VALIDADE_TRANSFERENCIA T\n"                          \
    "                    WHERE T.ID_LOTE_VALIDADE = L.ID_LOTE_VALIDADE\n"                          \
    "                      AND T.SEQUENCIAL_ITEM_ENTRADA = L.SEQUENCIAL_ITEM_ENTRADA)\n"           \
    "UNION ALL\n"                                                                                  \
    "SELECT L.ID_LOTE_VALIDADE, NVL(L.SEQUENCIAL_ITEM_ENTRADA, T.SEQUENCIAL_ITEM_ENTRADA),\n"      \
    "       L.SEQUENCIAL_PRODUTO, T.QUANTIDADE, L.DATA_VALIDADE, L.NUMERO_LOTE_FABRICA,\n"         \
    "       L.DOCUMENTO, L.REFERENCIA, L.REFERENCIA2, L.ID_ITEM_COMPRA,\n"                         \
    "       L.ID_DEVOLUCAO_CLIENTE_ITEM, L.ETIQUETA_IMPRESSA\n"                                    \
    "  FROM NORVA_MAT.LOTE_VALIDADE_TRANSFERENCIA T\n"                                             \
    "  JOIN NORVA_MAT.LOTE_VALIDADE L ON L.ID_LOTE_VALIDADE = T.ID_LOTE_VALIDADE\n"                \
    " WHERE T.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA"

// The left joins keep a batch whose product or unit is not found. Its CODIGO_PRODUTO then comes
// back null, which the page's handlers take as a row to drop.
const char *const Q_LoteValidade =
    "SELECT B.ID_LOTE_VALIDADE, B.SEQUENCIAL_ITEM_ENTRADA, B.SEQUENCIAL_PRODUTO,\n"
    "       P.CODIGO_PRODUTO, P.DESCRICAO, U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA, B.QUANTIDADE,\n"
    "       B.DATA_VALIDADE,\n"
    "       B.NUMERO_LOTE_FABRICA, B.DOCUMENTO, B.REFERENCIA, B.REFERENCIA2, B.ID_ITEM_COMPRA,\n"
    "       B.ID_DEVOLUCAO_CLIENTE_ITEM, B.ETIQUETA_IMPRESSA\n"
    "  FROM (" NORVA_LOTES_DO_ITEM ") B\n"
    "  LEFT JOIN NORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = B.SEQUENCIAL_PRODUTO\n"
    "  LEFT JOIN NORVA_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA\n"
    " ORDER BY B.ID_LOTE_VALIDADE";

// Each batch is converted on its own and then summed. A transferred batch counts with its
// transferred part: 40 moved out of 100 adds 40. An item without batches gives 0, because SUM over
// no rows is null and NVL replaces it.
const char *const Q_TotalLote =
    "SELECT NVL(SUM(PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA(B.SEQUENCIAL_PRODUTO,\n"
    "                                                               B.QUANTIDADE)), 0) QUANTIDADE\n"
    "  FROM (" NORVA_LOTES_DO_ITEM ") B";

#undef NORVA_LOTES_DO_ITEM

// Writes only columns of the batch itself; the product code and the descriptions shown in the list
// are joined in when it is read.
const char *const LoteValidadeInsere = R"sql(INSERT INTO NORVA_MAT.LOTE_VALIDADE
       (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_PRODUTO, QUANTIDADE, DATA_VALIDADE,
        NUMERO_LOTE_FABRICA, DOCUMENTO, REFERENCIA, REFERENCIA2)
VALUES (:ID_LOTE_VALIDADE, :SEQUENCIAL_ITEM_ENTRADA, :SEQUENCIAL_PRODUTO, :QUANTIDADE,
        :DATA_VALIDADE, :NUMERO_LOTE_FABRICA, :DOCUMENTO, :REFERENCIA, :REFERENCIA2))sql";

// The OLD_ prefix binds the key the row had when it was read, so the delete finds the stored row
// whatever the current field holds.
const char *const LoteValidadeExclui = R"sql(DELETE FROM NORVA_MAT.LOTE_VALIDADE
 WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE)sql";

// P and B are not joined to each other, only to the same material, so the count is a product of
// both: 3 products with 1 base give 3, and no base gives 0 however many products exist.
const char *const ContaProdutosBase = R"sql(SELECT COUNT(*) QUANTIDADE
  FROM NORVA_VEN.PRODUTO P, NORVA_VEN.PRODUTO B, NORVA_MAT.MATERIAL M
 WHERE P.CODIGO_MATERIAL = :material
   AND B.CODIGO_MATERIAL = :material
   AND M.CODIGO_MATERIAL = :material
   AND B.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA
   AND B.QUANTIDADE_CAIXA = 1)sql";

// The description is compared in upper case, so :WordSearch has to arrive in upper case, with its
// wildcards. The quoted aliases become the column names of the result.
const char *const PesquisaProdutos =
    R"sql(SELECT P.CODIGO_PRODUTO "Código", P.DESCRICAO "Descrição",
       P.CODIGO_UNIDADE_MEDIDA "Unidade Medida"
  FROM NORVA_VEN.PRODUTO P
 WHERE P.CODIGO_MATERIAL = :material
   AND UPPER(P.DESCRICAO) LIKE :WordSearch
 ORDER BY P.DESCRICAO)sql";

// For a material kept in one unit, products in that same unit are left out and those in another
// unit stay. A product with a null unit is left out too, since the comparison is then not true.
const char *const PesquisaEmbalagens =
    R"sql(SELECT P.CODIGO_PRODUTO "Codigo", P.DESCRICAO "Descrição",
       P.CODIGO_UNIDADE_MEDIDA "Unidade Medida"
  FROM NORVA_VEN.PRODUTO P, NORVA_MAT.MATERIAL M
 WHERE P.CODIGO_MATERIAL = :material
   AND M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
   AND P.CODIGO_UNIDADE_MEDIDA <> M.CODIGO_UNIDADE_MEDIDA
   AND UPPER(P.DESCRICAO) LIKE :WordSearch
 ORDER BY P.DESCRICAO)sql";

// Filters by product and material together, so a code belonging to another material returns no
// row. Every returned row takes a new value from the sequence; do not run this just to look a
// product up.
const char *const ProdutoEscolhido =
    R"sql(SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,
       U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA, NEXTVAL('NORVA_MAT.SQ_LOTE_VALIDADE') ID_LOTE_VALIDADE
  FROM NORVA_VEN.PRODUTO P
  LEFT JOIN NORVA_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA
 WHERE P.CODIGO_PRODUTO = :codigo_produto
   AND P.CODIGO_MATERIAL = :material)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new statement has to be added here by hand to appear in the list.
    static const std::vector<header::sql::Text> texts = {
        {"Q_LoteValidade", Q_LoteValidade},         {"Q_TotalLote", Q_TotalLote},
        {"LoteValidadeInsere", LoteValidadeInsere}, {"LoteValidadeExclui", LoteValidadeExclui},
        {"ContaProdutosBase", ContaProdutosBase},   {"PesquisaProdutos", PesquisaProdutos},
        {"PesquisaEmbalagens", PesquisaEmbalagens}, {"ProdutoEscolhido", ProdutoEscolhido},
    };
    return texts;
}

} // namespace items::lotesql

/*
 * Holds the SQL the item editor sends, as raw string constants, and lists the same constants under
 * their own names. The form hands single texts to its queries, while allTexts gives a caller the
 * whole set to walk through. A placeholder renamed in a text must be renamed where it is bound as
 * well.
 */
#include "itemeditorsql.h"

namespace items::editorsql {

// The COMMIT ends the transaction open on the connection, so earlier work pending there becomes
// permanent too.
const char *const GeraLoteValidade =
    R"sql(CALL pkg_lote_validade.gera_lote_validade(:sequencial_item, :codigo_material);
COMMIT;)sql";

// A batch whose QUANTIDADE is null does not match and stays.
const char *const ExcluiLotesZerados = R"sql(DELETE FROM NORVA_MAT.LOTE_VALIDADE
 WHERE QUANTIDADE = 0
   AND SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada)sql";

// NVL covers a null flag; an unknown category still returns no row, not a 0.
const char *const ObjetoCustoCategoria =
    R"sql(SELECT NVL(C.OBJETO_CUSTO_ITEM_NOTA_ENTRADA, 0) OBJETO_CUSTO_ITEM_NOTA_ENTRADA
  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada)sql";

// A reception is the supplier's by its entity; the first row decides, so the order is fixed.
const char *const Q_ValidaNotaAlmoxarifado =
    R"sql(SELECT N.NOTA_ENTRADA, N.SERIE, N.DATA_EMISSAO, I.CODIGO_MATERIAL,
       RI.CODIGO_ALMOXARIFADO ALMOXARIFADO_RECEPCAO, A.DESCRICAO NOME_ALMOXARIFADO
  FROM NORVA_MAT.NOTA_ENTRADA N
  JOIN NORVA_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
  JOIN NORVA_VEN.ENTIDADE E ON E.CODIGO_ENTIDADE = N.CODIGO_FORNECEDOR
  JOIN NORVA_VEN.RECEPCAO_PRODUTO R
    ON R.CODIGO_EMPRESA = N.CODIGO_EMPRESA
   AND R.NUMERO_NOTA_ENTRADA = N.NOTA_ENTRADA
   AND R.SERIE = N.SERIE
   AND R.ID_ENTIDADE = E.ID_ENTIDADE
  JOIN NORVA_VEN.ITEM_RECEPCAO_PRODUTO RI
    ON RI.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO
   AND RI.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO
  LEFT JOIN NORVA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = RI.CODIGO_ALMOXARIFADO
 WHERE N.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND N.NOTA_ENTRADA = :NOTA_ENTRADA
   AND N.SERIE = :SERIE
   AND N.CODIGO_FORNECEDOR = :ENTIDADE
 ORDER BY I.SEQUENCIAL_ITEM_ENTRADA, RI.ID_ITEM_RECEPCAO_PRODUTO)sql";

// ORDEM keeps the empty entry first, wherever the database sorts nulls; the casts give the union
// its column types.
const char *const Q_FormatoICMSSTRetido = R"sql(SELECT F.CODIGO, F.DESCRICAO
  FROM (SELECT 0 AS ORDEM, CAST(NULL AS NUMERIC(1)) AS CODIGO, CAST('' AS VARCHAR(100)) AS DESCRICAO
        UNION ALL
        SELECT 1, V.CODIGO, V.DESCRICAO FROM NORVA_FIS.VW_FORMATO_ICMS_ST_RETIDO V) F
 ORDER BY F.ORDEM, F.CODIGO)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<header::sql::Text> texts = {
        {"GeraLoteValidade", GeraLoteValidade},
        {"ExcluiLotesZerados", ExcluiLotesZerados},
        {"ObjetoCustoCategoria", ObjetoCustoCategoria},
        {"Q_ValidaNotaAlmoxarifado", Q_ValidaNotaAlmoxarifado},
        {"Q_FormatoICMSSTRetido", Q_FormatoICMSSTRetido},
    };
    return texts;
}

} // namespace items::editorsql

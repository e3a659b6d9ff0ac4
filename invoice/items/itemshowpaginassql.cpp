/*
 * Holds SQL texts as constant strings and lists them under their own names in one table; no query
 * runs here. Each select takes a single bound key, and the two updates write LOTE_VALIDADE by its
 * id. Renaming a parameter or result column must be matched wherever it is bound or read.
 */
#include "itemshowpaginassql.h"

namespace items::paginassql {

const char *const Q_Localizacao_Bem =
    R"sql(SELECT L.ID_LOCALIZACAO_BEM, L.SEQUENCIAL_ITEM_ENTRADA, L.CODIGO_OBJETO_CUSTO,
       L.QUANTIDADE, O.DESCRICAO
  FROM NORVA_FIS.LOCALIZACAO_BEM L
  JOIN NORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = L.CODIGO_OBJETO_CUSTO
 WHERE L.SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada
 ORDER BY L.ID_LOCALIZACAO_BEM)sql";

// LIMIT 1 keeps one row per addition: supplier codes 12 and 40 for one entity yield 12, where a
// plain join would repeat the addition. The left join keeps additions without a supplier, with
// null name and code.
const char *const Q_Adicao =
    R"sql(SELECT A.ID_ITEM_ENTRADA_ADICAO, A.SEQUENCIAL_ITEM_ENTRADA, A.NUMERO_ADICAO,
       A.CODIGO_FABRICANTE, A.DESCONTO, F.RAZAO_SOCIAL RAZAO_SOCIAL_FABRICANTE,
       F.CODIGO_FORNECEDOR
  FROM NORVA_MAT.ITEM_ENTRADA_ADICAO A
  -- an entity may have several supplier rows: the first one
  LEFT JOIN LATERAL (SELECT S.RAZAO_SOCIAL, S.CODIGO_FORNECEDOR
                       FROM NORVA_MAT.FORNECEDOR S
                      WHERE S.ID_ENTIDADE = A.CODIGO_FABRICANTE
                      ORDER BY S.CODIGO_FORNECEDOR
                      LIMIT 1) F ON TRUE
 WHERE A.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA
 ORDER BY A.ID_ITEM_ENTRADA_ADICAO)sql";

// SEQ is computed on reading, not stored: keys 7, 9, 15 number 1, 2, 3, and once 9 is gone, 15
// becomes 2. Both ORDER BY clauses must stay alike for SEQ to follow the row order.
const char *const Q_SeriePlaca =
    R"sql(SELECT ROW_NUMBER() OVER (ORDER BY S.ID_ITEM_ENTRADA_BEM) SEQ,
       S.ID_ITEM_ENTRADA_BEM, B.CODIGO_BEM, S.SEQUENCIAL_ITEM_ENTRADA, S.ID_BEM, S.NUMERO_SERIE,
       S.NUMERO_PLACA_REGISTRO
  FROM NORVA_MAT.ITEM_ENTRADA_BEM S
  LEFT JOIN NORVA_FIS.BEM B ON B.ID_BEM = S.ID_BEM
 WHERE S.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA
 ORDER BY S.ID_ITEM_ENTRADA_BEM)sql";

// Each column in SET is written, so unchanged ones need their current values bound too.
const char *const LoteValidadeModifica = R"sql(UPDATE NORVA_MAT.LOTE_VALIDADE
   SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,
       QUANTIDADE = :QUANTIDADE,
       DATA_VALIDADE = :DATA_VALIDADE,
       NUMERO_LOTE_FABRICA = :NUMERO_LOTE_FABRICA,
       DOCUMENTO = :DOCUMENTO,
       REFERENCIA = :REFERENCIA,
       REFERENCIA2 = :REFERENCIA2
 WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE)sql";

const char *const LoteValidadeModificaValidade = R"sql(UPDATE NORVA_MAT.LOTE_VALIDADE
   SET DATA_VALIDADE = :DATA_VALIDADE
 WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE)sql";

// NVL makes an unset flag read as 0; OPERACAO_CONTROLE_PATRIMONIAL can still come back null, and
// an unknown category gives no row.
const char *const CategoriaPaginas =
    R"sql(SELECT NVL(C.UTILIZA_QUANTIDADE_CAIXA, 0) UTILIZA_QUANTIDADE_CAIXA,
       NVL(C.IMPORTACAO, 0) IMPORTACAO, NVL(C.CONTROLE_PATRIMONIAL, 0) CONTROLE_PATRIMONIAL,
       C.OPERACAO_CONTROLE_PATRIMONIAL
  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada)sql";

// A company without a matching country gives no row, not a null code.
const char *const PaisEmpresa = R"sql(SELECT P.CODIGO_PAIS
  FROM NORVA_FIS.EMPRESA E
  JOIN NORVA_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS
 WHERE E.CODIGO_EMPRESA = :codigo_empresa)sql";

const char *const CategoriaBem = R"sql(SELECT C.TAXA_DEPRECIACAO, C.VIDA_UTIL
  FROM NORVA_FIS.CATEGORIA C
 WHERE C.ID_CATEGORIA = :id_categoria)sql";

// Reads the table, so an edit not yet posted is not seen.
const char *const ParcelaCiapGravada = R"sql(SELECT I.NUMERO_PARCELA_CIAP_BEM
  FROM NORVA_MAT.ITEM_ENTRADA I
 WHERE I.SEQUENCIAL_ITEM_ENTRADA = :item_entrada)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new text must be added here by hand.
    static const std::vector<header::sql::Text> texts = {
        {"Q_Localizacao_Bem", Q_Localizacao_Bem},
        {"Q_Adicao", Q_Adicao},
        {"Q_SeriePlaca", Q_SeriePlaca},
        {"LoteValidadeModifica", LoteValidadeModifica},
        {"LoteValidadeModificaValidade", LoteValidadeModificaValidade},
        {"CategoriaPaginas", CategoriaPaginas},
        {"PaisEmpresa", PaisEmpresa},
        {"CategoriaBem", CategoriaBem},
        {"ParcelaCiapGravada", ParcelaCiapGravada},
    };
    return texts;
}

} // namespace items::paginassql

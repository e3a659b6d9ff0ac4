/*
 * Holds the SQL that settles the DIFAL of an entry item. The texts follow the calculation: find
 * the form of calculation, take the difference between two rates, then have the database package
 * work out the base and, from that base, the value. The results of the earlier steps are
 * parameters of the later ones, so the order matters. allTexts lists the same constants by name.
 */
#include "notaentradadifalsql.h"

namespace items::difalsql {

// ORDEM ranks the candidates and the lowest wins: 0 for a rule with nature, framing and
// classification, 1 to 3 for two of them, 4 to 6 for one, 7 for none, then 9 for the material's
// exception and 10 for the supplier. A rule with nature and classification (2) beats one with
// nature alone (4). CFOP and situation filter rules but don't affect the rank. The configuration
// test guards the rules only, so the other two sources still answer without it. Dates compare by
// whole day with both ends included, and a null end is open.
const char *const FormaCalculoDifal = R"sql(SELECT X.DIFAL_FORMA_CALCULO
  FROM (SELECT R.DIFAL_FORMA_CALCULO,
               CASE
                 WHEN NVL(R.NATUREZA_ESTABELECIMENTO, 0) <> 0 AND NVL(R.ENQUADRAMENTO_ESTABELECIMENTO, 0) <> 0
                  AND NVL(R.ID_CLASSIFICACAO_FISCAL, 0) <> 0 THEN 0
                 WHEN NVL(R.NATUREZA_ESTABELECIMENTO, 0) <> 0 AND NVL(R.ENQUADRAMENTO_ESTABELECIMENTO, 0) <> 0 THEN 1
                 WHEN NVL(R.NATUREZA_ESTABELECIMENTO, 0) <> 0 AND NVL(R.ID_CLASSIFICACAO_FISCAL, 0) <> 0 THEN 2
                 WHEN NVL(R.ENQUADRAMENTO_ESTABELECIMENTO, 0) <> 0 AND NVL(R.ID_CLASSIFICACAO_FISCAL, 0) <> 0 THEN 3
                 WHEN NVL(R.NATUREZA_ESTABELECIMENTO, 0) <> 0 THEN 4
                 WHEN NVL(R.ID_CLASSIFICACAO_FISCAL, 0) <> 0 THEN 5
                 WHEN NVL(R.ENQUADRAMENTO_ESTABELECIMENTO, 0) <> 0 THEN 6
                 ELSE 7
               END ORDEM
          FROM NORVA_FIS.PARAMETRO_IMP_ENT_ICMS R
         WHERE EXISTS (SELECT 1
                         FROM NORVA.CONFIG_NORVA C
                        WHERE NVL(TRIM(TO_CHAR(C.INICIO_IMPOSTO_ENTRADA_AUTO, 'DD/MM/YYYY')), ' ') <> ' '
                          AND NVL(C.ATIVA_NOTA_ENTRADA_UNIFICADA, 0) > 0)
           AND R.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria
           AND R.UF_ORIGEM = :uf_origem
           AND R.UF_DESTINO = :uf_destino
           AND (R.DATA_INICIAL IS NULL
                OR DATE_TRUNC('day', R.DATA_INICIAL) <= DATE_TRUNC('day', CAST(:data_entrada AS TIMESTAMP)))
           AND (R.DATA_FINAL IS NULL
                OR DATE_TRUNC('day', R.DATA_FINAL) >= DATE_TRUNC('day', CAST(:data_entrada AS TIMESTAMP)))
           AND (NVL(R.NATUREZA_ESTABELECIMENTO, 0) = 0 OR NVL(:natureza, 0) = 0
                OR R.NATUREZA_ESTABELECIMENTO = :natureza)
           AND (NVL(R.ENQUADRAMENTO_ESTABELECIMENTO, 0) = 0 OR NVL(:enquadramento, 0) = 0
                OR R.ENQUADRAMENTO_ESTABELECIMENTO = :enquadramento)
           AND (NVL(R.ID_CLASSIFICACAO_FISCAL, 0) = 0 OR NVL(:id_classificacao_fiscal, 0) = 0
                OR R.ID_CLASSIFICACAO_FISCAL = :id_classificacao_fiscal)
           AND (NVL(R.CODIGO_NATUREZA_OPERACAO, 0) = 0 OR NVL(:cfop, 0) = 0
                OR R.CODIGO_NATUREZA_OPERACAO = :cfop)
           AND (NVL(R.CODIGO_SITUACAO_TRIBUTARIA, '0') = '0' OR NVL(:situacao, '0') = '0'
                OR R.CODIGO_SITUACAO_TRIBUTARIA = :situacao)
        UNION ALL
        SELECT CF.FORMA_CALCULO_DIFAL, 9
          FROM NORVA_MAT.MATERIAL M
          JOIN NORVA_FIS.CLASSIFICACAO_FISCAL CF
            ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL
         WHERE M.CODIGO_MATERIAL = :codigo_material
           AND CF.POSSUI_EXCECAO_REGRA_DIFAL = 1
        UNION ALL
        SELECT F.FORMA_CALCULO_DIFAL, 10
          FROM NORVA_MAT.FORNECEDOR F
         WHERE F.CODIGO_FORNECEDOR = :codigo_fornecedor) X
 ORDER BY X.ORDEM
 LIMIT 1)sql";

// The result is never negative: rates 18 and 12 give 6 in either order. A null rate counts as 0,
// so null and 12 give 12.
const char *const DiferencaAliquota =
    R"sql(SELECT  ABS(NVL(CAST(:ALIQUOTA_ICMS AS NUMERIC),0) - NVL(CAST(:ALIQUOTA_ICMS_ORIGEM AS NUMERIC),0))DIFERENCIAL_ALIQUOTA FROM DUAL)sql";

// The package receives its arguments by position, so their order here must match the function's
// signature, whatever the parameter names say.
const char *const BaseDifAliquota =
    R"sql(SELECT pkg_item_entrada.calcula_base_dif_aliquota(:p_forma_calculo_difal, :p_valor_mercadoria,
       :p_diferencial_aliquota, :p_aliquota_estado_origem, :p_aliquota_icms_interno,
       :p_libera_base_dif_aliquota, :p_base_diferencial_aliquota) BASE_DIFERENCIAL_ALIQUOTA
  FROM DUAL)sql";

// Takes the base as an input, so the base must be known first. The last two rates come in the
// opposite order to BaseDifAliquota: here the internal rate precedes the origin state's.
const char *const ValorDifAliquota =
    R"sql(SELECT pkg_item_entrada.calcula_valor_dif_aliquota(:p_forma_calculo_difal,
       :p_valor_mercadoria, :p_base_diferencial_aliquota, :p_diferencial_aliquota,
       :p_aliquota_icms_interno, :p_aliquota_estado_origem) VALOR_DIFERENCIAL_ALIQUOTA
  FROM DUAL)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Initialised once, on the first call; later calls return the same list. The name in each pair
    // is typed by hand and must follow a renamed constant.
    static const std::vector<header::sql::Text> texts = {
        {"FormaCalculoDifal", FormaCalculoDifal},
        {"DiferencaAliquota", DiferencaAliquota},
        {"BaseDifAliquota", BaseDifAliquota},
        {"ValorDifAliquota", ValorDifAliquota},
    };
    return texts;
}

} // namespace items::difalsql

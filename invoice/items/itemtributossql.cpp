/*
 * Two query texts that each return at most one row, listed by allTexts with their names.
 */
#include "itemtributossql.h"

namespace items::tributossql {

// The left joins keep the material's row when it has no product, and NVL then takes the material's
// own classification. Among several products the lowest SEQUENCIAL_PRODUTO decides.
const char *const CreditoPresumidoMaterial =
    R"sql(SELECT /*PRG #1757*/ NVL(CP.CREDITO_PRESUMIDO_PIS_COFINS, CM.CREDITO_PRESUMIDO_PIS_COFINS)
       AS CREDITO_PRESUMIDO_PIS_COFINS
  FROM NORVA_MAT.MATERIAL M
  LEFT JOIN NORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
  LEFT JOIN NORVA_FIS.CLASSIFICACAO_FISCAL CP ON CP.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL
  LEFT JOIN NORVA_FIS.CLASSIFICACAO_FISCAL CM ON CM.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL
 WHERE M.CODIGO_MATERIAL = :codigo_material
 ORDER BY P.SEQUENCIAL_PRODUTO
 LIMIT 1)sql";

// NULLS LAST puts the company's own row before a general one, so the specific rate wins; ties go
// to the lowest ID.
const char *const AliquotaObservacaoImposto =
    R"sql(SELECT OBS.ALIQUOTA
  FROM NORVA_MAT.OBSERVACAO_IMPOSTO OBS
 WHERE OBS.SEQUENCIAL_NATUREZA_OPERACAO = :cfop
   AND OBS.CODIGO_TIPO_IMPOSTO = :codigo_tipo_imposto
   AND NVL(OBS.CODIGO_EMPRESA, :codigo_empresa) = :codigo_empresa
 ORDER BY OBS.CODIGO_EMPRESA NULLS LAST, OBS.ID_OBSERVACAO_IMPOSTO
 LIMIT 1)sql";

const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts = {
        {"CreditoPresumidoMaterial", CreditoPresumidoMaterial},
        {"AliquotaObservacaoImposto", AliquotaObservacaoImposto},
    };
    return texts;
}

} // namespace items::tributossql

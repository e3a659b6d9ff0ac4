/*
 * Two constant SQL texts: one calls a database function through DUAL, the other reads seven
 * configuration columns.
 */
#include "headercoresql.h"

namespace header::coresql {

const char *const Q_NumeroNFe =
    R"sql(SELECT /*PRG #1753*/ NORVA_MAT.GERAR_NUMERO_NFE(:CODIGO_EMPRESA,:TIPO_NOTA) NUMERO_NOTA FROM DUAL)sql";

// LIMIT 1 caps the result at one row; an empty table still gives none.
const char *const ConfiguracaoCabecalho =
    R"sql(SELECT /*PRG #1754*/ C.GERAR_ITEM_ENTRADA, C.VISUALIZA_NUMERO_COMPLEMENTO,
       C.DOCUMENTO_NOTA_ENTRADA, C.UTILIZA_OBJETO_CUSTO_ENTRADA, C.DATA_SISTEMA_CUSTO_NE,
       C.PLANO_CONTAS_UNIFICADO, C.INICIO_NOVA_DEV_FINANCEIRA
  FROM NORVA.CONFIG_NORVA C
 LIMIT 1)sql";

} // namespace header::coresql

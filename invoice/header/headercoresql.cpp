/*
 * Holds fixed statements for single values the header's core looks up. Parameters and result
 * columns are known by name, so renaming one here affects the code that uses it.
 */
#include "headercoresql.h"

namespace header::coresql {

const char *const Q_NumeroNFe =
    R"sql(SELECT /*PRG #1753*/ NORVA_MAT.GERAR_NUMERO_NFE(:CODIGO_EMPRESA,:TIPO_NOTA) NUMERO_NOTA FROM DUAL)sql";

// A document without ID_NOTA_FISCAL matches nothing in this join, so the result can be empty as
// well as a situation.
const char *const SituacaoNfe = R"sql(SELECT /*PRG #1753*/ NF.SITUACAO
  FROM NORVA_MAT.NOTA_ENTRADA NE, NORVA_NFE.NOTA_FISCAL NF
 WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND NF.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL)sql";

const char *const ValidarEmissaoCompra = R"sql(SELECT /*PRG #1753*/ C.VALIDAR_EMISSAO_ORDEM_COMPRA
  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada)sql";

// No key restricts the row, so the flags hold for every company and document alike.
const char *const ConfiguracaoCabecalho =
    R"sql(SELECT /*PRG #1754*/ C.GERAR_ITEM_ENTRADA, C.VISUALIZA_NUMERO_COMPLEMENTO,
       C.DOCUMENTO_NOTA_ENTRADA, C.UTILIZA_OBJETO_CUSTO_ENTRADA, C.DATA_SISTEMA_CUSTO_NE,
       C.PLANO_CONTAS_UNIFICADO
  FROM NORVA.CONFIG_NORVA C
 LIMIT 1)sql";

} // namespace header::coresql

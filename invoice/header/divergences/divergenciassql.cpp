/*
 * Supplies the SQL used to discharge a document's divergences, to request approval, and to send
 * them to analysis or take them back. The parameter texts decide which path a company follows, and
 * the counts decide whether it may proceed. Sending and undoing are a pair that share
 * SITUACAO_ANTERIOR. Parameters are bound by name, so a renamed one must change at its caller too.
 */
#include "divergenciassql.h"

namespace header::divergenciassql {

const char *const PermiteBaixarDivergencia =
    R"sql(SELECT /*PRG #1754*/ PERMITE_BAIXAR_DIVERGENCIA_NE
  FROM NORVA_MAT.PARAMETRO_MATERIAIS
 WHERE CODIGO_EMPRESA = :codigo_empresa)sql";

const char *const FormaBaixarDivergencia =
    R"sql(SELECT /*PRG #1754*/ NVL(FORMA_BAIXAR_DIVERGENCIA, 0) FORMA_BAIXAR_DIVERGENCIA
  FROM NORVA_MAT.NOTA_ENTRADA_PARAMETROS
 WHERE CODIGO_EMPRESA = :codigo_empresa)sql";

// SUM over no rows gives NULL, so NVL turns a document without divergences into 0 and 0.
const char *const TiposDivergencia = R"sql(SELECT /*PRG #1754*/
       NVL(SUM(CASE WHEN D.TIPO = 'O' THEN 1 ELSE 0 END), 0) OBRIGATORIAS,
       NVL(SUM(CASE WHEN D.TIPO = 'A' THEN 1 ELSE 0 END), 0) ADVERTENCIAS
  FROM NORVA_MAT.NOTA_ENTRADA_DIVERGENCIA D
 WHERE D.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)sql";

const char *const UsuarioDataServidor =
    R"sql(SELECT /*PRG #1754*/ upper(session_user) USUARIO, sysdate() DATA FROM DUAL)sql";

const char *const InsereWorkflow =
    R"sql(INSERT /*PRG #1754*/ INTO NORVA_MAT.APROVACAO_DIVERGENCIA_WORKFLOW
       (ID_APROVACAO_DIVERG_WORKFLOW, SEQUENCIAL_NOTA_ENTRADA, DATA, USUARIO, SITUACAO, JUSTIFICATIVA)
VALUES (:id, :sequencial_nota_entrada, :data, :usuario, 'P', :justificativa))sql";

// Both assignments read the row's old values: 'D' moves to SITUACAO_ANTERIOR while SITUACAO
// becomes 'O'. A second run would overwrite the kept letter with 'O'.
const char *const EnviaAnalise =
    R"sql(update NORVA_MAT.NOTA_ENTRADA set SITUACAO_ANTERIOR = SITUACAO, SITUACAO = 'O' where sequencial_nota_entrada = :id_nota_entrada)sql";

// The kept situation is emptied as the suite's database stores an empty text: NULL.
const char *const DesfazEnvioAnalise =
    R"sql(update NORVA_MAT.NOTA_ENTRADA set SITUACAO = SITUACAO_ANTERIOR, SITUACAO_ANTERIOR = NULL where sequencial_nota_entrada = :id_nota_entrada)sql";

const char *const DivergenciaTratada = R"sql(SELECT /*PRG #1754*/ 1
  FROM NORVA_MAT.NOTA_ENTRADA_DIVERGENCIA D
 WHERE D.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND D.SITUACAO <> 'P'
 LIMIT 1)sql";

// The list is kept by hand, so a new text has to be added here to be included.
const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts{
        {"PermiteBaixarDivergencia", PermiteBaixarDivergencia},
        {"FormaBaixarDivergencia", FormaBaixarDivergencia},
        {"TiposDivergencia", TiposDivergencia},
        {"UsuarioDataServidor", UsuarioDataServidor},
        {"InsereWorkflow", InsereWorkflow},
        {"EnviaAnalise", EnviaAnalise},
        {"DesfazEnvioAnalise", DesfazEnvioAnalise},
        {"DivergenciaTratada", DivergenciaTratada},
    };
    return texts;
}

} // namespace header::divergenciassql

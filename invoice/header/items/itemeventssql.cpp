#include "itemeventssql.h"

namespace header::itemeventssql {

const char *const ApagaTributacaoAutomatica =
    R"sql(delete /*PRG# 4488*/ from norva_mat.tributacao_entrada where SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
  and nvl(origem,'A') = 'A' )sql";

const char *const AjustesRecepcaoFisica = R"sql(SELECT /*PRG #1754*/ COUNT(*) QUANTIDADE
  FROM NORVA_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE
 WHERE CODIGO_MATERIAL = :codigo_material
   AND SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)sql";

const char *const ExcluiAdicoes = R"sql(DELETE /*PRG #1754*/ FROM NORVA_MAT.ITEM_ENTRADA_ADICAO
 WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA)sql";

const char *const ExcluiBens = R"sql(DELETE /*PRG #1754*/ FROM NORVA_MAT.ITEM_ENTRADA_BEM
 WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA)sql";

const char *const ExcluiLocalizacoes = R"sql(DELETE /*PRG #1754*/ FROM NORVA_FIS.LOCALIZACAO_BEM
 WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA)sql";

const char *const ExcluiCiapItem = R"sql(DELETE /*PRG #1754*/ FROM NORVA_MAT.ITEM_ENTRADA_BEM_CIAP
 WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA)sql";

const char *const GeraTituloPagarDifal =
    R"sql(select nvl(pm.gerar_titulo_pagar_difal,0)gerar_titulo_pagar_difal
  from NORVA_MAT.parametro_materiais pm
 where pm.codigo_empresa = :codigo_empresa)sql";

const char *const ExcluiTitulosDifal = R"sql(DELETE /*PRG #1754*/ FROM NORVA_FIN.TITULO_PAGAR TP
 WHERE TP.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND TP.SEQUENCIAL_TRIBUTACAO_ENTRADA IN
       (SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA
          FROM NORVA_MAT.TRIBUTACAO_ENTRADA T
         WHERE T.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
           AND T.CODIGO_TIPO_TRIBUTACAO = 4
           AND T.DIFERENCIAL_ALIQUOTA IS NOT NULL
           AND T.CODIGO_TIPO_IMPOSTO = 1))sql";

const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts = {
        {"ApagaTributacaoAutomatica", ApagaTributacaoAutomatica},
        {"AjustesRecepcaoFisica", AjustesRecepcaoFisica},
        {"ExcluiAdicoes", ExcluiAdicoes},
        {"ExcluiBens", ExcluiBens},
        {"ExcluiLocalizacoes", ExcluiLocalizacoes},
        {"ExcluiCiapItem", ExcluiCiapItem},
        {"GeraTituloPagarDifal", GeraTituloPagarDifal},
        {"ExcluiTitulosDifal", ExcluiTitulosDifal},
    };
    return texts;
}

} // namespace header::itemeventssql

/*
 * Keeps the SQL of the tax tab as constant text; nothing here runs a statement. Callers pick a
 * text by its constant and bind the named parameters, several of which are cast in the SQL so that
 * their type does not depend on how the caller binds them. Most of the texts only read, while the
 * key text advances a sequence and the distribution text changes data and commits. The list at the
 * end gathers the same constants under their names for checking.
 */
#include "tributacaosql.h"

namespace header::tributacaosql {

// Running this consumes a sequence value even if the tax line is never saved, so the keys can have
// gaps.
const char *const ProximaTributacao =
    R"sql(SELECT /*PRG #1754*/ nextval('norva_mat.sq_tributacao_entrada') SEQUENCIAL FROM DUAL )sql";

// A null PERMITIR_TODAS_CATEGORIAS counts as 1 and admits every category, while 0 demands a row
// for the document's category. Country 55 refuses types 1, 2, 3, 4 and 8, and admits type 11 only
// with freight: a :frete of 150 lets it pass, 0 or null gives no row. Other countries skip the
// freight rule.
const char *const TipoImpostoPermitido =
    R"sql(SELECT /*PRG #1754*/ T.RETENCAO_FONTE, T.BASE_CALCULO_CUMULATIVA
  FROM NORVA_FIS.PAIS PA
  JOIN NORVA_FIS.PAIS_TIPO_IMPOSTO PT ON PT.ID_PAIS = PA.ID_PAIS
  JOIN NORVA_FIS.TIPO_IMPOSTO T ON T.CODIGO_TIPO_IMPOSTO = PT.CODIGO_TIPO_IMPOSTO
 WHERE PA.CODIGO_PAIS = CAST(:codigo_pais AS NUMERIC)
   AND T.CODIGO_TIPO_IMPOSTO = CAST(:codigo_tipo_imposto AS NUMERIC)
   AND T.ENTRADA = 1
   AND (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 1
        OR (T.PERMITIR_TODAS_CATEGORIAS = 0
            AND EXISTS (SELECT 1 FROM NORVA_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C
                         WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO
                           AND C.SEQUENCIAL_CATEGORIA_ENTRADA =
                               CAST(:sequencial_categoria_entrada AS NUMERIC))))
   AND (PA.CODIGO_PAIS <> 55
        OR (NVL(CAST(:frete AS NUMERIC), 0) <> 0 AND T.CODIGO_TIPO_IMPOSTO NOT IN (1,2,3,4,8))
        OR (NVL(CAST(:frete AS NUMERIC), 0) = 0 AND T.CODIGO_TIPO_IMPOSTO NOT IN (1,2,3,4,8,11))))sql";

const char *const RetencaoPermitida = R"sql(SELECT /*PRG #1754*/ TRI.ID_TIPO_RETENCAO_IRRF
  FROM NORVA_FIS.TIPO_RETENCAO_IRRF TRI
  JOIN NORVA_FIS.TIPO_IMPOSTO_RET_PERMITIDO TIRP
    ON TIRP.ID_TIPO_RETENCAO_IRRF = TRI.ID_TIPO_RETENCAO_IRRF
 WHERE TRI.CODIGO_RETENCAO = CAST(:codigo_retencao AS VARCHAR)
   AND TIRP.CODIGO_TIPO_IMPOSTO = CAST(:codigo_tipo_imposto AS NUMERIC))sql";

// An empty result means the check passes. Lines of the same tax type are summed, so two lines of
// 10 and 15 give one row with 25.
const char *const ImpostosRetidosSemTitulo =
    R"sql(SELECT /*PRG #1754*/ I.CODIGO_TIPO_IMPOSTO, I.DESCRICAO, SUM(T.IMPOSTO_CREDITADO) IMPOSTO_CREDITADO
  FROM NORVA_MAT.TRIBUTACAO_ENTRADA T
  JOIN NORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA
  JOIN NORVA_FIS.TIPO_IMPOSTO I ON I.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO
 WHERE T.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND I.RETENCAO_FONTE = 1
   AND I.GERA_TITULO_PAGAR = 1
   AND NOT EXISTS (SELECT 1 FROM NORVA_FIS.TIPO_IMPOSTO_TITULO TIT
                    WHERE TIT.CODIGO_EMPRESA = NE.CODIGO_EMPRESA
                      AND TIT.CODIGO_TIPO_IMPOSTO = I.CODIGO_TIPO_IMPOSTO)
 GROUP BY I.CODIGO_TIPO_IMPOSTO, I.DESCRICAO
 ORDER BY I.CODIGO_TIPO_IMPOSTO)sql";

// Without GROUP BY this returns one row even for a document without items: MAXIMO null, QUANTIDADE
// 0, DESCONTO_ITENS 0. COUNT skips nulls but counts zeros, so flags of null, 0 and 1 give MAXIMO 1
// and QUANTIDADE 2.
const char *const TributacaoManualItens =
    R"sql(SELECT /*PRG #1754*/ MAX(nvl(tributacao_alterada_manual,0)) MAXIMO,
       COUNT(tributacao_alterada_manual) QUANTIDADE,
       NVL(SUM(valor_desconto_item), 0) DESCONTO_ITENS
  FROM NORVA_MAT.ITEM_ENTRADA
 WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)sql";

// The left join keeps items without a tax situation; their CODIGO_TIPO_TRIBUTACAO comes back null.
const char *const ItensRecalculo =
    R"sql(SELECT /*PRG #1754*/ I.SEQUENCIAL_ITEM_ENTRADA, I.VALOR_MERCADORIA, I.VALOR_FRETE,
       ST.CODIGO_TIPO_TRIBUTACAO, I.VALOR_IPI, I.DESTACA_IPI_BASE_CALCULO_ICMS,
       I.NAO_CONSIDERA_DESCONTO, I.ICMS, I.REDUCAO_ICMS, I.BASE_CALCULO_ICMS, I.VALOR_ICMS_NFE,
       I.DESPESAS_ACESSORIAS, I.DESCONTO_NOTA,
       I.CODIGO_SITUACAO_TRIBUTARIA
  FROM NORVA_MAT.ITEM_ENTRADA I
  LEFT JOIN NORVA_FIS.SITUACAO_TRIBUTARIA ST
    ON ST.CODIGO_SITUACAO_TRIBUTARIA = I.CODIGO_SITUACAO_TRIBUTARIA
 WHERE I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
 ORDER BY I.SEQUENCIAL_ITEM_ENTRADA)sql";

// The procedure receives the old shares as well as the new ones, so the caller must keep the old
// values before overwriting them. The COMMIT also makes permanent whatever the same transaction
// had pending, and a later rollback cannot undo it.
const char *const AtualizarDistribuicaoFinanc =
    R"sql(CALL pkg_item_entrada.atualizar_distribuicao_financ(CAST(:SEQUENCIAL_ITEM_ENTRADA AS NUMERIC),
    CAST(:OLD_DESCONTO_NOTA AS NUMERIC), CAST(:OLD_DESPESAS_ACESSORIAS AS NUMERIC),
    CAST(:NEW_DESCONTO_NOTA AS NUMERIC), CAST(:NEW_DESPESAS_ACESSORIAS AS NUMERIC));
COMMIT;)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A new text must be added here too, or a check that walks this list will miss
    // it.
    static const std::vector<header::sql::Text> texts = {
        {"ProximaTributacao", ProximaTributacao},
        {"TipoImpostoPermitido", TipoImpostoPermitido},
        {"RetencaoPermitida", RetencaoPermitida},
        {"ImpostosRetidosSemTitulo", ImpostosRetidosSemTitulo},
        {"TributacaoManualItens", TributacaoManualItens},
        {"ItensRecalculo", ItensRecalculo},
        {"AtualizarDistribuicaoFinanc", AtualizarDistribuicaoFinanc},
    };
    return texts;
}

} // namespace header::tributacaosql

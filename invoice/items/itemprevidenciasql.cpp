/*
 * Holds the page's SQL as constant strings for callers to prepare and bind; nothing here runs a
 * query. Two macros carry the conditions that have to agree between two statements each: one
 * decides which tax types qualify, the other which company's proceedings count. They are spliced
 * between raw string pieces, which the compiler joins into a single literal, so a change to a
 * macro reaches both of its users. The macros are undefined after the last text, and a table then
 * gathers the constants under their names.
 */
#include "itemprevidenciasql.h"

namespace items::previdenciasql {

namespace {

// A tax type qualifies for the document's category; the same condition in the list and the exit.
#define TIPO_IMPOSTO_QUALIFICADO                                                                   \
    " WHERE T.ENTRADA = 1\n"                                                                       \
    "   AND T.REINF_RETENCAO_PREVIDENCIARIA = 1\n"                                                 \
    "   AND (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 1\n"                                            \
    "        OR (T.PERMITIR_TODAS_CATEGORIAS = 0\n"                                                \
    "            AND EXISTS (SELECT 1 FROM NORVA_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C\n"           \
    "                         WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO\n"               \
    "                           AND C.SEQUENCIAL_CATEGORIA_ENTRADA\n"                              \
    "                               = CAST(:sequencial_categoria_entrada AS NUMERIC))))"

// The proceedings a company's items may name: those of the company it is a branch of, or its
// own when it is no branch of another company.
#define EMPRESA_DO_PROCESSO                                                                        \
    "P.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NORVA_FIS.FILIAL F\n"                       \
    "                            WHERE F.CODIGO_EMPRESA_FILIAL = CAST(:codigo_empresa AS "         \
    "NUMERIC)\n"                                                                                   \
    "                              AND F.COLIGADA = 0\n"                                           \
    "                           UNION ALL\n"                                                       \
    "                           SELECT CAST(:codigo_empresa AS NUMERIC)\n"                         \
    "                            WHERE NOT EXISTS (SELECT 1 FROM NORVA_FIS.FILIAL F\n"             \
    "                                               WHERE F.CODIGO_EMPRESA_FILIAL\n"               \
    "                                                     = CAST(:codigo_empresa AS NUMERIC)\n"    \
    "                                                 AND F.CODIGO_EMPRESA\n"                      \
    "                                                     <> CAST(:codigo_empresa AS NUMERIC)\n"   \
    "                                                 AND F.COLIGADA = 0))"

} // namespace

// A null PERMITIR_TODAS_CATEGORIAS counts as 1 through the NVL, so such a type needs no category
// row; only an explicit 0 makes the EXISTS decide. A type set to 0 and linked only to category 7
// is listed for 7 and not for 8.
const char *const PesquisaTipoImposto =
    R"sql(SELECT T.CODIGO_TIPO_IMPOSTO "Código", T.DESCRICAO "Nome"
  FROM NORVA_FIS.TIPO_IMPOSTO T
)sql" TIPO_IMPOSTO_QUALIFICADO R"sql(
 ORDER BY T.CODIGO_TIPO_IMPOSTO)sql";

// The code condition is appended with AND straight after the shared one. That works because the
// macro keeps its OR inside parentheses; without them the AND would bind to the last alternative
// alone and other tax types would come back.
const char *const TipoImpostoPrevidencia =
    R"sql(SELECT T.DESCRICAO, T.REINF_ALIQUOTA_PRINCIPAL, T.REINF_ALIQUOTA_CPRB,
       T.REINF_ALIQUOTA_15_ANOS, T.REINF_ALIQUOTA_20_ANOS, T.REINF_ALIQUOTA_25_ANOS,
       T.PERMITIR_ALIQUOTAS_DIVERSAS
  FROM NORVA_FIS.TIPO_IMPOSTO T
)sql" TIPO_IMPOSTO_QUALIFICADO R"sql(
   AND T.CODIGO_TIPO_IMPOSTO = CAST(:codigo_tipo_imposto AS NUMERIC))sql";

// Takes no parameters, so the list is the same for every document and item.
const char *const PesquisaTipoServico =
    R"sql(SELECT S.CODIGO "Código", S.DESCRICAO "Descrição"
  FROM NORVA_FIS.V_REINF_CLASSIFICACAO_SERVICOS S
 ORDER BY S.CODIGO)sql";

// The arguments are positional, whatever the parameter names say: base, rate and principal amount
// first, then a base and rate pair for 15, 20 and 25 years, and the additional amount as the
// tenth. Moving a line changes which value the procedure receives without any error here.
const char *const CalculaPrevidencia =
    R"sql(CALL PKG_ITEM_ENTRADA.CALCULAR_IMPOSTOS_PREVIDENCIA(
    CAST(:p_prev_base_calculo AS NUMERIC), CAST(:p_prev_aliquota AS NUMERIC),
    CAST(:p_valor_principal AS NUMERIC),
    CAST(:p_prev_base_15_anos AS NUMERIC), CAST(:p_prev_aliquota_15_anos AS NUMERIC),
    CAST(:p_prev_base_20_anos AS NUMERIC), CAST(:p_prev_aliquota_20_anos AS NUMERIC),
    CAST(:p_prev_base_25_anos AS NUMERIC), CAST(:p_prev_aliquota_25_anos AS NUMERIC),
    CAST(:p_valor_adicional AS NUMERIC)))sql";

// The outer joins keep a link whose suspension is not filled in, and the IS NULL test is what lets
// it through the company filter, since a null company would never satisfy the IN. The closing
// parenthesis after the macro belongs to that OR. In the macro, company 5 registered as a branch
// of 1 gives only 1, while a company with no such row gives itself; a value produced by both arms
// does no harm inside IN.
const char *const ItemProcesso =
    R"sql(SELECT IP.ID_ITEM_ENTRADA_PROCESSO, IP.SEQUENCIAL_ITEM_ENTRADA, IP.TIPO,
       IP.ID_REINF_PROCESSO_SUSPENSAO, IP.VALOR,
       P.NUMERO_PROCESSO, P.CODIGO_TIPO_PROCESSO, TP.DESCRICAO_TIPO_PROCESSO,
       S.CODIGO_SUSPENSAO, S.CODIGO_INDICATIVO_SUSPENSAO, S.DATA_DECISAO,
       ISU.DESCRICAO_INDICATIVO_SUSPENSAO
  FROM NORVA_MAT.ITEM_ENTRADA_PROCESSO IP
  LEFT JOIN NORVA_FIS.REINF_PROCESSO_SUSPENSAO S
    ON S.ID_REINF_PROCESSO_SUSPENSAO = IP.ID_REINF_PROCESSO_SUSPENSAO
  LEFT JOIN NORVA_FIS.REINF_PROCESSO P ON P.ID_REINF_PROCESSO = S.ID_REINF_PROCESSO
  LEFT JOIN NORVA_FIS.V_REINF_TIPO_PROCESSO TP ON TP.CODIGO_TIPO_PROCESSO = P.CODIGO_TIPO_PROCESSO
  LEFT JOIN NORVA_FIS.V_REINF_INDICATIVO_SUSPENSAO ISU
    ON ISU.CODIGO_INDICATIVO_SUSPENSAO = S.CODIGO_INDICATIVO_SUSPENSAO
 WHERE IP.SEQUENCIAL_ITEM_ENTRADA = CAST(:sequencial_item_entrada AS NUMERIC)
   AND IP.TIPO = CAST(:tipo AS VARCHAR)
   AND (P.ID_REINF_PROCESSO IS NULL OR )sql" EMPRESA_DO_PROCESSO R"sql()
 ORDER BY IP.ID_ITEM_ENTRADA_PROCESSO)sql";

// The key is a bound value like the others, so the caller must have it before inserting.
const char *const ItemProcessoInsere =
    R"sql(INSERT INTO NORVA_MAT.ITEM_ENTRADA_PROCESSO
       (VALOR, ID_ITEM_ENTRADA_PROCESSO, ID_REINF_PROCESSO_SUSPENSAO, TIPO, SEQUENCIAL_ITEM_ENTRADA)
VALUES (:VALOR, :ID_ITEM_ENTRADA_PROCESSO, :ID_REINF_PROCESSO_SUSPENSAO, :TIPO,
        :SEQUENCIAL_ITEM_ENTRADA))sql";

// The key is not among the columns set: the row is found by the old key and keeps it, even when
// the edited row carries another one.
const char *const ItemProcessoModifica =
    R"sql(UPDATE NORVA_MAT.ITEM_ENTRADA_PROCESSO
   SET VALOR = :VALOR, ID_REINF_PROCESSO_SUSPENSAO = :ID_REINF_PROCESSO_SUSPENSAO, TIPO = :TIPO,
       SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA
 WHERE ID_ITEM_ENTRADA_PROCESSO = :OLD_ID_ITEM_ENTRADA_PROCESSO)sql";

const char *const ItemProcessoExclui =
    R"sql(DELETE FROM NORVA_MAT.ITEM_ENTRADA_PROCESSO
 WHERE ID_ITEM_ENTRADA_PROCESSO = :OLD_ID_ITEM_ENTRADA_PROCESSO)sql";

// Inner join here, unlike in ItemProcesso: what is offered always has a proceeding. A type code
// other than 1 or 2 leaves "Tipo Processo" null, as the CASE has no ELSE.
const char *const PesquisaSuspensao =
    R"sql(SELECT S.ID_REINF_PROCESSO_SUSPENSAO "ID", P.NUMERO_PROCESSO "Numero Processo",
       ISU.DESCRICAO_INDICATIVO_SUSPENSAO "Indicativo Suspensão",
       CASE P.CODIGO_TIPO_PROCESSO WHEN 1 THEN 'Administrativo' WHEN 2 THEN 'Judicial' END
         "Tipo Processo",
       P.INICIO_VALIDADE "Inicio Validade", P.FIM_VALIDADE "Fim Validade"
  FROM NORVA_FIS.REINF_PROCESSO_SUSPENSAO S
  JOIN NORVA_FIS.REINF_PROCESSO P ON P.ID_REINF_PROCESSO = S.ID_REINF_PROCESSO
  LEFT JOIN NORVA_FIS.V_REINF_INDICATIVO_SUSPENSAO ISU
    ON ISU.CODIGO_INDICATIVO_SUSPENSAO = S.CODIGO_INDICATIVO_SUSPENSAO
 WHERE )sql" EMPRESA_DO_PROCESSO R"sql(
 ORDER BY P.NUMERO_PROCESSO, S.ID_REINF_PROCESSO_SUSPENSAO)sql";

// Looks up by id alone, with no company filter. The result columns bear the same names as in
// ItemProcesso, so keep the two in step; the type's description comes from the CASE here and from
// the view there.
const char *const Suspensao =
    R"sql(SELECT P.NUMERO_PROCESSO,
       CASE P.CODIGO_TIPO_PROCESSO WHEN 1 THEN 'Administrativo' WHEN 2 THEN 'Judicial' END
         DESCRICAO_TIPO_PROCESSO,
       S.CODIGO_SUSPENSAO, ISU.DESCRICAO_INDICATIVO_SUSPENSAO, S.DATA_DECISAO
  FROM NORVA_FIS.REINF_PROCESSO_SUSPENSAO S
  JOIN NORVA_FIS.REINF_PROCESSO P ON P.ID_REINF_PROCESSO = S.ID_REINF_PROCESSO
  LEFT JOIN NORVA_FIS.V_REINF_INDICATIVO_SUSPENSAO ISU
    ON ISU.CODIGO_INDICATIVO_SUSPENSAO = S.CODIGO_INDICATIVO_SUSPENSAO
 WHERE S.ID_REINF_PROCESSO_SUSPENSAO = CAST(:id_reinf_processo_suspensao AS NUMERIC))sql";

#undef TIPO_IMPOSTO_QUALIFICADO
#undef EMPRESA_DO_PROCESSO

// The list is kept by hand: a new constant has to be added here too, or the check will not see it.
const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<header::sql::Text> texts = {
        {"PesquisaTipoImposto", PesquisaTipoImposto},
        {"TipoImpostoPrevidencia", TipoImpostoPrevidencia},
        {"PesquisaTipoServico", PesquisaTipoServico},
        {"CalculaPrevidencia", CalculaPrevidencia},
        {"ItemProcesso", ItemProcesso},
        {"ItemProcessoInsere", ItemProcessoInsere},
        {"ItemProcessoModifica", ItemProcessoModifica},
        {"ItemProcessoExclui", ItemProcessoExclui},
        {"PesquisaSuspensao", PesquisaSuspensao},
        {"Suspensao", Suspensao},
    };
    return texts;
}

} // namespace items::previdenciasql

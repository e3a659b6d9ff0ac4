/*
 * These constants hold the SQL that answers where a material goes, which unit and factor it is
 * bought in, and whether a unit, conversion or stock row exists. Values enter only as named binds,
 * and units are cast to VARCHAR so that the parameter has a definite type. The texts that filter
 * by orders carry the single placeholder :ordem_0, which has to be widened to one bind per order
 * before running. The plain existence checks select the constant 1, so the presence of a row is
 * the answer. The closing function lists the texts by name.
 */
#include "resolucaomaterialsql.h"

namespace xmlimport::resolucaomaterialsql {

// The unit's conversion and its registration asked apart (the unit is the same in both): read for
// a document's codes at once, the server then hashes the conversions alone rather than their join
// with the units.
const char *const Material =
    R"sql(SELECT V.NOME, V.CODIGO_UNIDADE_MEDIDA UNIDADE_MEDIDA_PRINCIPAL,
       CASE WHEN EXISTS (SELECT 1
                           FROM NORVA_MAT.CONVERSAO_UNIDADE C
                          WHERE C.CODIGO_MATERIAL = V.CODIGO_MATERIAL
                            AND C.UNIDADE_MEDIDA_CONVERSAO = CAST(:unidade AS VARCHAR))
             AND EXISTS (SELECT 1
                           FROM NORVA_MAT.UNIDADE_MEDIDA U
                          WHERE U.CODIGO_UNIDADE_MEDIDA = CAST(:unidade AS VARCHAR))
            THEN CAST(:unidade AS VARCHAR)
            ELSE V.CODIGO_UNIDADE_MEDIDA END CODIGO_UNIDADE_MEDIDA
  FROM NORVA_MAT.V_MATERIAL V
 WHERE V.SITUACAO = 'D'
   AND V.CODIGO_MATERIAL = :codigo_material)sql";

// The unit is compared as given, with no trimming or change of case here; a pair without a
// conversion gives no row rather than a factor of 1.
const char *const FatorConversao = R"sql(SELECT FATOR_CONVERSAO
  FROM NORVA_MAT.V_CONVERSAO_UNIDADE
 WHERE CODIGO_MATERIAL = :codigo_material
   AND UNIDADE_MEDIDA_CONVERSAO = CAST(:unidade AS VARCHAR))sql";

// Unlike Material, this does not filter on SITUACAO, so a material that is not active still
// answers.
const char *const AplicacaoDireta = R"sql(SELECT APLICACAO_DIRETA
  FROM NORVA_MAT.MATERIAL
 WHERE CODIGO_MATERIAL = :codigo_material)sql";

// 'A' gives 1 and 'E' gives 0; another kind, or null, falls back to the material's own flag.
// Orders are matched as unpadded year/number text: 2024 and 15 make '2024/15', which '2024/015'
// does not match. The inner join drops a material without a warehouse.
const char *const DestinoOrdensDiretas =
    R"sql(SELECT CASE IC.TIPO_APLICACAO WHEN 'A' THEN 1 WHEN 'E' THEN 0 ELSE M.APLICACAO_DIRETA END APLICACAO_DIRETA,
       M.CODIGO_ALMOXARIFADO
  FROM NORVA_MAT.ITEM_COMPRA IC
  JOIN NORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IC.CODIGO_MATERIAL
  JOIN NORVA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO
 WHERE IC.CODIGO_MATERIAL = :codigo_material
   AND A.CODIGO_EMPRESA = :codigo_empresa
   AND CAST(IC.ANO_ORDEM_COMPRA AS VARCHAR) || '/' || CAST(IC.NUMERO_ORDEM_COMPRA AS VARCHAR) IN (:ordem_0)
 ORDER BY IC.ANO_ORDEM_COMPRA, IC.NUMERO_ORDEM_COMPRA)sql";

// The left join keeps an item that has no request: it gets 0, not the material's flag, and the
// material's warehouse. The two halves exclude each other only while both order lists are the
// same, so both places of :ordem_0 must be widened alike.
const char *const DestinoOrdens =
    R"sql(SELECT CASE WHEN SC.TIPO = 2 THEN 1 ELSE 0 END APLICACAO_DIRETA,
       COALESCE(SC.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO) CODIGO_ALMOXARIFADO
  FROM NORVA_MAT.ITEM_COMPRA IC
  JOIN NORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IC.CODIGO_MATERIAL
  LEFT JOIN NORVA_MAT.SOLICITACAO_COMPRA SC ON SC.ID_ITEM_COMPRA = IC.ID_ITEM_COMPRA
 WHERE IC.CODIGO_MATERIAL = :codigo_material
   AND CAST(IC.ANO_ORDEM_COMPRA AS VARCHAR) || '/' || CAST(IC.NUMERO_ORDEM_COMPRA AS VARCHAR) IN (:ordem_0)
UNION ALL
SELECT M.APLICACAO_DIRETA, M.CODIGO_ALMOXARIFADO
  FROM NORVA_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :codigo_material
   AND NOT EXISTS (SELECT 1
                     FROM NORVA_MAT.ITEM_COMPRA IC
                    WHERE IC.CODIGO_MATERIAL = M.CODIGO_MATERIAL
                      AND CAST(IC.ANO_ORDEM_COMPRA AS VARCHAR) || '/' || CAST(IC.NUMERO_ORDEM_COMPRA AS VARCHAR) IN (:ordem_0)))sql";

// For company 1, a material in warehouse 7 of company 2 with stock in warehouses 3 and 5 of
// company 1 gets 3. MIN over no rows is null, which lets COALESCE fall back to 7. The first test
// is strict: an own warehouse without company fails it and goes through the stock lookup.
const char *const DestinoSemOrdens = R"sql(SELECT M.APLICACAO_DIRETA,
       CASE WHEN EXISTS (SELECT 1
                           FROM NORVA_MAT.V_ALMOXARIFADO A
                          WHERE A.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO
                            AND A.CODIGO_EMPRESA = :codigo_empresa)
            THEN M.CODIGO_ALMOXARIFADO
            ELSE COALESCE((SELECT MIN(E.CODIGO_ALMOXARIFADO)
                             FROM NORVA_MAT.ESTOQUE E
                             JOIN NORVA_MAT.V_ALMOXARIFADO A
                               ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
                            WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL
                              AND COALESCE(A.CODIGO_EMPRESA, :codigo_empresa) = :codigo_empresa),
                          M.CODIGO_ALMOXARIFADO) END CODIGO_ALMOXARIFADO
  FROM NORVA_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :codigo_material)sql";

// Asks for the conversion alone; Material also requires the unit to be registered.
const char *const ConversaoUnidade = R"sql(SELECT 1
  FROM NORVA_MAT.CONVERSAO_UNIDADE
 WHERE CODIGO_MATERIAL = :codigo_material
   AND UNIDADE_MEDIDA_CONVERSAO = CAST(:unidade AS VARCHAR))sql";

// Order and request meet through the process number and year, so the material is looked for in the
// process's requests, not among the order's items.
const char *const SolicitacaoDireta = R"sql(SELECT 1
  FROM NORVA_MAT.ORDEM_COMPRA OC
  JOIN NORVA_MAT.SOLICITACAO_COMPRA SC
    ON SC.NUMERO_PROCESSO = OC.NUMERO_PROCESSO AND SC.ANO_PROCESSO = OC.ANO_PROCESSO
 WHERE OC.CODIGO_FORNECEDOR = :codigo_fornecedor
   AND SC.TIPO = 2
   AND SC.CODIGO_MATERIAL = :codigo_material
   AND CAST(OC.ANO_ORDEM_COMPRA AS VARCHAR) || '/' || CAST(OC.NUMERO_ORDEM_COMPRA AS VARCHAR) IN (:ordem_0))sql";

// There is no FROM, so a returned row does not show that the material or unit exists; only the
// value of FATOR counts.
const char *const FatorCompra =
    R"sql(SELECT NORVA_MAT.F_FATOR_CONVERSAO_COMPRA(:codigo_material, CAST(:unidade AS VARCHAR)) FATOR)sql";

const char *const UnidadeCadastrada = R"sql(SELECT 1
  FROM NORVA_MAT.UNIDADE_MEDIDA
 WHERE CODIGO_UNIDADE_MEDIDA = CAST(:unidade AS VARCHAR))sql";

// The stock row itself counts; its quantity is not looked at.
const char *const EstoqueAlmoxarifado = R"sql(SELECT 1
  FROM NORVA_MAT.ESTOQUE
 WHERE CODIGO_ALMOXARIFADO = :codigo_almoxarifado
   AND CODIGO_MATERIAL = :codigo_material)sql";

// UNNEST pairs the arrays by position: {1,2} with {10,20} asks for (1,10) and (2,20), never
// (1,20). Pairs without stock are simply absent from the result.
const char *const EstoquesAlmoxarifados =
    R"sql(SELECT E.CODIGO_ALMOXARIFADO, E.CODIGO_MATERIAL
  FROM NORVA_MAT.ESTOQUE E
  JOIN UNNEST(CAST(:ALMOXARIFADOS AS NUMERIC[]), CAST(:MATERIAIS AS NUMERIC[])) K(ALMOXARIFADO, MATERIAL)
    ON E.CODIGO_ALMOXARIFADO = K.ALMOXARIFADO AND E.CODIGO_MATERIAL = K.MATERIAL)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new text must be added here by hand, or the check will not see it.
    static const std::vector<header::sql::Text> texts = {
        {"Material", Material},
        {"FatorConversao", FatorConversao},
        {"AplicacaoDireta", AplicacaoDireta},
        {"DestinoOrdensDiretas", DestinoOrdensDiretas},
        {"DestinoOrdens", DestinoOrdens},
        {"DestinoSemOrdens", DestinoSemOrdens},
        {"ConversaoUnidade", ConversaoUnidade},
        {"SolicitacaoDireta", SolicitacaoDireta},
        {"FatorCompra", FatorCompra},
        {"UnidadeCadastrada", UnidadeCadastrada},
        {"EstoqueAlmoxarifado", EstoqueAlmoxarifado},
        {"EstoquesAlmoxarifados", EstoquesAlmoxarifados},
    };
    return texts;
}

} // namespace xmlimport::resolucaomaterialsql

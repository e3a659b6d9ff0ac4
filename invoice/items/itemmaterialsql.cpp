/*
 * Holds the SQL texts as plain string constants and lists them by name in allTexts; nothing is run
 * here. The reads keyed by a material code return a row only if their joins and conditions all
 * hold, so for several of them "no row" is an answer of its own. The Pesquisa texts return lists,
 * with quoted aliases as column names. Where several rows could compete, an ORDER BY with LIMIT 1
 * or a MIN picks one the same way at every run. The texts mix NVL, DECODE and DUAL with LIMIT, so
 * the database has to accept both styles.
 */
#include "itemmaterialsql.h"

namespace items::materialsql {

// An unknown code gives no row, not a 0, so the caller tests for the row's presence.
const char *const ExisteMaterial =
    R"sql(SELECT 1 FROM NORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = :P_CODIGO_MATERIAL)sql";

// The two material lookups below show this code in words: 'D' as unblocked, 'B' as blocked.
const char *const SituacaoMaterial = R"sql(SELECT M.SITUACAO
  FROM NORVA_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :codigo_material)sql";

// The descriptions come from the first report line of the document with the material's product;
// the order makes "first" the same at every run.
const char *const DadosMaterial =
    R"sql(SELECT M.NOME, M.CODIGO_UNIDADE_MEDIDA, M.DESTACA_IPI_BASE_CALCULO_ICMS, M.ID_CLASSIFICACAO_FISCAL,
       NORVA.SO_NUMERO(CF.CODIGO_NCM) NCM, CF.CODIGO_NCM,
       NVL((SELECT MIN(1)
              FROM NORVA_VEN.COMPOSICAO C
              JOIN NORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO
             WHERE PR.CODIGO_MATERIAL = M.CODIGO_MATERIAL), 0) POSSUI_COMPOSICAO,
       (SELECT PT.DESCRICAO_EXPORTACAO
          FROM NORVA_VEN.PRODUTO PT
          JOIN NORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BODI ON BODI.SEQUENCIAL_PRODUTO = PT.SEQUENCIAL_PRODUTO
          JOIN NORVA_VEN.BOLETIM_OCORRENCIA_DEV BOD ON BOD.ID_BOLETIM_OCORRENCIA_DEV = BODI.ID_BOLETIM_OCORRENCIA_DEV
         WHERE PT.CODIGO_MATERIAL = M.CODIGO_MATERIAL
           AND BOD.SEQUENCIAL_NOTA_ENTRADA = :V_SEQ_NOTA_ENTRADA
           AND EXISTS (SELECT 1
                         FROM NORVA_VEN.CONTAINER_PRODUTO CTNP
                        WHERE CTNP.SEQUENCIAL_PEDIDO = BODI.SEQUENCIAL_PEDIDO
                          AND CTNP.SEQUENCIAL_PRODUTO = PT.SEQUENCIAL_PRODUTO)
         ORDER BY BODI.ID_BOLETIM_OCORRENCIA_DEV_ITEM
         LIMIT 1) DESC_EXPORTACAO,
       (SELECT PT.DESCRICAO_FATURAMENTO
          FROM NORVA_VEN.PRODUTO PT
          JOIN NORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BODI ON BODI.SEQUENCIAL_PRODUTO = PT.SEQUENCIAL_PRODUTO
          JOIN NORVA_VEN.BOLETIM_OCORRENCIA_DEV BOD ON BOD.ID_BOLETIM_OCORRENCIA_DEV = BODI.ID_BOLETIM_OCORRENCIA_DEV
         WHERE PT.CODIGO_MATERIAL = M.CODIGO_MATERIAL
           AND BOD.SEQUENCIAL_NOTA_ENTRADA = :V_SEQ_NOTA_ENTRADA
         ORDER BY BODI.ID_BOLETIM_OCORRENCIA_DEV_ITEM
         LIMIT 1) DESCRICAO_FATURAMENTO
  FROM NORVA_MAT.MATERIAL M
  LEFT JOIN NORVA_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL
 WHERE M.CODIGO_MATERIAL = :codigo_material)sql";

// One missing column hides the whole row, so the caller gets five values or none. The test is for
// null only: a rate of 0 still counts as filled.
const char *const IvaMaterial =
    R"sql(SELECT M.IVA_CODIGO_CFOP, M.IVA_RUBRO, M.IVA_INCISO, M.IVA_CAIXA, M.IVA_ALIQUOTA
  FROM NORVA_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :codigo_material
   AND M.IVA_CODIGO_CFOP IS NOT NULL
   AND M.IVA_RUBRO IS NOT NULL
   AND M.IVA_INCISO IS NOT NULL
   AND M.IVA_CAIXA IS NOT NULL
   AND M.IVA_ALIQUOTA IS NOT NULL)sql";

// Selecting the function from DUAL turns its answer into an ordinary one-row result, read from the
// column RESULT.
const char *const F_UNIDADE_COMPRA =
    R"sql(SELECT NORVA_MAT.F_UNIDADE_COMPRA(:SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL) RESULT FROM DUAL)sql";

// With IN, a unit appears once even when several conversions of the material name it; a join would
// repeat it. A material without conversions gives an empty list.
const char *const Q_Unidade = R"sql(SELECT U.CODIGO_UNIDADE_MEDIDA, U.DESCRICAO
  FROM NORVA_MAT.UNIDADE_MEDIDA U
 WHERE U.CODIGO_UNIDADE_MEDIDA IN (SELECT C.UNIDADE_MEDIDA_CONVERSAO
                                     FROM NORVA_MAT.CONVERSAO_UNIDADE C
                                    WHERE C.CODIGO_MATERIAL = :material)
 ORDER BY U.CODIGO_UNIDADE_MEDIDA)sql";

// The inner join drops a material that has no warehouse, or whose warehouse is of another company
// or of none: the result is then no row.
const char *const AlmoxarifadoMaterial =
    R"sql(SELECT NVL(M.CODIGO_ALMOXARIFADO, -1) CODIGO_ALMOXARIFADO
  FROM NORVA_MAT.MATERIAL M
  JOIN NORVA_MAT.V_ALMOXARIFADO A
    ON A.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO
   AND A.CODIGO_EMPRESA = :codigo_empresa
 WHERE M.CODIGO_MATERIAL = :codigo_material)sql";

// MIN over no rows is null, and the outer NVL then falls back to the material's own warehouse,
// which is not checked against the company. With active stock in warehouses 5 and 7 the result is
// 5; with none, the code in MATERIAL. A known material gives a row either way, though the code in
// it can be null.
const char *const AlmoxarifadoEstoque =
    R"sql(SELECT NVL((SELECT MIN(E.CODIGO_ALMOXARIFADO)
               FROM NORVA_MAT.ESTOQUE E
               JOIN NORVA_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
              WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL
                AND E.ATIVO = '1'
                AND NVL(A.CODIGO_EMPRESA, :codigo_empresa) = :codigo_empresa),
           M.CODIGO_ALMOXARIFADO) CODIGO_ALMOXARIFADO
  FROM NORVA_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :codigo_material)sql";

// A material sold in its own unit through several products: the first one decides.
const char *const DescontoAutomatico =
    R"sql(SELECT P.SUBSTITUICAO_PIS_COFINS, PM.DESCONTO_AUTOMATICO_CUSTO, PM.PERCENTUAL_DESCONTO_CUSTO
  FROM NORVA_MAT.MATERIAL M
  JOIN NORVA_VEN.PRODUTO P
    ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
   AND P.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA
  JOIN NORVA_MAT.PARAMETRO_MATERIAIS PM ON PM.CODIGO_EMPRESA = :codigo_empresa
 WHERE M.CODIGO_MATERIAL = :codigo_material
 ORDER BY P.SEQUENCIAL_PRODUTO
 LIMIT 1)sql";

// Nothing filters nulls here, unlike IvaMaterial: a known material gives its row even when one of
// the three columns is empty.
const char *const LoteTipoMaterial =
    R"sql(SELECT M.UTILIZA_LOTE_VALIDADE, M.TIPO_MATERIAL, M.APLICACAO_DIRETA
  FROM NORVA_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :codigo_material)sql";

// Two materials under one supplier code: the lowest code is taken.
const char *const MaterialFornecedor = R"sql(SELECT M.NOME, M.CODIGO_MATERIAL
  FROM NORVA_MAT.MATERIAL M
  JOIN NORVA_MAT.MATERIAL_FORNECEDOR MF ON MF.CODIGO_MATERIAL = M.CODIGO_MATERIAL
 WHERE MF.CODIGO_FORNECEDOR = :codigo_fornecedor
   AND MF.CODIGO_MATERIAL_FORNECEDOR = :codigo_material_fornecedor
 ORDER BY M.CODIGO_MATERIAL
 LIMIT 1)sql";

// Read without any company test, unlike AlmoxarifadoMaterial; a material without a warehouse gives
// a row with a null code.
const char *const AlmoxarifadoCadastro = R"sql(SELECT M.CODIGO_ALMOXARIFADO
  FROM NORVA_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :codigo_material)sql";

// The NVL keeps materials that have no supplier code at all. For supplier 10, a row of supplier 10
// stays, a row without supplier stays because 10 = 10, and a row of supplier 20 goes. A material
// with several products is listed once for each.
const char *const PesquisaMaterialFornecedor =
    R"sql(SELECT M.NOME "Nome", M.CODIGO_MATERIAL "Código", MF.CODIGO_MATERIAL_FORNECEDOR "Código Fornecedor",
       P.CODIGO_PRODUTO "Código Produto",
       CAST(DECODE(M.SITUACAO, 'D', 'Desbloqueado', 'B', 'Bloqueado') AS VARCHAR(12)) "Situação"
  FROM NORVA_MAT.MATERIAL M
  LEFT JOIN NORVA_MAT.MATERIAL_FORNECEDOR MF ON MF.CODIGO_MATERIAL = M.CODIGO_MATERIAL
  LEFT JOIN NORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
 WHERE NVL(MF.CODIGO_FORNECEDOR, :codigo_fornecedor) = :codigo_fornecedor
   AND (CAST(:somente_boletim AS integer) = 0
        OR EXISTS (SELECT 1
                     FROM NORVA_VEN.PRODUTO PB
                     JOIN NORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI ON BI.SEQUENCIAL_PRODUTO = PB.SEQUENCIAL_PRODUTO
                    WHERE PB.CODIGO_MATERIAL = M.CODIGO_MATERIAL)))sql";

// The EXISTS looks at all products of the material, not just the one on the row: if one of two
// products is in a report, both rows are listed. It also adds no duplicates when a product is in
// several reports.
const char *const PesquisaMaterial = R"sql(SELECT M.NOME "Nome", M.CODIGO_MATERIAL "Código",
       P.CODIGO_PRODUTO "Código Produto",
       CAST(DECODE(M.SITUACAO, 'D', 'Desbloqueado', 'B', 'Bloqueado') AS VARCHAR(12)) "Situação"
  FROM NORVA_MAT.MATERIAL M
  LEFT JOIN NORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
 WHERE (CAST(:somente_boletim AS integer) = 0
        OR EXISTS (SELECT 1
                     FROM NORVA_VEN.PRODUTO PB
                     JOIN NORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI ON BI.SEQUENCIAL_PRODUTO = PB.SEQUENCIAL_PRODUTO
                    WHERE PB.CODIGO_MATERIAL = M.CODIGO_MATERIAL)))sql";

// The company must match exactly, so a warehouse without a company is not offered here, although
// AlmoxarifadoEstoque accepts one.
const char *const PesquisaAlmoxarifado =
    R"sql(SELECT A.NOME "Nome", A.CODIGO_ALMOXARIFADO "Código"
  FROM NORVA_MAT.V_ALMOXARIFADO A
  JOIN NORVA_MAT.ESTOQUE E ON E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
 WHERE A.CODIGO_EMPRESA = :empresa
   AND E.ATIVO = 1
   AND E.CODIGO_MATERIAL = :codigo_material)sql";

// The names are typed by hand beside the constants, so a new text has to be added here too, or
// whoever walks this list will not see it.
const std::vector<header::sql::Text> &allTexts()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<header::sql::Text> texts = {
        {"ExisteMaterial", ExisteMaterial},
        {"SituacaoMaterial", SituacaoMaterial},
        {"DadosMaterial", DadosMaterial},
        {"IvaMaterial", IvaMaterial},
        {"F_UNIDADE_COMPRA", F_UNIDADE_COMPRA},
        {"Q_Unidade", Q_Unidade},
        {"AlmoxarifadoMaterial", AlmoxarifadoMaterial},
        {"AlmoxarifadoEstoque", AlmoxarifadoEstoque},
        {"DescontoAutomatico", DescontoAutomatico},
        {"LoteTipoMaterial", LoteTipoMaterial},
        {"MaterialFornecedor", MaterialFornecedor},
        {"AlmoxarifadoCadastro", AlmoxarifadoCadastro},
        {"PesquisaMaterialFornecedor", PesquisaMaterialFornecedor},
        {"PesquisaMaterial", PesquisaMaterial},
        {"PesquisaAlmoxarifado", PesquisaAlmoxarifado},
    };
    return texts;
}

} // namespace items::materialsql

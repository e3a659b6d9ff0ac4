/*
 * Holds the SQL that the item's distribution page runs to list, total, write and check its lines.
 * The lines live in NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA; they are found by document, material and
 * warehouse, and changed or deleted by their own id. The calling code binds parameters and reads
 * columns by name, so a name changed here must change there as well. The balance comes from stored
 * rows plus the discount typed on the item, so the item has to be stored before its total is read.
 */
#include "itemdistribuicaosql.h"

namespace items::distribuicaosql {

// The joins are outer, so a line without commitment, asset, cost object or order is still listed.
// A fleet order wins over an industrial one for NUM_OS_SERVICO, and the description follows the
// same choice: the opening date for a fleet order, otherwise the order's own text.
const char *const Q_Objeto_Custo_Empenho =
    R"sql(SELECT /*PRG #1757*/ O.ID_OBJETO_CUSTO_ITEM_ENTRADA, O.CODIGO_MATERIAL,
       O.CODIGO_ALMOXARIFADO, O.SEQUENCIAL_NOTA_ENTRADA, O.CODIGO_OBJETO_CUSTO, O.CODIGO_EMPENHO,
       O.VALOR, O.ID_BEM, O.QUANTIDADE_COMBUSTIVEL, O.KM_ATUAL, O.QUANTIDADE_OS_MANUTENCAO,
       O.NUM_OS_MANUTENCAO_INDUSTRIAL, O.NUM_OS_FROTAS, B.DESCRICAO DESCRICAO_BEM, B.CODIGO_BEM,
       E.DESCRICAO DESCRICAO_EMPENHO, C.DESCRICAO DESCRICAO_OBJETO_CUSTO,
       NVL(O.NUM_OS_FROTAS, O.NUM_OS_MANUTENCAO_INDUSTRIAL) NUM_OS_SERVICO,
       SUBSTR(CASE WHEN O.NUM_OS_FROTAS IS NOT NULL THEN TO_CHAR(F.DATA_ABERTURA, 'DD/MM/YYYY')
                   ELSE M.DESCRICAO_ORDEM_SERVICO END, 1, 255) DESC_ORDEM_SERVICO
  FROM NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA O
  LEFT JOIN NORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = O.CODIGO_EMPENHO
  LEFT JOIN NORVA_FIS.BEM B ON B.ID_BEM = O.ID_BEM
  LEFT JOIN NORVA_GER.OBJETO_CUSTO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
  LEFT JOIN NORVA_FRO.ORDEM_SERVICO F ON F.SEQUENCIAL_ORDEM_SERVICO = O.NUM_OS_FROTAS
  LEFT JOIN NORVA_MAN.ORDEM_SERVICO M
         ON M.SEQUENCIAL_ORDEM_SERVICO = O.NUM_OS_MANUTENCAO_INDUSTRIAL
 WHERE O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND O.CODIGO_MATERIAL = :MATERIAL
   AND O.CODIGO_ALMOXARIFADO = :ALMOXARIFADO
 ORDER BY O.ID_OBJETO_CUSTO_ITEM_ENTRADA)sql";

// Only the line's own columns are written; descriptions joined in by the list have no place here.
// A column added to the table goes into this text, the update and the list.
const char *const InsereLinha = R"sql(INSERT /*PRG #1757*/ INTO NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA
       (ID_OBJETO_CUSTO_ITEM_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,
        SEQUENCIAL_NOTA_ENTRADA, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ID_BEM,
        QUANTIDADE_COMBUSTIVEL, KM_ATUAL, QUANTIDADE_OS_MANUTENCAO, NUM_OS_MANUTENCAO_INDUSTRIAL,
        NUM_OS_FROTAS)
VALUES (:ID_OBJETO_CUSTO_ITEM_ENTRADA, :CODIGO_MATERIAL, :CODIGO_ALMOXARIFADO,
        :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_OBJETO_CUSTO, :CODIGO_EMPENHO, :VALOR, :ID_BEM,
        :QUANTIDADE_COMBUSTIVEL, :KM_ATUAL, :QUANTIDADE_OS_MANUTENCAO,
        :NUM_OS_MANUTENCAO_INDUSTRIAL, :NUM_OS_FROTAS))sql";

// The row is found by the id it had before the edit (OLD_), because the SET part writes the id
// too.
const char *const ModificaLinha = R"sql(UPDATE /*PRG #1757*/ NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA
   SET ID_OBJETO_CUSTO_ITEM_ENTRADA = :ID_OBJETO_CUSTO_ITEM_ENTRADA,
       CODIGO_MATERIAL = :CODIGO_MATERIAL,
       CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,
       SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA,
       CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,
       CODIGO_EMPENHO = :CODIGO_EMPENHO,
       VALOR = :VALOR,
       ID_BEM = :ID_BEM,
       QUANTIDADE_COMBUSTIVEL = :QUANTIDADE_COMBUSTIVEL,
       KM_ATUAL = :KM_ATUAL,
       QUANTIDADE_OS_MANUTENCAO = :QUANTIDADE_OS_MANUTENCAO,
       NUM_OS_MANUTENCAO_INDUSTRIAL = :NUM_OS_MANUTENCAO_INDUSTRIAL,
       NUM_OS_FROTAS = :NUM_OS_FROTAS
 WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :OLD_ID_OBJETO_CUSTO_ITEM_ENTRADA)sql";

const char *const ExcluiLinha = R"sql(DELETE /*PRG #1757*/ FROM NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA
 WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :OLD_ID_OBJETO_CUSTO_ITEM_ENTRADA)sql";

// The document's discount is shared only while no item carries one (the value typed on this
// item counts for it); the lines are the item's own: document, material and warehouse.
const char *const Q_Total_Custo = R"sql(SELECT D.VALOR_DISTRIBUIDO,
       NVL(ROUND(I.VALOR_TOTAL + NVL(I.DESPESAS_ACESSORIAS, 0) + NVL(I.VALOR_FRETE, 0)
                 - CASE WHEN P.PERCENTUAL = 0 THEN 0
                        ELSE ROUND(N.DESCONTOS * (I.VALOR_MERCADORIA * 100
                                   / (N.TOTAL_PRODUTOS + N.VALOR_SERVICO)) / 100, 2) END, 2)
           - D.VALOR_DISTRIBUIDO, 0) A_DISTRIBUIR
  FROM NORVA_MAT.ITEM_ENTRADA I
  JOIN NORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA
 CROSS JOIN LATERAL (SELECT NVL(SUM(O.VALOR), 0) VALOR_DISTRIBUIDO
                       FROM NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA O
                      WHERE O.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA
                        AND O.CODIGO_MATERIAL = I.CODIGO_MATERIAL
                        AND O.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO) D
 CROSS JOIN LATERAL (SELECT NVL(SUM(X.VALOR_DESCONTO_ITEM), 0)
                            + NVL(CAST(:VALOR_DESCONTO AS NUMERIC), 0) DESCONTOS
                       FROM NORVA_MAT.ITEM_ENTRADA X
                      WHERE X.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA
                        AND X.SEQUENCIAL_ITEM_ENTRADA <> I.SEQUENCIAL_ITEM_ENTRADA) T
 CROSS JOIN LATERAL (SELECT CASE WHEN T.DESCONTOS > 0
                                   OR NVL(N.TOTAL_PRODUTOS + N.VALOR_SERVICO, 0) = 0
                                   OR NVL(N.DESCONTOS, 0) = 0 THEN 0
                                 ELSE N.DESCONTOS * 100 / (N.TOTAL_PRODUTOS + N.VALOR_SERVICO)
                            END PERCENTUAL) P
 WHERE I.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA
   AND I.CODIGO_MATERIAL = :MATERIAL
   AND N.SEQUENCIAL_NOTA_ENTRADA = :NOTA_ENTRADA)sql";

// A null line id matches nothing, which gives the empty detail of a list without lines.
const char *const Q_Viagem_Despesa =
    R"sql(select t.id_cte_viagem, t.id_cte_viagem_despesa from norva_fis.cte_viagem_despesa t
 where t.id_objeto_custo_item_entrada = :id_objeto_custo_item_entrada)sql";

// Clears only the link, so the expense itself remains. An empty id becomes null before the cast to
// a number, which would fail on an empty text, and null matches no row.
const char *const LiberaViagemDespesa = R"sql(update norva_fis.cte_viagem_despesa
   set id_objeto_custo_item_entrada = null
 where id_cte_viagem_despesa = CAST(NULLIF(CAST(:id_cte_viagem_despesa AS VARCHAR), '') AS NUMERIC))sql";

// Goes from the document's deliveries to purchase orders, their process and its requests, which
// carry the service order. The decode makes 0 mean no filter: the column is compared with itself,
// so each order passes, while 12 keeps only order 12.
const char *const Q_VerificaOrdemServicoIndustrial =
    R"sql(select distinct sc.sequencial_ordem_servico
  from norva_mat.ordem_compra_entregue oce
  join norva_mat.ordem_compra oc
    on oc.numero_ordem_compra = oce.numero_ordem_compra
   and oc.ano_ordem_compra = oce.ano_ordem_compra
  join norva_mat.processo_compra pc
    on pc.ano_processo = oc.ano_processo
   and pc.numero_processo = oc.numero_processo
  join norva_mat.solicitacao_compra sc
    on sc.ano_processo = pc.ano_processo
   and sc.numero_processo = pc.numero_processo
 where oce.sequencial_nota_entrada = :sequencial_nota_entrada
   and sc.sequencial_ordem_servico is not null
   and sc.sequencial_ordem_servico = decode(:sequencial_ordem_servico, 0, sc.sequencial_ordem_servico, :sequencial_ordem_servico)
 order by sc.sequencial_ordem_servico)sql";

// Sums the item's lines except the given one. A null id becomes -1, because a comparison with null
// would drop each row and give 0. Lines of 300 and 200 give 200 when asked about the first.
const char *const SaldoOutrasLinhas = R"sql(SELECT NVL(SUM(O.VALOR), 0) VALOR
  FROM NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA O
 WHERE O.SEQUENCIAL_NOTA_ENTRADA = :nota_entrada
   AND O.CODIGO_MATERIAL = :material
   AND O.CODIGO_ALMOXARIFADO = :almoxarifado
   AND O.ID_OBJETO_CUSTO_ITEM_ENTRADA <> NVL(CAST(:id_objeto_custo_item_entrada AS NUMERIC), -1))sql";

// An unset flag reads as 0, but an unknown category gives no row at all, so the caller has to
// handle both.
const char *const InformarEquipamento =
    R"sql(SELECT NVL(C.INFORMAR_EQUIPAMENTO_ITEM, 0) INFORMAR_EQUIPAMENTO
  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada)sql";

// The block ends with its own COMMIT, which is why the caller runs it inside a SaveScope.
const char *const IncluirDistribuicaoEntrada =
    R"sql(/*PRG #1757*/ CALL PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_ENTRADA(
    CAST(:p_id_tabela_rateio AS NUMERIC), CAST(:p_codigo_almoxarifado AS NUMERIC),
    CAST(:p_codigo_material AS NUMERIC), CAST(:p_sequencial_nota_entrada AS NUMERIC));
COMMIT)sql";

// Pairs each statement with its name. The list is kept by hand, so a new statement must be added
// here too; it is built on the first call and shared by later ones.
const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts = {
        {"Q_Objeto_Custo_Empenho", Q_Objeto_Custo_Empenho},
        {"InsereLinha", InsereLinha},
        {"ModificaLinha", ModificaLinha},
        {"ExcluiLinha", ExcluiLinha},
        {"Q_Total_Custo", Q_Total_Custo},
        {"Q_Viagem_Despesa", Q_Viagem_Despesa},
        {"LiberaViagemDespesa", LiberaViagemDespesa},
        {"Q_VerificaOrdemServicoIndustrial", Q_VerificaOrdemServicoIndustrial},
        {"SaldoOutrasLinhas", SaldoOutrasLinhas},
        {"InformarEquipamento", InformarEquipamento},
        {"IncluirDistribuicaoEntrada", IncluirDistribuicaoEntrada},
    };
    return texts;
}

} // namespace items::distribuicaosql

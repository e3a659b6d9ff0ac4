/*
 * Holds the two queries that decide what Post_Reclassificacao sends. Each text is a union of four
 * branches, and each branch compares :tipo with its own literal, so only the branch of the
 * requested kind can return rows and an unknown kind returns none. Both texts take the same two
 * parameters, and the header is read first: without a row there, the items are never queried. The
 * column aliases matter beyond the SQL, because rowToJson writes them, in lower case, as the keys
 * of the posted JSON.
 */
#include "reclassificacaosql.h"

namespace webhooks::reclassificacaosql {

// The first branch names the columns for the whole union, and ORDER BY relies on its aliases data
// and documento. The document number is the branch's prefix joined to the key, so key 30 gives
// "OP30", "NE30", "ROM30" or "EP30". The joins sit inside EXISTS so that many batches or parts do
// not multiply the header row. OP and EP read the same table, but only OP asks for operacao 'C'.
// FAT selects by sequencial_romaneio, so several orders sharing it give several rows; the caller
// sends only the first, the one with the earliest date.
const char *const TReclassificacao =
    R"sql(SELECT tp.codigo_empresa, tp.data_criacao data, 'OP' || tp.id_tabela_pcp documento
  FROM NORVA_PCP.TABELA_PCP tp
 WHERE :tipo = 'OP'
   AND tp.id_tabela_pcp = :id_reclassificacao
   AND tp.operacao = 'C'
   AND EXISTS (SELECT 1
                 FROM NORVA_PCP.ORDEM_PRODUCAO op
                 JOIN NORVA_PCP.ITEM_TABELA_PCP itp ON itp.id_ordem_producao = op.id_ordem_producao
                 JOIN NORVA_PCP.LOTE_ENTRADA le ON le.id_item_tabela_pcp = itp.id_item_tabela_pcp
                 JOIN NORVA_VEN.PRODUTO p ON p.sequencial_produto = le.sequencial_produto
                 JOIN NORVA_MAT.MATERIAL m ON m.codigo_material = p.codigo_material
                 JOIN NORVA_FIS.TIPO_ITEM_EFD tie ON tie.id_tipo_item_efd = m.id_tipo_item_efd
                WHERE op.id_tabela_pcp = tp.id_tabela_pcp)
UNION ALL
SELECT ne.codigo_empresa, ne.data_entrada, 'NE' || ne.sequencial_nota_entrada
  FROM NORVA_MAT.NOTA_ENTRADA ne
  JOIN NORVA_MAT.FORNECEDOR f ON f.codigo_fornecedor = ne.codigo_fornecedor
 WHERE :tipo = 'NF'
   AND ne.sequencial_nota_entrada = :id_reclassificacao
   AND EXISTS (SELECT 1
                 FROM NORVA_VEN.RECEPCAO_PRODUTO r
                 JOIN NORVA_VEN.ITEM_RECEPCAO_PRODUTO ir ON ir.id_recepcao_produto = r.id_recepcao_produto
                 JOIN NORVA_VEN.PRODUTO pr ON pr.sequencial_produto = ir.sequencial_produto
                 JOIN NORVA_VEN.COMPOSICAO c ON c.sequencial_produto = pr.sequencial_produto OR c.codigo_material = pr.codigo_material
                 JOIN NORVA_VEN.PRODUTO pc ON pc.sequencial_produto = c.sequencial_produto
                WHERE r.numero_nota_entrada = ne.nota_entrada
                  AND r.serie = ne.serie
                  AND r.id_entidade = f.id_entidade
                  AND pc.codigo_material IN (SELECT ie.codigo_material
                                               FROM NORVA_MAT.ITEM_ENTRADA ie
                                              WHERE ie.sequencial_nota_entrada = ne.sequencial_nota_entrada))
UNION ALL
SELECT pe.codigo_empresa, pe.data_emissao, 'ROM' || pe.sequencial_romaneio
  FROM NORVA_VEN.PEDIDO pe
 WHERE :tipo = 'FAT'
   AND pe.sequencial_romaneio = :id_reclassificacao
   AND EXISTS (SELECT 1
                 FROM NORVA_VEN.ITEM_PEDIDO ip
                 JOIN NORVA_MAT.CONTA_CORRENTE_ESTOQUE cc ON cc.sequencial_material = ip.sequencial_estoque
                 JOIN NORVA_VEN.ITEM_PEDIDO_LOTE ipl ON ipl.id_item_pedido = ip.id_item_pedido
                 JOIN NORVA_PCP.LOTE_ENTRADA le ON le.id_lote_entrada = ipl.id_lote_entrada
                 JOIN NORVA_VEN.PRODUTO p ON p.sequencial_produto = le.sequencial_produto
                 JOIN NORVA_MAT.MATERIAL m ON m.codigo_material = p.codigo_material
                 JOIN NORVA_FIS.TIPO_ITEM_EFD tie ON tie.id_tipo_item_efd = m.id_tipo_item_efd
                WHERE ip.sequencial_pedido = pe.sequencial_pedido)
UNION ALL
SELECT tp.codigo_empresa, tp.data_criacao, 'EP' || tp.id_tabela_pcp
  FROM NORVA_PCP.TABELA_PCP tp
 WHERE :tipo = 'EP'
   AND tp.id_tabela_pcp = :id_reclassificacao
   AND EXISTS (SELECT 1
                 FROM NORVA_PCP.ORDEM_PRODUCAO op
                 JOIN NORVA_PEC.PESAGEM_DESOSSA pd ON pd.id_ordem_producao = op.id_ordem_producao
                 JOIN NORVA_VEN.COMPOSICAO c ON c.sequencial_produto = pd.sequencial_produto
                WHERE op.id_tabela_pcp = tp.id_tabela_pcp)
 ORDER BY data, documento)sql";

// The outer filter drops rows whose origin equals the destination, and also those with a null
// origin, which the NF branch yields when no composed material of the note matches. If nothing
// survives, the caller reports missing items even though the header was found. The codes are cast
// to text, so they reach the JSON as strings, and one warehouse serves as both origin and
// destination. For NF, MAX reduces several matching compositions to one origin. Its quantity is
// the composition's total when romaneio_composicao is 1, otherwise 1 when
// apuracao_quantidade_expedida is zero or null, otherwise the received quantity with zero or null
// counted as 1: received 0 and 5 add up to 6.
const char *const TItemReclassificacao =
    R"sql(SELECT CAST(i.origem AS VARCHAR) codigo_produto_origem,
       i.codigo_almoxarifado codigo_almoxarifado_origem,
       ' ' id_endereco_origem,
       CAST(i.destino AS VARCHAR) codigo_produto_destino,
       i.codigo_almoxarifado codigo_almoxarifado_destino,
       ' ' id_endereco_destino,
       i.quantidade,
       i.peso
  FROM (/* OP: from the order's product to the batches' products */
        SELECT pop.codigo_material origem, plo.codigo_material destino, le.codigo_almoxarifado,
               COUNT(le.id_lote_entrada) quantidade, SUM(le.peso) peso
          FROM NORVA_PCP.TABELA_PCP tp
          JOIN NORVA_PCP.ORDEM_PRODUCAO op ON op.id_tabela_pcp = tp.id_tabela_pcp
          JOIN NORVA_VEN.PRODUTO pop ON pop.sequencial_produto = op.sequencial_produto
          JOIN NORVA_PCP.ITEM_TABELA_PCP itp ON itp.id_ordem_producao = op.id_ordem_producao
          JOIN NORVA_PCP.LOTE_ENTRADA le ON le.id_item_tabela_pcp = itp.id_item_tabela_pcp
          JOIN NORVA_VEN.PRODUTO plo ON plo.sequencial_produto = le.sequencial_produto
          JOIN NORVA_MAT.MATERIAL m ON m.codigo_material = plo.codigo_material
          JOIN NORVA_FIS.TIPO_ITEM_EFD tie ON tie.id_tipo_item_efd = m.id_tipo_item_efd
         WHERE :tipo = 'OP'
           AND tp.id_tabela_pcp = :id_reclassificacao
           AND tp.operacao = 'C'
         GROUP BY pop.codigo_material, plo.codigo_material, le.codigo_almoxarifado
        UNION ALL
        /* NF: from the composed material bought to the parts received */
        SELECT r.origem, r.destino, r.codigo_almoxarifado, SUM(r.quantidade), SUM(r.peso)
          FROM (SELECT (SELECT MAX(pc.codigo_material)
                          FROM NORVA_VEN.COMPOSICAO c
                          JOIN NORVA_VEN.PRODUTO pc ON pc.sequencial_produto = c.sequencial_produto
                         WHERE (c.sequencial_produto = pr.sequencial_produto OR c.codigo_material = pr.codigo_material)
                           AND pc.codigo_material IN (SELECT ie.codigo_material
                                                        FROM NORVA_MAT.ITEM_ENTRADA ie
                                                       WHERE ie.sequencial_nota_entrada = ne.sequencial_nota_entrada)) origem,
                       pr.codigo_material destino,
                       ir.codigo_almoxarifado,
                       CASE
                         WHEN pr.romaneio_composicao = 1 THEN
                          (SELECT SUM(c.quantidade) FROM NORVA_VEN.COMPOSICAO c WHERE c.sequencial_produto = pr.sequencial_produto)
                         WHEN NVL(pr.apuracao_quantidade_expedida, 0) = 0 THEN 1
                         ELSE NVL(NULLIF(ir.quantidade, 0), 1)
                       END quantidade,
                       ir.peso
                  FROM NORVA_MAT.NOTA_ENTRADA ne
                  JOIN NORVA_MAT.FORNECEDOR f ON f.codigo_fornecedor = ne.codigo_fornecedor
                  JOIN NORVA_VEN.RECEPCAO_PRODUTO rp ON rp.numero_nota_entrada = ne.nota_entrada
                                                    AND rp.serie = ne.serie
                                                    AND rp.id_entidade = f.id_entidade
                  JOIN NORVA_VEN.ITEM_RECEPCAO_PRODUTO ir ON ir.id_recepcao_produto = rp.id_recepcao_produto
                  JOIN NORVA_VEN.PRODUTO pr ON pr.sequencial_produto = ir.sequencial_produto
                 WHERE :tipo = 'NF'
                   AND ne.sequencial_nota_entrada = :id_reclassificacao) r
         GROUP BY r.origem, r.destino, r.codigo_almoxarifado
        UNION ALL
        /* FAT: from the batches shipped to the product of the items' stock accounts */
        SELECT pl.codigo_material, cc.codigo_material, le.codigo_almoxarifado,
               COUNT(ipl.id_item_pedido_lote), SUM(ipl.peso)
          FROM NORVA_VEN.PEDIDO pe
          JOIN NORVA_VEN.ITEM_PEDIDO ip ON ip.sequencial_pedido = pe.sequencial_pedido
          JOIN NORVA_MAT.CONTA_CORRENTE_ESTOQUE cc ON cc.sequencial_material = ip.sequencial_estoque
          JOIN NORVA_VEN.ITEM_PEDIDO_LOTE ipl ON ipl.id_item_pedido = ip.id_item_pedido
          JOIN NORVA_PCP.LOTE_ENTRADA le ON le.id_lote_entrada = ipl.id_lote_entrada
          JOIN NORVA_VEN.PRODUTO pl ON pl.sequencial_produto = le.sequencial_produto
          JOIN NORVA_MAT.MATERIAL m ON m.codigo_material = pl.codigo_material
          JOIN NORVA_FIS.TIPO_ITEM_EFD tie ON tie.id_tipo_item_efd = m.id_tipo_item_efd
         WHERE :tipo = 'FAT'
           AND pe.sequencial_romaneio = :id_reclassificacao
         GROUP BY pl.codigo_material, cc.codigo_material, le.codigo_almoxarifado
        UNION ALL
        /* EP: from the parts of the composed product deboned to the order's product */
        SELECT c.codigo_material, pop.codigo_material, cc.codigo_almoxarifado,
               COUNT(pd.id_pesagem_desossa), SUM(pd.peso)
          FROM NORVA_PCP.TABELA_PCP tp
          JOIN NORVA_PCP.ORDEM_PRODUCAO op ON op.id_tabela_pcp = tp.id_tabela_pcp
          JOIN NORVA_VEN.PRODUTO pop ON pop.sequencial_produto = op.sequencial_produto
          JOIN NORVA_PEC.PESAGEM_DESOSSA pd ON pd.id_ordem_producao = op.id_ordem_producao
          JOIN NORVA_VEN.COMPOSICAO c ON c.sequencial_produto = pd.sequencial_produto
          JOIN NORVA_MAT.MOVIMENTO_ESTOQUE me ON me.documento = op.id_ordem_producao
                                             AND me.id_pesagem_desossa = pd.id_pesagem_desossa
          JOIN NORVA_MAT.CONTA_CORRENTE_ESTOQUE cc ON cc.sequencial_material = me.sequencial_material
                                                  AND cc.codigo_material = c.codigo_material
         WHERE :tipo = 'EP'
           AND tp.id_tabela_pcp = :id_reclassificacao
           AND me.classificacao = 'R'
           AND me.operacao = 'S'
           AND me.quantidade_primaria > 0
           AND me.quantidade_secundaria > 0
         GROUP BY c.codigo_material, pop.codigo_material, cc.codigo_almoxarifado) i
 WHERE i.origem <> i.destino
 ORDER BY i.origem, i.destino)sql";

// Pairs each text with its constant's name so that code can walk through the queries without
// knowing them one by one. The webhook itself uses the constants directly, so a text left out of
// this list would still run there but would not be seen by a caller of this function. A new
// constant therefore has to be added here by hand.
const std::vector<header::sql::Text> &allTexts()
{
    // The list is built on the first call and kept until the program ends, so the returned
    // reference stays valid and later calls build nothing. Initialisation of a local static is
    // also guarded by the language when two threads make the first call together.
    static const std::vector<header::sql::Text> texts{
        {"TReclassificacao", TReclassificacao},
        {"TItemReclassificacao", TItemReclassificacao},
    };
    return texts;
}

} // namespace webhooks::reclassificacaosql

-- NORVA_MAT.PKG_NOTA_ENTRADA, the parts the browse calls: the session's supply mode and the
-- cancellation of a document.
CREATE SCHEMA IF NOT EXISTS pkg_nota_entrada;

CREATE OR REPLACE PROCEDURE pkg_nota_entrada.set_nota_suprimento(p_ativo numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('norva.nota_suprimento', CAST(p_ativo AS text), false);
END
$$;

CREATE OR REPLACE FUNCTION pkg_nota_entrada.get_nota_suprimento() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(CAST(nullif(current_setting('norva.nota_suprimento', true), '') AS numeric), 0)
$$;

-- Cancels an incoming document: situation "C", keeping the previous letter.
CREATE OR REPLACE PROCEDURE pkg_nota_entrada.cancela_nota_suprimentos(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE norva_mat.nota_entrada
       SET situacao_anterior = situacao, situacao = 'C'
     WHERE sequencial_nota_entrada = p_sequencial_nota;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Nota de entrada % não encontrada.', p_sequencial_nota;
    END IF;
END
$$;

-- 2 for a document norva.nota_referenciada_pacote lists, 1 when the document references other
-- documents, else 0.
CREATE OR REPLACE FUNCTION pkg_nota_entrada.verificanotareferenciada(p_sequencial_nota numeric)
RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_nota_entrada.verificanotareferenciada',
                                   CAST(p_sequencial_nota AS varchar));
    IF EXISTS (SELECT 1 FROM norva.nota_referenciada_pacote
                WHERE sequencial_nota_entrada = p_sequencial_nota) THEN
        RETURN 2;
    END IF;
    RETURN CASE WHEN EXISTS (SELECT 1 FROM norva_mat.nota_entrada_documentos
                              WHERE sequencial_nota_entrada = p_sequencial_nota) THEN 1 ELSE 0 END;
END
$$;

-- Validates a document: replaces its pending divergence rows by what the rules find now (the
-- company's rules of norva.validacao_regra_pacote among them), plus the rows
-- norva.validacao_nota_pacote lists for it (tests). A row resolved in the console (SITUACAO
-- "R") is kept, and the same finding is not recorded again beside it. A second session validating
-- the same document waits for the first one's transaction. Commits nothing.
CREATE OR REPLACE PROCEDURE pkg_nota_entrada.validar_nota(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
DECLARE
    r norva_mat.nota_entrada;
BEGIN
    PERFORM norva.registra_chamada('pkg_nota_entrada.validar_nota', CAST(p_sequencial_nota AS varchar));
    -- the document's row lock keeps two validations of one document from doubling its rows
    SELECT * INTO r FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = p_sequencial_nota
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Nota de entrada % não encontrada.', p_sequencial_nota;
    END IF;
    DELETE FROM norva_mat.nota_entrada_divergencia
     WHERE sequencial_nota_entrada = p_sequencial_nota AND coalesce(situacao, 'P') <> 'R';

    INSERT INTO norva_mat.nota_entrada_divergencia
           (id_nota_entrada_divergencia, sequencial_nota_entrada, descricao, valor_a, valor_b, tipo,
            tipo_divergencia, situacao, como_resolver)
    SELECT nextval('norva_mat.sq_nota_entrada_divergencia'), p_sequencial_nota, d.descricao,
           d.valor_a, d.valor_b, d.tipo, d.tipo_divergencia, d.situacao, d.como_resolver
      FROM (SELECT 'Data de emissão não informada.' descricao, NULL valor_a, NULL valor_b,
                   'O' tipo, NULL tipo_divergencia, 'P' situacao,
                   'Informe a data de emissão da nota.' como_resolver, 1 ordem
             WHERE r.data_emissao IS NULL
            UNION ALL
            SELECT 'Data de emissão maior que a data de entrada.',
                   to_char(r.data_emissao, 'DD/MM/YYYY'), to_char(r.data_entrada, 'DD/MM/YYYY'),
                   'O', NULL, 'P', 'Corrija a data de emissão ou a data de entrada da nota.', 2
             WHERE r.data_emissao > r.data_entrada
            UNION ALL
            SELECT 'Nota sem itens.', NULL, NULL, 'O', NULL, 'P', 'Inclua os itens da nota.', 3
             WHERE EXISTS (SELECT 1 FROM norva.validacao_regra_pacote g
                            WHERE g.codigo_empresa = r.codigo_empresa AND g.regra = 'SEM_ITENS')
               AND NOT EXISTS (SELECT 1 FROM norva_mat.item_entrada i
                                WHERE i.sequencial_nota_entrada = p_sequencial_nota)
            UNION ALL
            SELECT 'Total dos produtos difere da soma dos itens.',
                   to_char(coalesce(r.total_produtos, 0), 'FM999999999990.00'),
                   to_char(t.soma, 'FM999999999990.00'), 'O', NULL, 'P',
                   'Corrija o total dos produtos ou os valores dos itens.', 4
              FROM (SELECT sum(coalesce(i.valor_mercadoria, 0)) soma FROM norva_mat.item_entrada i
                     WHERE i.sequencial_nota_entrada = p_sequencial_nota) t
             WHERE t.soma IS NOT NULL AND t.soma <> coalesce(r.total_produtos, 0)
               AND EXISTS (SELECT 1 FROM norva.validacao_regra_pacote g
                            WHERE g.codigo_empresa = r.codigo_empresa AND g.regra = 'TOTAL_ITENS')
            UNION ALL
            SELECT v.descricao, v.valor_a, v.valor_b, v.tipo, v.tipo_divergencia, v.situacao,
                   v.como_resolver, 5
              FROM norva.validacao_nota_pacote v
             WHERE v.sequencial_nota_entrada = p_sequencial_nota) d
     WHERE NOT EXISTS (SELECT 1 FROM norva_mat.nota_entrada_divergencia k
                        WHERE k.sequencial_nota_entrada = p_sequencial_nota
                          AND k.situacao = 'R' AND k.tipo = d.tipo AND k.descricao = d.descricao)
     ORDER BY d.ordem, d.descricao;
END
$$;

-- What each source brought of each material of a document, in pieces and weight (a material
-- counted in "KG" has its quantity as weight): NOTA the document's items, RECEPCAO the physical
-- reception of its number and series and the lots that came back on its return occurrence reports
-- (without either, the items' conferred quantities; an item not counted counts as received in
-- full), REFATURAMENTO the orders those reports re-invoiced without the goods coming back,
-- COMPLEMENTO the items of the closed complement documents of its supplier that name it,
-- DEVOLUCAO the items of the issued return notes of the document, AJUSTE_E and AJUSTE_S its stock
-- adjustments. A report excluded ("R") brings nothing.
CREATE OR REPLACE FUNCTION pkg_nota_entrada.movimentos_recepcao(p_sequencial_nota numeric)
RETURNS TABLE (codigo_material numeric, origem varchar, quantidade numeric, peso numeric)
LANGUAGE sql STABLE AS $$
    WITH recepcao AS (
        SELECT p.codigo_material, ir.quantidade, ir.peso
          FROM norva_mat.nota_entrada n
          JOIN norva_ven.recepcao_produto r
            ON r.numero_nota_entrada = n.nota_entrada AND r.serie = n.serie
           AND r.codigo_empresa = n.codigo_empresa AND r.tipo_documento = 'N'
          JOIN norva_ven.entidade e
            ON e.id_entidade = r.id_entidade AND e.codigo_entidade = n.codigo_fornecedor
          JOIN norva_ven.item_recepcao_produto ir ON ir.id_recepcao_produto = r.id_recepcao_produto
          JOIN norva_ven.produto p ON p.sequencial_produto = ir.sequencial_produto
         WHERE n.sequencial_nota_entrada = p_sequencial_nota),
    boletins AS (
        SELECT b.id_boletim_ocorrencia_dev
          FROM norva_ven.boletim_ocorrencia_dev b
         WHERE b.sequencial_nota_entrada = p_sequencial_nota AND coalesce(b.operacao, ' ') <> 'R'),
    lotes AS (
        SELECT p.codigo_material, il.quantidade, il.peso
          FROM boletins b
          JOIN norva_ven.lote_devolucao l ON l.id_boletim_ocorrencia_dev = b.id_boletim_ocorrencia_dev
          JOIN norva_ven.item_lote_devolucao il ON il.id_lote_devolucao = l.id_lote_devolucao
          JOIN norva_ven.boletim_ocorrencia_dev_item bi
            ON bi.id_boletim_ocorrencia_dev_item = il.id_boletim_ocorrencia_dev_item
          JOIN norva_ven.produto p ON p.sequencial_produto = bi.sequencial_produto),
    itens AS (
        SELECT i.codigo_material, i.quantidade, i.quantidade_und,
               coalesce(i.quantidade_conferida, i.quantidade) conferida,
               upper(coalesce(i.codigo_unidade_medida, m.codigo_unidade_medida, '')) = 'KG' kg
          FROM norva_mat.item_entrada i
          LEFT JOIN norva_mat.material m ON m.codigo_material = i.codigo_material
         WHERE i.sequencial_nota_entrada = p_sequencial_nota),
    complementos AS (
        SELECT i.codigo_material, i.quantidade, i.quantidade_und,
               upper(coalesce(i.codigo_unidade_medida, m.codigo_unidade_medida, '')) = 'KG' kg
          FROM norva_mat.nota_entrada n
          JOIN norva_mat.nota_entrada c
            ON c.nota_complemento = n.nota_entrada AND c.serie_complemento = n.serie
           AND c.codigo_empresa = n.codigo_empresa AND c.codigo_fornecedor = n.codigo_fornecedor
           AND c.situacao = 'F' AND c.sequencial_nota_entrada <> n.sequencial_nota_entrada
          JOIN norva_mat.item_entrada i ON i.sequencial_nota_entrada = c.sequencial_nota_entrada
          LEFT JOIN norva_mat.material m ON m.codigo_material = i.codigo_material
         WHERE n.sequencial_nota_entrada = p_sequencial_nota)
    SELECT codigo_material, CAST('NOTA' AS varchar),
           CASE WHEN kg THEN coalesce(quantidade_und, 0) ELSE coalesce(quantidade, 0) END,
           CASE WHEN kg THEN coalesce(quantidade, 0) ELSE 0 END
      FROM itens
    UNION ALL
    SELECT codigo_material, 'RECEPCAO', coalesce(quantidade, 0), coalesce(peso, 0) FROM recepcao
    UNION ALL
    SELECT codigo_material, 'RECEPCAO', coalesce(quantidade, 0), coalesce(peso, 0) FROM lotes
    UNION ALL
    SELECT codigo_material, 'RECEPCAO',
           CASE WHEN kg THEN coalesce(quantidade_und, 0) ELSE coalesce(conferida, 0) END,
           CASE WHEN kg THEN coalesce(conferida, 0) ELSE 0 END
      FROM itens WHERE NOT EXISTS (SELECT 1 FROM recepcao) AND NOT EXISTS (SELECT 1 FROM lotes)
    UNION ALL
    -- an order or a return note named twice still counts once
    SELECT p.codigo_material, 'REFATURAMENTO', coalesce(ip.quantidade, 0), coalesce(ip.peso, 0)
      FROM (SELECT DISTINCT r.sequencial_pedido
              FROM boletins b
              JOIN norva_ven.boletim_pedido_refaturado r
                ON r.id_boletim_ocorrencia_dev = b.id_boletim_ocorrencia_dev
             WHERE r.refaturamento = 1 AND coalesce(r.recepcao_fisica, 0) = 0) r
      JOIN norva_ven.item_pedido ip ON ip.sequencial_pedido = r.sequencial_pedido
      JOIN norva_ven.produto p ON p.sequencial_produto = ip.sequencial_produto
    UNION ALL
    SELECT d.codigo_material, 'DEVOLUCAO', coalesce(d.quantidade, 0), coalesce(d.peso, 0)
      FROM (SELECT DISTINCT nd.id_nota_devolucao
              FROM norva_mat.entrada_nota_devolucao e
              JOIN norva_mat.nota_devolucao nd ON nd.id_nota_devolucao = e.id_nota_devolucao
              JOIN norva_mat.nota_saida ns
                ON ns.sequencial_nota_saida = nd.sequencial_nota_saida AND ns.situacao = 'I'
             WHERE e.sequencial_nota_entrada = p_sequencial_nota) nd
      JOIN norva_mat.item_nota_devolucao d ON d.id_nota_devolucao = nd.id_nota_devolucao
    UNION ALL
    SELECT codigo_material, 'COMPLEMENTO',
           CASE WHEN kg THEN coalesce(quantidade_und, 0) ELSE coalesce(quantidade, 0) END,
           CASE WHEN kg THEN coalesce(quantidade, 0) ELSE 0 END
      FROM complementos
    UNION ALL
    SELECT a.codigo_material, CAST('AJUSTE_' || a.operacao AS varchar),
           CASE WHEN upper(coalesce(m.codigo_unidade_medida, '')) = 'KG' THEN 0 ELSE coalesce(a.quantidade, 0) END,
           CASE WHEN upper(coalesce(m.codigo_unidade_medida, '')) = 'KG' THEN coalesce(a.quantidade, 0) ELSE 0 END
      FROM norva_mat.conta_corrente_estoque_ajuste a
      LEFT JOIN norva_mat.material m ON m.codigo_material = a.codigo_material
     WHERE a.sequencial_nota_entrada = p_sequencial_nota AND a.operacao IN ('E', 'S')
$$;

-- The physical reception of a document per material, in the bands of the conference grid: what
-- the document and its complements invoiced against what was received, re-invoiced and returned,
-- the entry adjustments taken off and the exit ones added; DIFERENCA_* is that accounted for less
-- invoiced. DIFERENCA_AJUSTE_MANUAL is that difference in the material's own unit, unsigned
-- (weight for "KG", else pieces). A component of a composed item of the document that is not an
-- item itself is shown under its product instead. The returned lots count as received, so the
-- shipped band (QUANTIDADE_SAIDA, PESO_SAIDA) stays 0; no table keeps a reception tolerance, so
-- TOLERANCIA is 0.
DROP FUNCTION IF EXISTS pkg_nota_entrada.ppl_divergencia_nota(numeric);
CREATE FUNCTION pkg_nota_entrada.ppl_divergencia_nota(p_sequencial_nota numeric)
RETURNS TABLE (sequencial_nota_entrada numeric, codigo_material numeric, descricao varchar,
               codigo_unidade_medida varchar, und varchar, tolerancia numeric,
               quantidade_nota numeric, quantidade_recepcao numeric,
               qtde_nota numeric, peso_nota numeric, qtde_recepcao numeric, peso_recepcao numeric,
               qtde_refaturamento numeric, peso_refaturamento numeric,
               ajuste_entrada_pc numeric, ajuste_entrada numeric,
               ajuste_saida_pc numeric, ajuste_saida numeric,
               quantidade_saida numeric, peso_saida numeric,
               qtde_nf_complemento numeric, peso_nf_complemento numeric,
               qtde_nf_devolucao numeric, peso_nf_devolucao numeric,
               diferenca_qtde numeric, diferenca_peso numeric,
               diferenca_ajuste_manual numeric, como_resolver varchar)
LANGUAGE sql STABLE AS $$
    WITH mov AS (SELECT * FROM pkg_nota_entrada.movimentos_recepcao(p_sequencial_nota)),
    itens AS (
        SELECT i.codigo_material, max(i.codigo_unidade_medida) und, sum(coalesce(i.quantidade, 0)) quantidade,
               sum(coalesce(i.quantidade_conferida, i.quantidade, 0)) conferida
          FROM norva_mat.item_entrada i
         WHERE i.sequencial_nota_entrada = p_sequencial_nota
         GROUP BY i.codigo_material),
    componentes AS (
        SELECT DISTINCT c.codigo_material
          FROM itens i
          JOIN norva_ven.produto p ON p.codigo_material = i.codigo_material
          JOIN norva_ven.composicao c ON c.sequencial_produto = p.sequencial_produto
         WHERE NOT EXISTS (SELECT 1 FROM itens k WHERE k.codigo_material = c.codigo_material)),
    somas AS (
        SELECT codigo_material,
               sum(CASE WHEN origem = 'NOTA' THEN quantidade ELSE 0 END) qn,
               sum(CASE WHEN origem = 'NOTA' THEN peso ELSE 0 END) pn,
               sum(CASE WHEN origem = 'RECEPCAO' THEN quantidade ELSE 0 END) qr,
               sum(CASE WHEN origem = 'RECEPCAO' THEN peso ELSE 0 END) pr,
               sum(CASE WHEN origem = 'REFATURAMENTO' THEN quantidade ELSE 0 END) qf,
               sum(CASE WHEN origem = 'REFATURAMENTO' THEN peso ELSE 0 END) pf,
               sum(CASE WHEN origem = 'DEVOLUCAO' THEN quantidade ELSE 0 END) qd,
               sum(CASE WHEN origem = 'DEVOLUCAO' THEN peso ELSE 0 END) pd,
               sum(CASE WHEN origem = 'COMPLEMENTO' THEN quantidade ELSE 0 END) qc,
               sum(CASE WHEN origem = 'COMPLEMENTO' THEN peso ELSE 0 END) pc,
               sum(CASE WHEN origem = 'AJUSTE_E' THEN quantidade ELSE 0 END) qe,
               sum(CASE WHEN origem = 'AJUSTE_E' THEN peso ELSE 0 END) pe,
               sum(CASE WHEN origem = 'AJUSTE_S' THEN quantidade ELSE 0 END) qs,
               sum(CASE WHEN origem = 'AJUSTE_S' THEN peso ELSE 0 END) ps
          FROM mov
         WHERE codigo_material NOT IN (SELECT codigo_material FROM componentes)
         GROUP BY codigo_material),
    linhas AS (
        SELECT s.*, CAST(coalesce(i.und, m.codigo_unidade_medida) AS varchar) und,
               CAST(coalesce(m.descricao, m.nome) AS varchar) descricao,
               coalesce(i.quantidade, 0) quantidade, coalesce(i.conferida, 0) conferida,
               s.qr + s.qf + s.qd - s.qn - s.qc - s.qe + s.qs dq,
               s.pr + s.pf + s.pd - s.pn - s.pc - s.pe + s.ps dp
          FROM somas s
          LEFT JOIN itens i ON i.codigo_material = s.codigo_material
          LEFT JOIN norva_mat.material m ON m.codigo_material = s.codigo_material)
    SELECT p_sequencial_nota, l.codigo_material, l.descricao, l.und, l.und, CAST(0 AS numeric),
           l.quantidade, l.conferida, l.qn, l.pn, l.qr, l.pr, l.qf, l.pf,
           l.qe, l.pe, l.qs, l.ps, CAST(0 AS numeric), CAST(0 AS numeric), l.qc, l.pc,
           l.qd, l.pd, l.dq, l.dp,
           abs(CASE WHEN upper(coalesce(l.und, '')) = 'KG' THEN l.dp ELSE l.dq END),
           CAST(CASE WHEN (CASE WHEN upper(coalesce(l.und, '')) = 'KG' THEN l.dp ELSE l.dq END) <> 0
                     THEN 'Confira a quantidade recebida ou ajuste a entrada.' END AS varchar)
      FROM linhas l
     ORDER BY l.codigo_material
$$;

-- Settles the purchase orders a document delivers (NORVA_MAT.ORDEM_COMPRA_ENTREGUE): each order
-- item's received quantity becomes what the documents delivering that order, not cancelled,
-- carry of its material. Computed from the deliveries, so a second call changes nothing. Logs
-- its call; commits nothing.
CREATE OR REPLACE PROCEDURE pkg_nota_entrada.atualizaordemcompra(p_sequencial_nota_entrada numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_nota_entrada.atualizaordemcompra',
                                   CAST(p_sequencial_nota_entrada AS varchar));
    UPDATE norva_mat.item_compra ic
       SET quantidade_recebida =
           (SELECT coalesce(sum(ie.quantidade), 0)
              FROM norva_mat.ordem_compra_entregue e
              JOIN norva_mat.nota_entrada n ON n.sequencial_nota_entrada = e.sequencial_nota_entrada
              JOIN norva_mat.item_entrada ie ON ie.sequencial_nota_entrada = e.sequencial_nota_entrada
             WHERE e.ano_ordem_compra = ic.ano_ordem_compra
               AND e.numero_ordem_compra = ic.numero_ordem_compra
               AND ie.codigo_material = ic.codigo_material
               AND coalesce(n.situacao, 'A') <> 'C')
     WHERE (ic.ano_ordem_compra, ic.numero_ordem_compra) IN
           (SELECT ano_ordem_compra, numero_ordem_compra
              FROM norva_mat.ordem_compra_entregue
             WHERE sequencial_nota_entrada = p_sequencial_nota_entrada);
END
$$;

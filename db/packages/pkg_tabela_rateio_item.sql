-- NORVA_GER.PKG_TABELA_RATEIO_ITEM, stand-in: a payable title's distribution from a distribution
-- table. Commits nothing; every call is logged (norva.registra_chamada).
CREATE SCHEMA IF NOT EXISTS pkg_tabela_rateio_item;

-- The table's items with a percentage, in item order: commitments, cost objects and percentages.
-- A table without them (or unknown) raises "Tabela de rateio N não encontrada ou sem itens.".
CREATE OR REPLACE FUNCTION pkg_tabela_rateio_item.itens(
    p_id_tabela_rateio numeric, OUT empenhos numeric[], OUT objetos numeric[],
    OUT percentuais numeric[])
LANGUAGE plpgsql STABLE AS $$
BEGIN
    SELECT array_agg(i.codigo_empenho ORDER BY i.id_tabela_rateio_item),
           array_agg(i.codigo_objeto_custo ORDER BY i.id_tabela_rateio_item),
           array_agg(i.percentual ORDER BY i.id_tabela_rateio_item)
      INTO empenhos, objetos, percentuais
      FROM norva_ger.tabela_rateio_item i
     WHERE i.id_tabela_rateio = p_id_tabela_rateio AND i.percentual <> 0;
    IF percentuais IS NULL THEN
        RAISE EXCEPTION 'Tabela de rateio % não encontrada ou sem itens.', p_id_tabela_rateio;
    END IF;
END
$$;

-- INCLUIR_CUSTO_TITULO_PAGAR: the title's rows replaced by one row of origin "T" per item of the
-- table (in item order), its commitment and cost object with its share of the title's stored VALOR
-- in proportion to the item's PERCENTUAL (percentages that do not add up to 100 still share the
-- whole value), the last row taking the cent rest (norva_fin.reparte_custo_titulo_pagar). A table
-- without items (or unknown) changes nothing and raises "Tabela de rateio N não encontrada ou sem
-- itens."; an unknown title raises "Título a pagar N não encontrado.".
CREATE OR REPLACE PROCEDURE pkg_tabela_rateio_item.incluir_custo_titulo_pagar(
    p_id_tabela_rateio numeric, p_sequencial_titulo_pagar numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_empenhos    numeric[];
    v_objetos     numeric[];
    v_percentuais numeric[];
BEGIN
    PERFORM norva.registra_chamada('pkg_tabela_rateio_item.incluir_custo_titulo_pagar',
                                   concat_ws(', ', p_id_tabela_rateio, p_sequencial_titulo_pagar));
    SELECT t.empenhos, t.objetos, t.percentuais INTO v_empenhos, v_objetos, v_percentuais
      FROM pkg_tabela_rateio_item.itens(p_id_tabela_rateio) t;
    CALL norva_fin.reparte_custo_titulo_pagar(p_sequencial_titulo_pagar, 'T', v_empenhos, v_objetos,
                                              v_percentuais);
END
$$;

-- INCLUIR_NOTA_ENTRADA_CUSTO: the document's financial distribution from a distribution table:
-- the rows an earlier table left (origin "T") replaced by one row per item of the table (in item
-- order), its commitment and cost object with its share of the document's VALOR_TOTAL in
-- proportion to the item's PERCENTUAL (norva_fin.partes_proporcionais: the last row takes the cent
-- rest); rows of other origins stay. A table without items (or unknown) changes nothing and raises
-- "Tabela de rateio N não encontrada ou sem itens."; an unknown document raises "Nota de entrada N
-- não encontrada.".
CREATE OR REPLACE PROCEDURE pkg_tabela_rateio_item.incluir_nota_entrada_custo(
    p_id_tabela_rateio numeric, p_sequencial_nota_entrada numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_empenhos    numeric[];
    v_objetos     numeric[];
    v_percentuais numeric[];
    v_valor       numeric;
BEGIN
    PERFORM norva.registra_chamada('pkg_tabela_rateio_item.incluir_nota_entrada_custo',
                                   concat_ws(', ', p_id_tabela_rateio, p_sequencial_nota_entrada));
    SELECT t.empenhos, t.objetos, t.percentuais INTO v_empenhos, v_objetos, v_percentuais
      FROM pkg_tabela_rateio_item.itens(p_id_tabela_rateio) t;
    SELECT n.valor_total INTO v_valor FROM norva_mat.nota_entrada n
     WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Nota de entrada % não encontrada.', p_sequencial_nota_entrada;
    END IF;
    DELETE FROM norva_mat.nota_entrada_custo c
     WHERE c.sequencial_nota_entrada = p_sequencial_nota_entrada AND c.origem = 'T';
    INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada,
                                              codigo_empenho, codigo_objeto_custo, valor, origem)
    SELECT nextval('norva_mat.sq_nota_entrada_custo'), p_sequencial_nota_entrada, l.empenho,
           l.objeto, l.parte, 'T'
      FROM unnest(v_empenhos, v_objetos, norva_fin.partes_proporcionais(v_valor, v_percentuais))
           WITH ORDINALITY l(empenho, objeto, parte, ordem)
     ORDER BY l.ordem;
END
$$;

-- INCLUIR_DISTRIBUICAO_ENTRADA: an incoming item's distribution lines from a distribution table:
-- one line per item of the table (in item order) for the document, material and warehouse given,
-- its commitment and cost object with its share of the item's base (value, accessory expenses and
-- freight, less its share of a document discount when no item carries one) in proportion to the
-- item's PERCENTUAL, the last line taking the cent rest (norva_fin.partes_proporcionais). Lines
-- already there stay. A table without items (or unknown) writes nothing and raises "Tabela de
-- rateio N não encontrada ou sem itens."; no such item raises "Item de entrada não encontrado.".
-- Commits nothing.
CREATE OR REPLACE PROCEDURE pkg_tabela_rateio_item.incluir_distribuicao_entrada(
    p_id_tabela_rateio numeric, p_codigo_almoxarifado numeric, p_codigo_material numeric,
    p_sequencial_nota_entrada numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_empenhos    numeric[];
    v_objetos     numeric[];
    v_percentuais numeric[];
    v_base        numeric;
BEGIN
    PERFORM norva.registra_chamada('pkg_tabela_rateio_item.incluir_distribuicao_entrada',
                                   concat_ws(', ', p_id_tabela_rateio, p_codigo_almoxarifado,
                                             p_codigo_material, p_sequencial_nota_entrada));
    SELECT t.empenhos, t.objetos, t.percentuais INTO v_empenhos, v_objetos, v_percentuais
      FROM pkg_tabela_rateio_item.itens(p_id_tabela_rateio) t;
    SELECT round(i.valor_total + coalesce(i.despesas_acessorias, 0) + coalesce(i.valor_frete, 0)
                 - CASE WHEN d.descontos_itens > 0 OR coalesce(n.total_produtos, 0)
                                 + coalesce(n.valor_servico, 0) = 0
                                 OR coalesce(n.descontos, 0) = 0 THEN 0
                        ELSE round(n.descontos * (i.valor_mercadoria * 100
                                   / (n.total_produtos + coalesce(n.valor_servico, 0))) / 100, 2)
                   END, 2)
      INTO v_base
      FROM norva_mat.item_entrada i
      JOIN norva_mat.nota_entrada n ON n.sequencial_nota_entrada = i.sequencial_nota_entrada
      CROSS JOIN LATERAL (SELECT coalesce(sum(o.valor_desconto_item), 0) descontos_itens
                            FROM norva_mat.item_entrada o
                           WHERE o.sequencial_nota_entrada = i.sequencial_nota_entrada) d
     WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada
       AND i.codigo_material = p_codigo_material
       AND i.codigo_almoxarifado = p_codigo_almoxarifado
     ORDER BY i.sequencial_item_entrada
     LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Item de entrada não encontrado.';
    END IF;
    INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada,
                sequencial_nota_entrada, codigo_material, codigo_almoxarifado, codigo_empenho,
                codigo_objeto_custo, valor)
    SELECT nextval('norva_mat.sq_objeto_custo_item_entrada'), p_sequencial_nota_entrada,
           p_codigo_material, p_codigo_almoxarifado, l.empenho, l.objeto, l.parte
      FROM unnest(v_empenhos, v_objetos, norva_fin.partes_proporcionais(v_base, v_percentuais))
           WITH ORDINALITY l(empenho, objeto, parte, ordem)
     ORDER BY l.ordem;
END
$$;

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

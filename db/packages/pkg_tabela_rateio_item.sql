-- NORVA_GER.PKG_TABELA_RATEIO_ITEM, stand-in: a payable title's distribution from a distribution
-- table. Commits nothing; every call is logged (norva.registra_chamada).
CREATE SCHEMA IF NOT EXISTS pkg_tabela_rateio_item;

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
    SELECT array_agg(i.codigo_empenho ORDER BY i.id_tabela_rateio_item),
           array_agg(i.codigo_objeto_custo ORDER BY i.id_tabela_rateio_item),
           array_agg(i.percentual ORDER BY i.id_tabela_rateio_item)
      INTO v_empenhos, v_objetos, v_percentuais
      FROM norva_ger.tabela_rateio_item i
     WHERE i.id_tabela_rateio = p_id_tabela_rateio AND i.percentual <> 0;
    IF v_percentuais IS NULL THEN
        RAISE EXCEPTION 'Tabela de rateio % não encontrada ou sem itens.', p_id_tabela_rateio;
    END IF;
    CALL norva_fin.reparte_custo_titulo_pagar(p_sequencial_titulo_pagar, 'T', v_empenhos, v_objetos,
                                              v_percentuais);
END
$$;

-- NORVA_MAT.PKG_NOTA_ENTRADA_CUSTO, stand-in: the freight cost of a document (the call is logged;
-- the distribution is the suite's and is left as it is) and the distribution of a document's
-- payable title. Commits nothing; every call is logged (norva.registra_chamada).
CREATE SCHEMA IF NOT EXISTS pkg_nota_entrada_custo;

CREATE OR REPLACE PROCEDURE pkg_nota_entrada_custo.gera_custo_nota_frete(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_nota_entrada_custo.gera_custo_nota_frete',
                                   CAST(p_sequencial_nota AS varchar));
END
$$;

-- GERA_CUSTO_TITULO_PAGAR: the title's distribution rebuilt from the document's cost lines
-- (NORVA_MAT.NOTA_ENTRADA_CUSTO, lines of value 0 left out): the title's rows are deleted and one
-- row of origin "A" per line is written, the line's commitment and cost object with its share of
-- the title's stored VALOR in proportion to the line's value, the last row taking the cent rest
-- (norva_fin.reparte_custo_titulo_pagar). A document without cost lines leaves the title without
-- rows. The due date only goes into the log.
CREATE OR REPLACE PROCEDURE pkg_nota_entrada_custo.gera_custo_titulo_pagar(
    p_sequencial_nota numeric, p_sequencial_titulo_pagar numeric, p_data_vencimento timestamp DEFAULT NULL)
LANGUAGE plpgsql AS $$
DECLARE
    v_empenhos numeric[];
    v_objetos  numeric[];
    v_valores  numeric[];
BEGIN
    PERFORM norva.registra_chamada('pkg_nota_entrada_custo.gera_custo_titulo_pagar',
                                   concat_ws(', ', p_sequencial_nota, p_sequencial_titulo_pagar,
                                             to_char(p_data_vencimento, 'DD/MM/YYYY')));
    SELECT array_agg(n.codigo_empenho ORDER BY n.id_nota_entrada_custo),
           array_agg(n.codigo_objeto_custo ORDER BY n.id_nota_entrada_custo),
           array_agg(n.valor ORDER BY n.id_nota_entrada_custo)
      INTO v_empenhos, v_objetos, v_valores
      FROM norva_mat.nota_entrada_custo n
     WHERE n.sequencial_nota_entrada = p_sequencial_nota AND coalesce(n.valor, 0) <> 0;
    CALL norva_fin.reparte_custo_titulo_pagar(p_sequencial_titulo_pagar, 'A', v_empenhos, v_objetos, v_valores);
END
$$;

-- NORVA_MAT.PKG_ITEM_ENTRADA_BEM_CIAP, stand-in: the CIAP instalments of an item's asset credit.
CREATE SCHEMA IF NOT EXISTS pkg_item_entrada_bem_ciap;

-- GERAR_PARCELA_ITEM_ENTRADA: the item's instalments replaced by p_numero_parcelas rows numbered
-- 1 to n, each of p_valor_parcela at four decimals (the credit / n when it is 0 or empty), the
-- last taking what is left of the credit, so that they add up to it. Commits nothing: the
-- caller's block does.
CREATE OR REPLACE PROCEDURE pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada(
    p_sequencial_item_entrada numeric, p_numero_parcelas numeric, p_valor_credito numeric,
    p_valor_parcela numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_parcela numeric;
BEGIN
    PERFORM norva.registra_chamada('pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada',
                                   concat_ws(', ', p_sequencial_item_entrada, p_numero_parcelas,
                                             p_valor_credito, p_valor_parcela));
    IF p_numero_parcelas IS NULL OR p_numero_parcelas < 1 OR p_numero_parcelas > 48
       OR p_numero_parcelas <> trunc(p_numero_parcelas) THEN
        RAISE EXCEPTION 'Número de parcelas do CIAP inválido: %', p_numero_parcelas;
    END IF;
    v_parcela := round(CASE WHEN coalesce(p_valor_parcela, 0) = 0
                            THEN coalesce(p_valor_credito, 0) / p_numero_parcelas
                            ELSE p_valor_parcela END, 4);
    DELETE FROM norva_mat.item_entrada_bem_ciap
     WHERE sequencial_item_entrada = p_sequencial_item_entrada;
    INSERT INTO norva_mat.item_entrada_bem_ciap (id_item_entrada_bem_ciap, sequencial_item_entrada,
                                                 numero_parcela, valor)
    SELECT nextval('norva_mat.sq_item_entrada_bem_ciap'), p_sequencial_item_entrada, n,
           CASE WHEN n < p_numero_parcelas THEN v_parcela
                ELSE round(coalesce(p_valor_credito, 0), 4) - v_parcela * (p_numero_parcelas - 1)
           END
      FROM generate_series(1, p_numero_parcelas::integer) n
     ORDER BY n;
END
$$;

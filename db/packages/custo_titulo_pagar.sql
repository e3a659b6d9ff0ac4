-- The distribution rows of a payable title (NORVA_FIN.CUSTO_TITULO_PAGAR) as the stand-ins of the
-- suite's packages rebuild them.

-- The shares of a value in proportion to weights, in cents, the last share taking what the
-- rounding of the others left, so the shares always add up to the value. No weights, or weights
-- adding up to 0, give no shares.
CREATE OR REPLACE FUNCTION norva_fin.partes_proporcionais(p_valor numeric, p_pesos numeric[])
RETURNS numeric[]
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v_total  numeric := (SELECT sum(x) FROM unnest(p_pesos) x);
    v_partes numeric[] := CAST('{}' AS numeric[]);
    v_soma   numeric := 0;
    v_parte  numeric;
BEGIN
    IF v_total IS NULL OR v_total = 0 THEN
        RETURN v_partes;
    END IF;
    FOR i IN 1 .. array_length(p_pesos, 1) - 1 LOOP
        v_parte := round(coalesce(p_valor, 0) * coalesce(p_pesos[i], 0) / v_total, 2);
        v_partes := v_partes || v_parte;
        v_soma := v_soma + v_parte;
    END LOOP;
    RETURN v_partes || (round(coalesce(p_valor, 0), 2) - v_soma);
END
$$;

-- The title's rows replaced by one row per commitment and cost object given, each with its share
-- of the title's stored VALOR in proportion to its weight (partes_proporcionais), all of the
-- origin given. The title row is locked first, so two sessions rebuilding one title follow each
-- other. An unknown title: "Título a pagar N não encontrado.".
CREATE OR REPLACE PROCEDURE norva_fin.reparte_custo_titulo_pagar(
    p_sequencial_titulo_pagar numeric, p_origem varchar, p_empenhos numeric[], p_objetos numeric[],
    p_pesos numeric[])
LANGUAGE plpgsql AS $$
DECLARE
    v_valor numeric;
BEGIN
    SELECT t.valor INTO v_valor FROM norva_fin.titulo_pagar t
     WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Título a pagar % não encontrado.', p_sequencial_titulo_pagar;
    END IF;
    DELETE FROM norva_fin.custo_titulo_pagar c WHERE c.sequencial_titulo_pagar = p_sequencial_titulo_pagar;
    INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
                                              codigo_objeto_custo, valor, origem)
    SELECT nextval('norva_fin.sq_custo_titulo_pagar'), p_sequencial_titulo_pagar, l.empenho, l.objeto,
           l.parte, p_origem
      FROM unnest(p_empenhos, p_objetos, norva_fin.partes_proporcionais(v_valor, p_pesos))
           WITH ORDINALITY l(empenho, objeto, parte, ordem)
     WHERE l.parte IS NOT NULL
     ORDER BY l.ordem;
END
$$;

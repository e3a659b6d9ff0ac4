-- NORVA_MAT.GERAR_NUMERO_NFE: the next number of a company's own-issued documents of a kind (NE
-- entry, NEP producer's entry, DS return). The counter row is read FOR UPDATE, so two sessions
-- never draw the same number: the second waits for the first's transaction. A drawn number is
-- consumed with the caller's transaction (a rollback gives it back).
CREATE OR REPLACE FUNCTION norva_mat.gerar_numero_nfe(p_codigo_empresa numeric, p_tipo_nota varchar)
RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_tipo   varchar := upper(trim(p_tipo_nota));
    v_numero numeric;
BEGIN
    PERFORM norva.registra_chamada('norva_mat.gerar_numero_nfe',
                                   concat_ws(', ', p_codigo_empresa, p_tipo_nota));
    IF p_codigo_empresa IS NULL OR v_tipo IS NULL OR v_tipo = '' THEN
        RAISE EXCEPTION 'Informe a empresa e o tipo da nota para gerar o número da nota.';
    END IF;
    INSERT INTO norva_mat.numeracao_nfe (codigo_empresa, tipo_nota)
    VALUES (p_codigo_empresa, v_tipo) ON CONFLICT DO NOTHING;
    SELECT ultimo_numero + 1 INTO v_numero
      FROM norva_mat.numeracao_nfe
     WHERE codigo_empresa = p_codigo_empresa AND tipo_nota = v_tipo
       FOR UPDATE;
    UPDATE norva_mat.numeracao_nfe SET ultimo_numero = v_numero
     WHERE codigo_empresa = p_codigo_empresa AND tipo_nota = v_tipo;
    RETURN v_numero;
END
$$;

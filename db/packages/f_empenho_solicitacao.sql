-- NORVA_MAT.F_EMPENHO_SOLICITACAO, stand-in: the commitment of a purchase order (its
-- CODIGO_EMPENHO) by the order's number and year; one row always, NULL for an order it does not
-- know. Every call is logged (norva.registra_chamada).
CREATE OR REPLACE FUNCTION norva_mat.f_empenho_solicitacao(p_numero_ordem numeric, p_ano_ordem numeric)
RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    v numeric;
BEGIN
    PERFORM norva.registra_chamada('norva_mat.f_empenho_solicitacao',
                                   concat_ws(', ', p_numero_ordem, p_ano_ordem));
    SELECT o.codigo_empenho INTO v
      FROM norva_mat.ordem_compra o
     WHERE o.numero_ordem_compra = p_numero_ordem
       AND o.ano_ordem_compra = p_ano_ordem;
    RETURN v;
END
$$;

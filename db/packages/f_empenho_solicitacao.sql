-- NORVA_MAT.F_EMPENHO_SOLICITACAO, stand-in: the ledger account (commitment) of a purchase order,
-- always one row (NULL for an order that has none or does not exist). The call is logged.
CREATE OR REPLACE FUNCTION norva_mat.f_empenho_solicitacao(p_numero_ordem numeric, p_ano_ordem numeric)
RETURNS numeric
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('norva_mat.f_empenho_solicitacao',
                                   concat_ws(', ', p_numero_ordem, p_ano_ordem));
    RETURN (SELECT oc.codigo_empenho FROM norva_mat.ordem_compra oc
             WHERE oc.numero_ordem_compra = p_numero_ordem AND oc.ano_ordem_compra = p_ano_ordem);
END
$$;

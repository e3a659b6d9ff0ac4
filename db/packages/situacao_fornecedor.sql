-- NORVA_MAT.SITUACAO_FORNECEDOR: the supplier's SITUACAO ("A" active, "I" inactive, ...); NULL for
-- an unknown supplier.
CREATE OR REPLACE FUNCTION norva_mat.situacao_fornecedor(p_codigo_fornecedor numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT f.situacao FROM norva_mat.fornecedor f WHERE f.codigo_fornecedor = p_codigo_fornecedor
$$;

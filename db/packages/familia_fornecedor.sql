-- NORVA_MAT.FAMILIA_FORNECEDOR: the suppliers of a tax id's family: those with that tax id, those
-- sharing their head office (CGC_MATRIZ), the head office itself and every branch naming the tax
-- id as its head office. Purchase orders and advance titles of any of them serve a document of
-- the tax id.
CREATE OR REPLACE FUNCTION norva_mat.familia_fornecedor(p_cgc varchar)
RETURNS TABLE (codigo_fornecedor numeric)
LANGUAGE sql STABLE AS $$
    SELECT f.codigo_fornecedor
      FROM norva_mat.fornecedor f
     WHERE f.cgc = p_cgc
        OR f.cgc_matriz IN (SELECT f2.cgc_matriz FROM norva_mat.fornecedor f2 WHERE f2.cgc = p_cgc)
        OR f.cgc IN (SELECT f3.cgc_matriz FROM norva_mat.fornecedor f3 WHERE f3.cgc = p_cgc)
        OR f.cgc_matriz = p_cgc
$$;

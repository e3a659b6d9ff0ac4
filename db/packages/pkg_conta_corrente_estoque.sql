-- NORVA_MAT.PKG_CONTA_CORRENTE_ESTOQUE, stand-in: quantities in a material's stock unit.
CREATE SCHEMA IF NOT EXISTS pkg_conta_corrente_estoque;

-- A quantity in the given unit, in the material's stock unit: the quantity itself when the unit is
-- the stock unit (or none is given), times FATOR_CONVERSAO of the unit's row of
-- NORVA_MAT.CONVERSAO_UNIDADE, else 0 (no known conversion: the caller keeps its own converted
-- quantity). A null quantity, or an unknown material, gives 0.
CREATE OR REPLACE FUNCTION pkg_conta_corrente_estoque.quantidade_convertida(
    p_codigo_material numeric, p_quantidade numeric, p_unidade varchar) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(CASE WHEN m.codigo_material IS NULL THEN 0
                         WHEN p_unidade IS NULL OR p_unidade = m.codigo_unidade_medida
                         THEN p_quantidade
                         ELSE p_quantidade * (SELECT c.fator_conversao
                                                FROM norva_mat.conversao_unidade c
                                               WHERE c.codigo_material = m.codigo_material
                                                 AND c.unidade_medida_conversao = p_unidade)
                    END, 0)
      FROM (SELECT 1) one
      LEFT JOIN norva_mat.material m ON m.codigo_material = p_codigo_material
$$;

-- NORVA_MAT.PKG_CONTA_CORRENTE_ESTOQUE, stand-in: quantities in a material's stock unit.
CREATE SCHEMA IF NOT EXISTS pkg_conta_corrente_estoque;

-- A quantity in the given unit, in the material's stock unit: the quantity itself when the unit is
-- the stock unit (or none is given), times FATOR_CONVERSAO of the unit's row of
-- NORVA_MAT.CONVERSAO_UNIDADE, else 0 (no known conversion: the caller keeps its own converted
-- quantity). A null quantity, or an unknown material, gives 0.
CREATE OR REPLACE FUNCTION pkg_conta_corrente_estoque.quantidade_convertida(
    p_codigo_material numeric, p_quantidade numeric, p_unidade varchar) RETURNS numeric
LANGUAGE sql STABLE AS $$
    -- the purchase conversion factor (f_unidade_compra.sql, loaded before this file)
    SELECT coalesce(p_quantidade * norva_mat.f_fator_conversao_compra(p_codigo_material, p_unidade), 0)
$$;

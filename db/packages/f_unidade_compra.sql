-- NORVA_MAT.F_UNIDADE_COMPRA: the unit an item of a document is bought in: the unit of the
-- material's line in a purchase order the document delivers (the oldest such order first), else the
-- material's own (stock) unit; NULL for an unknown material without such a line.
CREATE OR REPLACE FUNCTION norva_mat.f_unidade_compra(
    p_sequencial_nota_entrada numeric, p_codigo_material numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT coalesce(
        (SELECT ic.codigo_unidade_medida
           FROM norva_mat.ordem_compra_entregue oce
           JOIN norva_mat.item_compra ic
             ON ic.ano_ordem_compra = oce.ano_ordem_compra
            AND ic.numero_ordem_compra = oce.numero_ordem_compra
          WHERE oce.sequencial_nota_entrada = p_sequencial_nota_entrada
            AND ic.codigo_material = p_codigo_material
            AND ic.codigo_unidade_medida IS NOT NULL
          ORDER BY oce.ano_ordem_compra, oce.numero_ordem_compra
          LIMIT 1),
        (SELECT m.codigo_unidade_medida
           FROM norva_mat.material m
          WHERE m.codigo_material = p_codigo_material))
$$;

-- NORVA_MAT.F_FATOR_CONVERSAO_COMPRA: how many stock units one unit of purchase is: 1 for the
-- material's own unit (or no unit given), FATOR_CONVERSAO of the unit's row of
-- NORVA_MAT.CONVERSAO_UNIDADE otherwise. A unit with no such row (or no factor in it), or an unknown
-- material, gives 0: no conversion is guessed, the item's stock quantity becomes 0 and the item's
-- save refuses it ("Quantidade de estoque deve ser maior que ZERO! ... fator de conversão").
CREATE OR REPLACE FUNCTION norva_mat.f_fator_conversao_compra(
    p_codigo_material numeric, p_unidade varchar) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(CASE WHEN m.codigo_material IS NULL THEN 0
                         WHEN p_unidade IS NULL OR p_unidade = m.codigo_unidade_medida THEN 1
                         ELSE (SELECT c.fator_conversao
                                 FROM norva_mat.conversao_unidade c
                                WHERE c.codigo_material = m.codigo_material
                                  AND c.unidade_medida_conversao = p_unidade)
                    END, 0)
      FROM (SELECT 1) one
      LEFT JOIN norva_mat.material m ON m.codigo_material = p_codigo_material
$$;

-- NORVA_MAT.CALCULA_VALOR_UNITARIO(document, material, discount, products total): the net cost of
-- the material's items in the document once the document's discount is shared by merchandise
-- value: merchandise less its discount share, plus accessory expenses, freight and the IPI and
-- ST not credited, less the credited ICMS, PIS and COFINS; each item's term to the cent. The
-- caller divides it by the item's entry quantity. 0 when the material has no item there.
CREATE OR REPLACE FUNCTION norva_mat.calcula_valor_unitario(p_sequencial_nota_entrada numeric,
                                                            p_codigo_material numeric,
                                                            p_desconto_nota numeric,
                                                            p_total_produtos numeric)
    RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(round(
               coalesce(i.valor_mercadoria, 0)
             - CASE WHEN coalesce(p_total_produtos, 0) > 0
                    THEN round(coalesce(p_desconto_nota, 0) * coalesce(i.valor_mercadoria, 0)
                               / p_total_produtos, 2)
                    ELSE 0 END
             + coalesce(i.despesas_acessorias, 0) + coalesce(i.valor_frete, 0)
             + CASE WHEN coalesce(i.credita_ipi, 0) = 1 THEN 0 ELSE coalesce(i.valor_ipi, 0) END
             + CASE WHEN coalesce(i.credita_icms_st, 0) = 1 THEN 0 ELSE coalesce(i.valor_icms_st, 0) END
             - CASE WHEN coalesce(i.credita_icms, 0) = 1 THEN coalesce(i.valor_icms_nfe, 0) ELSE 0 END
             - CASE WHEN coalesce(i.credita_pis, 0) = 1 THEN coalesce(i.valor_pis_nfe, 0) ELSE 0 END
             - CASE WHEN coalesce(i.credita_cofins, 0) = 1 THEN coalesce(i.valor_cofins_nfe, 0) ELSE 0 END,
             2)), 0)
      FROM norva_mat.item_entrada i
     WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada
       AND i.codigo_material = p_codigo_material
$$;

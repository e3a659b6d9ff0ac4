-- NORVA_MAT.F_NATUREZA_OPERACAO, NATUREZA_DEVOLUCAO, F_BASE_ICMS, F_VALOR_ICMS, F_VALOR_IPI,
-- F_ALIQUOTA_ICMS, stand-ins: the document's nature of operation and tax totals, computed from its
-- items, as the dot-matrix layouts print them. They log their call and commit nothing.

-- The CFOP of the document: the one of its items with the greatest total (the lowest code on a
-- tie); NULL for a document without items with a CFOP.
CREATE OR REPLACE FUNCTION norva_mat.cfop_principal(p_sequencial_nota numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT i.codigo_natureza_operacao
      FROM norva_mat.item_entrada i
     WHERE i.sequencial_nota_entrada = p_sequencial_nota
       AND i.codigo_natureza_operacao IS NOT NULL
     GROUP BY i.codigo_natureza_operacao
     ORDER BY sum(coalesce(i.valor_total, 0)) DESC, i.codigo_natureza_operacao
     LIMIT 1
$$;

CREATE OR REPLACE FUNCTION norva_mat.f_natureza_operacao(p_sequencial_nota numeric) RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM norva.registra_chamada('norva_mat.f_natureza_operacao', CAST(p_sequencial_nota AS varchar));
    RETURN norva_mat.cfop_principal(p_sequencial_nota);
END
$$;

-- The nature whose name the layouts print: the document's own CFOP.
CREATE OR REPLACE FUNCTION norva_mat.natureza_devolucao(p_sequencial_nota numeric) RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM norva.registra_chamada('norva_mat.natureza_devolucao', CAST(p_sequencial_nota AS varchar));
    RETURN norva_mat.cfop_principal(p_sequencial_nota);
END
$$;

-- Sum of the items' ICMS bases; 0 without items.
CREATE OR REPLACE FUNCTION norva_mat.f_base_icms(p_sequencial_nota numeric) RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM norva.registra_chamada('norva_mat.f_base_icms', CAST(p_sequencial_nota AS varchar));
    RETURN (SELECT coalesce(sum(i.base_calculo_icms), 0)
              FROM norva_mat.item_entrada i WHERE i.sequencial_nota_entrada = p_sequencial_nota);
END
$$;

-- Sum over the items of base times rate, each rounded to cents.
CREATE OR REPLACE FUNCTION norva_mat.f_valor_icms(p_sequencial_nota numeric) RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM norva.registra_chamada('norva_mat.f_valor_icms', CAST(p_sequencial_nota AS varchar));
    RETURN (SELECT coalesce(sum(round(coalesce(i.base_calculo_icms, 0) * coalesce(i.icms, 0) / 100, 2)), 0)
              FROM norva_mat.item_entrada i WHERE i.sequencial_nota_entrada = p_sequencial_nota);
END
$$;

-- Sum of the items' IPI values.
CREATE OR REPLACE FUNCTION norva_mat.f_valor_ipi(p_sequencial_nota numeric) RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM norva.registra_chamada('norva_mat.f_valor_ipi', CAST(p_sequencial_nota AS varchar));
    RETURN (SELECT coalesce(sum(i.valor_ipi), 0)
              FROM norva_mat.item_entrada i WHERE i.sequencial_nota_entrada = p_sequencial_nota);
END
$$;

-- The document's ICMS rate: that of its item with the greatest total (the highest rate on a tie);
-- NULL without items.
CREATE OR REPLACE FUNCTION norva_mat.f_aliquota_icms(p_sequencial_nota numeric) RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM norva.registra_chamada('norva_mat.f_aliquota_icms', CAST(p_sequencial_nota AS varchar));
    RETURN (SELECT i.icms
              FROM norva_mat.item_entrada i WHERE i.sequencial_nota_entrada = p_sequencial_nota
             ORDER BY coalesce(i.valor_total, 0) DESC, i.icms DESC NULLS LAST
             LIMIT 1);
END
$$;

-- NORVA_MAT.PKG_TRIBUTACAO_ENTRADA, stand-in: the automatic tax lines of a document.
CREATE SCHEMA IF NOT EXISTS pkg_tributacao_entrada;

-- Rebuilds the document's automatic lines (ORIGEM "A" or null) from its items: one line per tax
-- type (1 ICMS, 2 IPI, 3 PIS, 4 COFINS; 11 ISS only where an item has ISS), taxation type (of the
-- item's ICMS situation, 1 when it has none) and CFOP. Lines typed by hand ("M") stay. Commits
-- nothing: the caller's block does.
CREATE OR REPLACE PROCEDURE pkg_tributacao_entrada.gera_tributacao_item(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_tributacao_entrada.gera_tributacao_item',
                                   CAST(p_sequencial_nota AS varchar));
    DELETE FROM norva_mat.tributacao_entrada
     WHERE sequencial_nota_entrada = p_sequencial_nota
       AND (origem = 'A' OR origem IS NULL);
    INSERT INTO norva_mat.tributacao_entrada
           (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
            codigo_tipo_tributacao, codigo_natureza_operacao, base_calculo, aliquota,
            imposto_creditado, imposto_calculado, origem, destacado, liberado_imposto_creditado)
    SELECT nextval('norva_mat.sq_tributacao_entrada'), p_sequencial_nota, g.tipo, g.tributacao,
           g.cfop, g.base, g.aliquota, g.valor, g.valor, 'A', 1, 0
      FROM (SELECT t.tipo, coalesce(st.codigo_tipo_tributacao, 1) tributacao,
                   i.codigo_natureza_operacao cfop, coalesce(sum(t.base), 0) base,
                   coalesce(max(t.aliquota), 0) aliquota, coalesce(sum(t.valor), 0) valor
              FROM norva_mat.item_entrada i
              LEFT JOIN norva_fis.situacao_tributaria st
                ON st.codigo_situacao_tributaria = i.codigo_situacao_tributaria
             CROSS JOIN LATERAL (VALUES
                   (1, i.base_calculo_icms, i.icms, i.valor_icms_nfe),
                   (2, i.base_calculo_ipi, i.ipi, i.valor_ipi),
                   (3, i.base_calculo_pis, i.aliquota_percentual_pis, i.valor_pis_nfe),
                   (4, i.base_calculo_cofins, i.aliquota_percentual_cofins, i.valor_cofins_nfe),
                   (11, i.base_calculo_iss, i.aliquota_iss, i.valor_iss)) t(tipo, base, aliquota, valor)
             WHERE i.sequencial_nota_entrada = p_sequencial_nota
               AND (t.tipo <> 11 OR coalesce(i.base_calculo_iss, 0) <> 0 OR coalesce(i.valor_iss, 0) <> 0)
             GROUP BY t.tipo, coalesce(st.codigo_tipo_tributacao, 1), i.codigo_natureza_operacao
             ORDER BY i.codigo_natureza_operacao, t.tipo, 2) g;
END
$$;

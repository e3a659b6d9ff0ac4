-- NORVA_MAT.CUSTO_MEDIO(material, date, company): the material's average unit cost in the company
-- on that date, weighted by quantity over the stock quantities (QUANTIDADE) of its items in the
-- company's documents entered up to the date (cancelled and denied documents left out); 0 when
-- there is none. The suite's stock ledger is not kept here: the items stand for it.
CREATE OR REPLACE FUNCTION norva_mat.custo_medio(p_codigo_material numeric, p_data timestamp,
                                                 p_codigo_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(i.quantidade * i.valor_unitario) / nullif(sum(i.quantidade), 0), 0)
      FROM norva_mat.item_entrada i
      JOIN norva_mat.nota_entrada n ON n.sequencial_nota_entrada = i.sequencial_nota_entrada
     WHERE i.codigo_material = p_codigo_material
       AND n.codigo_empresa = p_codigo_empresa
       AND n.data_entrada <= p_data
       AND coalesce(n.situacao, 'A') NOT IN ('C', 'R')
       AND i.quantidade > 0
       AND i.valor_unitario IS NOT NULL
$$;

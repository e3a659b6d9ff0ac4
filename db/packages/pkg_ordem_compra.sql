-- NORVA_MAT.PKG_ORDEM_COMPRA, stand-in: what a purchase order shows of its purchase process.
CREATE SCHEMA IF NOT EXISTS pkg_ordem_compra;

-- CONCATENA_FORMA_PAGAMENTO: the payment terms agreed with the order's supplier in the order's
-- purchase process, in due-date order, separated by "/"; NULL when none was agreed.
CREATE OR REPLACE FUNCTION pkg_ordem_compra.concatena_forma_pagamento(p_numero_ordem_compra numeric,
                                                                      p_ano_ordem_compra numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT CAST(string_agg(fp.descricao, '/' ORDER BY p.data_vencimento, p.id_pagamento_compra)
                AS varchar)
      FROM norva_mat.ordem_compra o
      JOIN norva_mat.pagamento_compra p
        ON p.ano_processo = o.ano_processo AND p.numero_processo = o.numero_processo
       AND p.codigo_fornecedor = o.codigo_fornecedor
      JOIN norva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = p.codigo_forma_pagamento
     WHERE o.numero_ordem_compra = p_numero_ordem_compra
       AND o.ano_ordem_compra = p_ano_ordem_compra
$$;

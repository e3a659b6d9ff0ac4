-- NORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE, stand-in: the purchase orders an incoming invoice delivers.
CREATE SCHEMA IF NOT EXISTS pkg_ordem_compra_entregue;

-- CONCATENA_ORDEM_COMPRA: the invoice's orders as "number/year", in year and number order, each
-- once, separated by ", "; NULL when it delivers none.
CREATE OR REPLACE FUNCTION pkg_ordem_compra_entregue.concatena_ordem_compra(p_sequencial_nota_entrada numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT CAST(string_agg(o.numero_ordem_compra || '/' || o.ano_ordem_compra, ', '
                           ORDER BY o.ano_ordem_compra, o.numero_ordem_compra) AS varchar)
      FROM (SELECT DISTINCT e.ano_ordem_compra, e.numero_ordem_compra
              FROM norva_mat.ordem_compra_entregue e
             WHERE e.sequencial_nota_entrada = p_sequencial_nota_entrada
               AND e.numero_ordem_compra IS NOT NULL) o
$$;

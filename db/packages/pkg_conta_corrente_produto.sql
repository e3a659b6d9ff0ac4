-- NORVA_VEN.PKG_CONTA_CORRENTE_PRODUTO, stand-in: quantities of a sales product.
CREATE SCHEMA IF NOT EXISTS pkg_conta_corrente_produto;

-- QUANTIDADE_CONVERTIDA: a quantity of the product in its material's unit, by the product's box
-- quantity (QUANTIDADE_CAIXA): the quantity times it; a product without one (none, 0, or no
-- product) counts its quantity as it is. A null quantity gives 0. Writes and commits nothing.
CREATE OR REPLACE FUNCTION pkg_conta_corrente_produto.quantidade_convertida(
    p_sequencial_produto numeric, p_quantidade numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(p_quantidade, 0)
           * coalesce((SELECT nullif(p.quantidade_caixa, 0)
                         FROM norva_ven.produto p
                        WHERE p.sequencial_produto = p_sequencial_produto), 1)
$$;

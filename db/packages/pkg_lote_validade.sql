-- NORVA_MAT.PKG_LOTE_VALIDADE, stand-in: the lots of an incoming item.
CREATE SCHEMA IF NOT EXISTS pkg_lote_validade;

-- GERA_LOTE_VALIDADE: proposes the lots of an item: one lot of the item's stock quantity
-- (QUANTIDADE_UND, 0 when empty) for the material's first sales product. An unknown item gets
-- none. Commits nothing: the caller's block does.
CREATE OR REPLACE PROCEDURE pkg_lote_validade.gera_lote_validade(p_sequencial_item numeric,
                                                                 p_codigo_material numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_lote_validade.gera_lote_validade',
                                   concat_ws(', ', p_sequencial_item, p_codigo_material));
    INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada,
                                         sequencial_produto, quantidade)
    SELECT nextval('norva_mat.sq_lote_validade'), i.sequencial_item_entrada,
           (SELECT min(p.sequencial_produto) FROM norva_ven.produto p
             WHERE p.codigo_material = p_codigo_material),
           coalesce(i.quantidade_und, 0)
      FROM norva_mat.item_entrada i
     WHERE i.sequencial_item_entrada = p_sequencial_item;
END
$$;

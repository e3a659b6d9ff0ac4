-- NORVA_MAT.PKG_ITEM_ENTRADA, stand-in: the items a document takes from its purchase orders.
CREATE SCHEMA IF NOT EXISTS pkg_item_entrada;

-- Adds, for the given orders, one item per order material the document does not carry yet, with
-- the order's open quantity (fully received lines are left out) and unit value. Commits nothing.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.insere_itens_ordens(p_sequencial_nota numeric,
                                                                 p_ano numeric, p_ordem numeric)
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO norva_mat.item_entrada
           (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
            codigo_unidade_medida, quantidade, quantidade_und, valor_unitario, valor_unitario_item,
            valor_mercadoria, valor_total)
    SELECT nextval('norva_mat.sq_item_entrada'), p_sequencial_nota, c.codigo_material,
           c.codigo_almoxarifado, c.codigo_unidade_medida, c.saldo, c.saldo, c.valor_unitario,
           c.valor_unitario, round(c.saldo * coalesce(c.valor_unitario, 0), 2),
           round(c.saldo * coalesce(c.valor_unitario, 0), 2)
      FROM (SELECT DISTINCT ON (ic.codigo_material) ic.*,
                   coalesce(ic.quantidade, 0) - coalesce(ic.quantidade_recebida, 0) saldo
              FROM norva_mat.ordem_compra_entregue o
              JOIN norva_mat.item_compra ic
                ON ic.ano_ordem_compra = o.ano_ordem_compra
               AND ic.numero_ordem_compra = o.numero_ordem_compra
             WHERE o.sequencial_nota_entrada = p_sequencial_nota
               AND (p_ano IS NULL OR (o.ano_ordem_compra = p_ano AND o.numero_ordem_compra = p_ordem))
               AND coalesce(ic.quantidade, 0) - coalesce(ic.quantidade_recebida, 0) > 0
               AND NOT EXISTS (SELECT 1 FROM norva_mat.item_entrada i
                                WHERE i.sequencial_nota_entrada = p_sequencial_nota
                                  AND i.codigo_material = ic.codigo_material)
             ORDER BY ic.codigo_material, ic.ano_ordem_compra, ic.numero_ordem_compra) c
     ORDER BY c.codigo_material;
END
$$;

-- Every order linked to the document.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.gera_item_entrada(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_item_entrada.gera_item_entrada',
                                   CAST(p_sequencial_nota AS varchar));
    CALL pkg_item_entrada.insere_itens_ordens(p_sequencial_nota, NULL, NULL);
END
$$;

-- One order (year, number) of the document.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.gera_item_entrada(p_sequencial_nota numeric,
                                                               p_ano numeric, p_ordem numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_item_entrada.gera_item_entrada',
                                   concat_ws(', ', p_sequencial_nota, p_ano, p_ordem));
    IF p_ano IS NULL OR p_ordem IS NULL THEN
        RAISE EXCEPTION 'Ordem de compra não informada.';
    END IF;
    CALL pkg_item_entrada.insere_itens_ordens(p_sequencial_nota, p_ano, p_ordem);
END
$$;

-- Moves an item's financial distribution from its old shares of the document's discount and
-- accessory expenses to the new ones. The stand-in only records its call; it commits nothing.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.atualizar_distribuicao_financ(
    p_sequencial_item_entrada numeric, p_old_desconto_nota numeric,
    p_old_despesas_acessorias numeric, p_new_desconto_nota numeric,
    p_new_despesas_acessorias numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_item_entrada.atualizar_distribuicao_financ',
                                   concat_ws(', ', p_sequencial_item_entrada, p_old_desconto_nota,
                                             p_old_despesas_acessorias, p_new_desconto_nota,
                                             p_new_despesas_acessorias));
END
$$;

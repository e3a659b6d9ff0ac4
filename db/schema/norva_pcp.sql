-- NORVA_PCP: production planning: per-company parameters, the stock inventories and the production
-- tables with their orders, items and entry batches.
CREATE SCHEMA norva_pcp;

CREATE TABLE norva_pcp.parametros (
    codigo_empresa               numeric(10) PRIMARY KEY,
    -- 1: an inventory counts the stock at its base date; 0 at the end of its counting
    utiliza_data_base_inventario numeric(1) DEFAULT 0
);

-- An inventory of a warehouse: SITUACAO 2 finished; the products it counted.
CREATE TABLE norva_pcp.inventario (
    id_inventario       numeric(10) PRIMARY KEY,
    codigo_almoxarifado numeric(10) NOT NULL,
    situacao            numeric(1),
    data_base_estoque   timestamp(0),
    data_fim_contagem   timestamp(0)
);
CREATE INDEX inventario_i_almoxarifado ON norva_pcp.inventario (codigo_almoxarifado);

CREATE TABLE norva_pcp.inventario_produto (
    id_inventario      numeric(10) NOT NULL,
    sequencial_produto numeric(10) NOT NULL,
    quantidade         numeric(15, 4),
    PRIMARY KEY (id_inventario, sequencial_produto)
);
CREATE INDEX inventario_produto_i_produto ON norva_pcp.inventario_produto (sequencial_produto);

-- A production table of a company and day; OPERACAO 'C' a reclassification of products. Its
-- production orders (the product each one works), the items they make and the entry batches
-- (boxes) of those items, each in a warehouse with its weight.
CREATE TABLE norva_pcp.tabela_pcp (
    id_tabela_pcp  numeric(10) PRIMARY KEY,
    codigo_empresa numeric(10) NOT NULL,
    data_criacao   timestamp(0),
    operacao       varchar(1)
);

CREATE TABLE norva_pcp.ordem_producao (
    id_ordem_producao  numeric(10) PRIMARY KEY,
    id_tabela_pcp      numeric(10) NOT NULL,
    sequencial_produto numeric(10)
);
CREATE INDEX ordem_producao_i_tabela ON norva_pcp.ordem_producao (id_tabela_pcp);

CREATE TABLE norva_pcp.item_tabela_pcp (
    id_item_tabela_pcp numeric(10) PRIMARY KEY,
    id_tabela_pcp      numeric(10) NOT NULL,
    id_ordem_producao  numeric(10),
    sequencial_produto numeric(10)
);
CREATE INDEX item_tabela_pcp_i_ordem ON norva_pcp.item_tabela_pcp (id_ordem_producao);

CREATE TABLE norva_pcp.lote_entrada (
    id_lote_entrada     numeric(10) PRIMARY KEY,
    id_item_tabela_pcp  numeric(10),
    sequencial_produto  numeric(10),
    codigo_almoxarifado numeric(10),
    peso                numeric(15, 3)
);
CREATE INDEX lote_entrada_i_item ON norva_pcp.lote_entrada (id_item_tabela_pcp);

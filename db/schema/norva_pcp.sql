-- NORVA_PCP: production planning: per-company parameters and the stock inventories.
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

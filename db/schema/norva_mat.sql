-- NORVA_MAT: materials, tax natures (CFOP) and incoming documents.
CREATE SCHEMA norva_mat;

CREATE SEQUENCE norva_mat.sq_nota_entrada;

CREATE TABLE norva_mat.natureza_operacao (
    codigo_natureza_operacao numeric PRIMARY KEY,
    descricao                varchar(200),
    tipo_natureza            varchar(10),
    operacao_st_dief         numeric,
    operacao_st_dief_sem     numeric
);

-- The incoming fiscal document and its items (one definition each; later work adds columns).
CREATE TABLE norva_mat.nota_entrada (
    sequencial_nota_entrada numeric PRIMARY KEY,
    codigo_empresa          numeric,
    nota_entrada            numeric,
    serie                   varchar(5),
    data_emissao            timestamp(0),
    data_entrada            timestamp(0),
    situacao                varchar(1) DEFAULT 'A',
    codigo_indice           numeric,
    total_produtos          numeric(15, 2),
    valor_servico           numeric(15, 2),
    desconto                numeric(15, 2),
    despesas_acessorias     numeric(15, 2),
    valor_total             numeric(15, 2)
);

CREATE TABLE norva_mat.item_entrada (
    sequencial_item_entrada numeric PRIMARY KEY,
    sequencial_nota_entrada numeric NOT NULL REFERENCES norva_mat.nota_entrada ON DELETE CASCADE,
    valor_mercadoria        numeric(15, 2),
    desconto_nota           numeric(15, 2),
    despesas_acessorias     numeric(15, 2),
    valor_frete             numeric(15, 2),
    valor_total             numeric(15, 2)
);
CREATE INDEX item_entrada_i1 ON norva_mat.item_entrada (sequencial_nota_entrada);

CREATE SEQUENCE norva_mat.sq_item_entrada;

-- ---------------------------------------------------------------------------------------------
-- Integration console: the outside APIs and their resources (read by IntegracaoConfigurada).
CREATE TABLE norva_mat.integracao_api (
    id_integracao_api numeric PRIMARY KEY,
    nome              varchar(100) NOT NULL,
    url               varchar(500)
);

CREATE TABLE norva_mat.integracao_recurso (
    id_integracao_recurso numeric PRIMARY KEY,
    id_integracao_api     numeric NOT NULL REFERENCES norva_mat.integracao_api,
    nome_recurso          varchar(100) NOT NULL
);
CREATE INDEX integracao_recurso_i1 ON norva_mat.integracao_recurso (id_integracao_api);

-- NORVA_GER: management: commitments and cost objects. Only what the module reads so far.
CREATE SCHEMA norva_ger;

CREATE TABLE norva_ger.empenho (
    codigo_empenho numeric(10) PRIMARY KEY,
    descricao      varchar(200)
);

CREATE TABLE norva_ger.objeto_custo (
    codigo_objeto_custo numeric(10) PRIMARY KEY,
    descricao           varchar(200)
);

-- Approval workflows per base table (1: the purchase requests of incoming documents).
CREATE TABLE norva_ger.grupo_workflow (
    id_grupo_workflow numeric(10) PRIMARY KEY,
    id_tabela_base    numeric(10) NOT NULL,
    descricao         varchar(100),
    ativo             numeric(1)
);

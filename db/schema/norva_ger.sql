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

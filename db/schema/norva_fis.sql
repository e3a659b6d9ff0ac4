-- NORVA_FIS: companies and tax situations.
CREATE SCHEMA norva_fis;

CREATE TABLE norva_fis.empresa (
    codigo_empresa numeric PRIMARY KEY,
    razao_social   varchar(100),
    nome_fantasia  varchar(100),
    cnpj           varchar(20),
    ramo_atividade varchar(100),
    logotipo       bytea
);

CREATE TABLE norva_fis.situacao_tributaria (
    codigo_situacao_tributaria varchar(3) PRIMARY KEY,
    descricao                  varchar(200),
    diferimento                numeric(1) DEFAULT 0
);

-- NORVA_FIN: finance: boleto homologation, indexes (currencies), cities, customers, titles and
-- contracts. Only what the module reads so far.
CREATE SCHEMA norva_fin;

-- Boleto printing homologated per collection species and bank account.
CREATE TABLE norva_fin.homologacao_boleto (
    id_homologacao_boleto     numeric(10) PRIMARY KEY,
    id_especie_cobranca       numeric(10) NOT NULL,
    sequencial_conta_corrente numeric(10) NOT NULL,
    versao_patch              varchar(30),
    homologado                numeric(1),
    chave_boleto              varchar(400),
    UNIQUE (id_especie_cobranca, sequencial_conta_corrente)
);

CREATE TABLE norva_fin.indice (
    codigo_indice numeric(10) PRIMARY KEY,
    descricao     varchar(60)
);
INSERT INTO norva_fin.indice (codigo_indice, descricao) VALUES (1, 'REAL');

CREATE TABLE norva_fin.cidade (
    codigo_cidade numeric(10) PRIMARY KEY,
    nome          varchar(100),
    uf            varchar(2)
);

CREATE TABLE norva_fin.cep (
    cep           varchar(9) PRIMARY KEY,
    codigo_cidade numeric(10)
);

CREATE TABLE norva_fin.cliente (
    codigo_cliente   numeric(10) PRIMARY KEY,
    razao_social     varchar(100),
    cgc              varchar(20),
    uf               varchar(2),
    codigo_entidade  numeric(10),
    consumidor_final numeric(1)
);
CREATE INDEX cliente_i_cgc ON norva_fin.cliente (cgc);

CREATE TABLE norva_fin.titulo_pagar (
    sequencial_titulo_pagar numeric(10) PRIMARY KEY,
    numero_titulo           varchar(30),
    valor_titulo            numeric(15, 2)
);

CREATE TABLE norva_fin.contrato (
    id_contrato numeric(10) PRIMARY KEY,
    descricao   varchar(400)
);

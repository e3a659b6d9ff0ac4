-- NORVA_FIN: finance. Only what the module reads so far.
CREATE SCHEMA IF NOT EXISTS norva_fin;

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

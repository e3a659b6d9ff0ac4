-- NORVA_VEN: sales and the registry of entities (persons and firms).
CREATE SCHEMA IF NOT EXISTS norva_ven;

-- The module finds an entity by id_entidade (the key other tables carry) and shows its code.
CREATE TABLE norva_ven.entidade (
    codigo_entidade  numeric(10) PRIMARY KEY,
    id_entidade      numeric(10) NOT NULL UNIQUE,
    nome             varchar(100),
    -- '1' active, '0' inactive
    ativa            varchar(1),
    cpf_cnpj         varchar(20),
    tipo_entidade    varchar(2),
    simples_nacional numeric(1),
    e_mail           varchar(200)
);
CREATE INDEX entidade_i_cpf_cnpj ON norva_ven.entidade (cpf_cnpj);

-- NORVA_VEN: sales and the registry of entities (persons and firms).
CREATE SCHEMA IF NOT EXISTS norva_ven;

-- The module finds an entity by id_entidade (the key other tables carry) and shows its code.
CREATE TABLE norva_ven.entidade (
    codigo_entidade numeric PRIMARY KEY,
    id_entidade     numeric NOT NULL UNIQUE,
    nome            varchar(100),
    -- '1' active, '0' inactive
    ativa           varchar(1)
);

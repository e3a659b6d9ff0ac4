-- NORVA_FRO: the fleet. Only what the module reads so far: per company, the group and family of
-- the materials that are fuel (their cost lines take a fuel quantity and an odometer reading).
CREATE SCHEMA norva_fro;

CREATE TABLE norva_fro.parametro_empresa (
    codigo_empresa             numeric(10) PRIMARY KEY,
    codigo_grupo_combustivel   numeric(10),
    codigo_familia_combustivel numeric(10)
);

-- Fleet equipment: an asset (NORVA_FIS.BEM) run by the fleet; ATIVO_INATIVO 'A' active, 'I'.
CREATE TABLE norva_fro.equipamento (
    codigo_equipamento numeric(10) PRIMARY KEY,
    id_bem             numeric(10) NOT NULL,
    numero_placa       varchar(10),
    ativo_inativo      varchar(1) DEFAULT 'A'
);
CREATE INDEX equipamento_i_bem ON norva_fro.equipamento (id_bem);

-- The fleet's service orders, each on one equipment.
CREATE TABLE norva_fro.ordem_servico (
    sequencial_ordem_servico numeric(10) PRIMARY KEY,
    codigo_equipamento       numeric(10) NOT NULL,
    data_abertura            timestamp(0),
    -- set when the order is closed
    data_encerramento        timestamp(0)
);
CREATE INDEX ordem_servico_i_equipamento ON norva_fro.ordem_servico (codigo_equipamento);

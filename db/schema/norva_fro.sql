-- NORVA_FRO: the fleet. Only what the module reads so far: per company, the group and family of
-- the materials that are fuel (their cost lines take a fuel quantity and an odometer reading).
CREATE SCHEMA norva_fro;

CREATE TABLE norva_fro.parametro_empresa (
    codigo_empresa             numeric(10) PRIMARY KEY,
    codigo_grupo_combustivel   numeric(10),
    codigo_familia_combustivel numeric(10)
);

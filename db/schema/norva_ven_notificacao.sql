-- NORVA_VEN and NORVA_RH: what the notification dialog reads of the entities (their e-mail
-- addresses by type) and of the employees (the user's own address, rights). The base tables may
-- come from their schema files; only the columns used here are added.
CREATE SCHEMA IF NOT EXISTS norva_ven;
CREATE SCHEMA IF NOT EXISTS norva_rh;

CREATE TABLE IF NOT EXISTS norva_ven.entidade (
    codigo_entidade numeric PRIMARY KEY,
    id_entidade     numeric NOT NULL UNIQUE,
    nome            varchar(100),
    ativa           varchar(1)
);
ALTER TABLE norva_ven.entidade ADD COLUMN IF NOT EXISTS e_mail varchar(200);

-- TIPO_MAIL: FI Financeiro, FA Faturamento, CO Comercial, EX Exportação, PE Pessoal, CP Compras.
CREATE SEQUENCE IF NOT EXISTS norva_ven.sq_entidade_email;
CREATE TABLE IF NOT EXISTS norva_ven.entidade_email (
    id_entidade_email numeric PRIMARY KEY,
    id_entidade       numeric NOT NULL,
    tipo_mail         varchar(2),
    email             varchar(200)
);
CREATE INDEX IF NOT EXISTS entidade_email_entidade ON norva_ven.entidade_email (id_entidade);

CREATE TABLE IF NOT EXISTS norva_rh.funcionario (
    codigo_funcionario numeric PRIMARY KEY
);
ALTER TABLE norva_rh.funcionario ADD COLUMN IF NOT EXISTS username varchar(30);
ALTER TABLE norva_rh.funcionario ADD COLUMN IF NOT EXISTS id_entidade numeric;
ALTER TABLE norva_rh.funcionario ADD COLUMN IF NOT EXISTS permite_cliente_dev_romaneio numeric(1);

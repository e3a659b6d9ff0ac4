-- NORVA_VEN: what the notification dialog reads of the entities, their e-mail addresses by type
-- (the entity's own address and the employees' rights are in norva_ven.sql and norva_rh.sql).

-- TIPO_MAIL: FI Financeiro, FA Faturamento, CO Comercial, EX Exportação, PE Pessoal, CP Compras.
CREATE SEQUENCE IF NOT EXISTS norva_ven.sq_entidade_email;
CREATE TABLE IF NOT EXISTS norva_ven.entidade_email (
    id_entidade_email numeric(10) PRIMARY KEY,
    id_entidade       numeric(10) NOT NULL,
    tipo_mail         varchar(2),
    email             varchar(200)
);
CREATE INDEX IF NOT EXISTS entidade_email_entidade ON norva_ven.entidade_email (id_entidade);

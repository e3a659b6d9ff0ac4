-- NORVA_GER: management: commitments and cost objects. Only what the module reads so far.
CREATE SCHEMA norva_ger;

-- Commitments; with the unified chart of accounts a commitment's code is an account's CONTA, and
-- only financial ones (TIPO_EMPENHO_FINANCEIRO 1) are seen by the financial module.
CREATE TABLE norva_ger.empenho (
    codigo_empenho          numeric(10) PRIMARY KEY,
    descricao               varchar(200),
    ativo                   numeric(1) DEFAULT 1,
    tipo_empenho_financeiro numeric(1),
    codigo_grupo_empenho    numeric(10),
    -- the commitment's own ledger account, before any per-company one (EMPENHO_CONTA)
    codigo_conta_contabil   numeric(10)
);

-- Groups of commitments; TIPO 'D' expense, 'I' investment (the ones a purchase may post to).
CREATE TABLE norva_ger.grupo_empenho (
    codigo_grupo_empenho numeric(10) PRIMARY KEY,
    descricao            varchar(100),
    tipo                 varchar(1)
);

CREATE TABLE norva_ger.objeto_custo (
    codigo_objeto_custo numeric(10) PRIMARY KEY,
    descricao           varchar(200),
    ativo               numeric(1) DEFAULT 1
);

-- The cost objects an employee (NORVA_RH.FUNCIONARIO) may post to.
CREATE TABLE norva_ger.objeto_custo_funcionario (
    codigo_objeto_custo numeric(10) NOT NULL,
    codigo_funcionario  numeric(10) NOT NULL,
    PRIMARY KEY (codigo_objeto_custo, codigo_funcionario)
);

-- Approval levels of payables: a title species names its approval type; the type's levels list the
-- employees who endorse (TIPO "V") or approve ("A") at each level.
CREATE TABLE norva_ger.tipo_alcada (
    id_tipo_alcada numeric(10) PRIMARY KEY,
    descricao      varchar(100)
);

CREATE TABLE norva_ger.alcada (
    id_alcada      numeric(10) PRIMARY KEY,
    id_tipo_alcada numeric(10) NOT NULL,
    descricao      varchar(100),
    nivel          numeric(3)
);
CREATE INDEX alcada_i_tipo ON norva_ger.alcada (id_tipo_alcada);

CREATE TABLE norva_ger.alcada_hierarquia (
    id_alcada_hierarquia numeric(10) PRIMARY KEY,
    id_alcada            numeric(10) NOT NULL,
    codigo_funcionario   numeric(10) NOT NULL,
    tipo                 varchar(1)
);
CREATE INDEX alcada_hierarquia_i_alcada ON norva_ger.alcada_hierarquia (id_alcada);

-- Approval workflows per base table (1: the purchase requests of incoming documents).
CREATE TABLE norva_ger.grupo_workflow (
    id_grupo_workflow numeric(10) PRIMARY KEY,
    id_tabela_base    numeric(10) NOT NULL,
    descricao         varchar(100),
    ativo             numeric(1)
);

-- Which ledger account a commitment posts to, per company and cost object (a row without cost
-- object serves every object of the company).
CREATE TABLE norva_ger.empenho_conta (
    codigo_empenho        numeric(10) NOT NULL,
    codigo_empresa        numeric(10) NOT NULL,
    codigo_objeto_custo   numeric(10),
    codigo_conta_contabil numeric(10)
);
CREATE INDEX empenho_conta_i_empenho ON norva_ger.empenho_conta (codigo_empenho, codigo_empresa);

-- Distribution tables: shares (PERCENTUAL) of a value over commitments and cost objects.
CREATE TABLE norva_ger.tabela_rateio (
    id_tabela_rateio numeric(10) PRIMARY KEY,
    descricao        varchar(100)
);

CREATE TABLE norva_ger.tabela_rateio_item (
    id_tabela_rateio_item numeric(10) PRIMARY KEY,
    id_tabela_rateio      numeric(10) NOT NULL,
    codigo_empenho        numeric(10) NOT NULL,
    codigo_objeto_custo   numeric(10),
    percentual            numeric(9, 4) NOT NULL
);
CREATE INDEX tabela_rateio_item_i_tabela ON norva_ger.tabela_rateio_item (id_tabela_rateio);

-- Payments of a title by compensation waiting in the approval workflow (SITUACAO "P" pending);
-- the amounts as in norva_fin.pagamento_fatura.
CREATE TABLE norva_ger.pagamento_fatura_wf (
    id_pagamento_fatura_wf        numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar       numeric(10) NOT NULL,
    situacao                      varchar(1),
    data                          timestamp(0) NOT NULL,
    codigo_tipo_baixa             varchar(5),
    valor_bruto                   numeric(15, 2),
    juros                         numeric(15, 2),
    multa                         numeric(15, 2),
    desconto                      numeric(15, 2),
    abatimento                    numeric(15, 2),
    valor_liquido                 numeric(15, 2),
    id_nota_devolucao_abatimento  numeric(10),
    usuario                       varchar(30),
    data_criacao                  timestamp(0)
);
CREATE INDEX pagamento_fatura_wf_i_titulo ON norva_ger.pagamento_fatura_wf (sequencial_titulo_pagar, data);

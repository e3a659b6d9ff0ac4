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
    consumidor_final numeric(1),
    id_entidade      numeric(10)
);
CREATE INDEX cliente_i_cgc ON norva_fin.cliente (cgc);

CREATE SEQUENCE norva_fin.sq_titulo_pagar;
CREATE TABLE norva_fin.titulo_pagar (
    sequencial_titulo_pagar   numeric(10) PRIMARY KEY,
    numero_titulo             varchar(30),
    -- the instalment's value as the document row shows it
    valor_titulo              numeric(15, 2),
    codigo_fornecedor         numeric(10),
    codigo_empresa            numeric(10),
    codigo_empresa_local      numeric(10),
    sequencial_nota_entrada   numeric(10),
    sequencial_especie_titulo numeric(10),
    codigo_indice             numeric(10),
    data_emissao              timestamp(0),
    data_vencimento_original  timestamp(0),
    data_vencimento           timestamp(0),
    valor                     numeric(15, 2),
    valor_pago                numeric(15, 2),
    multa                     numeric(15, 2),
    mora_diaria               numeric(15, 2),
    desconto                  numeric(15, 2),
    abatimento                numeric(15, 2),
    despesas                  numeric(15, 2),
    desconto_diario           numeric(15, 2),
    juros_multa               numeric(15, 2),
    juros_mora                numeric(15, 2),
    numero_titulo_banco       varchar(30),
    -- M typed, A advance, T contract, P forecast
    origem                    varchar(1),
    situacao_aprovacao        varchar(1),
    -- free text of the title; the close of its document adds the items' notes to it
    observacoes               varchar(4000),
    -- the document's tax line the title pays (the DIFAL titles)
    sequencial_tributacao_entrada numeric(10)
);
CREATE INDEX titulo_pagar_i_nota ON norva_fin.titulo_pagar (sequencial_nota_entrada);

-- The titles with their currency sign (the lists name their own shown value).
CREATE VIEW norva_fin.v_titulo_pagar AS
    SELECT t.sequencial_titulo_pagar, t.numero_titulo, t.codigo_fornecedor, t.codigo_empresa,
           t.codigo_empresa_local, t.sequencial_nota_entrada, t.sequencial_especie_titulo,
           t.codigo_indice, t.data_emissao, t.data_vencimento_original, t.data_vencimento, t.valor,
           t.valor_pago, t.multa, t.mora_diaria, t.desconto, t.abatimento, t.despesas,
           t.desconto_diario, t.juros_multa, t.juros_mora, t.numero_titulo_banco, t.origem,
           t.situacao_aprovacao, i.descricao cifra
      FROM norva_fin.titulo_pagar t
      LEFT JOIN norva_fin.indice i ON i.codigo_indice = t.codigo_indice;

-- Title species; NECESSITA_APROVACAO 1: its titles go through the approval levels of its type.
CREATE TABLE norva_fin.especie_titulo (
    sequencial_especie_titulo numeric(10) PRIMARY KEY,
    -- 'TIT' for the payable titles the printed documents list
    codigo_especie            varchar(5),
    descricao                 varchar(100),
    necessita_aprovacao       numeric(1),
    id_tipo_alcada            numeric(10)
);

CREATE TABLE norva_fin.parametros (
    codigo_empresa                numeric(10) PRIMARY KEY,
    dias_minimo_vencimento        numeric(5),
    aprova_titulo_fechamento_nota numeric(1),
    permite_aprovacao_criador     numeric(1)
);

CREATE TABLE norva_fin.contrato (
    id_contrato numeric(10) PRIMARY KEY,
    descricao   varchar(400)
);

CREATE TABLE norva_fin.titulo_pagar_anexos (
    id_titulo_pagar_anexos  numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar numeric(10) NOT NULL,
    descricao               varchar(4000),
    nome_arquivo            varchar(400),
    arquivo                 bytea
);
CREATE INDEX titulo_pagar_anexos_i_titulo ON norva_fin.titulo_pagar_anexos (sequencial_titulo_pagar);

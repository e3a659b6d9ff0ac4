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

-- Collection kinds of sales and titles; TIPO 'CT' a payment card.
CREATE TABLE norva_fin.especie_cobranca (
    id_especie_cobranca numeric(10) PRIMARY KEY,
    descricao           varchar(100),
    tipo                varchar(2)
);

-- Currency indexes; their rates by day are in cotacao (NORVA_FIN.VALOR_INDICE reads them).
CREATE TABLE norva_fin.indice (
    codigo_indice numeric(10) PRIMARY KEY,
    descricao     varchar(60),
    -- display mask of amounts in the index and its currency symbol
    mascara       varchar(30),
    cifra         varchar(5)
);
INSERT INTO norva_fin.indice (codigo_indice, descricao, cifra) VALUES (1, 'REAL', 'R$');

-- The value of an index in national currency from a day on, until the next row of the index.
CREATE TABLE norva_fin.cotacao (
    codigo_indice numeric(10) NOT NULL,
    data          timestamp(0) NOT NULL,
    valor         numeric(15, 6) NOT NULL,
    PRIMARY KEY (codigo_indice, data)
);

CREATE TABLE norva_fin.cidade (
    id_cidade numeric(10) PRIMARY KEY,
    descricao varchar(100),
    uf        varchar(2),
    -- the municipality's IBGE code (the origin and destination of a CT-e name it)
    codigo_municipio_ibge numeric(7)
);
CREATE INDEX cidade_i_ibge ON norva_fin.cidade (codigo_municipio_ibge);

CREATE TABLE norva_fin.cep (
    cep           varchar(9) PRIMARY KEY,
    codigo_cidade numeric(10)
);

CREATE TABLE norva_fin.cliente (
    codigo_cliente   numeric(10) PRIMARY KEY,
    razao_social     varchar(100),
    cgc              varchar(20),
    uf               varchar(2),
    consumidor_final numeric(1),
    id_entidade      numeric(10),
    -- F person, J firm
    tipo_pessoa      varchar(1),
    nome_fantazia    varchar(100),
    endereco           varchar(200),
    numero             varchar(10),
    bairro             varchar(60),
    cidade             varchar(100),
    cep                varchar(9),
    fone               varchar(20),
    fax                varchar(20),
    inscricao_estadual varchar(20),
    -- the head office's CNPJ of a branch (the return reports of its branches are offered together,
    -- in the header and in the import)
    cgc_matriz         varchar(20)
);
CREATE INDEX cliente_i_cgc ON norva_fin.cliente (cgc);

CREATE SEQUENCE norva_fin.sq_titulo_pagar;
-- A payable title. Settlement (DATA_BAIXA ... CODIGO_TIPO_BAIXA), approval and the electronic
-- payment's return are written by other parts of the suite; the title screens only read them.
CREATE TABLE norva_fin.titulo_pagar (
    sequencial_titulo_pagar       numeric(10) PRIMARY KEY,
    -- owing company and the company where it is collected and paid
    codigo_empresa                numeric(10),
    codigo_empresa_local          numeric(10),
    codigo_fornecedor             numeric(10),
    -- a customer instead of the supplier (some origins)
    codigo_cliente                numeric(10),
    -- payee: another supplier receiving the payment, with the account it is paid into
    codigo_favorecido             numeric(10),
    id_conta_corrente_entidade    numeric(10),
    razao_social_favorecido       varchar(100),
    tipo_pessoa_favorecido        varchar(1),
    cnpj_cpf_favorecido           varchar(20),
    sequencial_especie_titulo     numeric(10),
    numero_titulo                 varchar(30),
    -- "." when the bank gave none
    numero_titulo_banco           varchar(30),
    -- for an academic title ("C") the enrolment number
    documento                     varchar(30),
    -- M invoice, T contract, A advance, D other expenses, P forecast, C academic, O conversion,
    -- L payroll
    origem                        varchar(1),
    data_emissao                  timestamp(0),
    data_vencimento_original      timestamp(0),
    data_vencimento               timestamp(0),
    -- in the title's currency index
    valor                         numeric(15, 2),
    -- the instalment's value as the document row shows it
    valor_titulo                  numeric(15, 2),
    codigo_indice                 numeric(10),
    multa                         numeric(15, 2),
    mora_diaria                   numeric(15, 2),
    -- percentages of the fine and of the daily charge
    juros_multa                   numeric(15, 4),
    juros_mora                    numeric(15, 4),
    valor_juros                   numeric(15, 2),
    desconto                      numeric(15, 2),
    -- P percent, V value
    tipo_desconto                 varchar(1),
    data_desconto                 timestamp(0),
    desconto_diario               numeric(15, 2),
    abatimento                    numeric(15, 2),
    despesas                      numeric(15, 2),
    valor_documento               numeric(15, 2),
    valor_carteira                numeric(15, 2),
    taxa_boleto                   numeric(15, 2),
    codigo_objeto_custo           numeric(10),
    codigo_empenho                numeric(10),
    codigo_banco                  numeric(5),
    -- the supplier's account the payment goes to
    codigo_banco_fornecedor       numeric(5),
    codigo_agencia_fornecedor     varchar(10),
    digito_agencia_fornecedor     varchar(2),
    conta_corrente_fornecedor     varchar(20),
    digito_conta_fornecedor       varchar(2),
    tipo_conta                    varchar(2),
    -- "00" when none
    modalidade_pagamento          varchar(3),
    -- boleto fields
    nosso_numero                  varchar(30),
    carteira                      varchar(5),
    fator_vencimento              varchar(4),
    campo_livre                   varchar(25),
    digito_codigo_barra           varchar(1),
    tipo_documento                varchar(2),
    finalidade_doc                varchar(5),
    instrucao                     varchar(40),
    -- free text of the title; the close of its document adds the items' notes to it
    observacao                    varchar(4000),
    observacao_pagfor             varchar(200),
    id_contrato                   numeric(10),
    data_fechamento_cambio        timestamp(0),
    valor_fechamento_cambio       numeric(15, 4),
    compra_gado_aprovada          numeric(1),
    id_boletim_ocorrencia_dev     numeric(10),
    id_boletim_ocorrencia_gnre    numeric(10),
    sequencial_tributacao_entrada numeric(10),
    id_cte_viagem                 numeric(10),
    usuario_criacao               varchar(30),
    codigo_usuario                numeric(10),
    sequencial_nota_entrada       numeric(10),
    id_adiantamento_fornecedor    numeric(10),
    sequencial_romaneio           numeric(10),
    -- settlement
    data_baixa                    timestamp(0),
    valor_pago                    numeric(15, 2),
    usuario_baixa                 varchar(30),
    codigo_tipo_baixa             varchar(5),
    -- N pending, V seen, A approved, R not approved (history in titulo_pagar_aprovacao)
    situacao_aprovacao            varchar(1),
    usuario_aprovacao_pagto       varchar(30),
    data_aprovacao_pagto          timestamp(0),
    usuario_redirecionamento      varchar(30),
    data_redirecionamento         timestamp(0),
    status_pagfor                 varchar(2),
    data_baixa_pagfor             timestamp(0),
    ano_nosso_numero              numeric(4),
    pedido_cheque                 numeric(1),
    finalidade_cheque             varchar(100),
    finalidade_titulo             varchar(200),
    justificativa                 varchar(4000),
    codigo_representante          numeric(10),
    numero_recno_dataflex         numeric(10),
    id_integracao_contabil        numeric(10),
    data_integracao               timestamp(0),
    data_envio                    timestamp(0),
    data_criacao                  timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    excluir_fluxo_caixa           numeric(1),
    titulo_icms_frete             numeric(1),
    pagamento_antecipado_liberado numeric(1)
);
CREATE INDEX titulo_pagar_i_nota ON norva_fin.titulo_pagar (sequencial_nota_entrada);
-- The search of a company's titles by due date, open ones first ("Abertos" and its neighbours).
CREATE INDEX titulo_pagar_i_empresa_vencimento
    ON norva_fin.titulo_pagar (codigo_empresa, data_vencimento) WHERE data_baixa IS NULL;
CREATE INDEX titulo_pagar_i_fornecedor ON norva_fin.titulo_pagar (codigo_fornecedor);
-- The instalments of a contract (the pending value of the contract lookup).
CREATE INDEX titulo_pagar_i_contrato ON norva_fin.titulo_pagar (id_contrato);

-- Approval history of a title: V seen, A approved, R not approved.
CREATE SEQUENCE norva_fin.sq_titulo_pagar_aprovacao;
CREATE TABLE norva_fin.titulo_pagar_aprovacao (
    id_titulo_pagar_aprovacao numeric(10) PRIMARY KEY DEFAULT nextval('norva_fin.sq_titulo_pagar_aprovacao'),
    sequencial_titulo_pagar   numeric(10) NOT NULL,
    tipo                      varchar(1) NOT NULL,
    usuario                   varchar(30),
    data                      timestamp(0)
);
CREATE INDEX titulo_pagar_aprovacao_i_titulo
    ON norva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, data);

-- Exchange contracts of a foreign-currency title; VALOR_CAMBIO is the rate it was closed at.
CREATE TABLE norva_fin.contrato_cambio (
    id_contrato_cambio      numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar numeric(10) NOT NULL,
    numero_contrato         varchar(30),
    data_fechamento         timestamp(0),
    valor_cambio            numeric(15, 6)
);
CREATE INDEX contrato_cambio_i_titulo ON norva_fin.contrato_cambio (sequencial_titulo_pagar);

-- The titles with their currency sign (the lists name their own shown value).
CREATE VIEW norva_fin.v_titulo_pagar AS
    SELECT t.sequencial_titulo_pagar, t.numero_titulo, t.codigo_fornecedor, t.codigo_empresa,
           t.codigo_empresa_local, t.sequencial_nota_entrada, t.sequencial_especie_titulo,
           t.codigo_indice, t.data_emissao, t.data_vencimento_original, t.data_vencimento, t.valor,
           t.valor_pago, t.multa, t.mora_diaria, t.desconto, t.abatimento, t.despesas,
           t.desconto_diario, t.juros_multa, t.juros_mora, t.numero_titulo_banco, t.origem,
           t.situacao_aprovacao, t.codigo_favorecido, t.codigo_banco, t.observacao,
           i.descricao cifra, t.sequencial_tributacao_entrada, t.codigo_empenho, t.tipo_desconto,
           t.data_desconto,
           t.codigo_objeto_custo
      FROM norva_fin.titulo_pagar t
      LEFT JOIN norva_fin.indice i ON i.codigo_indice = t.codigo_indice;

-- Title species; NECESSITA_APROVACAO 1: its titles go through the approval levels of its type.
CREATE TABLE norva_fin.especie_titulo (
    sequencial_especie_titulo numeric(10) PRIMARY KEY,
    -- 'TIT' for the payable titles the printed documents list
    codigo_especie            varchar(5),
    descricao                 varchar(100),
    necessita_aprovacao       numeric(1),
    id_tipo_alcada            numeric(10),
    -- 1: a title of the species is not left until its cost distribution equals its value
    obrigatorio_rateio_custo_pagar numeric(1)
);
CREATE INDEX especie_titulo_i_codigo ON norva_fin.especie_titulo (codigo_especie);

-- The species a database user may use (USUARIO in upper case); a species without a row for the
-- user is neither offered nor found.
CREATE TABLE norva_fin.especie_titulo_usuario (
    id_especie_titulo numeric(10) NOT NULL,
    usuario           varchar(30) NOT NULL,
    PRIMARY KEY (id_especie_titulo, usuario)
);
CREATE INDEX especie_titulo_usuario_i_usuario ON norva_fin.especie_titulo_usuario (usuario, id_especie_titulo);

CREATE TABLE norva_fin.parametros (
    codigo_empresa                numeric(10) PRIMARY KEY,
    dias_minimo_vencimento        numeric(5),
    aprova_titulo_fechamento_nota numeric(1),
    permite_aprovacao_criador     numeric(1),
    -- the collection company of a new title (the current company when empty)
    codigo_empresa_local_tit_pagar numeric(10),
    -- a title with a distribution may fall due at most this many days after its issue (0: any)
    dias_vencimento_futuro_pagar  numeric(5),
    -- not 0: titles with approval rows may still be changed
    altera_titulo_pagar           numeric(1),
    id_parametro                  numeric(10) UNIQUE
);

-- Contract types; TIPO "FO", "DP" and "CG" are the ones a supplier's title may name.
CREATE TABLE norva_fin.tipo_contrato (
    id_tipo_contrato numeric(10) PRIMARY KEY,
    descricao        varchar(100),
    tipo             varchar(2)
);

CREATE TABLE norva_fin.contrato (
    id_contrato       numeric(10) PRIMARY KEY,
    descricao         varchar(400),
    id_tipo_contrato  numeric(10),
    -- empty: any supplier
    codigo_fornecedor numeric(10),
    codigo_empresa    numeric(10)
);
CREATE INDEX contrato_i_fornecedor ON norva_fin.contrato (codigo_fornecedor);

-- Bank accounts of an entity; an account whose favoured entity is another supplier's makes that
-- supplier a payee of the owner's titles.
CREATE TABLE norva_fin.conta_corrente_entidade (
    id_conta_corrente_entidade numeric(10) PRIMARY KEY,
    id_entidade                numeric(10) NOT NULL,
    id_entidade_favorecido     numeric(10),
    codigo_banco               numeric(5),
    agencia                    numeric(10),
    digito_agencia             varchar(2),
    conta                      numeric(15),
    digito_conta               varchar(2),
    -- F person, J firm
    tipo_pessoa_favorecido     varchar(1),
    ativa                      numeric(1) DEFAULT 1
);
CREATE INDEX conta_corrente_entidade_i_entidade
    ON norva_fin.conta_corrente_entidade (id_entidade, id_entidade_favorecido);

CREATE TABLE norva_fin.banco (
    codigo_banco   numeric(5) PRIMARY KEY,
    nome           varchar(100),
    -- the electronic-payment layout ("CNAB 240" ...)
    leiaute_pagfor varchar(30)
);

-- The firm's bank branches and accounts, the kinds of bank movement and the movements.
CREATE TABLE norva_fin.agencia (
    id_agencia     numeric(10) PRIMARY KEY,
    codigo_banco   numeric(5),
    codigo_agencia varchar(10),
    nome           varchar(100)
);

CREATE TABLE norva_fin.conta_corrente (
    sequencial_conta_corrente numeric(10) PRIMARY KEY,
    id_agencia                numeric(10),
    numero_conta              varchar(20),
    codigo_empresa            numeric(10)
);

-- TIPO "C" credit, "D" debit.
CREATE TABLE norva_fin.especie_movimento (
    codigo_especie_movimento varchar(5) PRIMARY KEY,
    descricao                varchar(100),
    tipo                     varchar(1)
);

CREATE TABLE norva_fin.movimento_bancario (
    sequencial_movimento_bancario numeric(10) PRIMARY KEY,
    sequencial_conta_corrente     numeric(10),
    codigo_especie_movimento      varchar(5),
    documento                     varchar(30),
    data                          timestamp(0),
    valor                         numeric(15, 2),
    -- C reconciled
    situacao                      varchar(1),
    usuario                       varchar(30),
    data_criacao                  timestamp(0)
);

-- Payments of a title through a bank movement. The amounts: VALOR_BRUTO the part of the title,
-- JUROS and MULTA the increases, DESCONTO and ABATIMENTO the discounts, VALOR_LIQUIDO what was
-- paid, in MOEDA_PAGAMENTO (the title's index when empty) at VALOR_COTACAO.
CREATE TABLE norva_fin.pagamento_titulo (
    sequencial_pagamento_titulo   numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar       numeric(10) NOT NULL,
    sequencial_movimento_bancario numeric(10),
    id_titulo_pagar_modalidade    numeric(10),
    data                          timestamp(0) NOT NULL,
    codigo_tipo_baixa             varchar(5),
    valor_bruto                   numeric(15, 2),
    juros                         numeric(15, 2),
    multa                         numeric(15, 2),
    desconto                      numeric(15, 2),
    abatimento                    numeric(15, 2),
    valor_liquido                 numeric(15, 2),
    moeda_pagamento               numeric(10),
    valor_cotacao                 numeric(15, 6),
    observacao                    varchar(400),
    usuario                       varchar(30),
    data_criacao                  timestamp(0)
);
CREATE INDEX pagamento_titulo_i_titulo ON norva_fin.pagamento_titulo (sequencial_titulo_pagar, data);
CREATE INDEX pagamento_titulo_i_movimento ON norva_fin.pagamento_titulo (sequencial_movimento_bancario);

-- Payments of a title by compensation (another title, a return note's abatement), in the title's
-- index; the amounts as in pagamento_titulo.
CREATE TABLE norva_fin.pagamento_fatura (
    id_pagamento_fatura           numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar       numeric(10) NOT NULL,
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
CREATE INDEX pagamento_fatura_i_titulo ON norva_fin.pagamento_fatura (sequencial_titulo_pagar, data);

-- A reversal of payments: the bank movement it generated, and the payments it reverses.
CREATE TABLE norva_fin.estorno_pagamento (
    id_estorno_pagamento          numeric(10) PRIMARY KEY,
    sequencial_movimento_bancario numeric(10),
    data                          timestamp(0) NOT NULL,
    usuario                       varchar(30),
    data_criacao                  timestamp(0)
);

CREATE TABLE norva_fin.estorno_pagamento_titulo (
    id_estorno_pagamento        numeric(10) NOT NULL,
    sequencial_pagamento_titulo numeric(10) NOT NULL,
    PRIMARY KEY (id_estorno_pagamento, sequencial_pagamento_titulo)
);
CREATE INDEX estorno_pagamento_titulo_i_pagamento
    ON norva_fin.estorno_pagamento_titulo (sequencial_pagamento_titulo);

-- Payment modalities of a title: the amount one paying bank pays (CODIGO_BANCO_MODALIDADE) by one
-- form of entry (MODALIDADE_PAGAMENTO, the bank's code as text), the payee and its account, and
-- the document paid (boleto barcode or typed line, tax-guide fields, PIX key or QR code).
CREATE SEQUENCE norva_fin.sq_titulo_pagar_modalidade;
CREATE TABLE norva_fin.titulo_pagar_modalidade (
    id_titulo_pagar_modalidade    numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar       numeric(10) NOT NULL,
    valor                         numeric(15, 2),
    modalidade_pagamento          varchar(3),
    razao_social_favorecido       varchar(100),
    -- F person, J firm
    tipo_pessoa_favorecido        varchar(1),
    cnpj_cpf_favorecido           varchar(20),
    codigo_banco_fornecedor       numeric(5),
    codigo_agencia_fornecedor     numeric(10),
    digito_agencia_fornecedor     varchar(2),
    conta_corrente_fornecedor     numeric(15),
    digito_conta_fornecedor       varchar(2),
    tipo_documento                varchar(3),
    campo_livre                   varchar(25),
    finalidade_doc                varchar(5),
    tipo_conta                    varchar(2),
    instrucao                     varchar(100),
    carteira                      varchar(10),
    valor_documento               numeric(15, 2),
    fator_vencimento              varchar(4),
    codigo_banco                  numeric(5),
    codigo_empresa_local          numeric(10),
    digito_codigo_barra           varchar(1),
    nosso_numero                  varchar(30),
    hora_consulta_saldo           timestamp(0),
    codigo_banco_modalidade       numeric(5),
    codigo_compensacao            varchar(3),
    id_parametro_pagamento_inss   numeric(10),
    descricao_modalidade          varchar(100),
    tipo_contribuinte             varchar(2),
    id_contribuinte               varchar(20),
    nome_contribuinte             varchar(100),
    codigo_receita_tributo        varchar(10),
    numero_referencia_tributo     varchar(30),
    codigo_divida_ativa           varchar(30),
    inscricao_estadual            varchar(20),
    numero_parcela_notificacao    varchar(20),
    exercicio                     varchar(4),
    renavam                       varchar(20),
    novo_renavam                  varchar(20),
    unidade_federativa            varchar(2),
    codigo_municipio              varchar(10),
    placa                         varchar(10),
    valor_receita_bruta_acumulada numeric(15, 2),
    pagamento_fgts                numeric(1),
    id_fgts                       varchar(20),
    numero_lacre_conect_social    varchar(20),
    digito_lacre_conect_social    varchar(2),
    codigo_filial                 varchar(5),
    linha_digitavel_boleto        varchar(48),
    valor_honorario               numeric(15, 2),
    codigo_indice                 numeric(10),
    codigo_barra_boleto           varchar(48),
    valor_outras_entidades        numeric(15, 2),
    id_tipo_codbar                numeric(10),
    codigo_rastreamento           varchar(50),
    reconhecimento_divida         varchar(2),
    codigo_motivo_alegacao        varchar(4),
    moeda                         varchar(1),
    data_vencimento_boleto        timestamp(0),
    data_pagamento_boleto         timestamp(0),
    razao_social_pagador          varchar(100),
    tipo_pessoa_pagador           varchar(1),
    cnpj_cpf_pagador              varchar(20),
    razao_social_sacador          varchar(100),
    tipo_pessoa_sacador           varchar(1),
    cnpj_cpf_sacador              varchar(20),
    tipo_chave                    varchar(2),
    chave_pix                     varchar(100),
    pix_qrcode                    varchar(1000),
    indicativo_forma_pagamento    varchar(2),
    comp_tipo_servico             varchar(5),
    finalidade_ted                varchar(5),
    -- written by the electronic-payment files, shown read-only
    observacao_pagfor             varchar(400),
    data_baixa                    timestamp(0)
);
CREATE INDEX titulo_pagar_modalidade_i_titulo ON norva_fin.titulo_pagar_modalidade (sequencial_titulo_pagar);

-- Items of the electronic-payment files; RETORNO empty until the bank answers (E sent, O ok,
-- R rejected, F finished).
CREATE TABLE norva_fin.item_pagamento_eletronico (
    id_item_pagamento_eletronico numeric(10) PRIMARY KEY,
    sequencial_pagamento         numeric(10),
    sequencial_titulo_pagar      numeric(10),
    id_titulo_pagar_modalidade   numeric(10),
    retorno                      varchar(1)
);
CREATE INDEX item_pagamento_eletronico_i_titulo ON norva_fin.item_pagamento_eletronico (sequencial_titulo_pagar);
CREATE INDEX item_pagamento_eletronico_i_modalidade ON norva_fin.item_pagamento_eletronico (id_titulo_pagar_modalidade);

-- Occurrence types of payables. TIPO_COMPLEMENTO "D" date, "C" text, "V" none, "N" a number;
-- ATUALIZA_TITULO 1: the type changes the title (CAMPO_MODIFICACAO, TIPO_MODIFICACAO say what).
CREATE TABLE norva_fin.ocorrencia_pagar (
    id_ocorrencia_pagar numeric(10) PRIMARY KEY,
    descricao           varchar(100),
    complemento         numeric(1),
    tipo_complemento    varchar(1),
    campo_modificacao   varchar(1),
    tipo_modificacao    varchar(1),
    atualiza_titulo     numeric(1)
);

-- Users allowed an occurrence type (USUARIO in upper case); a type without rows serves everyone.
CREATE TABLE norva_fin.ocorrencia_pagar_usuario (
    id_ocorrencia_pagar numeric(10) NOT NULL,
    usuario             varchar(30) NOT NULL,
    PRIMARY KEY (id_ocorrencia_pagar, usuario)
);

CREATE SEQUENCE norva_fin.sq_historico_ocorrencia;
CREATE TABLE norva_fin.historico_ocorrencia (
    id_historico_ocorrencia numeric(10) PRIMARY KEY,
    id_ocorrencia_pagar     numeric(10),
    sequencial_titulo_pagar numeric(10) NOT NULL,
    data                    timestamp(0),
    usuario                 varchar(30),
    complemento             varchar(400),
    observacao              varchar(1024),
    data_criacao            timestamp(0),
    sequencial_nota_entrada numeric(10),
    origem                  varchar(1)
);
CREATE INDEX historico_ocorrencia_i_titulo ON norva_fin.historico_ocorrencia (sequencial_titulo_pagar);

-- Cost distribution of a title over commitments and cost objects. ORIGEM "A" generated from the
-- title's invoice, "T" from a distribution table, empty typed.
CREATE SEQUENCE norva_fin.sq_custo_titulo_pagar;
CREATE TABLE norva_fin.custo_titulo_pagar (
    id_custo_titulo_pagar   numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar numeric(10) NOT NULL,
    codigo_empenho          numeric(10),
    codigo_objeto_custo     numeric(10),
    valor                   numeric(15, 2),
    origem                  varchar(1),
    observacao              varchar(500),
    id_historico            numeric(10)
);
CREATE INDEX custo_titulo_pagar_i_titulo ON norva_fin.custo_titulo_pagar (sequencial_titulo_pagar);

-- Receivable titles and their receipts (a receipt reversed on DATA_ESTORNO no longer counts from
-- then on).
CREATE TABLE norva_fin.titulo_receber (
    sequencial_titulo_receber numeric(10) PRIMARY KEY,
    codigo_empresa            numeric(10),
    codigo_cliente            numeric(10),
    numero_titulo             varchar(30),
    data_emissao              timestamp(0),
    data_vencimento           timestamp(0),
    valor                     numeric(15, 2),
    data_baixa                timestamp(0),
    -- a refund of a supplier advance the supplier pays back
    id_adiantamento_fornecedor numeric(10)
);
CREATE INDEX titulo_receber_i_adiantamento ON norva_fin.titulo_receber (id_adiantamento_fornecedor);

-- A supplier advance: the payable title of origin "A" that pays it names it
-- (TITULO_PAGAR.ID_ADIANTAMENTO_FORNECEDOR); what the supplier pays back is a receivable title
-- naming it too.
CREATE TABLE norva_fin.adiantamento_fornecedor (
    id_adiantamento_fornecedor numeric(10) PRIMARY KEY,
    codigo_empresa             numeric(10),
    codigo_fornecedor          numeric(10),
    data                       timestamp(0),
    valor                      numeric(15, 2),
    observacao                 varchar(4000)
);

CREATE TABLE norva_fin.recebimento_titulo (
    sequencial_recebimento_titulo numeric(10) PRIMARY KEY,
    sequencial_titulo_receber     numeric(10) NOT NULL,
    data                          timestamp(0) NOT NULL,
    valor_bruto                   numeric(15, 2),
    juros                         numeric(15, 2),
    multa                         numeric(15, 2),
    desconto                      numeric(15, 2),
    abatimento                    numeric(15, 2),
    valor_liquido                 numeric(15, 2),
    data_estorno                  timestamp(0)
);
CREATE INDEX recebimento_titulo_i_titulo ON norva_fin.recebimento_titulo (sequencial_titulo_receber, data);

CREATE TABLE norva_fin.titulo_pagar_anexos (
    id_titulo_pagar_anexos  numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar numeric(10) NOT NULL,
    descricao               varchar(4000),
    nome_arquivo            varchar(400),
    arquivo                 bytea
);
CREATE INDEX titulo_pagar_anexos_i_titulo ON norva_fin.titulo_pagar_anexos (sequencial_titulo_pagar);

-- Electronic-payment files sent to a bank, and the payments taken out of them: each cancelled
-- modality row of a file, with the bank's answer it had (E sent, O ok, R rejected, F finished).
CREATE TABLE norva_fin.pagamento_eletronico (
    sequencial_pagamento numeric(10) PRIMARY KEY,
    numero_pagamento     numeric(10),
    data_pagamento       timestamp(0)
);

CREATE TABLE norva_fin.historico_cancelamento_pagfor (
    id_historico_cancelamento_pagfor numeric(10) PRIMARY KEY,
    sequencial_pagamento             numeric(10) NOT NULL,
    id_titulo_pagar_modalidade       numeric(10) NOT NULL,
    retorno                          varchar(1),
    usuario_cancelamento             varchar(30),
    data_cancelamento                timestamp(0)
);
CREATE INDEX historico_cancelamento_pagfor_i_modalidade
    ON norva_fin.historico_cancelamento_pagfor (id_titulo_pagar_modalidade);

-- Cancelled settlements of payables (TIPO "P", ID_DOCUMENTO the title) and receivables.
CREATE TABLE norva_fin.historico_cancelamento_liquida (
    id_historico_cancelamento_liquida numeric(10) PRIMARY KEY,
    tipo                              varchar(1) NOT NULL,
    id_documento                      numeric(10) NOT NULL,
    data                              timestamp(0),
    usuario                           varchar(30),
    valor                             numeric(15, 2),
    data_criacao                      timestamp(0)
);
CREATE INDEX historico_cancelamento_liquida_i_documento
    ON norva_fin.historico_cancelamento_liquida (id_documento, tipo);

-- Conversions: origin titles replaced by destination titles, each item with the converted part.
CREATE TABLE norva_fin.conversao_titulo_pagar (
    sequencial_conversao numeric(10) PRIMARY KEY,
    data                 timestamp(0),
    codigo_empresa       numeric(10)
);

CREATE TABLE norva_fin.item_conversao_pagar (
    id_item_conversao_pagar   numeric(10) PRIMARY KEY,
    sequencial_conversao      numeric(10) NOT NULL,
    sequencial_titulo_origem  numeric(10) NOT NULL,
    sequencial_titulo_destino numeric(10) NOT NULL,
    valor                     numeric(15, 2)
);
CREATE INDEX item_conversao_pagar_i_origem ON norva_fin.item_conversao_pagar (sequencial_titulo_origem);
CREATE INDEX item_conversao_pagar_i_destino ON norva_fin.item_conversao_pagar (sequencial_titulo_destino);
CREATE INDEX item_conversao_pagar_i_conversao ON norva_fin.item_conversao_pagar (sequencial_conversao);

-- Titles paid with an advance title (SEQUENCIAL_TITULO_ADIANTAMENTO), the part each paid.
CREATE TABLE norva_fin.pagamento_tit_com_adiantamento (
    id_pagamento_tit_com_adiantamento numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar           numeric(10) NOT NULL,
    sequencial_titulo_adiantamento    numeric(10) NOT NULL,
    codigo_fornecedor                 numeric(10),
    valor_pago                        numeric(15, 2),
    data                              timestamp(0)
);
CREATE INDEX pagamento_tit_com_adiantamento_i_titulo
    ON norva_fin.pagamento_tit_com_adiantamento (sequencial_titulo_pagar);
CREATE INDEX pagamento_tit_com_adiantamento_i_adiantamento
    ON norva_fin.pagamento_tit_com_adiantamento (sequencial_titulo_adiantamento);

-- Per commitment of a company's parameters (ID_PARAMETRO): the minimum days from a title's issue
-- to its due date when its distribution names the commitment.
CREATE TABLE norva_fin.parametros_empenho (
    id_parametro           numeric(10) NOT NULL,
    codigo_empenho         numeric(10) NOT NULL,
    dias_minimo_vencimento numeric(5),
    PRIMARY KEY (id_parametro, codigo_empenho)
);

-- The collection location of a company's invoice titles for a user (matched upper-cased): a
-- title editor fills it into a new title and locks the location edit.
CREATE TABLE norva_fin.parametro_local_cobranca (
    codigo_empresa       numeric(10) NOT NULL,
    usuario              varchar(30) NOT NULL,
    codigo_empresa_local numeric(10) NOT NULL,
    PRIMARY KEY (codigo_empresa, usuario)
);

-- Kinds of commission; a kind that generates its own payable cannot be paid by an incoming document.
CREATE TABLE norva_fin.especie_comissao (
    sequencial_especie_comissao numeric(10) PRIMARY KEY,
    descricao                   varchar(100),
    gerar_titulo                numeric(1) DEFAULT 0
);

-- Sales representatives, each an entity (the same entity as the supplier that invoices their
-- commission).
CREATE TABLE norva_fin.representante (
    codigo_representante numeric(10) PRIMARY KEY,
    nome_fantasia        varchar(100),
    id_entidade          numeric(10)
);
CREATE INDEX representante_i_entidade ON norva_fin.representante (id_entidade);

-- A representative's commission account closing; calculated once ID_HISTORICO_CALCULO_COMISSAO is
-- set. An incoming document settles one through NOTA_ENTRADA.ID_CONTA_CORRENTE_AGENTE.
CREATE TABLE norva_fin.conta_corrente_agente (
    id_conta_corrente_agente       numeric(10) PRIMARY KEY,
    codigo_representante           numeric(10) NOT NULL,
    valor                          numeric(15, 2),
    data_criacao                   timestamp(0),
    id_historico_calculo_comissao  numeric(10)
);
CREATE INDEX conta_corrente_agente_i_repr ON norva_fin.conta_corrente_agente (codigo_representante);

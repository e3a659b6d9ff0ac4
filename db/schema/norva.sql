-- NORVA: configuration, audit log, IN-list staging, session hand-over, installation parameters,
-- the companies a user may see and the notification queue.
CREATE SCHEMA norva;

-- The single configuration row, read one column at a time.
CREATE TABLE norva.config_norva (
    ativa_log_auditoria          numeric(1),
    codigo_pais_empresa          numeric(5),
    moeda_nacional               numeric(10),
    utiliza_academico            numeric(1),
    versao_controle_estoque      numeric(2),
    insere_titulo_automatico_nf  numeric(1),
    imprime_nota_entrada         varchar(100),
    -- the firm routines of the sanitary certificate and the transit guide, by name
    imprime_guia_transito        varchar(100),
    imprime_certificado_inspecao varchar(100),
    -- read by the browses
    ativa_nota_entrada_unificada numeric(1),
    calculo_faturamento          varchar(20),
    -- read by the header editor
    gerar_item_entrada           numeric(1),
    visualiza_numero_complemento numeric(1),
    documento_nota_entrada       numeric(1),
    utiliza_objeto_custo_entrada numeric(1),
    -- start of the cost system: documents entered from then on get a cost distribution
    data_sistema_custo_ne        timestamp(0),
    plano_contas_unificado       numeric(1),
    -- start of the automatic entry-tax rules (none while null)
    inicio_imposto_entrada_auto  timestamp(0),
    aprovacao_pagamento          numeric(1),
    -- start of the sales-commission closings an incoming document may settle
    inicio_fechamento_comissao   timestamp(0),
    utiliza_fechamento_fin_frete numeric(1),
    -- 1: a document is closed only while the tax authority has its key authorised
    valida_situacao_ne_fechamento numeric(1),
    -- 1: materials come from the purchase grid, so a saved item's material is not typed again
    compra_grade                 numeric(1),
    -- 1: the item's material lookup lists the document supplier's own codes
    utiliza_material_fornecedor  numeric(1),
    -- read by the payables
    utiliza_replicacao_dados     numeric(1),
    moeda_estrangeira1           numeric(10),
    moeda_estrangeira2           numeric(10),
    conta_moeda_internacional    numeric(1),
    validar_cnpj_cpf             numeric(1),
    -- edit masks of a tax id by person type (J company, F person)
    mascara_cnpj                 varchar(30),
    mascara_cpf                  varchar(30),
    -- documents entered from this day on choose the financial rule of a return (none while null)
    inicio_nova_dev_financeira   timestamp(0),
    -- purchase commission and freight settlements created from then on may be paid by a document
    ini_fechamento_comissao_compra timestamp(0),
    -- purchase orders are settled at the document's close for documents entered from this day
    -- on; earlier documents (or every one while null) settle them when they are imported
    inicio_baixa_oc_fechamento   timestamp(0)
);

CREATE TABLE norva.log_norva (
    usuario    varchar(30),
    data       timestamp(0),
    form       varchar(100),
    action     varchar(100),
    observacao varchar(4000)
);

CREATE TABLE norva.parameters (
    name varchar(100)
);

-- Rights per user (the stand-in answers NO_INSERT/NO_UPDATE/NO_DELETE from here; no row = allowed).
CREATE TABLE norva.permissao_usuario (
    usuario   varchar(30) PRIMARY KEY,
    no_insert numeric(1) DEFAULT 0 NOT NULL,
    no_update numeric(1) DEFAULT 0 NOT NULL,
    no_delete numeric(1) DEFAULT 0 NOT NULL
);

-- Session-private rows (the suite keeps these per session): every session gets an id that no later
-- session reuses; the views below show and take only the rows of the calling session.
CREATE SEQUENCE norva.sq_sessao;

CREATE FUNCTION norva.sessao_atual() RETURNS numeric
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    v text := current_setting('norva.sessao', true);
BEGIN
    IF v IS NULL OR v = '' THEN
        v := nextval('norva.sq_sessao')::text;
        PERFORM set_config('norva.sessao', v, false);
    END IF;
    RETURN v::numeric;
END
$$;

CREATE TABLE norva.clausula_in_sessao (
    sessao   numeric DEFAULT norva.sessao_atual() NOT NULL,
    chave    numeric,
    numero   numeric,
    data     timestamp(0),
    caracter varchar(4000)
);
CREATE INDEX clausula_in_sessao_i1 ON norva.clausula_in_sessao (sessao, chave);

CREATE VIEW norva.clausula_in AS
    SELECT chave, numero, data, caracter
      FROM norva.clausula_in_sessao
     WHERE sessao = norva.sessao_atual();

CREATE TABLE norva.norva_session_sessao (
    sessao  numeric DEFAULT norva.sessao_atual() NOT NULL,
    name    varchar(100),
    c_value varchar(4000),
    n_value numeric
);
CREATE INDEX norva_session_sessao_i1 ON norva.norva_session_sessao (sessao);

CREATE VIEW norva.norva_session AS
    SELECT name, c_value, n_value
      FROM norva.norva_session_sessao
     WHERE sessao = norva.sessao_atual();

-- Technical message fragments and the user text shown for them (pkg_erro.mensagem_erro).
CREATE TABLE norva.erro_mensagem (
    trecho   varchar(400) PRIMARY KEY,
    mensagem varchar(4000) NOT NULL
);

-- Passwords of the roles a connection enables (SET ROLE ... IDENTIFIED BY): salted hashes that no
-- login role can read; norva.habilita_papel checks a bound password against them.
CREATE TABLE norva.senha_papel (
    papel varchar(30) PRIMARY KEY,
    sal   varchar(64) NOT NULL,
    hash  varchar(64) NOT NULL
);

CREATE FUNCTION norva.habilita_papel(p_papel text, p_senha text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    r norva.senha_papel;
BEGIN
    SELECT * INTO r FROM norva.senha_papel WHERE papel = lower(p_papel);
    IF NOT FOUND OR r.hash <> encode(sha256(convert_to(r.sal || coalesce(p_senha, ''), 'UTF8')), 'hex') THEN
        RAISE EXCEPTION 'Senha inválida para o papel %', lower(p_papel) USING ERRCODE = '28P01';
    END IF;
END
$$;

-- Sets a role password (deployment; run by the administrative role only).
CREATE FUNCTION norva.define_senha_papel(p_papel text, p_senha text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    v_sal text := md5(random()::text || clock_timestamp()::text);
BEGIN
    INSERT INTO norva.senha_papel (papel, sal, hash)
    VALUES (lower(p_papel), v_sal, encode(sha256(convert_to(v_sal || p_senha, 'UTF8')), 'hex'))
    ON CONFLICT (papel) DO UPDATE SET sal = excluded.sal, hash = excluded.hash;
END
$$;

-- Companies the user may see: no row for a user, every company; with rows, only those companies.
-- The view over them is created with the companies (norva_fis.sql).
CREATE TABLE norva.empresa_usuario (
    usuario        varchar(30) NOT NULL,
    codigo_empresa numeric(10) NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

CREATE FUNCTION norva.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM norva.empresa_usuario WHERE usuario = upper(session_user))
                  OR EXISTS (SELECT 1 FROM norva.empresa_usuario
                              WHERE usuario = upper(session_user) AND codigo_empresa = p_codigo_empresa)
                THEN 1 ELSE 0 END
$$;

-- A CNPJ (14 digits) or CPF (11 digits) with its punctuation; any other text as it came.
CREATE FUNCTION norva.formata_cnpj(p_cnpj varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE length(d)
             WHEN 14 THEN substr(d, 1, 2) || '.' || substr(d, 3, 3) || '.' || substr(d, 6, 3) || '/'
                          || substr(d, 9, 4) || '-' || substr(d, 13, 2)
             WHEN 11 THEN substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-'
                          || substr(d, 10, 2)
             ELSE p_cnpj
           END
      FROM (SELECT regexp_replace(p_cnpj, '[^0-9]', '', 'g') AS d) x
$$;

-- The e-mail notification queue (rows sent by another service of the suite), its attachments, the
-- notification processes and their stored texts.
CREATE SEQUENCE norva.sq_notificacao;
CREATE SEQUENCE norva.sq_notificacao_anexo;

CREATE TABLE norva.processo_notificacao (
    id_processo_notificacao numeric(10) PRIMARY KEY,
    descricao               varchar(100),
    remetente_default       varchar(200)
);

CREATE TABLE norva.notificacao (
    id_notificacao          numeric(10) PRIMARY KEY,
    id_processo_notificacao numeric(10),
    data_criacao            timestamp(0),
    usuario_criacao         varchar(30),
    tipo                    varchar(1),
    remetente               varchar(200),
    destinatario            varchar(4000),
    assunto                 varchar(400),
    mensagem                text,
    enviado                 numeric(1) DEFAULT 0,
    tabela                  varchar(100),
    chave                   varchar(100),
    codigo_empresa          numeric(10)
);

CREATE TABLE norva.notificacao_anexo (
    id_notificacao_anexo numeric(10) PRIMARY KEY,
    id_notificacao       numeric(10) NOT NULL REFERENCES norva.notificacao,
    anexo                bytea,
    nome_arquivo         varchar(400)
);
CREATE INDEX notificacao_anexo_notificacao ON norva.notificacao_anexo (id_notificacao);

CREATE TABLE norva.auto_texto (
    id_auto_texto           numeric(10) PRIMARY KEY,
    assunto                 varchar(400),
    mensagem                text,
    id_processo_notificacao numeric(10)
);

-- Calls of the stand-ins of the suite's database packages (routine, arguments, transaction), for
-- the tests; written in the caller's transaction.
CREATE SEQUENCE norva.sq_chamada_pacote;
CREATE TABLE norva.chamada_pacote (
    id_chamada_pacote numeric(10) PRIMARY KEY DEFAULT nextval('norva.sq_chamada_pacote'),
    rotina            varchar(100) NOT NULL,
    argumentos        varchar(400),
    transacao         numeric(20) NOT NULL,
    data              timestamp(0) DEFAULT clock_timestamp()
);

-- A routine named here fails with the message (tests of the failure paths).
CREATE TABLE norva.falha_pacote (
    rotina   varchar(100) PRIMARY KEY,
    mensagem varchar(400) NOT NULL
);

-- Rows the stand-in validation of a document records for it besides its own rules (tests).
CREATE TABLE norva.validacao_nota_pacote (
    sequencial_nota_entrada numeric(10) NOT NULL,
    descricao               varchar(4000) NOT NULL,
    -- O divergence, A warning
    tipo                    varchar(1) NOT NULL,
    tipo_divergencia        varchar(2),
    -- P pending, R resolved
    situacao                varchar(1) DEFAULT 'P' NOT NULL,
    valor_a                 varchar(400),
    valor_b                 varchar(400),
    como_resolver           varchar(4000)
);
CREATE INDEX validacao_nota_pacote_i_nota ON norva.validacao_nota_pacote (sequencial_nota_entrada);

-- Documents for which the stand-in pkg_nota_entrada.verificanotareferenciada answers 2 (their
-- cost lines are checked against the accounts of their items' material groups; tests).
CREATE TABLE norva.nota_referenciada_pacote (
    sequencial_nota_entrada numeric(10) PRIMARY KEY
);

-- The validation rules a company has switched on in the stand-in validation (a firm's database
-- configures its own): SEM_ITENS refuses a document without items, TOTAL_ITENS one whose products
-- total differs from the sum of its items.
CREATE TABLE norva.validacao_regra_pacote (
    codigo_empresa numeric(4) NOT NULL,
    regra          varchar(20) NOT NULL CHECK (regra IN ('SEM_ITENS', 'TOTAL_ITENS')),
    PRIMARY KEY (codigo_empresa, regra)
);

-- The tax authority's reply to a key as the stand-in answers it ("code|SITUACAO"); a key not
-- listed is authorised (tests).
CREATE TABLE norva.situacao_chave_pacote (
    chave    varchar(44) PRIMARY KEY,
    resposta varchar(400) NOT NULL
);

-- Logs one call and raises when the routine is set to fail. Runs as the owner: sessions only read
-- the log and the switch (db/grants.sql), so no user can switch a routine off.
CREATE FUNCTION norva.registra_chamada(p_rotina varchar, p_argumentos varchar) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    v_mensagem varchar;
BEGIN
    INSERT INTO norva.chamada_pacote (rotina, argumentos, transacao)
    VALUES (lower(p_rotina), p_argumentos, txid_current());
    SELECT mensagem INTO v_mensagem FROM norva.falha_pacote WHERE rotina = lower(p_rotina);
    IF FOUND THEN
        RAISE EXCEPTION '%', v_mensagem;
    END IF;
END
$$;

-- The neighbours of the incoming-invoice browse in the sales, finance, staff, NF-e and management
-- schemas: parties, cities, titles, own NF-e rows, manifest history, Multi-CTe rows and the
-- per-company parameters. The entities (norva_ven.sql) and the employees (norva_rh.sql) are
-- defined with their schemas.
CREATE SCHEMA IF NOT EXISTS norva_nfe;
CREATE SCHEMA IF NOT EXISTS norva_ger;

-- NORVA_VEN ----------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS norva_ven.parametros (
    codigo_empresa numeric(10) PRIMARY KEY
);
ALTER TABLE norva_ven.parametros
    ADD COLUMN IF NOT EXISTS fluxo_entrada                 varchar(2),
    ADD COLUMN IF NOT EXISTS utiliza_nfe                   numeric(1),
    ADD COLUMN IF NOT EXISTS identificacao_ambiente_nfe    numeric(1),
    ADD COLUMN IF NOT EXISTS tipo_emissor                  numeric(1),
    ADD COLUMN IF NOT EXISTS ativar_integracao_multi_cte   numeric(1),
    ADD COLUMN IF NOT EXISTS multicte_categoria            numeric(10),
    ADD COLUMN IF NOT EXISTS multicte_comp_categoria       numeric(10),
    ADD COLUMN IF NOT EXISTS multicte_conta_contabil       numeric(10),
    ADD COLUMN IF NOT EXISTS multicte_objeto_custo         numeric(10);

CREATE TABLE IF NOT EXISTS norva_ven.devolucao_cliente (
    id_devolucao_cliente    numeric(10) PRIMARY KEY,
    sequencial_nota_entrada numeric(10)
);
CREATE INDEX IF NOT EXISTS devolucao_cliente_i_nota ON norva_ven.devolucao_cliente (sequencial_nota_entrada);

CREATE TABLE IF NOT EXISTS norva_ven.boletim_ocorrencia_dev (
    id_boletim_ocorrencia_dev numeric(10) PRIMARY KEY,
    sequencial_pedido         numeric(10),
    operacao                  varchar(1),
    situacao                  varchar(1)
);

CREATE TABLE IF NOT EXISTS norva_ven.transportadora (
    sequencial_transportadora numeric(10) PRIMARY KEY,
    razao_social              varchar(100)
);

CREATE TABLE IF NOT EXISTS norva_ven.v_propriedade_rural (
    id_propriedade_rural numeric(10) PRIMARY KEY,
    descricao            varchar(100),
    cep                  varchar(9)
);

CREATE SEQUENCE IF NOT EXISTS norva_ven.sq_item_multicte;
CREATE TABLE IF NOT EXISTS norva_ven.item_multicte (
    id_item_multicte           numeric(10) PRIMARY KEY DEFAULT nextval('norva_ven.sq_item_multicte'),
    sequencial_romaneio        numeric(10),
    sequencial_pedido          numeric(10),
    integrado                  numeric(1),
    protocolo_integracao       varchar(60),
    protocolo_integracao_carga varchar(60),
    token_nf                   varchar(100),
    cte_numero                 numeric(10),
    cte_serie                  varchar(5),
    cte_chave_acesso           varchar(44),
    cte_data_emissao           timestamp(0),
    cte_situacao               varchar(1),
    cte_xml                    clob,
    cte_pdf                    blob,
    cte_log_erros              clob,
    cte_finalizado             numeric(1) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS item_multicte_i_chave ON norva_ven.item_multicte (cte_chave_acesso);

CREATE TABLE IF NOT EXISTS norva_ven.multicte_complementar (
    id_multicte_complementar numeric(10) PRIMARY KEY DEFAULT nextval('norva_ven.sq_item_multicte'),
    cte_numero               numeric(10),
    cte_serie                varchar(5),
    cte_chave_acesso         varchar(44),
    cte_data_emissao         timestamp(0),
    cte_situacao             varchar(1),
    cte_xml                  clob,
    cte_log_erros            clob,
    cte_finalizado           numeric(1) DEFAULT 0,
    integrado                numeric(1),
    protocolo_integracao     varchar(60)
);

-- NORVA_FIN ----------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS norva_fin.indice (
    codigo_indice numeric(10) PRIMARY KEY
);
ALTER TABLE norva_fin.indice ADD COLUMN IF NOT EXISTS descricao varchar(60);
INSERT INTO norva_fin.indice (codigo_indice, descricao) VALUES (1, 'REAL')
    ON CONFLICT (codigo_indice) DO NOTHING;

CREATE TABLE IF NOT EXISTS norva_fin.cidade (
    codigo_cidade numeric(10) PRIMARY KEY
);
ALTER TABLE norva_fin.cidade
    ADD COLUMN IF NOT EXISTS nome varchar(100),
    ADD COLUMN IF NOT EXISTS uf   varchar(2);

CREATE TABLE IF NOT EXISTS norva_fin.cep (
    cep varchar(9) PRIMARY KEY
);
ALTER TABLE norva_fin.cep ADD COLUMN IF NOT EXISTS codigo_cidade numeric(10);

CREATE TABLE IF NOT EXISTS norva_fin.cliente (
    codigo_cliente numeric(10) PRIMARY KEY
);
ALTER TABLE norva_fin.cliente
    ADD COLUMN IF NOT EXISTS razao_social     varchar(100),
    ADD COLUMN IF NOT EXISTS cgc              varchar(20),
    ADD COLUMN IF NOT EXISTS uf               varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_entidade  numeric(10),
    ADD COLUMN IF NOT EXISTS consumidor_final numeric(1);
CREATE INDEX IF NOT EXISTS cliente_i_cgc ON norva_fin.cliente (cgc);

CREATE TABLE IF NOT EXISTS norva_fin.titulo_pagar (
    sequencial_titulo_pagar numeric(10) PRIMARY KEY
);
ALTER TABLE norva_fin.titulo_pagar
    ADD COLUMN IF NOT EXISTS numero_titulo varchar(30),
    ADD COLUMN IF NOT EXISTS valor_titulo  numeric(15, 2);

CREATE TABLE IF NOT EXISTS norva_fin.contrato (
    id_contrato numeric(10) PRIMARY KEY
);
ALTER TABLE norva_fin.contrato ADD COLUMN IF NOT EXISTS descricao varchar(400);

-- NORVA_GER ----------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS norva_ger.empenho (
    codigo_empenho numeric(10) PRIMARY KEY
);
ALTER TABLE norva_ger.empenho ADD COLUMN IF NOT EXISTS descricao varchar(200);

CREATE TABLE IF NOT EXISTS norva_ger.objeto_custo (
    codigo_objeto_custo numeric(10) PRIMARY KEY
);
ALTER TABLE norva_ger.objeto_custo ADD COLUMN IF NOT EXISTS descricao varchar(200);

-- NORVA_NFE ----------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS norva_nfe.nota_fiscal (
    id_nota_fiscal numeric(10) PRIMARY KEY
);
ALTER TABLE norva_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS sequencial_nota  numeric(10),
    ADD COLUMN IF NOT EXISTS emitente         numeric(1),
    ADD COLUMN IF NOT EXISTS situacao         varchar(1),
    ADD COLUMN IF NOT EXISTS forma_emissao    numeric(1),
    ADD COLUMN IF NOT EXISTS usuario_criacao  varchar(30),
    ADD COLUMN IF NOT EXISTS data_criacao     timestamp(0);
CREATE INDEX IF NOT EXISTS nota_fiscal_i_sequencial_nota ON norva_nfe.nota_fiscal (sequencial_nota);

CREATE SEQUENCE IF NOT EXISTS norva_nfe.sq_historico_manifesto;
CREATE TABLE IF NOT EXISTS norva_nfe.historico_manifesto (
    id_historico_manifesto numeric(10) PRIMARY KEY DEFAULT nextval('norva_nfe.sq_historico_manifesto'),
    chave_acesso           varchar(44),
    evento                 varchar(2),
    data_evento            timestamp(0),
    usuario                varchar(30),
    justificativa          varchar(4000),
    webservice_retorno     varchar(4000)
);
CREATE INDEX IF NOT EXISTS historico_manifesto_i_chave
    ON norva_nfe.historico_manifesto (chave_acesso, id_historico_manifesto);

-- Captions of the situation letters per kind ("NE" incoming document, "NF" own NF-e) and of the
-- situation filters of the screens ("TELAS", with the colour name of their labels).
CREATE TABLE IF NOT EXISTS norva_nfe.situacao_descricao (
    tipo      varchar(5) NOT NULL,
    situacao  varchar(1) NOT NULL,
    descricao varchar(255) NOT NULL,
    cor_label varchar(30),
    PRIMARY KEY (tipo, situacao)
);
INSERT INTO norva_nfe.situacao_descricao (tipo, situacao, descricao, cor_label) VALUES
    ('NE', 'A', 'Aberta', NULL), ('NE', 'D', 'Divergências', NULL), ('NE', 'V', 'Advertências', NULL),
    ('NE', 'F', 'Fechada', NULL), ('NE', 'C', 'Cancelada', NULL), ('NE', 'R', 'Denegada', NULL),
    ('NE', 'O', 'Ag. Análise', NULL), ('NE', 'L', 'Analisado', NULL),
    ('NF', 'D', 'Digitação', NULL), ('NF', 'V', 'Validada', NULL), ('NF', 'T', 'Transmitida', NULL),
    ('NF', 'A', 'Autorizada', NULL), ('NF', 'C', 'Cancelada', NULL), ('NF', 'G', 'Denegada', NULL),
    ('NF', 'R', 'Rejeitada', NULL), ('NF', 'I', 'Inutilizada', NULL),
    ('TELAS', 'D', '* Abertas', 'clBlack'), ('TELAS', 'V', '* Advertências', 'clOlive'),
    ('TELAS', 'I', '* Divergentes', 'clRed'), ('TELAS', 'C', '* Canceladas', 'clGray'),
    ('TELAS', 'R', '* Denegadas', 'clMaroon'), ('TELAS', 'F', '* Fechadas', 'clGreen'),
    ('TELAS', 'O', '* Ag. Análise', 'clPurple'), ('TELAS', 'L', '* Analisado', 'clTeal')
    ON CONFLICT DO NOTHING;

CREATE OR REPLACE FUNCTION norva_nfe.descricao_situacao(p_situacao varchar, p_tipo varchar)
RETURNS varchar LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT descricao FROM norva_nfe.situacao_descricao
                      WHERE tipo = upper(p_tipo) AND situacao = p_situacao), p_situacao)
$$;

CREATE OR REPLACE FUNCTION norva_nfe.descricao_forma_emissao(p_forma numeric)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_forma
               WHEN 1 THEN 'Normal' WHEN 2 THEN 'Contingência FS' WHEN 3 THEN 'Contingência SCAN'
               WHEN 4 THEN 'Contingência EPEC' WHEN 5 THEN 'Contingência FS-DA'
               WHEN 6 THEN 'Contingência SVC-AN' WHEN 7 THEN 'Contingência SVC-RS'
               WHEN 9 THEN 'Contingência off-line'
               ELSE CAST(p_forma AS varchar) END
$$;

-- A situation letter in, its caption out, with the colour name of the filter's label.
CREATE OR REPLACE PROCEDURE norva_nfe.descricao_situacao_telas(INOUT situacao varchar, INOUT cor_label varchar)
LANGUAGE plpgsql AS $$
DECLARE
    r norva_nfe.situacao_descricao;
BEGIN
    SELECT * INTO r FROM norva_nfe.situacao_descricao s WHERE s.tipo = 'TELAS' AND s.situacao = descricao_situacao_telas.situacao;
    IF FOUND THEN
        situacao := r.descricao;
        cor_label := r.cor_label;
    ELSE
        cor_label := 'clBlack';
    END IF;
END
$$;

-- NORVA: companies the user may see -----------------------------------------------------------
-- No row for a user: every company. With rows: only those companies.
CREATE TABLE IF NOT EXISTS norva.empresa_usuario (
    usuario        varchar(30) NOT NULL,
    codigo_empresa numeric(10) NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

CREATE OR REPLACE FUNCTION norva.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM norva.empresa_usuario WHERE usuario = upper(session_user))
                  OR EXISTS (SELECT 1 FROM norva.empresa_usuario
                              WHERE usuario = upper(session_user) AND codigo_empresa = p_codigo_empresa)
                THEN 1 ELSE 0 END
$$;

CREATE OR REPLACE VIEW norva.empresas_permitidas AS
    SELECT e.codigo_empresa FROM norva_fis.empresa e WHERE norva.permissao_empresa(e.codigo_empresa) = 1;

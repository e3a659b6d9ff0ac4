-- NORVA_NFE: the own NF-e rows, the manifest history and the captions of situations.
CREATE SCHEMA norva_nfe;

CREATE TABLE norva_nfe.nota_fiscal (
    id_nota_fiscal  numeric(10) PRIMARY KEY,
    sequencial_nota numeric(10),
    emitente        numeric(1),
    situacao        varchar(1),
    forma_emissao   numeric(1),
    usuario_criacao varchar(30),
    data_criacao    timestamp(0),
    chave_acesso    varchar(44),
    -- the document as the firm issued or received it: what a CT-e's referenced keys are found by
    codigo_empresa   numeric(10),
    tipo_documento   varchar(1), -- E received, S issued
    especie          varchar(5),
    serie            varchar(3),
    numero_documento numeric(10),
    data_emissao     timestamp(0)
);
CREATE INDEX nota_fiscal_i_sequencial_nota ON norva_nfe.nota_fiscal (sequencial_nota);
CREATE INDEX nota_fiscal_i_chave_empresa ON norva_nfe.nota_fiscal (chave_acesso, codigo_empresa);

CREATE SEQUENCE norva_nfe.sq_historico_manifesto;
CREATE TABLE norva_nfe.historico_manifesto (
    id_historico_manifesto numeric(10) PRIMARY KEY DEFAULT nextval('norva_nfe.sq_historico_manifesto'),
    chave_acesso           varchar(44),
    evento                 varchar(2),
    data_evento            timestamp(0),
    usuario                varchar(30),
    justificativa          varchar(4000),
    webservice_retorno     varchar(4000)
);
CREATE INDEX historico_manifesto_i_chave
    ON norva_nfe.historico_manifesto (chave_acesso, id_historico_manifesto);

-- Captions of the situation letters per kind ("NE" incoming document, "NF" own NF-e) and of the
-- situation filters of the screens ("TELAS", with the colour name of their labels).
CREATE TABLE norva_nfe.situacao_descricao (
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
    ('TELAS', 'O', '* Ag. Análise', 'clPurple'), ('TELAS', 'L', '* Analisado', 'clTeal');

CREATE FUNCTION norva_nfe.descricao_situacao(p_situacao varchar, p_tipo varchar)
RETURNS varchar LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT descricao FROM norva_nfe.situacao_descricao
                      WHERE tipo = upper(p_tipo) AND situacao = p_situacao), p_situacao)
$$;

CREATE FUNCTION norva_nfe.descricao_forma_emissao(p_forma numeric)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_forma
               WHEN 1 THEN 'Normal' WHEN 2 THEN 'Contingência FS' WHEN 3 THEN 'Contingência SCAN'
               WHEN 4 THEN 'Contingência EPEC' WHEN 5 THEN 'Contingência FS-DA'
               WHEN 6 THEN 'Contingência SVC-AN' WHEN 7 THEN 'Contingência SVC-RS'
               WHEN 9 THEN 'Contingência off-line'
               ELSE CAST(p_forma AS varchar) END
$$;

-- A situation letter in, its caption out, with the colour name of the filter's label.
CREATE PROCEDURE norva_nfe.descricao_situacao_telas(INOUT situacao varchar, INOUT cor_label varchar)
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

-- Electronic-document parameters of a company (the mail box password is kept elsewhere): the
-- fiscal middleware (host, port, group and login of its web API, the reply's field delimiter);
-- the state's time zone is NORVA_MAT.ESTADO's.
CREATE TABLE norva_nfe.parametros (
    codigo_empresa            numeric(10) PRIMARY KEY,
    xml_usuario               varchar(100),
    xml_host                  varchar(200),
    xml_porta                 numeric(5),
    xml_grupo                 varchar(100),
    xml_senha                 varchar(100),
    edoc_serie_scan           varchar(5),
    edoc_motivos_contingencia varchar(400),
    edoc_delimitador          varchar(5),
    identificacao_ambiente_nfe numeric(1)
);

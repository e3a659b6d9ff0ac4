-- NORVA_FIS: companies and tax situations; for the incoming-invoice browse the company's country,
-- document models, stamped paper, energy bill codes and the destined documents of the company
-- (manifest desk); the inconsistencies of the accounting posting.
CREATE SCHEMA norva_fis;

CREATE TABLE norva_fis.empresa (
    codigo_empresa         numeric(10) PRIMARY KEY,
    razao_social           varchar(100),
    nome_fantasia          varchar(100),
    cnpj                   varchar(20),
    ramo_atividade         varchar(100),
    logotipo               bytea,
    uf                     varchar(2),
    id_pais                numeric(10),
    deduz_icms_pis         numeric(1),
    deduz_icms_cofins      numeric(1),
    deduz_fecp_base_pis    numeric(1),
    deduz_fecp_base_cofins numeric(1)
);

-- The companies the calling user may see (norva.empresa_usuario); in schema norva, created here
-- because norva.sql runs before this file.
CREATE VIEW norva.empresas_permitidas AS
    SELECT e.codigo_empresa FROM norva_fis.empresa e WHERE norva.permissao_empresa(e.codigo_empresa) = 1;

CREATE TABLE norva_fis.situacao_tributaria (
    codigo_situacao_tributaria varchar(3) PRIMARY KEY,
    descricao                  varchar(200),
    diferimento                numeric(1) DEFAULT 0
);

CREATE TABLE norva_fis.pais (
    id_pais     numeric(10) PRIMARY KEY,
    codigo_pais numeric(5),
    nome        varchar(60)
);

CREATE TABLE norva_fis.modelo_documento_efd (
    id_modelo_documento_efd numeric(10) PRIMARY KEY,
    codigo_modelo           varchar(5) UNIQUE,
    descricao               varchar(100)
);

CREATE TABLE norva_fis.controle_timbrado (
    id_controle_timbrado numeric(10) PRIMARY KEY,
    numero_timbrado      varchar(30),
    data_validade        timestamp(0)
);

CREATE TABLE norva_fis.v_tipo_ligacao (
    codigo_tipo_ligacao numeric(10) PRIMARY KEY,
    descricao           varchar(100)
);

CREATE TABLE norva_fis.v_grupo_tensao (
    codigo_grupo_tensao numeric(10) PRIMARY KEY,
    descricao           varchar(100)
);

CREATE SEQUENCE norva_fis.sq_mde_consultaretorno;
CREATE TABLE norva_fis.mde_consultaretorno (
    id_mdeconsultaretorno      numeric(10) PRIMARY KEY DEFAULT nextval('norva_fis.sq_mde_consultaretorno'),
    codigo_empresa             numeric(10),
    id_mdeconsultarealizada    numeric(10),
    nsu                        varchar(20),
    chave                      varchar(44),
    handle                     varchar(60),
    dhemi                      timestamp(0),
    tipo_consulta              varchar(3),
    serie                      varchar(5),
    nnf                        numeric(10),
    situacao_nfe               varchar(30),
    valor_total                numeric(15, 2),
    cnpj_emitente              varchar(20),
    nome_emitente              varchar(100),
    cienciaoperacao_confirmada varchar(1) DEFAULT 'N',
    xml_download               varchar(1) DEFAULT 'N',
    webservice_retorno         varchar(4000),
    data_hora_criacao          timestamp(0),
    arquivo_xml_invalido       varchar(1),
    chave_importadamanual      varchar(44),
    xml_exportado              varchar(1) DEFAULT 'N'
);
CREATE INDEX mde_consultaretorno_i_chave ON norva_fis.mde_consultaretorno (chave);
CREATE INDEX mde_consultaretorno_i_empresa ON norva_fis.mde_consultaretorno (codigo_empresa, dhemi);

CREATE TABLE norva_fis.mde_xmlnfe (
    id_mdeconsultaretorno numeric(10),
    chave                 varchar(44),
    arquivo_xml           clob,
    arquivo_zip_nome      varchar(200)
);
CREATE INDEX mde_xmlnfe_i_retorno ON norva_fis.mde_xmlnfe (id_mdeconsultaretorno);

-- NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO: the inconsistencies the online accounting posting found,
-- kept per session like NORVA.CLAUSULA_IN, so that each user lists and clears only their own.
CREATE TABLE norva_fis.inconsistencia_contabilizacao_sessao (
    sessao         numeric DEFAULT norva.sessao_atual() NOT NULL,
    codigo_empresa numeric(10),
    data           timestamp(0),
    chave          varchar(100),
    especie        varchar(30),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX inconsistencia_contabilizacao_sessao_i1
    ON norva_fis.inconsistencia_contabilizacao_sessao (sessao);

CREATE VIEW norva_fis.inconsistencia_contabilizacao AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM norva_fis.inconsistencia_contabilizacao_sessao
     WHERE sessao = norva.sessao_atual();

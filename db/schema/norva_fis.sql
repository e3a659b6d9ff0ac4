-- NORVA_FIS: companies and tax situations.
CREATE SCHEMA norva_fis;

CREATE TABLE norva_fis.empresa (
    codigo_empresa numeric(10) PRIMARY KEY,
    razao_social   varchar(100),
    nome_fantasia  varchar(100),
    cnpj           varchar(20),
    ramo_atividade varchar(100),
    logotipo       bytea
);

CREATE TABLE norva_fis.situacao_tributaria (
    codigo_situacao_tributaria varchar(3) PRIMARY KEY,
    descricao                  varchar(200),
    diferimento                numeric(1) DEFAULT 0
);

-- ---------------------------------------------------------------------------------------------
-- Incoming-invoice browse: company state and country, document models, stamped paper, energy
-- bill codes and the destined documents of the company (manifest desk).
-- ---------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS norva_fis.pais (
    id_pais     numeric(10) PRIMARY KEY,
    codigo_pais numeric(5),
    nome        varchar(60)
);

ALTER TABLE norva_fis.empresa
    ADD COLUMN IF NOT EXISTS uf                     varchar(2),
    ADD COLUMN IF NOT EXISTS id_pais                numeric(10),
    ADD COLUMN IF NOT EXISTS deduz_icms_pis         numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_icms_cofins      numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_fecp_base_pis    numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_fecp_base_cofins numeric(1);

CREATE TABLE IF NOT EXISTS norva_fis.modelo_documento_efd (
    id_modelo_documento_efd numeric(10) PRIMARY KEY,
    codigo_modelo           varchar(5) UNIQUE,
    descricao               varchar(100)
);

CREATE TABLE IF NOT EXISTS norva_fis.controle_timbrado (
    id_controle_timbrado numeric(10) PRIMARY KEY,
    numero_timbrado      varchar(30),
    data_validade        timestamp(0)
);

CREATE TABLE IF NOT EXISTS norva_fis.v_tipo_ligacao (
    codigo_tipo_ligacao numeric(10) PRIMARY KEY,
    descricao           varchar(100)
);

CREATE TABLE IF NOT EXISTS norva_fis.v_grupo_tensao (
    codigo_grupo_tensao numeric(10) PRIMARY KEY,
    descricao           varchar(100)
);

CREATE SEQUENCE IF NOT EXISTS norva_fis.sq_mde_consultaretorno;
CREATE TABLE IF NOT EXISTS norva_fis.mde_consultaretorno (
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
CREATE INDEX IF NOT EXISTS mde_consultaretorno_i_chave ON norva_fis.mde_consultaretorno (chave);
CREATE INDEX IF NOT EXISTS mde_consultaretorno_i_empresa ON norva_fis.mde_consultaretorno (codigo_empresa, dhemi);

CREATE TABLE IF NOT EXISTS norva_fis.mde_xmlnfe (
    id_mdeconsultaretorno numeric(10),
    chave                 varchar(44),
    arquivo_xml           clob,
    arquivo_zip_nome      varchar(200)
);
CREATE INDEX IF NOT EXISTS mde_xmlnfe_i_retorno ON norva_fis.mde_xmlnfe (id_mdeconsultaretorno);

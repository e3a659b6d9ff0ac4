-- NORVA_FIS: companies and tax situations; for the incoming-invoice browse the company's country,
-- document models, stamped paper, energy bill codes and the destined documents of the company
-- (manifest desk); the inconsistencies of the accounting posting.
CREATE SCHEMA norva_fis;

CREATE TABLE norva_fis.empresa (
    codigo_empresa         numeric(10) PRIMARY KEY,
    razao_social           varchar(100),
    nome_fantasia          varchar(100),
    cnpj                   varchar(20),
    -- the company's tax id as the fiscal screens read it (NORVA.SO_NUMERO keeps its digits)
    cgc                    varchar(20),
    ramo_atividade         varchar(100),
    logotipo               bytea,
    uf                     varchar(2),
    id_pais                numeric(10),
    deduz_icms_pis         numeric(1),
    deduz_icms_cofins      numeric(1),
    deduz_fecp_base_pis    numeric(1),
    deduz_fecp_base_cofins numeric(1),
    -- the plant's federal inspection number and its address, as the certificates print them
    sif                    varchar(20),
    endereco               varchar(200),
    cidade                 varchar(100),
    -- PIS/COFINS incidence: 1 (or empty) non-cumulative, otherwise cumulative
    incidencia_trib_pis_cofins numeric(1),
    -- the currency index of the company's new payables
    -- the cost object of the company's own costs
    codigo_objeto_custo    numeric(10),
    codigo_indice          numeric(10)
);

-- The companies the calling user may see (norva.empresa_usuario); in schema norva, created here
-- because norva.sql runs before this file.
-- The rule of norva.permissao_empresa written out as conditions, so that the planner sees how many
-- companies pass (a function's result it guesses as one in two hundred, and then repeats a title
-- list once per company).
CREATE VIEW norva.empresas_permitidas AS
    SELECT e.codigo_empresa FROM norva_fis.empresa e
     WHERE NOT EXISTS (SELECT 1 FROM norva.empresa_usuario u WHERE u.usuario = upper(session_user))
        OR EXISTS (SELECT 1 FROM norva.empresa_usuario u
                    WHERE u.usuario = upper(session_user) AND u.codigo_empresa = e.codigo_empresa);

CREATE TABLE norva_fis.situacao_tributaria (
    codigo_situacao_tributaria varchar(3) PRIMARY KEY,
    descricao                  varchar(200),
    diferimento                numeric(1) DEFAULT 0,
    -- 1 Tributado, 2 Isentas, 3 Outras, 4 Diferença
    codigo_tipo_tributacao     numeric(5),
    -- above 0: the situation reduces the base (an item then needs its reduction rate)
    codigo_tipo_reducao        numeric(5),
    -- 1: tax substitution (an item then needs its ST base, rate and value)
    substituicao_tributaria    numeric(1) DEFAULT 0
);

-- IPI situations (OPERACAO 'E' entry, 'S' exit).
CREATE TABLE norva_fis.situacao_tributaria_ipi (
    codigo_situacao_ipi     varchar(3) PRIMARY KEY,
    descricao               varchar(200),
    operacao                varchar(1),
    -- 1 Tributado, 2 Isentas, 3 Outras
    codigo_tipo_tributacao  numeric(5),
    tributado_aliquota_zero numeric(1) DEFAULT 0
);

-- PIS/COFINS situations: taxation, the default rates and what the base of an item deducts.
CREATE TABLE norva_fis.situacao_tributaria_pis_cofins (
    codigo_situacao_pis_cofins     varchar(3) PRIMARY KEY,
    descricao                      varchar(200),
    operacao                       varchar(1),
    codigo_tipo_tributacao         numeric(5),
    tributado_aliquota_zero        numeric(1) DEFAULT 0,
    -- 1: the credit reduces the average cost
    incide_custo_medio             numeric(1),
    -- 1: allowed for a natural-person supplier
    permite_pessoa_fisica          numeric(1),
    aliq_pis_nao_cumulativo        numeric(7, 4),
    aliq_pis_cumulativo            numeric(7, 4),
    aliq_cofins_nao_cumulativo     numeric(7, 4),
    aliq_cofins_cumulativo         numeric(7, 4),
    possui_excecao_base_pis_cofins numeric(1),
    deduz_icms_base_pis            numeric(1),
    deduz_icms_base_cofins         numeric(1),
    deduz_fecp_base_pis            numeric(1),
    deduz_fecp_base_cofins         numeric(1)
);

-- PIS/COFINS credit bases and credit types, and those a CFOP allows.
CREATE TABLE norva_fis.base_credito_pis_cofins (
    codigo_credito numeric(5) PRIMARY KEY,
    descricao      varchar(200)
);

CREATE TABLE norva_fis.tipo_credito_pis_cofins (
    codigo_credito numeric(5) PRIMARY KEY,
    descricao      varchar(200)
);

CREATE TABLE norva_fis.base_credito_cfop (
    codigo_natureza_operacao numeric(5) NOT NULL,
    codigo_base_credito      numeric(5) NOT NULL,
    PRIMARY KEY (codigo_natureza_operacao, codigo_base_credito)
);

CREATE TABLE norva_fis.tipo_credito_cfop (
    codigo_natureza_operacao numeric(5) NOT NULL,
    codigo_tipo_credito      numeric(5) NOT NULL,
    PRIMARY KEY (codigo_natureza_operacao, codigo_tipo_credito)
);

-- Fiscal classification (NCM) of the materials.
CREATE TABLE norva_fis.classificacao_fiscal (
    id_classificacao_fiscal numeric(10) PRIMARY KEY,
    codigo_classificacao    varchar(10),
    descricao               varchar(200),
    -- the NCM as written ("0201.30.00"); items store its digits
    codigo_ncm              varchar(12)
);

CREATE TABLE norva_fis.pais (
    id_pais     numeric(10) PRIMARY KEY,
    codigo_pais numeric(5),
    nome        varchar(60)
);

CREATE TABLE norva_fis.modelo_documento_efd (
    id_modelo_documento_efd numeric(10) PRIMARY KEY,
    codigo                  varchar(5) UNIQUE,
    descricao               varchar(100),
    -- defaults of a document of the model
    especie_padrao          varchar(5),
    serie_padrao            varchar(5),
    formato_serie           varchar(10),
    -- 1: an electronic document (its access key is required and checked)
    eletronico              numeric(1) DEFAULT 0
);

-- Stamped paper of a supplier (Paraguay): the number printed on its documents and its validity.
CREATE TABLE norva_fis.controle_timbrado (
    id_controle_timbrado numeric(10) PRIMARY KEY,
    numero_timbrado      varchar(30),
    codigo_fornecedor    numeric(10),
    data_validade        timestamp(0)
);
CREATE INDEX controle_timbrado_i_numero ON norva_fis.controle_timbrado (numero_timbrado);

-- Energy bill lists: the header's boxes list CODIGO, the document row joins the long name.
CREATE TABLE norva_fis.v_tipo_ligacao (
    codigo_tipo_ligacao numeric(10) PRIMARY KEY,
    descricao           varchar(100),
    codigo              numeric(10) GENERATED ALWAYS AS (codigo_tipo_ligacao) STORED
);

CREATE TABLE norva_fis.v_grupo_tensao (
    codigo_grupo_tensao numeric(10) PRIMARY KEY,
    descricao           varchar(100),
    codigo              numeric(10) GENERATED ALWAYS AS (codigo_grupo_tensao) STORED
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
-- The desk lists a company's documents by their emission day (TRUNC(dhemi) BETWEEN ...): the index
-- is on that expression, so the planner can use it and knows how many rows a period holds.
CREATE INDEX mde_consultaretorno_i_empresa ON norva_fis.mde_consultaretorno (codigo_empresa, oracle.trunc(dhemi));

CREATE TABLE norva_fis.mde_xmlnfe (
    id_mdeconsultaretorno numeric(10),
    chave                 varchar(44),
    arquivo_xml           clob,
    arquivo_zip_nome      varchar(200)
);
CREATE INDEX mde_xmlnfe_i_retorno ON norva_fis.mde_xmlnfe (id_mdeconsultaretorno);

-- What the stand-in of PKG_MDE answers for a key (tests, demo): the web service's reply written to
-- the manifest history (NULL: no history row, the package wrote nothing), the destined row's flags
-- it leaves (NULL keeps the row's) and, for a download, the XML it stores.
CREATE TABLE norva_fis.mde_resultado_roteiro (
    chave                      varchar(44) PRIMARY KEY,
    webservice_retorno         varchar(4000),
    cienciaoperacao_confirmada varchar(1),
    xml_download               varchar(1),
    xml_exportado              varchar(1),
    arquivo_xml_invalido       varchar(1),
    arquivo_xml                clob
);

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

-- Tax types: 1 ICMS, 2 IPI, 3 PIS, 4 COFINS, 11 ISS, the others withholdings and such.
CREATE TABLE norva_fis.tipo_imposto (
    codigo_tipo_imposto        numeric(5) PRIMARY KEY,
    descricao                  varchar(100),
    retencao_fonte             numeric(1),
    base_calculo_cumulativa    numeric(1),
    tipo_aliquota_imp_retencao varchar(1),
    -- 1: an item's withholding rates may be typed
    permitir_aliquotas_diversas numeric(1),
    -- 1: offered on incoming documents
    entrada                    numeric(1),
    -- 1 or null: every entry category; 0: only those of tipo_imposto_categoria_entrada
    permitir_todas_categorias  numeric(1),
    -- 1: a withheld tax of this type becomes a payable (with tipo_imposto_titulo of the company)
    gera_titulo_pagar          numeric(1),
    -- 1: a withheld tax that makes its own payable still counts in the document's payables
    considera_valor_financeiro numeric(1),
    -- 1: reported in the withholding declaration (DIRF): a line names its retention code
    incluir_dirf               numeric(1),
    -- the rate of a type whose tipo_aliquota_imp_retencao is 'F' (fixed)
    aliquota_fixa_imp_retencao numeric(7, 4)
);

-- The tax types a country uses.
CREATE TABLE norva_fis.pais_tipo_imposto (
    id_pais             numeric(10) NOT NULL,
    codigo_tipo_imposto numeric(5) NOT NULL,
    PRIMARY KEY (id_pais, codigo_tipo_imposto)
);

-- The entry categories of a tax type that does not allow all of them.
CREATE TABLE norva_fis.tipo_imposto_categoria_entrada (
    sequencial_categoria_entrada numeric(10) NOT NULL,
    codigo_tipo_imposto          numeric(5) NOT NULL,
    PRIMARY KEY (sequencial_categoria_entrada, codigo_tipo_imposto)
);

-- Income-tax withholding types (retention codes).
CREATE TABLE norva_fis.tipo_retencao_irrf (
    id_tipo_retencao_irrf numeric(10) PRIMARY KEY,
    codigo_retencao       varchar(10) NOT NULL,
    descricao             varchar(200)
);

-- The withholding types a tax type permits.
CREATE TABLE norva_fis.tipo_imposto_ret_permitido (
    codigo_tipo_imposto   numeric(5) NOT NULL,
    id_tipo_retencao_irrf numeric(10) NOT NULL,
    PRIMARY KEY (codigo_tipo_imposto, id_tipo_retencao_irrf)
);

-- A company's parameters for the payables of a withheld tax type.
CREATE TABLE norva_fis.tipo_imposto_titulo (
    codigo_empresa       numeric(10) NOT NULL,
    codigo_tipo_imposto  numeric(5) NOT NULL,
    codigo_fornecedor    numeric(10),
    dias_vencimento      numeric(5),
    PRIMARY KEY (codigo_empresa, codigo_tipo_imposto)
);

-- Service classifications of the withholdings (REINF).
CREATE TABLE norva_fis.v_reinf_classificacao_servicos (
    codigo    numeric(10) PRIMARY KEY,
    descricao varchar(200)
);

-- Fixed assets (SEQUENCIAL_ITEM_ENTRADA: the document item that brought the asset). The code
-- is one register over every company: two saves cannot both take a free code.
CREATE SEQUENCE norva_fis.sq_bem;
CREATE TABLE norva_fis.bem (
    id_bem                      numeric(10) PRIMARY KEY,
    codigo_bem                  numeric(10),
    codigo_empresa              numeric(10),
    sequencial_item_entrada     numeric(10),
    descricao                   varchar(200),
    complemento                 varchar(200),
    id_categoria                numeric(10),
    id_marca_bem                numeric(10),
    id_modelo_bem               numeric(10),
    numero_serie                varchar(60),
    valor_aquisicao             numeric(15, 2),
    valor_base_depreciacao      numeric(15, 2),
    -- years, unrounded: 100 over the annual rate
    vida_util                   numeric(15, 6),
    taxa_depreciacao            numeric(7, 4),
    valor_depreciacao_acumulada numeric(15, 2),
    codigo_objeto_custo         numeric(10),
    id_local                    numeric(10),
    responsavel                 varchar(100),
    observacao_local            varchar(400),
    valor_base_ciap             numeric(15, 2),
    credita_pis                 numeric(1),
    aliquota_pis                numeric(7, 4),
    credita_cofins              numeric(1),
    aliquota_cofins             numeric(7, 4),
    numero_parcela_ciap         numeric(5),
    valor_original_ciap         numeric(15, 2),
    -- the asset this one is aggregated into
    id_agregado                 numeric(10),
    -- set when the asset is written off
    data_baixa                  timestamp(0)
);
CREATE INDEX bem_i_item ON norva_fis.bem (sequencial_item_entrada);
CREATE UNIQUE INDEX bem_u_codigo ON norva_fis.bem (codigo_bem);
-- No rows: what a save locks while it checks a code and creates assets with it.
CREATE TABLE norva_fis.bem_registro (
    id numeric(1) PRIMARY KEY
);

-- Asset categories; a new item's asset depreciates unless its category says otherwise.
CREATE TABLE norva_fis.categoria (
    id_categoria         numeric(10) PRIMARY KEY,
    descricao            varchar(200),
    calcular_depreciacao numeric(1)
);
-- The category's own depreciation: a rate other than 0 fixes rate and useful life of its assets.
ALTER TABLE norva_fis.categoria ADD COLUMN taxa_depreciacao numeric(7, 4) DEFAULT 0,
    ADD COLUMN vida_util numeric(5);

-- Brands and models of assets (a model belongs to a brand).
CREATE TABLE norva_fis.marca_bem (
    id_marca_bem     numeric(10) PRIMARY KEY,
    codigo_marca_bem numeric(10) UNIQUE,
    descricao        varchar(200)
);

CREATE TABLE norva_fis.modelo_bem (
    id_modelo_bem     numeric(10) PRIMARY KEY,
    codigo_modelo_bem numeric(10),
    id_marca_bem      numeric(10),
    descricao         varchar(200)
);
CREATE INDEX modelo_bem_i_codigo ON norva_fis.modelo_bem (codigo_modelo_bem, id_marca_bem);

-- Places assets stand in, each of a cost object or of none.
CREATE TABLE norva_fis.local (
    id_local            numeric(10) PRIMARY KEY,
    descricao           varchar(200),
    codigo_objeto_custo numeric(10)
);

-- How many of a document item's assets stand with each cost object.
CREATE SEQUENCE norva_fis.sq_localizacao_bem;
CREATE TABLE norva_fis.localizacao_bem (
    id_localizacao_bem      numeric(10) PRIMARY KEY,
    sequencial_item_entrada numeric(10) NOT NULL,
    codigo_objeto_custo     numeric(10),
    quantidade              numeric(10)
);
CREATE INDEX localizacao_bem_i_item ON norva_fis.localizacao_bem (sequencial_item_entrada);

CREATE TABLE norva_fis.conta_contabil (
    codigo_conta_contabil numeric(10) PRIMARY KEY,
    codigo_empresa        numeric(10),
    conta                 numeric(10),
    descricao             varchar(200),
    possui_centro_custo   numeric(1),
    -- the account this one sums into (an account with children is not a posting account)
    codigo_conta_contabil_pai numeric(10),
    -- cost lines: 0 takes the account out of use; the chart's dotted code; with the unified
    -- chart the commitment group the account posts as
    ativa                 numeric(1) DEFAULT 1,
    classificacao         varchar(40),
    codigo_grupo_empenho  numeric(10)
);
CREATE INDEX conta_contabil_i_conta ON norva_fis.conta_contabil (conta, codigo_empresa);
CREATE INDEX conta_contabil_i_pai ON norva_fis.conta_contabil (codigo_conta_contabil_pai);

-- Branches: CODIGO_EMPRESA_FILIAL is a branch of the head company CODIGO_EMPRESA (it uses the head
-- company's chart of accounts).
CREATE TABLE norva_fis.filial (
    codigo_empresa        numeric(10) NOT NULL,
    codigo_empresa_filial numeric(10) NOT NULL,
    PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);
CREATE INDEX filial_i_filial ON norva_fis.filial (codigo_empresa_filial);

-- Item kinds of the EFD (00 goods for resale, 01 raw material, ...).
CREATE TABLE norva_fis.tipo_item_efd (
    id_tipo_item_efd numeric(10) PRIMARY KEY,
    codigo           varchar(2),
    descricao        varchar(100)
);

-- Tax apurações of a company's period; DATA_FECHAMENTO filled once the period is closed. The
-- document items they count are the views NORVA_FIS.V_NOTA_ENTRADA_ICMS and
-- V_NOTA_ENTRADA_PIS_COFINS, created with the documents (norva_mat.sql).
CREATE SEQUENCE norva_fis.sq_apuracao_icms;
CREATE TABLE norva_fis.apuracao_icms (
    id_apuracao_icms numeric(10) PRIMARY KEY DEFAULT nextval('norva_fis.sq_apuracao_icms'),
    codigo_empresa   numeric(10) NOT NULL,
    data_inicial     timestamp(0) NOT NULL,
    data_final       timestamp(0) NOT NULL,
    data_fechamento  timestamp(0)
);
CREATE INDEX apuracao_icms_i_empresa ON norva_fis.apuracao_icms (codigo_empresa, data_inicial);

CREATE SEQUENCE norva_fis.sq_apuracao_pis_cofins;
CREATE TABLE norva_fis.apuracao_pis_cofins (
    id_apuracao_pis_cofins numeric(10) PRIMARY KEY DEFAULT nextval('norva_fis.sq_apuracao_pis_cofins'),
    codigo_empresa         numeric(10) NOT NULL,
    data_inicial           timestamp(0) NOT NULL,
    data_final             timestamp(0) NOT NULL,
    data_fechamento        timestamp(0)
);
CREATE INDEX apuracao_pis_cofins_i_empresa ON norva_fis.apuracao_pis_cofins (codigo_empresa, data_inicial);

CREATE TABLE norva_fis.conta_contabil_objeto_custo (
    codigo_conta_contabil numeric(10) NOT NULL,
    codigo_objeto_custo   numeric(10) NOT NULL,
    PRIMARY KEY (codigo_conta_contabil, codigo_objeto_custo)
);

-- Transport trips and the fuel supply orders a document pays.
CREATE TABLE norva_fis.cte_viagem (
    id_cte_viagem numeric(10) PRIMARY KEY,
    data_emissao  timestamp(0)
);

CREATE TABLE norva_fis.cte_viagem_abastecimento (
    id_cte_viagem_abastecimento numeric(10) PRIMARY KEY,
    id_cte_viagem               numeric(10),
    codigo_ordem_abastecimento  numeric(10),
    sequencial_nota_entrada     numeric(10),
    -- the fuel supplier, and when the order was cancelled
    codigo_fornecedor           numeric(10),
    data_cancelamento           timestamp(0)
);
CREATE INDEX cte_viagem_abastecimento_i_nota ON norva_fis.cte_viagem_abastecimento (sequencial_nota_entrada);

CREATE TABLE norva_fis.cte (
    id_cte           numeric(10) PRIMARY KEY,
    codigo_empresa   numeric(10),
    chave_cte        varchar(44),
    numero_documento numeric(10),
    serie            varchar(5),
    valor_cte        numeric(15, 2),
    -- the entities taking part, its situation ("A" authorised), species, total and access key
    emitente_id_entidade          numeric(10),
    remetente_id_entidade         numeric(10),
    destinatario_id_entidade      numeric(10),
    tomador_id_entidade           numeric(10),
    expedidor_id_entidade         numeric(10),
    situacao                      varchar(1),
    especie                       varchar(5),
    valor_prestacao_servico_total numeric(15, 2),
    chave_acesso                  varchar(44),
    data_emissao     timestamp(0)
);

CREATE TABLE norva_fis.cte_carta_frete (
    sequencial_carta_frete numeric(10) PRIMARY KEY,
    id_cte                 numeric(10),
    chave_carta_frete      varchar(44),
    valor_subcontratacao   numeric(15, 2)
);

-- Freight modality codes of the NF-e layout.
CREATE TABLE norva_fis.modalidade_frete_nfe (
    codigo    numeric(1) PRIMARY KEY,
    descricao varchar(100)
);

-- Accounting histories a payable title's distribution rows may name (CODIGO_HISTORICO is the code
-- the user types).
CREATE TABLE norva_fis.historico (
    id_historico     numeric(10) PRIMARY KEY,
    codigo_historico numeric(10) NOT NULL UNIQUE,
    descricao        varchar(200)
);

-- Accounting parameters by name (p$dias_emissao_titulo_avulso: how many days back an other-expenses
-- title may be issued; p$_visualiza_historico_titulo_pagar 1: the distribution line editor shows the
-- accounting history).
CREATE TABLE norva_fis.parametro_contabil (
    nome    varchar(100) PRIMARY KEY,
    valor_n numeric(20, 6),
    valor_c varchar(400)
);

-- The kinds of retained ICMS ST an item may record (FORMATO_ICMS_ST_RETIDO).
CREATE VIEW norva_fis.vw_formato_icms_st_retido AS
SELECT v.codigo, v.descricao
  FROM (VALUES (1::numeric(1), 'ICMS Retido por ST'::varchar(100)),
               (2::numeric(1), 'ICMS/ST Apurado no Momento da Entrada no Estabelecimento'::varchar(100)))
       AS v(codigo, descricao);
-- The presumed PIS/COFINS credit of a classification (percent of the rate).
ALTER TABLE norva_fis.classificacao_fiscal ADD COLUMN credito_presumido_pis_cofins numeric(7, 4);

-- The cost object each asset stands with, handed out from its item's location rows when the item
-- editor closes.
ALTER TABLE norva_fis.bem ADD COLUMN IF NOT EXISTS codigo_objeto_custo numeric(10);

-- Automatic entry-tax rules, one table per tax family. A qualifier left empty (NULL or 0) means
-- "any"; the validity ends are whole days, an empty end open. The lookups read a category's rules
-- (ICMS: with its two states), so each table is indexed by what every lookup compares.
CREATE SEQUENCE norva_fis.sq_parametro_imp_ent_icms;
CREATE TABLE norva_fis.parametro_imp_ent_icms (
    id_parametro_imp_ent_icms     numeric(10) PRIMARY KEY DEFAULT nextval('norva_fis.sq_parametro_imp_ent_icms'),
    sequencial_categoria_entrada  numeric(10) NOT NULL,
    uf_origem                     varchar(2) NOT NULL,
    uf_destino                    varchar(2) NOT NULL,
    -- 1 Distribuidor, 2 Fabricante, 3 Operador Logístico, 4 Importador
    natureza_estabelecimento      numeric(1),
    -- 1 Consumidor, 2 Simples Nacional
    enquadramento_estabelecimento numeric(1),
    data_inicial                  timestamp(0),
    data_final                    timestamp(0),
    codigo_natureza_operacao      numeric(5),
    codigo_situacao_tributaria    varchar(3),
    aliquota                      numeric(7, 4),
    aliquota_reducao              numeric(7, 4),
    perc_st_interno               numeric(7, 4),
    perc_st_mva                   numeric(7, 4),
    perc_st_reducao               numeric(7, 4),
    aliquota_diferimento          numeric(7, 4),
    usuario_criacao               varchar(30) DEFAULT upper(session_user),
    data_criacao                  timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    usuario_alteracao             varchar(30),
    data_alteracao                timestamp(0),
    id_classificacao_fiscal       numeric(10),
    aliquota_diferencial          numeric(7, 4),
    credita_icms                  numeric(1),
    credita_icms_st               numeric(1),
    credita_diferencial_aliquota  numeric(1),
    formato_icms_st_retido        numeric(1),
    aliquota_origem               numeric(7, 4),
    aliquota_icms_interno         numeric(7, 4),
    -- D: double base (inside); anything else: single base (outside)
    difal_forma_calculo           varchar(1)
);
CREATE INDEX parametro_imp_ent_icms_i_categoria
    ON norva_fis.parametro_imp_ent_icms (sequencial_categoria_entrada, uf_origem, uf_destino);

CREATE SEQUENCE norva_fis.sq_parametro_imp_ent_ipi;
CREATE TABLE norva_fis.parametro_imp_ent_ipi (
    id_parametro_imp_ent_ipi      numeric(10) PRIMARY KEY DEFAULT nextval('norva_fis.sq_parametro_imp_ent_ipi'),
    sequencial_categoria_entrada  numeric(10) NOT NULL,
    id_entidade                   numeric(10),
    data_inicial                  timestamp(0),
    data_final                    timestamp(0),
    codigo_situacao_tributaria    varchar(3),
    aliquota                      numeric(7, 4),
    usuario_criacao               varchar(30) DEFAULT upper(session_user),
    data_criacao                  timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    usuario_alteracao             varchar(30),
    data_alteracao                timestamp(0),
    id_classificacao_fiscal       numeric(10),
    credita_ipi                   numeric(1),
    debita_ipi                    numeric(1)
);
CREATE INDEX parametro_imp_ent_ipi_i_categoria
    ON norva_fis.parametro_imp_ent_ipi (sequencial_categoria_entrada);

CREATE SEQUENCE norva_fis.sq_parametro_imp_ent_piscofins;
CREATE TABLE norva_fis.parametro_imp_ent_piscofins (
    id_parametro_imp_ent_piscofins numeric(10) PRIMARY KEY DEFAULT nextval('norva_fis.sq_parametro_imp_ent_piscofins'),
    sequencial_categoria_entrada   numeric(10) NOT NULL,
    -- 1 Pessoa Jurídica, 2 Pessoa Física, 3 Consumidor Final
    enquadramento_estabelecimento  numeric(1),
    id_entidade                    numeric(10),
    data_inicial                   timestamp(0),
    data_final                     timestamp(0),
    codigo_base_credito            numeric(5),
    codigo_tipo_credito            numeric(5),
    codigo_situacao_tributaria     varchar(3),
    aliquota_pis                   numeric(7, 4),
    aliquota_cofins                numeric(7, 4),
    credito_presumido              numeric(7, 4),
    usuario_criacao                varchar(30) DEFAULT upper(session_user),
    data_criacao                   timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    usuario_alteracao              varchar(30),
    data_alteracao                 timestamp(0),
    id_classificacao_fiscal        numeric(10),
    credita_pis                    numeric(1),
    credita_cofins                 numeric(1)
);
CREATE INDEX parametro_imp_ent_piscofins_i_categoria
    ON norva_fis.parametro_imp_ent_piscofins (sequencial_categoria_entrada);

-- The DIFAL form of calculation a classification imposes over the entry-tax rules: FORMA_CALCULO_DIFAL
-- ("U" single base, "D" double base) counts while POSSUI_EXCECAO_REGRA_DIFAL is 1.
ALTER TABLE norva_fis.classificacao_fiscal ADD COLUMN possui_excecao_regra_difal numeric(1);
ALTER TABLE norva_fis.classificacao_fiscal ADD COLUMN forma_calculo_difal varchar(1);

-- A trip's expenses (fuel and the like) charged to a carrier: the vehicle, ledger account and cost
-- object each belongs to; ID_OBJETO_CUSTO_ITEM_ENTRADA the distribution line of the incoming item
-- that pays it (empty: not paid yet).
CREATE TABLE norva_fis.cte_viagem_despesa (
    id_cte_viagem_despesa        numeric(10) PRIMARY KEY,
    id_cte_viagem                numeric(10),
    codigo_fornecedor            numeric(10),
    id_bem                       numeric(10),
    codigo_conta_contabil        numeric(10),
    codigo_objeto_custo          numeric(10),
    quantidade                   numeric(15, 4),
    despesa_valor                numeric(15, 2),
    id_objeto_custo_item_entrada numeric(10)
);
CREATE INDEX cte_viagem_despesa_i_linha ON norva_fis.cte_viagem_despesa (id_objeto_custo_item_entrada);
CREATE INDEX cte_viagem_despesa_i_fornecedor ON norva_fis.cte_viagem_despesa (codigo_fornecedor);

-- The social-security withholding (EFD-Reinf) of a tax type: 1 in REINF_RETENCAO_PREVIDENCIARIA
-- offers it on an item's withholding page with its rates (principal, on gross revenue for a
-- supplier that contributes so, and the additional ones of 15, 20 and 25 years of activity).
ALTER TABLE norva_fis.tipo_imposto
    ADD COLUMN reinf_retencao_previdenciaria numeric(1),
    ADD COLUMN reinf_aliquota_principal      numeric(7, 4),
    ADD COLUMN reinf_aliquota_cprb           numeric(7, 4),
    ADD COLUMN reinf_aliquota_15_anos        numeric(7, 4),
    ADD COLUMN reinf_aliquota_20_anos        numeric(7, 4),
    ADD COLUMN reinf_aliquota_25_anos        numeric(7, 4);

-- 1: an affiliated company rather than a branch (it keeps its own registers).
ALTER TABLE norva_fis.filial ADD COLUMN coligada numeric(1) DEFAULT 0;

-- Administrative (CODIGO_TIPO_PROCESSO 1) and judicial (2) proceedings of a company that suspend
-- a withholding, and their suspensions; registered in the fiscal module.
CREATE TABLE norva_fis.reinf_processo (
    id_reinf_processo    numeric(10) PRIMARY KEY,
    codigo_empresa       numeric(10) NOT NULL,
    numero_processo      varchar(21) NOT NULL,
    codigo_tipo_processo numeric(1) NOT NULL,
    inicio_validade      date,
    fim_validade         date
);
CREATE TABLE norva_fis.reinf_processo_suspensao (
    id_reinf_processo_suspensao numeric(10) PRIMARY KEY,
    id_reinf_processo           numeric(10) NOT NULL REFERENCES norva_fis.reinf_processo,
    codigo_suspensao            varchar(14),
    codigo_indicativo_suspensao varchar(2),
    data_decisao                date
);
CREATE INDEX reinf_processo_suspensao_i_processo
    ON norva_fis.reinf_processo_suspensao (id_reinf_processo);
-- The kinds of proceeding and the suspension indicators of the EFD-Reinf tables.
CREATE TABLE norva_fis.v_reinf_tipo_processo (
    codigo_tipo_processo    numeric(1) PRIMARY KEY,
    descricao_tipo_processo varchar(100)
);
CREATE TABLE norva_fis.v_reinf_indicativo_suspensao (
    codigo_indicativo_suspensao    varchar(2) PRIMARY KEY,
    descricao_indicativo_suspensao varchar(200)
);

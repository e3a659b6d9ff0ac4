-- NORVA_MAT: materials, tax natures (CFOP) and incoming documents.
CREATE SCHEMA norva_mat;

CREATE SEQUENCE norva_mat.sq_nota_entrada;

CREATE TABLE norva_mat.natureza_operacao (
    codigo_natureza_operacao numeric(5) PRIMARY KEY,
    descricao                varchar(200),
    -- the name the printed documents show
    nome                     varchar(200),
    -- 'DE' inside the company's state, 'FE' from another state, 'EI' abroad
    tipo_natureza            varchar(10),
    -- 'E' an entry CFOP, 'S' an exit CFOP
    operacao                 varchar(1),
    operacao_st_dief         numeric(5),
    operacao_st_dief_sem     numeric(5)
);

-- The incoming fiscal document and its items (one definition each; later work adds columns).
CREATE TABLE norva_mat.nota_entrada (
    sequencial_nota_entrada      numeric(10) PRIMARY KEY,
    codigo_empresa               numeric(10),
    nota_entrada                 numeric(10),
    serie                        varchar(5),
    data_emissao                 timestamp(0),
    data_entrada                 timestamp(0),
    situacao                     varchar(1) DEFAULT 'A',
    codigo_indice                numeric(10),
    total_produtos               numeric(15, 2),
    valor_servico                numeric(15, 2),
    desconto                     numeric(15, 2),
    despesas_acessorias          numeric(15, 2),
    valor_total                  numeric(15, 2),
    especie                      varchar(5),
    id_modelo_documento_efd      numeric(10),
    chave_acesso_nfe             varchar(44),
    documento                    varchar(60),
    numero_complemento           numeric(10),
    numero_documento             numeric(10),
    senha                        numeric(10),
    importada                    numeric(1) DEFAULT 0,
    codigo_fornecedor            numeric(10),
    codigo_cliente               numeric(10),
    sequencial_transportadora    numeric(10),
    codigo_funcionario           numeric(10),
    id_propriedade_rural         numeric(10),
    id_conta_corrente_agente     numeric(10),
    id_conta_corrente_entidade   numeric(10),
    uf_destino                   varchar(2),
    vencimento_parcela           timestamp(0),
    sequencial_categoria_entrada numeric(10),
    origem                       varchar(1) DEFAULT 'M',
    conferida                    varchar(1) DEFAULT 'N',
    usuario_baixa_divergencia    varchar(30),
    data_baixa_divergencia       timestamp(0),
    justificativa_baixa_divergen varchar(4000),
    descontos                    numeric(15, 2),
    frete                        numeric(15, 2),
    valor_ipi                    numeric(15, 2),
    substituicao_icms            numeric(15, 2),
    valor_imposto_importacao     numeric(15, 2),
    peso_bruto                   numeric(15, 3),
    peso_liquido                 numeric(15, 3),
    quantidade_volumes           numeric(15, 3),
    especie_volumes              varchar(30),
    tipo_frete                   varchar(1),
    id_modalidade_transporte     numeric(10),
    placa_veiculo                varchar(10),
    uf_placa                     varchar(2),
    origem_frete                 numeric(10),
    destino_frete                numeric(10),
    nota_complemento             numeric(10),
    serie_complemento            varchar(5),
    id_boletim_ocorrencia_dev    numeric(10),
    -- 'R' refund of a return paid by card, chosen by the import when the report asks it
    regra_financeira_devolucao   varchar(1),
    nota_saida                   numeric(10),
    codigo_empenho               numeric(10),
    codigo_objeto_custo          numeric(10),
    rateio_manual                numeric(1),
    forma_pagamento              varchar(30),
    id_recepcao_produto          numeric(10),
    id_ordem_compra_animal       numeric(10),
    id_contrato                  numeric(10),
    sequencial_titulo_pagar      numeric(10),
    id_controle_timbrado         numeric(10),
    tipo_documentos_relacionados varchar(2),
    codigo_tipo_ligacao          numeric(10),
    codigo_grupo_tensao          numeric(10),
    voucher                      numeric(15, 2),
    voucher_utilizado            numeric(15, 2),
    observacoes                  varchar(4000),
    id_nota_fiscal               numeric(10),
    situacao_anterior            varchar(1),
    importacao_quintara_api      timestamp(0),
    sequencial_carta_frete       numeric(10),
    data_criacao                 timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    -- 'I' once a dot-matrix layout printed the document
    uso_interno                  varchar(1),
    -- written by the XML import's header row: the header's own tax totals start at 0, the
    -- book date is the entry date, USUARIO the database user who imported it
    base_icms                    numeric(15, 2),
    aliquota_icms                numeric(7, 4),
    valor_icms                   numeric(15, 2),
    isentos_icms                 numeric(15, 2),
    outras_icms                  numeric(15, 2),
    base_ipi                     numeric(15, 2),
    aliquota_ipi                 numeric(7, 4),
    isentos_ipi                  numeric(15, 2),
    outras_ipi                   numeric(15, 2),
    valor_transferido            numeric(15, 2),
    usuario                      varchar(30),
    data_livro                   timestamp(0),
    uf                           varchar(2),
    complemento                  numeric(1),
    impressao_base_icms          numeric(1),
    necessita_ajuste_manual      numeric(1),
    acerto_pessoa_juridica       numeric(1),
    sequencial_condicao_pagamento numeric(10),
    -- the imported document's XML, whole
    arquivo_xml                  text
);

-- An item of a document: every column its editor writes, then the shares and links the header
-- keeps by statements (DESCONTO_NOTA, ACRESCIMO_NOTA, ID_ITEM_NOTA, ID_BOLETIM_OCORRENCIA_DEV).
CREATE TABLE norva_mat.item_entrada (
    sequencial_item_entrada        numeric(10) PRIMARY KEY,
    sequencial_nota_entrada        numeric(10) NOT NULL REFERENCES norva_mat.nota_entrada ON DELETE CASCADE,
    sequencial_material            numeric(10),
    codigo_material                numeric(10),
    codigo_almoxarifado            numeric(10),
    codigo_unidade_medida          varchar(6),
    unidade_entrada                varchar(6),
    ncm                            varchar(10),
    utilizacao                     varchar(100),
    aplicacao_direta               numeric(1),
    detalhes                       varchar(4000),
    quantidade                     numeric(15, 4),
    quantidade_und                 numeric(15, 4),
    quantidade_conversao           numeric(15, 4),
    quantidade_conferida           numeric(15, 4),
    quantidade_caixa               numeric(15, 4),
    quantidade_auxiliar            numeric(15, 4),
    valor_unitario                 numeric(20, 10),
    valor_unitario_item            numeric(20, 10),
    valor_mercadoria               numeric(15, 2),
    valor_total                    numeric(15, 2),
    percentual_desconto            numeric(7, 4),
    valor_desconto                 numeric(15, 2),
    percentual_acrescimo           numeric(7, 4),
    valor_acrescimo                numeric(15, 2),
    percentual_desconto_item       numeric(7, 4),
    valor_desconto_item            numeric(15, 2),
    nao_considera_desconto         numeric(1),
    valor_frete                    numeric(15, 2),
    despesas_acessorias            numeric(15, 2),
    codigo_natureza_operacao       numeric(5),
    codigo_situacao_tributaria     varchar(3),
    situacao_tributaria_icms       varchar(3),
    situacao_tributaria_ipi        varchar(3),
    situacao_tributaria_pis        varchar(3),
    situacao_tributaria_cofins     varchar(3),
    codigo_tipo_credito            numeric(5),
    codigo_base_credito            numeric(5),
    operacao_st_dief               numeric(5),
    tributacao_alterada_manual     numeric(1),
    icms                           numeric(7, 4),
    aliquota_icms_nfe              numeric(7, 4),
    reducao_icms                   numeric(7, 4),
    base_calculo_icms              numeric(15, 2),
    valor_icms_nfe                 numeric(15, 2),
    credita_icms                   numeric(1),
    destaca_ipi_base_calculo_icms  numeric(1),
    icms_diferido                  numeric(7, 4),
    valor_icms_destacado_nfe       numeric(15, 2),
    aliquota_icms_interno          numeric(7, 4),
    aliquota_estado_origem         numeric(7, 4),
    base_calculo_icms_st           numeric(15, 2),
    aliquota_icms_st               numeric(7, 4),
    aliquota_reducao_icms_st       numeric(7, 4),
    valor_icms_st                  numeric(15, 2),
    credita_icms_st                numeric(1),
    formato_icms_st_retido         numeric(1),
    base_calculo_icms_st_retido    numeric(15, 2),
    aliquota_icms_st_retido        numeric(7, 4),
    aliquota_red_icms_st_retido    numeric(7, 4),
    valor_icms_st_retido           numeric(15, 2),
    diferencial_aliquota           numeric(7, 4),
    base_diferencial_aliquota      numeric(15, 2),
    libera_base_dif_aliquota       numeric(1),
    valor_diferencial_aliquota     numeric(15, 2),
    credita_diferencial_aliquota   numeric(1),
    forma_calculo_difal            varchar(1),
    difal_base_icms_destino        numeric(15, 2),
    difal_aliquota_icms_destino    numeric(7, 4),
    difal_valor_icms_destino       numeric(15, 2),
    difal_aliquota_reducao_destino numeric(7, 4),
    difal_percentual_partilha      numeric(7, 4),
    difal_percentual_pobreza       numeric(7, 4),
    difal_valor_combate_pobreza    numeric(15, 2),
    difal_valor_icms_inicio        numeric(15, 2),
    difal_aliquota_interestadual   numeric(7, 4),
    aliquota_desoneracao           numeric(7, 4),
    valor_desoneracao              numeric(15, 2),
    libera_valor_desoneracao       numeric(1),
    ipi                            numeric(7, 4),
    aliquota_ipi_nfe               numeric(7, 4),
    base_calculo_ipi               numeric(15, 2),
    valor_ipi                      numeric(15, 2),
    valor_ipi_nfe                  numeric(15, 2),
    credita_ipi                    numeric(1),
    aliquota_percentual_pis        numeric(7, 4),
    aliquota_percentual_cofins     numeric(7, 4),
    aliquota_pis                   numeric(7, 4),
    aliquota_cofins                numeric(7, 4),
    base_calculo_pis               numeric(15, 2),
    base_calculo_cofins            numeric(15, 2),
    valor_pis_nfe                  numeric(15, 2),
    valor_cofins_nfe               numeric(15, 2),
    credita_pis                    numeric(1),
    credita_cofins                 numeric(1),
    credito_presumido_pis_cofins   numeric(15, 2),
    aliquota_iss                   numeric(7, 4),
    base_calculo_iss               numeric(15, 2),
    valor_iss                      numeric(15, 2),
    liberado_valor_icms_nfe        numeric(1),
    liberado_valor_ipi_nfe         numeric(1),
    liberado_valor_pis_nfe         numeric(1),
    liberado_valor_cofins_nfe      numeric(1),
    liberado_valor_iss             numeric(1),
    id_parametro_imp_ent_icms      numeric(10),
    id_parametro_imp_ent_ipi       numeric(10),
    id_parametro_imp_ent_piscofins numeric(10),
    prev_possui_contribuicao       numeric(1),
    codigo_tipo_imposto            numeric(5),
    codigo_tipo_servico            numeric(10),
    prev_base_calculo              numeric(15, 2),
    prev_aliquota                  numeric(7, 4),
    prev_retencao_subcontratado    numeric(15, 2),
    prev_base_15_anos              numeric(15, 2),
    prev_base_20_anos              numeric(15, 2),
    prev_base_25_anos              numeric(15, 2),
    prev_aliquota_15_anos          numeric(7, 4),
    prev_aliquota_20_anos          numeric(7, 4),
    prev_aliquota_25_anos          numeric(7, 4),
    prev_retencao_principal        numeric(15, 2),
    prev_retencao_adicional        numeric(15, 2),
    libera_retencao_principal      numeric(1),
    libera_retencao_adicional      numeric(1),
    numero_di                      varchar(20),
    data_registro_di               timestamp(0),
    tipo_di                        numeric(1),
    id_entidade_exportador         numeric(10),
    numero_acdraw                  varchar(20),
    local_desembaraco              varchar(100),
    uf_desembaraco                 varchar(2),
    data_desembaraco               timestamp(0),
    base_calculo_importacao        numeric(15, 2),
    despesas_aduaneiras            numeric(15, 2),
    valor_imposto_importacao       numeric(15, 2),
    iof                            numeric(15, 2),
    tpvia_transporte_intermediario numeric(2),
    import_valor_adicional_renov   numeric(15, 2),
    import_tipo_intermediador      numeric(1),
    import_id_entidade_inter       numeric(15, 2),
    id_bem                         numeric(10),
    descricao_bem                  varchar(200),
    complemento_bem                varchar(200),
    id_categoria_bem               numeric(10),
    id_marca_bem                   numeric(10),
    id_modelo_bem                  numeric(10),
    numero_serie_bem               varchar(60),
    valor_base_depreciacao_bem     numeric(15, 2),
    vida_util_bem                  numeric(5),
    taxa_depreciacao_bem           numeric(7, 4),
    valor_depreciacao_acumulada    numeric(15, 2),
    codigo_objeto_custo_bem        numeric(10),
    id_local_bem                   numeric(10),
    responsavel_bem                varchar(100),
    observacao_local_bem           varchar(400),
    codigo_bem_inicial             numeric(10),
    id_agregado                    numeric(10),
    numero_placa_registro          varchar(20),
    gerar_ciap_bem                 numeric(1),
    valor_base_ciap_bem            numeric(15, 2),
    numero_parcela_ciap_bem        numeric(5),
    valor_original_ciap_bem        numeric(15, 2),
    imprime_obs_livros             numeric(1),
    imprime_obs_cst_icms_nota      varchar(3),
    imprime_obs_aliquota_icms      numeric(7, 4),
    imprime_obs_aliquota_reducao   numeric(7, 4),
    imprime_obs_base_calculo_icms  numeric(15, 2),
    imprime_obs_valor_icms         numeric(15, 2),
    iva_inciso                     varchar(10),
    iva_caixa                      numeric(15, 2),
    sequencial_nota_saida          numeric(10),
    desconto_nota                  numeric(15, 2),
    acrescimo_nota                 numeric(15, 2),
    id_item_nota                   numeric(10),
    id_boletim_ocorrencia_dev      numeric(10)
);
CREATE INDEX item_entrada_i1 ON norva_mat.item_entrada (sequencial_nota_entrada);
-- the average cost reads a material's items
CREATE INDEX item_entrada_i_material ON norva_mat.item_entrada (codigo_material);

CREATE SEQUENCE norva_mat.sq_item_entrada;

-- The document items the tax apurações count (NORVA_FIS.APURACAO_ICMS, APURACAO_PIS_COFINS), one
-- row per item (ID_ITEM_NOTA: the item's key): in schema norva_fis, created here because
-- norva_fis.sql runs before the documents exist. A cancelled or denied document enters no apuração.
-- An item's value that is not taxed goes to ISENTAS or OUTRAS by the taxation type of its ICMS and
-- of its IPI situation (2 Isentas, 3 Outras).
CREATE VIEW norva_fis.v_nota_entrada_icms AS
    SELECT ie.sequencial_item_entrada id_item_nota, n.sequencial_nota_entrada, n.codigo_empresa,
           n.data_entrada, ie.base_calculo_icms, ie.valor_icms_nfe, ie.base_calculo_ipi, ie.valor_ipi,
           CAST(CASE WHEN st.codigo_tipo_tributacao = 2 THEN coalesce(ie.valor_total, 0) ELSE 0 END
                AS numeric(15, 2)) valor_icms_isentas,
           CAST(CASE WHEN st.codigo_tipo_tributacao = 3 THEN coalesce(ie.valor_total, 0) ELSE 0 END
                AS numeric(15, 2)) valor_icms_outras,
           CAST(CASE WHEN sti.codigo_tipo_tributacao = 2 THEN coalesce(ie.valor_total, 0) ELSE 0 END
                AS numeric(15, 2)) valor_ipi_isentas,
           CAST(CASE WHEN sti.codigo_tipo_tributacao = 3 THEN coalesce(ie.valor_total, 0) ELSE 0 END
                AS numeric(15, 2)) valor_ipi_outras
      FROM norva_mat.nota_entrada n
      JOIN norva_mat.item_entrada ie ON ie.sequencial_nota_entrada = n.sequencial_nota_entrada
      LEFT JOIN norva_fis.situacao_tributaria st
        ON st.codigo_situacao_tributaria = ie.codigo_situacao_tributaria
      LEFT JOIN norva_fis.situacao_tributaria_ipi sti
        ON sti.codigo_situacao_ipi = ie.situacao_tributaria_ipi
     WHERE coalesce(n.situacao, 'A') NOT IN ('C', 'R');

-- PIS/COFINS by the kind of revenue the credit is tied to: MI taxed domestic, NT untaxed domestic,
-- EX export. The firm's revenue apportionment is not kept here: a crediting item (CREDITA_PIS,
-- CREDITA_COFINS 1) ties its whole base and value to MI, any other item ties none.
CREATE VIEW norva_fis.v_nota_entrada_pis_cofins AS
    SELECT ie.sequencial_item_entrada id_item_nota, n.sequencial_nota_entrada, n.codigo_empresa,
           n.data_entrada, ie.base_calculo_pis, ie.valor_pis_nfe, ie.base_calculo_cofins,
           ie.valor_cofins_nfe,
           CAST(CASE WHEN ie.credita_pis = 1 THEN coalesce(ie.base_calculo_pis, 0) ELSE 0 END
                AS numeric(15, 2)) base_pis_mi,
           CAST(0 AS numeric(15, 2)) base_pis_nt, CAST(0 AS numeric(15, 2)) base_pis_ex,
           CAST(CASE WHEN ie.credita_pis = 1 THEN coalesce(ie.valor_pis_nfe, 0) ELSE 0 END
                AS numeric(15, 2)) valor_pis_mi,
           CAST(0 AS numeric(15, 2)) valor_pis_nt, CAST(0 AS numeric(15, 2)) valor_pis_ex,
           CAST(CASE WHEN ie.credita_cofins = 1 THEN coalesce(ie.base_calculo_cofins, 0) ELSE 0 END
                AS numeric(15, 2)) base_cofins_mi,
           CAST(0 AS numeric(15, 2)) base_cofins_nt, CAST(0 AS numeric(15, 2)) base_cofins_ex,
           CAST(CASE WHEN ie.credita_cofins = 1 THEN coalesce(ie.valor_cofins_nfe, 0) ELSE 0 END
                AS numeric(15, 2)) valor_cofins_mi,
           CAST(0 AS numeric(15, 2)) valor_cofins_nt, CAST(0 AS numeric(15, 2)) valor_cofins_ex
      FROM norva_mat.nota_entrada n
      JOIN norva_mat.item_entrada ie ON ie.sequencial_nota_entrada = n.sequencial_nota_entrada
     WHERE coalesce(n.situacao, 'A') NOT IN ('C', 'R');

-- Materials and the stock accounts (one per material, warehouse and company) their moves post to.
CREATE TABLE norva_mat.material (
    codigo_material       numeric(10) PRIMARY KEY,
    nome                  varchar(200),
    descricao             varchar(400),
    codigo_unidade_medida varchar(6),
    id_tipo_item_efd      numeric(10),
    id_classificacao_fiscal numeric(10),
    -- 'S': stocked by lot and validity
    utiliza_lote_validade   varchar(1),
    -- 'D' unblocked, 'B' blocked (still accepted on a document, with a warning)
    situacao                varchar(1) DEFAULT 'D',
    -- 'S' a service (its items are of direct application)
    tipo_material           varchar(1),
    aplicacao_direta        numeric(1),
    -- 1: the IPI enters the ICMS base of its items
    destaca_ipi_base_calculo_icms numeric(1),
    -- the default warehouse of its items (when it belongs to the document's company)
    codigo_almoxarifado     numeric(10),
    -- group and family (the fleet's fuel family is one of them, NORVA_FRO.PARAMETRO_EMPRESA)
    codigo_grupo            numeric(10),
    codigo_familia          numeric(10),
    -- the IVA data a Paraguayan company's items take (CFOP, rubric, inciso, box, rate)
    iva_codigo_cfop         numeric(5),
    iva_rubro               varchar(3),
    iva_inciso              varchar(10),
    iva_caixa               numeric(15, 2),
    iva_aliquota            numeric(7, 4),
    -- the code the XML import shows beside the material's own
    codigo_produto_importacao varchar(60)
);

-- The materials as the lookups list them (SITUACAO 'D': active).
CREATE VIEW norva_mat.v_material AS
    SELECT m.codigo_material, m.nome, m.descricao, m.situacao, m.codigo_unidade_medida,
           m.codigo_grupo, m.codigo_produto_importacao, m.destaca_ipi_base_calculo_icms
      FROM norva_mat.material m;

-- Material groups: the ledger account their materials post to, or a list of allowed accounts
-- (GRUPO_OBJETO_EMPENHO) when the group names none; PERMITE_TODOS_EMPENHOS 1 allows every account.
CREATE TABLE norva_mat.grupo (
    codigo_grupo           numeric(10) PRIMARY KEY,
    descricao              varchar(100),
    codigo_empenho         numeric(10),
    permite_todos_empenhos numeric(1) DEFAULT 0
);

-- A material family and group's stock-expense account for a company.
CREATE TABLE norva_mat.grupo_conta_contabil (
    codigo_empresa         numeric(4) NOT NULL,
    codigo_familia         numeric(10) NOT NULL,
    codigo_grupo           numeric(10) NOT NULL,
    conta_despesa_estoque  numeric(20),
    PRIMARY KEY (codigo_empresa, codigo_familia, codigo_grupo)
);

CREATE TABLE norva_mat.grupo_objeto_empenho (
    codigo_grupo   numeric(10) NOT NULL,
    codigo_empenho numeric(10) NOT NULL,
    PRIMARY KEY (codigo_grupo, codigo_empenho)
);

CREATE TABLE norva_mat.unidade_medida (
    codigo_unidade_medida varchar(6) PRIMARY KEY,
    descricao             varchar(60)
);

CREATE TABLE norva_mat.almoxarifado (
    codigo_almoxarifado numeric(10) PRIMARY KEY,
    codigo_empresa      numeric(10),
    descricao           varchar(100)
);

-- The warehouses with their company, as the lookups and the warehouse check read them.
CREATE VIEW norva_mat.v_almoxarifado AS
    SELECT a.codigo_almoxarifado, a.descricao nome, a.codigo_empresa
      FROM norva_mat.almoxarifado a;

-- The warehouses a material is kept in (ATIVO 0: no longer for this material).
CREATE TABLE norva_mat.estoque (
    codigo_material     numeric(10) NOT NULL,
    codigo_almoxarifado numeric(10) NOT NULL,
    ativo               numeric(1) DEFAULT 1,
    PRIMARY KEY (codigo_material, codigo_almoxarifado)
);
CREATE INDEX estoque_i_almoxarifado ON norva_mat.estoque (codigo_almoxarifado);

-- A material's other units: one entry unit is FATOR_CONVERSAO stock units.
CREATE TABLE norva_mat.conversao_unidade (
    codigo_material          numeric(10) NOT NULL,
    unidade_medida_conversao varchar(6) NOT NULL,
    fator_conversao          numeric(20, 10),
    -- 1: the material's own (stock) unit, factor 1; 0: a unit learned from documents
    unidade_default          numeric(1) DEFAULT 0,
    PRIMARY KEY (codigo_material, unidade_medida_conversao)
);

-- The purchase factors as the mapping forms read them: one row per material and unit.
CREATE VIEW norva_mat.v_conversao_unidade AS
    SELECT c.codigo_material, c.unidade_medida_conversao, c.fator_conversao, c.unidade_default
      FROM norva_mat.conversao_unidade c;

-- The codes a supplier gives a material on its documents: one code per supplier and material.
-- The XML import learns them reduced to their digits (NORVA.SO_NUMERO) and looks them up so.
CREATE SEQUENCE norva_mat.sq_material_fornecedor;
CREATE TABLE norva_mat.material_fornecedor (
    sequencial_material_fornecedor numeric(10) PRIMARY KEY,
    codigo_material            numeric(10) NOT NULL,
    codigo_fornecedor          numeric(10) NOT NULL,
    codigo_material_fornecedor varchar(60),
    descricao                  varchar(200),
    -- the material's unit when the code was learned
    codigo_unidade_medida      varchar(6),
    CONSTRAINT material_fornecedor_u_material UNIQUE (codigo_fornecedor, codigo_material)
);
-- a supplier's code typed on an item, or read from a document, finds its material
CREATE INDEX material_fornecedor_i_codigo ON norva_mat.material_fornecedor (codigo_fornecedor, codigo_material_fornecedor);

-- What an XML import learned per entry category: the firm's CFOP and tax situations for the
-- supplier's codes ("DE" -> "PARA"), one row per category and source code.
CREATE SEQUENCE norva_mat.sq_depara_natureza_operacao;
CREATE TABLE norva_mat.depara_natureza_operacao (
    id_depara_natureza_operacao   numeric(10) PRIMARY KEY,
    sequencial_categoria_entrada  numeric(10) NOT NULL,
    codigo_natureza_operacao_de   varchar(5) NOT NULL,
    codigo_natureza_operacao_para numeric(5),
    CONSTRAINT depara_natureza_operacao_u_de UNIQUE (sequencial_categoria_entrada, codigo_natureza_operacao_de)
);
CREATE SEQUENCE norva_mat.sq_depara_situacao_tributaria;
CREATE TABLE norva_mat.depara_situacao_tributaria (
    id_depara_st                 numeric(10) PRIMARY KEY,
    sequencial_categoria_entrada numeric(10) NOT NULL,
    -- origin digit and CST, or the CSOSN, as the document writes them
    codigo_st_de                 varchar(10) NOT NULL,
    codigo_st_para               varchar(3),
    CONSTRAINT depara_situacao_tributaria_u_de UNIQUE (sequencial_categoria_entrada, codigo_st_de)
);
CREATE SEQUENCE norva_mat.sq_depara_st_ipi;
CREATE TABLE norva_mat.depara_situacao_tributaria_ipi (
    id_depara_st_ipi             numeric(10) PRIMARY KEY,
    sequencial_categoria_entrada numeric(10) NOT NULL,
    -- the NF-e's two digits ("50"); "000" for an item without IPI group
    codigo_situacao_ipi_de       varchar(10) NOT NULL,
    codigo_situacao_ipi_para     varchar(3),
    CONSTRAINT depara_situacao_tributaria_ipi_u_de UNIQUE (sequencial_categoria_entrada, codigo_situacao_ipi_de)
);
CREATE SEQUENCE norva_mat.sq_depara_st_pis_cofins;
CREATE TABLE norva_mat.depara_st_pis_cofins (
    id_depara_st_pis_cofins      numeric(10) PRIMARY KEY,
    sequencial_categoria_entrada numeric(10) NOT NULL,
    codigo_st_pis_cofins_de      varchar(10) NOT NULL,
    codigo_st_pis_cofins_para    varchar(3),
    CONSTRAINT depara_st_pis_cofins_u_de UNIQUE (sequencial_categoria_entrada, codigo_st_pis_cofins_de)
);

-- The whole line a CT-e freight component becomes, per entry category and component name (upper
-- case).
CREATE SEQUENCE norva_mat.sq_parametro_import_xml_cte;
CREATE TABLE norva_mat.parametro_import_xml_cte (
    id_parametro_import_xml_cte  numeric(10) PRIMARY KEY,
    sequencial_categoria_entrada numeric(10) NOT NULL,
    material_descricao_de        varchar(100) NOT NULL,
    codigo_material              numeric(10),
    unidade_medida               varchar(6),
    cst_icms                     varchar(3),
    aliquota_icms                numeric(7, 4),
    cst_ipi                      varchar(3),
    aliquota_ipi                 numeric(7, 4),
    cst_pis_cofins               varchar(3),
    aliquota_pis                 numeric(7, 4),
    aliquota_cofins              numeric(7, 4),
    CONSTRAINT parametro_import_xml_cte_u_nome UNIQUE (sequencial_categoria_entrada, material_descricao_de)
);
-- the unified engine compares both names upper-cased
CREATE INDEX parametro_import_xml_cte_i_nome ON norva_mat.parametro_import_xml_cte (sequencial_categoria_entrada, upper(material_descricao_de));

CREATE TABLE norva_mat.conta_corrente_estoque (
    sequencial_material numeric(10) PRIMARY KEY,
    codigo_material     numeric(10) NOT NULL,
    codigo_almoxarifado numeric(10),
    codigo_empresa      numeric(10),
    -- the number of the note that moved it, written when the note is numbered at its print
    documento           numeric(10)
);
CREATE INDEX conta_corrente_estoque_i_material ON norva_mat.conta_corrente_estoque (codigo_material);

-- Moves of a stock account: CLASSIFICACAO 'R' a reclassification, OPERACAO 'E' in or 'S' out; the
-- document that moved it (a production order) and the deboning weighing behind the move.
CREATE TABLE norva_mat.movimento_estoque (
    id_movimento_estoque  numeric(10) PRIMARY KEY,
    sequencial_material   numeric(10) NOT NULL,
    classificacao         varchar(1),
    operacao              varchar(1),
    documento             numeric(10),
    id_pesagem_desossa    numeric(10),
    quantidade_primaria   numeric(15, 4),
    quantidade_secundaria numeric(15, 4)
);
CREATE INDEX movimento_estoque_i_documento ON norva_mat.movimento_estoque (documento);

-- The components an item of a document is made of (SEQUENCIAL_ESTOQUE: the component's stock
-- account); a closed or reopened document with such items is reclassified by the outside service.
CREATE SEQUENCE norva_mat.sq_item_entrada_composto;
CREATE TABLE norva_mat.item_entrada_composto (
    id_item_entrada_composto numeric(10) PRIMARY KEY DEFAULT nextval('norva_mat.sq_item_entrada_composto'),
    sequencial_nota_entrada  numeric(10) NOT NULL,
    sequencial_item_entrada  numeric(10) NOT NULL,
    sequencial_estoque       numeric(10) NOT NULL,
    quantidade               numeric(15, 4),
    peso                     numeric(15, 3)
);
CREATE INDEX item_entrada_composto_i_nota ON norva_mat.item_entrada_composto (sequencial_nota_entrada);

-- Own-issued document numbers: the last number drawn per company and kind (NE entry, NEP
-- producer's entry, DS return), read FOR UPDATE by NORVA_MAT.GERAR_NUMERO_NFE.
CREATE TABLE norva_mat.numeracao_nfe (
    codigo_empresa numeric(10) NOT NULL,
    tipo_nota      varchar(3) NOT NULL,
    ultimo_numero  numeric(10) DEFAULT 0 NOT NULL,
    PRIMARY KEY (codigo_empresa, tipo_nota)
);

-- ---------------------------------------------------------------------------------------------
-- Incoming-invoice browse: the document row as the screens edit it, categories, suppliers and the
-- tables the list and its commands read.
-- ---------------------------------------------------------------------------------------------
CREATE SEQUENCE norva_mat.sq_senha_nota;


-- The list reads by entry date, company, access key and party.
CREATE INDEX nota_entrada_i_data_entrada ON norva_mat.nota_entrada (data_entrada);
CREATE INDEX nota_entrada_i_empresa ON norva_mat.nota_entrada (codigo_empresa, data_entrada);
CREATE INDEX nota_entrada_i_chave ON norva_mat.nota_entrada (chave_acesso_nfe);
CREATE INDEX nota_entrada_i_fornecedor ON norva_mat.nota_entrada (codigo_fornecedor);
-- The document holding a payable title (whether a contract's instalment is still pending).
CREATE INDEX nota_entrada_i_titulo ON norva_mat.nota_entrada (sequencial_titulo_pagar);
CREATE INDEX nota_entrada_i_cliente ON norva_mat.nota_entrada (codigo_cliente);
CREATE INDEX nota_entrada_i_categoria ON norva_mat.nota_entrada (sequencial_categoria_entrada);
CREATE INDEX nota_entrada_i_numero ON norva_mat.nota_entrada (nota_entrada);
-- the average cost walks a document's complements on every change of a value
CREATE INDEX nota_entrada_i_complemento ON norva_mat.nota_entrada (nota_complemento);
-- The highest number of a company's species and series (a number drawn at print time).
CREATE INDEX nota_entrada_i_especie_serie ON norva_mat.nota_entrada (codigo_empresa, especie, serie, nota_entrada);

CREATE TABLE norva_mat.categoria_nota_entrada (
    sequencial_categoria_entrada  numeric(10) PRIMARY KEY,
    descricao                     varchar(100),
    utiliza_permissao_usuario     numeric(1) DEFAULT 0,
    obrigatorio_titulo_pagar      numeric(1),
    livro_fiscal                  numeric(1),
    contabilizar                  numeric(1),
    realizar_apontamento_ret_rem  numeric(1),
    frete                         numeric(1),
    imprime_nota_devolucao        numeric(1),
    registro_88_grf               numeric(1),
    credito_ciap                  numeric(1),
    importacao                    numeric(1),
    exige_ordem_compra_animais    numeric(1),
    exige_os_mnt_aplicacao_direta numeric(1),
    devolucao                     numeric(1),
    nota_complemento              numeric(1),
    id_modelo_documento_efd       numeric(10),
    validar_emissao_ordem_compra  numeric(1),
    -- transport defaults of the category
    tipo_frete                    varchar(1),
    id_modalidade_transporte      numeric(10),
    obrigatorio_ordem_compra      numeric(1),
    solicitar_boletim_ocorrencia  numeric(1),
    valida_comissao               numeric(1),
    valida_comissao_compra        numeric(1),
    valida_fechamento_frete_compra numeric(1),
    efd_registroc100              numeric(1),
    exige_ordem_abastecimento     numeric(1),
    contrato_despesa              numeric(1),
    permitir_digitacao_manual     numeric(1),
    ativa                         numeric(1) DEFAULT 1,
    -- 'S': its documents update the stock (a physical reception precedes them); 'N' they do not
    atualiza_estoque_entrada      varchar(1) DEFAULT 'S',
    solicita_numero_recepcao      numeric(1) DEFAULT 0,
    possui_recepcao_fisica        numeric(1) DEFAULT 0,
    -- the credits a new item of the category starts with
    credita_icms                  numeric(1),
    credita_ipi                   numeric(1),
    credita_diferencial_aliquota  numeric(1),
    -- what the item checks of the header read
    objeto_custo_item_nota_entrada numeric(1),
    -- 1: ST is refunded (the item's ST rules do not apply)
    ressarcimento_st              numeric(1) DEFAULT 0,
    -- 1: a transfer of ICMS between the firm's establishments
    nota_transferencia_icms       numeric(1) DEFAULT 0,
    -- 1: a special tax regime (ICMS relief; situation "090" keeps the rate)
    possui_regime_especial        numeric(1) DEFAULT 0,
    -- 1: the items move the stock (their stock quantity must be above 0)
    estoque                       numeric(1),
    utiliza_quantidade_caixa      numeric(1),
    informar_qtde_aux_mov_estoque numeric(1),
    -- the species of the category's payables
    sequencial_especie_titulo     numeric(10),
    -- what the category exit of the header reads: the producer's own NF-e, a reversal NF-e, the
    -- tabs and groups it shows, the fixed-asset ICMS credit that locks the totals
    nfe_produtor_rural            numeric(1) DEFAULT 0,
    nfe_estorno                   numeric(1) DEFAULT 0,
    conta_debito                  numeric(1),
    incluir_esc_pis_cofins        numeric(1),
    informar_equipamento_item     numeric(1),
    utiliza_invoice               numeric(1),
    relacionar_documentos         numeric(1),
    -- 1: a load list may be related to the category's documents
    permite_relacionar_romaneio   numeric(1) DEFAULT 0,
    possui_recepcao_material      numeric(1),
    portaria_cat108_2013          numeric(1),
    credito_icms_ativo_permanente numeric(1),
    -- the items' assets: 'A' acquisition, 'T' transfer, 'R' return from repair
    operacao_controle_patrimonial varchar(1),
    -- what the XML mapping form reads of the category: a service entry, and the commitment and
    -- cost object of its freight
    servicos                      numeric(1),
    empenho_frete                 numeric(10),
    objeto_custo_frete            numeric(10)
);
-- What the item editor's show lays its pages out by: 1, the items may bring fixed assets.
ALTER TABLE norva_mat.categoria_nota_entrada ADD COLUMN controle_patrimonial numeric(1) DEFAULT 0;

-- The tax authority's return codes an XML import may meet, with their texts.
CREATE TABLE norva_mat.divergencias_sefaz (
    codigo_retorno_sefaz numeric(5) PRIMARY KEY,
    descricao            varchar(500)
);

-- The divergences found while importing NF-e XML, one row per key and return code (day of the
-- import, no time of day).
CREATE TABLE norva_mat.divergencia_xml (
    id_divergencia_xml   numeric(10) PRIMARY KEY,
    data_importacao      date NOT NULL,
    usuario_importacao   varchar(30),
    chave_nfe            varchar(44),
    codigo_empresa       numeric(10) NOT NULL,
    codigo_retorno_sefaz numeric(5)
);
-- the report reads a company's day
CREATE INDEX divergencia_xml_i_empresa ON norva_mat.divergencia_xml (codigo_empresa, data_importacao);

CREATE TABLE norva_mat.categoria_entrada_usuario (
    sequencial_categoria_entrada numeric(10) NOT NULL,
    usuario                      varchar(30) NOT NULL,
    PRIMARY KEY (sequencial_categoria_entrada, usuario)
);

CREATE TABLE norva_mat.fornecedor (
    codigo_fornecedor             numeric(10) PRIMARY KEY,
    razao_social                  varchar(100),
    cgc                           varchar(20),
    cgc_matriz                    varchar(20),
    uf                            varchar(2),
    forma_calculo_difal           varchar(1),
    natureza_estabelecimento      numeric(2),
    liminar_excluir_icms_base_pis numeric(1),
    id_entidade                   numeric(10),
    -- the supplier's default commitment
    codigo_empenho                numeric(10),
    -- 'A' active; other letters refuse new documents of the supplier
    situacao                      varchar(1) DEFAULT 'A',
    nome_fantasia                 varchar(100),
    -- F person, J firm
    tipo_pessoa                   varchar(1),
    -- the supplier's registered bank account and PIX key
    codigo_banco                  numeric(5),
    codigo_agencia                varchar(10),
    digito_agencia                varchar(2),
    conta_corrente_fornecedor     varchar(20),
    digito_conta_corrente         varchar(2),
    tipo_chave                    varchar(2),
    chave_pix                     varchar(100),
    -- "1" current, "2" savings
    tipo_conta                    varchar(2),
    -- the supplier's seller, printed on the payment protocol of a title paid to it
    nome_vendedor                 varchar(100)
);
CREATE INDEX fornecedor_i_entidade ON norva_mat.fornecedor (id_entidade);
CREATE INDEX fornecedor_i_cgc ON norva_mat.fornecedor (cgc);

CREATE TABLE norva_mat.nota_entrada_parametros (
    codigo_empresa               numeric(10) PRIMARY KEY,
    mascara_numero_documento     varchar(30),
    permite_varias_ordens_compra numeric(1),
    utiliza_console_divergencia  numeric(1),
    -- 0: divergences are discharged by a justification; otherwise through the workflow
    forma_baixar_divergencia     numeric(1),
    -- above 0: a typed NF-e key is checked at the tax authority
    consulta_chave_acesso_sefaz  numeric(1)
);

CREATE TABLE norva_mat.entrada_transferencia (
    sequencial_nota_entrada numeric(10) NOT NULL
);
CREATE INDEX entrada_transferencia_i1 ON norva_mat.entrada_transferencia (sequencial_nota_entrada);

CREATE TABLE norva_mat.ordem_compra_entregue (
    sequencial_ordem_compra numeric(10),
    sequencial_nota_entrada numeric(10),
    ano_ordem_compra        numeric(4),
    numero_ordem_compra     numeric(10)
);
CREATE INDEX ordem_compra_entregue_i_nota ON norva_mat.ordem_compra_entregue (sequencial_nota_entrada);

CREATE TABLE norva_mat.modalidade_transporte (
    id_modalidade_transporte     numeric(10) PRIMARY KEY,
    codigo_modalidade_transporte varchar(5),
    descricao_modalidade_transp  varchar(100),
    utiliza_placa                numeric(1)
);

-- Integration console: the outside APIs, their resources and the log of the calls made to them.
-- usuario and senha serve the HTTP Basic credentials of the calls only.
CREATE TABLE norva_mat.integracao_api (
    id_integracao_api numeric(10) PRIMARY KEY,
    nome              varchar(100) NOT NULL,
    url               varchar(500),
    dominio           varchar(100),
    usuario           varchar(100),
    senha             varchar(100),
    token             varchar(4000)
);

CREATE TABLE norva_mat.integracao_recurso (
    id_integracao_recurso numeric(10) PRIMARY KEY,
    id_integracao_api     numeric(10) NOT NULL REFERENCES norva_mat.integracao_api,
    nome_recurso          varchar(100) NOT NULL,
    stored_procedure      varchar(500),
    frequencia            numeric(10),
    id_job                numeric(10),
    resolve_automatico    numeric(1),
    -- "dd/mm/yyyy hh:nn:ss" of the last logged call
    ponteiro_integracao   varchar(19),
    ultima_mensagem       varchar(100)
);
CREATE INDEX integracao_recurso_i1 ON norva_mat.integracao_recurso (id_integracao_api);

CREATE SEQUENCE norva_mat.sq_integracao_log;
CREATE TABLE norva_mat.integracao_log (
    id_integracao_log     numeric(12) PRIMARY KEY,
    id_integracao_recurso numeric(10) NOT NULL REFERENCES norva_mat.integracao_recurso,
    timestamp_log         varchar(19),
    identificador         varchar(200),
    chave                 varchar(100),
    situacao              varchar(100),
    json_envio            clob,
    json_retorno          clob,
    mensagem_retorno      text,
    -- 1: the call is pending
    resolve_integracao    numeric(1) NOT NULL,
    id_resolve_integracao numeric(12)
);
CREATE INDEX integracao_log_i1 ON norva_mat.integracao_log
    (id_integracao_recurso, chave, identificador, resolve_integracao);

-- ---------------------------------------------------------------------------------------------
-- Header editor: the document's child rows (items above), per-company material parameters and the
-- rows the purchase orders, divergences and workflow of a document are kept in.
-- ---------------------------------------------------------------------------------------------

-- Per-company defaults of the materials module.
CREATE TABLE norva_mat.parametro_materiais (
    codigo_empresa                numeric(10) PRIMARY KEY,
    -- above 0: "DIF (+)" is marked by itself on the items with a rate difference
    marcar_auto_nota_entrada_difal numeric(1),
    -- defaults of an energy bill
    codigo_tipo_ligacao           numeric(10),
    codigo_grupo_tensao           numeric(10),
    -- 1: discharging divergences needs a re-login of a listed user
    permite_baixar_divergencia_ne numeric(1),
    complemento_titulo            varchar(10),
    sequencial_especie_default    numeric(10),
    gerar_titulo_pagar_difal      numeric(1),
    -- 1: new items take PERCENTUAL_DESCONTO_CUSTO as their cost discount (0 for a product under
    -- PIS/COFINS substitution)
    desconto_automatico_custo     numeric(1),
    percentual_desconto_custo     numeric(7, 4)
);

CREATE TABLE norva_mat.parametro_materiais_usuario_cp (
    codigo_empresa numeric(10) NOT NULL,
    usuario        varchar(30) NOT NULL,
    PRIMARY KEY (codigo_empresa, usuario)
);

-- Tax lines: one per tax type, taxation type and CFOP; ORIGEM "A" (or null) generated from the
-- items, "M" typed by hand.
CREATE SEQUENCE norva_mat.sq_tributacao_entrada;
CREATE TABLE norva_mat.tributacao_entrada (
    sequencial_tributacao_entrada numeric(10) PRIMARY KEY,
    sequencial_nota_entrada       numeric(10) NOT NULL REFERENCES norva_mat.nota_entrada ON DELETE CASCADE,
    codigo_tipo_imposto           numeric(5),
    codigo_tipo_tributacao        numeric(5),
    codigo_natureza_operacao      numeric(5),
    base_calculo                  numeric(15, 2),
    aliquota                      numeric(7, 4),
    imposto_creditado             numeric(15, 2),
    imposto_calculado             numeric(15, 2),
    observacoes                   varchar(400),
    reducao_base_icms             numeric(7, 4),
    id_tributacao_base            numeric(10),
    aliquota_icms_corresp         numeric(7, 4),
    -- a row written without an origin was typed: only the generator writes "A"
    origem                        varchar(1) DEFAULT 'M',
    destacado                     numeric(1),
    id_tipo_retencao_irrf         numeric(10),
    liberado_imposto_creditado    numeric(1),
    -- the rate difference of a DIFAL line (its payables go with the document's last item)
    diferencial_aliquota          numeric(7, 4)
);
CREATE INDEX tributacao_entrada_i_nota ON norva_mat.tributacao_entrada (sequencial_nota_entrada);

-- The tax lines as the tax tab lists them.
CREATE VIEW norva_mat.v_tributacao_entrada AS
    SELECT t.*, ti.descricao descricao_tipo_imposto, n.descricao descricao_natureza_operacao,
           CASE t.codigo_tipo_tributacao WHEN 1 THEN 'Tributado' WHEN 2 THEN 'Isentas'
                WHEN 3 THEN 'Outras' WHEN 4 THEN 'Diferença' END tributacao,
           r.descricao descricao_codigo_retencao,
           r.codigo_retencao
      FROM norva_mat.tributacao_entrada t
      LEFT JOIN norva_fis.tipo_imposto ti ON ti.codigo_tipo_imposto = t.codigo_tipo_imposto
      LEFT JOIN norva_mat.natureza_operacao n ON n.codigo_natureza_operacao = t.codigo_natureza_operacao
      LEFT JOIN norva_fis.tipo_retencao_irrf r ON r.id_tipo_retencao_irrf = t.id_tipo_retencao_irrf;

-- An item's lots (their quantities add up to the item's) and whether their labels were printed:
-- each of a sales product of the item's material, with its expiry date, the maker's lot number
-- and three free references (certificate, purity, germination).
CREATE SEQUENCE norva_mat.sq_lote_validade;
CREATE TABLE norva_mat.lote_validade (
    id_lote_validade          numeric(10) PRIMARY KEY,
    -- none for a batch that came by transfer only (its transfer rows name the items)
    sequencial_item_entrada   numeric(10),
    etiqueta_impressa         numeric(1) DEFAULT 0,
    quantidade                numeric(15, 4),
    sequencial_produto        numeric(10),
    data_validade             timestamp(0),
    numero_lote_fabrica       varchar(30),
    documento                 varchar(30),
    referencia                varchar(30),
    referencia2               varchar(30),
    id_item_compra            numeric(10),
    id_devolucao_cliente_item numeric(10)
);
CREATE INDEX lote_validade_i_item ON norva_mat.lote_validade (sequencial_item_entrada);

-- A batch (LOTE_VALIDADE) that reaches an incoming item by transfer, with the quantity of it the
-- item received.
CREATE SEQUENCE norva_mat.sq_lote_validade_transferencia;
CREATE TABLE norva_mat.lote_validade_transferencia (
    id_lote_validade_transferencia numeric(10) PRIMARY KEY,
    id_lote_validade               numeric(10) NOT NULL,
    sequencial_item_entrada        numeric(10) NOT NULL,
    quantidade                     numeric(15, 4)
);
CREATE INDEX lote_validade_transferencia_i_item
    ON norva_mat.lote_validade_transferencia (sequencial_item_entrada, id_lote_validade);

-- A payable title allotted to the document (in part: VALOR_PAGO).
CREATE TABLE norva_mat.vencimentos_nota (
    sequencial_nota_entrada numeric(10) NOT NULL,
    sequencial_titulo_pagar numeric(10) NOT NULL,
    valor_pago              numeric(15, 2),
    PRIMARY KEY (sequencial_nota_entrada, sequencial_titulo_pagar)
);

-- Purchase orders and their items.
CREATE TABLE norva_mat.ordem_compra (
    ano_ordem_compra    numeric(4) NOT NULL,
    numero_ordem_compra numeric(10) NOT NULL,
    -- the order's own number, as the purchasing department wrote it
    numero_ordem        varchar(20),
    data_emissao        timestamp(0),
    codigo_fornecedor   numeric(10),
    codigo_empenho      numeric(10),
    valor_total         numeric(15, 2),
    frete               numeric(15, 2),
    -- the currency index of the order's amounts
    codigo_indice       numeric(10),
    -- the purchase process the order came from
    ano_processo        numeric(4),
    numero_processo     numeric(10),
    -- 1: a direct order, its items' cost lines (ITEM_COMPRA_CUSTO) say where their cost goes
    direta              numeric(1) DEFAULT 0,
    -- what the import's order lookup offers: sent, approved ('S'), not settled by hand, of the
    -- company, and when it is expected
    previsao_entrega    timestamp(0),
    enviada             numeric(1) DEFAULT 0,
    aprovado            varchar(1),
    data_baixa          timestamp(0),
    codigo_empresa      numeric(10),
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra)
);

-- The payment terms agreed in a purchase process with a supplier.
CREATE TABLE norva_mat.forma_pagamento (
    codigo_forma_pagamento numeric(10) PRIMARY KEY,
    descricao              varchar(100),
    dias                   numeric(5)
);
CREATE TABLE norva_mat.pagamento_compra (
    id_pagamento_compra    numeric(10) PRIMARY KEY,
    ano_processo           numeric(4),
    numero_processo        numeric(10),
    codigo_fornecedor      numeric(10),
    codigo_forma_pagamento numeric(10),
    data_vencimento        timestamp(0)
);
CREATE INDEX pagamento_compra_i_processo ON norva_mat.pagamento_compra (ano_processo, numero_processo, codigo_fornecedor);

CREATE TABLE norva_mat.item_compra (
    ano_ordem_compra      numeric(4) NOT NULL,
    numero_ordem_compra   numeric(10) NOT NULL,
    codigo_material       numeric(10) NOT NULL,
    codigo_almoxarifado   numeric(10),
    codigo_unidade_medida varchar(6),
    quantidade            numeric(15, 4),
    quantidade_recebida   numeric(15, 4),
    valor_unitario        numeric(20, 10),
    valor_frete           numeric(15, 2),
    valor_icms_st         numeric(15, 2),
    valor_ipi             numeric(15, 2),
    valor_desconto        numeric(15, 2),
    valor_acrescimo       numeric(15, 2),
    valor_total           numeric(15, 2),
    -- 'A' applied directly to cost objects, 'E' to stock, empty: as the material says
    tipo_aplicacao        varchar(1),
    id_item_compra        numeric(10),
    -- 1: the item may be delivered (the import's order lookup)
    aprovado              numeric(1) DEFAULT 1,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra, codigo_material)
);
CREATE UNIQUE INDEX item_compra_u_id ON norva_mat.item_compra (id_item_compra);
-- a material's items in the listed orders
CREATE INDEX item_compra_i_material ON norva_mat.item_compra (codigo_material);

-- The cost lines of an order item of a direct order: commitment, cost object and the part of the
-- item's value that goes to them.
CREATE TABLE norva_mat.item_compra_custo (
    id_item_compra_custo numeric(10) PRIMARY KEY,
    id_item_compra       numeric(10) NOT NULL,
    codigo_empenho       numeric(10),
    codigo_objeto_custo  numeric(10),
    valor                numeric(15, 2)
);
CREATE INDEX item_compra_custo_i_item ON norva_mat.item_compra_custo (id_item_compra);

-- The purchase requests behind the items of a purchase process (TIPO 2: direct application, its
-- cost goes to cost objects; CODIGO_ALMOXARIFADO the warehouse it asks the material into).
CREATE TABLE norva_mat.solicitacao_compra (
    id_solicitacao_compra numeric(10) PRIMARY KEY,
    id_item_compra        numeric(10),
    ano_processo          numeric(4),
    numero_processo       numeric(10),
    codigo_material       numeric(10),
    tipo                  numeric(1),
    codigo_almoxarifado   numeric(10),
    -- the commitment and cost object the request is for
    codigo_empenho        numeric(10),
    codigo_objeto_custo   numeric(10)
);
CREATE INDEX solicitacao_compra_i_item ON norva_mat.solicitacao_compra (id_item_compra);
CREATE INDEX solicitacao_compra_i_processo ON norva_mat.solicitacao_compra (ano_processo, numero_processo, codigo_material);

-- The orders a document delivers, with the order's own columns.
CREATE VIEW norva_mat.v_ordem_compra_entregue AS
    SELECT o.sequencial_nota_entrada, o.ano_ordem_compra, o.numero_ordem_compra, oc.numero_ordem,
           oc.codigo_empenho, oc.codigo_fornecedor, oc.valor_total, oc.data_emissao
      FROM norva_mat.ordem_compra_entregue o
      LEFT JOIN norva_mat.ordem_compra oc
        ON oc.ano_ordem_compra = o.ano_ordem_compra AND oc.numero_ordem_compra = o.numero_ordem_compra;

-- The quotations of a purchase process, each supplier's answer and the payment condition it
-- quoted (the term a delivered order shows).
CREATE TABLE norva_mat.condicao_pagamento_compra (
    id_condicao_pagamento_compra numeric(10) PRIMARY KEY,
    descricao                    varchar(100)
);

CREATE TABLE norva_mat.cotacao_compra (
    id_cotacao_compra numeric(10) PRIMARY KEY,
    ano_processo      numeric(4),
    numero_processo   numeric(10)
);
CREATE INDEX cotacao_compra_i_processo ON norva_mat.cotacao_compra (ano_processo, numero_processo);

CREATE TABLE norva_mat.cotacao_compra_fornecedor (
    id_cotacao_compra_fornecedor numeric(10) PRIMARY KEY,
    id_cotacao_compra            numeric(10) NOT NULL,
    codigo_fornecedor            numeric(10),
    id_condicao_pagamento_compra numeric(10)
);
CREATE INDEX cotacao_compra_fornecedor_i1 ON norva_mat.cotacao_compra_fornecedor (id_cotacao_compra, codigo_fornecedor);

-- Cattle purchase orders linked to a document.
CREATE SEQUENCE norva_mat.sq_nota_entrada_ord_comp_gado;
CREATE TABLE norva_mat.nota_entrada_ordem_compra_gado (
    id_nota_entrada_ord_comp_gado numeric(10) PRIMARY KEY,
    sequencial_nota_entrada       numeric(10) NOT NULL,
    id_ordem_compra_gado          numeric(10)
);
CREATE INDEX nota_entrada_ocg_i_nota ON norva_mat.nota_entrada_ordem_compra_gado (sequencial_nota_entrada);

-- Cost distribution: ORIGEM "M" typed, "A" from the items' own distribution.
CREATE SEQUENCE norva_mat.sq_nota_entrada_custo;
CREATE TABLE norva_mat.nota_entrada_custo (
    id_nota_entrada_custo   numeric(10) PRIMARY KEY,
    sequencial_nota_entrada numeric(10) NOT NULL,
    codigo_objeto_custo     numeric(10),
    codigo_empenho          numeric(10),
    codigo_conta_contabil   numeric(10),
    valor                   numeric(15, 2),
    origem                  varchar(1)
);
CREATE INDEX nota_entrada_custo_i_nota ON norva_mat.nota_entrada_custo (sequencial_nota_entrada);

-- An item's value spread over cost objects; rows belong to an item through (document, material,
-- warehouse), not through the item key.
CREATE SEQUENCE norva_mat.sq_objeto_custo_item_entrada;
CREATE TABLE norva_mat.objeto_custo_item_entrada (
    id_objeto_custo_item_entrada numeric(10) PRIMARY KEY
        DEFAULT nextval('norva_mat.sq_objeto_custo_item_entrada'),
    sequencial_nota_entrada numeric(10) NOT NULL,
    codigo_material         numeric(10),
    codigo_almoxarifado     numeric(10),
    codigo_empenho          numeric(10),
    codigo_objeto_custo     numeric(10),
    id_bem                  numeric(10),
    valor                   numeric(15, 2),
    -- quantity of maintenance service orders the row applies
    quantidade_os_manutencao numeric(15, 4)
);
CREATE INDEX objeto_custo_item_entrada_i_nota ON norva_mat.objeto_custo_item_entrada (sequencial_nota_entrada);

-- Documents carried by a freight document (SEQUENCIAL_NOTA_FRETE).
CREATE SEQUENCE norva_mat.sq_frete_nota_entrada;
CREATE TABLE norva_mat.frete_nota_entrada (
    sequencial_frete_nota_entrada numeric(10) PRIMARY KEY,
    sequencial_nota_frete         numeric(10) NOT NULL,
    sequencial_nota_entrada       numeric(10)
);
CREATE INDEX frete_nota_entrada_i_frete ON norva_mat.frete_nota_entrada (sequencial_nota_frete);

CREATE SEQUENCE norva_mat.sq_historico_nota_equipamento;
CREATE TABLE norva_mat.historico_nota_equipamento (
    id_historico_nota_equipamento numeric(10) PRIMARY KEY,
    id_bem                        numeric(10),
    sequencial_nota_entrada       numeric(10) NOT NULL,
    observacoes                   varchar(4000)
);
CREATE INDEX historico_nota_equip_i_nota ON norva_mat.historico_nota_equipamento (sequencial_nota_entrada);

CREATE SEQUENCE norva_mat.sq_nota_entrada_invoice;
CREATE TABLE norva_mat.nota_entrada_invoice (
    id_nota_entrada_invoice numeric(10) PRIMARY KEY,
    sequencial_nota_entrada numeric(10) NOT NULL,
    id_invoice              numeric(10),
    valor                   numeric(15, 2)
);
CREATE INDEX nota_entrada_invoice_i_nota ON norva_mat.nota_entrada_invoice (sequencial_nota_entrada);

CREATE SEQUENCE norva_mat.sq_nota_entrada_anexos;
CREATE TABLE norva_mat.nota_entrada_anexos (
    id_nota_entrada_anexos  numeric(10) PRIMARY KEY,
    sequencial_nota_entrada numeric(10) NOT NULL,
    descricao               varchar(4000),
    nome_arquivo            varchar(400),
    arquivo                 bytea
);
CREATE INDEX nota_entrada_anexos_i_nota ON norva_mat.nota_entrada_anexos (sequencial_nota_entrada);

-- Divergences the close recorded: TIPO "O" mandatory, "A" warning; TIPO_DIVERGENCIA "RF" physical
-- reception; SITUACAO "P" pending in the analysis console.
CREATE SEQUENCE norva_mat.sq_nota_entrada_divergencia;
CREATE TABLE norva_mat.nota_entrada_divergencia (
    id_nota_entrada_divergencia numeric(10) PRIMARY KEY,
    sequencial_nota_entrada     numeric(10) NOT NULL,
    descricao                   varchar(4000),
    valor_a                     varchar(400),
    valor_b                     varchar(400),
    tipo                        varchar(1),
    tipo_divergencia            varchar(2),
    situacao                    varchar(1),
    como_resolver               varchar(4000)
);
CREATE INDEX nota_entrada_divergencia_i_nota ON norva_mat.nota_entrada_divergencia (sequencial_nota_entrada);

-- Occurrences of the purchasing console and the divergences they hold.
CREATE TABLE norva_mat.ocorrencias_compras (
    id_ocorrencias_compras  numeric(10) PRIMARY KEY,
    descricao               varchar(200),
    necessita_justificativa numeric(1),
    necessita_aprovacao     numeric(1),
    operacao                varchar(1)
);

CREATE TABLE norva_mat.nota_entrada_ocorrencia (
    id_nota_entrada_ocorrencia numeric(10) PRIMARY KEY,
    sequencial_nota_entrada    numeric(10),
    -- P pending, A awaiting approval, R resolved
    situacao                   varchar(1)
);

CREATE TABLE norva_mat.nota_entrada_ocorr_item (
    id_nota_entrada_ocorr_item  numeric(10) PRIMARY KEY,
    id_nota_entrada_ocorrencia  numeric(10) NOT NULL,
    id_nota_entrada_divergencia numeric(10) NOT NULL,
    id_ocorrencias_compras      numeric(10),
    -- P pending, N awaiting approval, A approved, R rejected
    situacao                    varchar(1),
    tipo_divergencia            varchar(2)
);
CREATE INDEX nota_entrada_ocorr_item_i_div ON norva_mat.nota_entrada_ocorr_item (id_nota_entrada_divergencia);

-- Approval requests of a discharge through the workflow: P pending, A approved, R rejected, V endorsed.
CREATE SEQUENCE norva_mat.sq_aprovacao_diverg_workflow;
CREATE TABLE norva_mat.aprovacao_divergencia_workflow (
    id_aprovacao_diverg_workflow numeric(10) PRIMARY KEY,
    sequencial_nota_entrada      numeric(10) NOT NULL,
    data                         timestamp(0),
    usuario                      varchar(30),
    situacao                     varchar(1),
    justificativa                varchar(4000)
);
CREATE INDEX aprovacao_diverg_wf_i_nota ON norva_mat.aprovacao_divergencia_workflow (sequencial_nota_entrada);

-- Documents a document references: TIPO E incoming, S outgoing, R producer note, P typed producer
-- note, C CT-e, I inconsistency left by an import.
CREATE SEQUENCE norva_mat.sq_nota_entrada_documentos;
CREATE TABLE norva_mat.nota_entrada_documentos (
    id_nota_entrada_documentos     numeric(10) PRIMARY KEY,
    sequencial_nota_entrada        numeric(10) NOT NULL,
    nota_entrada_relacionada       numeric(10),
    nota_saida_relacionada         numeric(10),
    id_nota_fiscal_produtor        numeric(10),
    id_recebimento_gado            numeric(10),
    tipo                           varchar(1),
    valor_rateio                   numeric(15, 2),
    sequencial_romaneio            numeric(10),
    id_cte                         numeric(10),
    np_modelo_documento_fiscal     varchar(5),
    np_especie                     varchar(5),
    np_chave_acesso                varchar(44),
    np_numero_nota_fiscal_produtor numeric(10),
    np_serie                       varchar(5),
    np_id_propriedade_rural        numeric(10),
    np_id_entidade                 numeric(10),
    -- the model of a reference an import could not find ("NFP" or an NF-e's)
    modelo                         varchar(5),
    np_data_emissao                timestamp(0)
);
CREATE INDEX nota_entrada_documentos_i_nota ON norva_mat.nota_entrada_documentos (sequencial_nota_entrada);
CREATE INDEX nota_entrada_documentos_i_saida ON norva_mat.nota_entrada_documentos (nota_saida_relacionada);

CREATE TABLE norva_mat.estado (
    uf                 varchar(2) PRIMARY KEY,
    nome               varchar(60),
    -- the state's code at the tax authority (the first two digits of an access key)
    codigo_orgao_sefaz numeric(2),
    fuso_horario       varchar(10)
);

-- Outgoing documents (the remittance an item returns, the invoice of a returned order).
CREATE TABLE norva_mat.nota_saida (
    sequencial_nota_saida numeric(10) PRIMARY KEY,
    codigo_empresa        numeric(10),
    nota_saida            numeric(10),
    especie               varchar(5),
    serie                 varchar(5),
    situacao              varchar(1),
    sequencial_pedido     numeric(10),
    -- the outgoing document's own NF-e
    id_nota_fiscal        numeric(10),
    -- the customer it is addressed to (NORVA_FIN.CLIENTE) and its date of issue
    codigo_cliente        numeric(10),
    data_saida            timestamp(0),
    -- issue date and the brand of the goods (the sanitary certificate prints both)
    data_emissao          timestamp(0),
    marca                 varchar(60),
    -- the load list it left on (NORVA_VEN.ROMANEIO) and its total
    sequencial_romaneio   numeric(10),
    valor_total           numeric(15, 2)
);
CREATE INDEX nota_saida_i_pedido ON norva_mat.nota_saida (sequencial_pedido);
CREATE INDEX nota_saida_i_romaneio ON norva_mat.nota_saida (sequencial_romaneio);
CREATE INDEX nota_saida_i_numero ON norva_mat.nota_saida (nota_saida);

-- The materials an outgoing document carries.
CREATE TABLE norva_mat.item_nota_saida (
    sequencial_nota_saida numeric(10) NOT NULL,
    codigo_material       numeric(10) NOT NULL,
    quantidade            numeric(15, 4),
    PRIMARY KEY (sequencial_nota_saida, codigo_material)
);

-- The lines of an outgoing document as it was invoiced: what the sanitary certificate sums per
-- description and product.
CREATE TABLE norva_mat.item_nota_servico (
    sequencial_item_nota_servico numeric(10) PRIMARY KEY,
    sequencial_nota_saida        numeric(10) NOT NULL,
    -- the product sold (NORVA_VEN.PRODUTO), none for a line typed by hand
    sequencial_produto           numeric(10),
    descricao                    varchar(200),
    unidade                      varchar(6),
    quantidade                   numeric(15, 4),
    peso                         numeric(15, 3)
);
CREATE INDEX item_nota_servico_i_nota ON norva_mat.item_nota_servico (sequencial_nota_saida);

-- Return notes the firm issues for goods it sends back, and the incoming documents they return.
CREATE TABLE norva_mat.nota_devolucao (
    id_nota_devolucao     numeric(10) PRIMARY KEY,
    sequencial_nota_saida numeric(10),
    numero_nota_saida     numeric(10)
);

-- A return note's items: the pieces and weight typed for each material sent back.
CREATE TABLE norva_mat.item_nota_devolucao (
    id_item_nota_devolucao numeric(10) PRIMARY KEY,
    id_nota_devolucao      numeric(10) NOT NULL,
    codigo_material        numeric(10) NOT NULL,
    quantidade             numeric(15, 4),
    peso                   numeric(15, 3)
);
CREATE INDEX item_nota_devolucao_i_nota ON norva_mat.item_nota_devolucao (id_nota_devolucao);

-- A return note's value abated from payables (the payments by compensation name it).
CREATE TABLE norva_mat.nota_devolucao_abatimento (
    id_nota_devolucao_abatimento numeric(10) PRIMARY KEY,
    id_nota_devolucao            numeric(10) NOT NULL,
    valor                        numeric(15, 2)
);

CREATE TABLE norva_mat.entrada_nota_devolucao (
    id_entrada_nota_devolucao numeric(10) PRIMARY KEY,
    id_nota_devolucao         numeric(10) NOT NULL,
    sequencial_nota_entrada   numeric(10) NOT NULL
);
CREATE INDEX entrada_nota_devolucao_i_nota ON norva_mat.entrada_nota_devolucao (sequencial_nota_entrada);

-- ---------------------------------------------------------------------------------------------
-- The rows an item of a document carries with it and the fixed texts of its tax lines.
-- ---------------------------------------------------------------------------------------------

-- Stock adjustments of a physical reception (OPERACAO 'E' in, 'S' out) for a document's material.
CREATE TABLE norva_mat.conta_corrente_estoque_ajuste (
    id_conta_corrente_estoque_ajuste numeric(10) PRIMARY KEY,
    codigo_material                  numeric(10) NOT NULL,
    sequencial_nota_entrada          numeric(10) NOT NULL,
    operacao                         varchar(1),
    quantidade                       numeric(15, 4)
);
CREATE INDEX conta_corrente_estoque_ajuste_i_nota
    ON norva_mat.conta_corrente_estoque_ajuste (sequencial_nota_entrada, codigo_material);

-- Import additions of an item (CODIGO_FABRICANTE: the manufacturer's ID_ENTIDADE).
CREATE SEQUENCE norva_mat.sq_item_entrada_adicao;
CREATE TABLE norva_mat.item_entrada_adicao (
    id_item_entrada_adicao  numeric(10) PRIMARY KEY,
    sequencial_item_entrada numeric(10) NOT NULL,
    numero_adicao           varchar(3),
    codigo_fabricante       numeric(10),
    desconto                numeric(15, 2)
);
CREATE INDEX item_entrada_adicao_i_item ON norva_mat.item_entrada_adicao (sequencial_item_entrada);

-- Serial number and plate of each asset an item brought.
CREATE SEQUENCE norva_mat.sq_item_entrada_bem;
CREATE TABLE norva_mat.item_entrada_bem (
    id_item_entrada_bem     numeric(10) PRIMARY KEY,
    sequencial_item_entrada numeric(10) NOT NULL,
    id_bem                  numeric(10),
    numero_serie            varchar(60),
    numero_placa_registro   varchar(20)
);
CREATE INDEX item_entrada_bem_i_item ON norva_mat.item_entrada_bem (sequencial_item_entrada);

-- CIAP instalments of an item's asset credit; a value keeps six decimals, so that a typed one is
-- stored as typed and the four-decimal check of the sum sees it.
CREATE SEQUENCE norva_mat.sq_item_entrada_bem_ciap;
CREATE TABLE norva_mat.item_entrada_bem_ciap (
    id_item_entrada_bem_ciap numeric(10) PRIMARY KEY,
    sequencial_item_entrada  numeric(10) NOT NULL,
    numero_parcela           numeric(5),
    valor                    numeric(15, 6)
);
CREATE INDEX item_entrada_bem_ciap_i_item ON norva_mat.item_entrada_bem_ciap (sequencial_item_entrada);

-- Amounts of an item's withholding not retained because of a suspended proceeding: TIPO 'P'
-- principal, 'A' additional.
CREATE SEQUENCE norva_mat.sq_item_entrada_processo;
CREATE TABLE norva_mat.item_entrada_processo (
    id_item_entrada_processo    numeric(10) PRIMARY KEY,
    sequencial_item_entrada     numeric(10) NOT NULL,
    tipo                        varchar(1) NOT NULL,
    id_reinf_processo_suspensao numeric(10),
    valor                       numeric(15, 2)
);
CREATE INDEX item_entrada_processo_i_item ON norva_mat.item_entrada_processo (sequencial_item_entrada);

-- Fixed observations of a tax line by CFOP (SEQUENCIAL_NATUREZA_OPERACAO: the CFOP code), tax type
-- and taxation type; a row without company serves every company.
CREATE TABLE norva_mat.observacao_imposto (
    id_observacao_imposto        numeric(10) PRIMARY KEY,
    sequencial_natureza_operacao numeric(5) NOT NULL,
    codigo_tipo_imposto          numeric(5) NOT NULL,
    codigo_tipo_tributacao       numeric(5) NOT NULL,
    codigo_empresa               numeric(10),
    observacao                   varchar(400)
);
CREATE INDEX observacao_imposto_i1
    ON norva_mat.observacao_imposto (sequencial_natureza_operacao, codigo_tipo_imposto, codigo_tipo_tributacao);

-- The note-number table: the highest SEQUENCIA_NOTA of a company is the last note number it used
-- (the layouts that number a document at its first print take the next one under a table lock).
CREATE TABLE norva_mat.nota_saida_sequencia (
    codigo_empresa numeric(10) NOT NULL,
    sequencia_nota numeric(10)
);
CREATE INDEX nota_saida_sequencia_i_empresa ON norva_mat.nota_saida_sequencia (codigo_empresa, sequencia_nota);

-- The size grid of an item bought by sizes: the quantity per size column T1 to T10 and its totals
-- (tipo 2 for a row typed on the document).
CREATE SEQUENCE norva_mat.sq_item_entrada_grade;
CREATE TABLE norva_mat.item_entrada_grade (
    id_item_entrada_grade   numeric(10) PRIMARY KEY,
    sequencial_item_entrada numeric(10) NOT NULL,
    tipo                    numeric(2),
    t1                      numeric(15, 4),
    t2                      numeric(15, 4),
    t3                      numeric(15, 4),
    t4                      numeric(15, 4),
    t5                      numeric(15, 4),
    t6                      numeric(15, 4),
    t7                      numeric(15, 4),
    t8                      numeric(15, 4),
    t9                      numeric(15, 4),
    t10                     numeric(15, 4),
    quantidade              numeric(15, 4),
    quantidade_total        numeric(15, 4),
    quantidade_total_geral  numeric(15, 4)
);
CREATE INDEX item_entrada_grade_i_item ON norva_mat.item_entrada_grade (sequencial_item_entrada);

-- What the order-link editor reads of an order: its integration code, discount, IPI and
-- surcharges, the purchase process it came from; and whether the company takes an order's
-- discount into the document.
ALTER TABLE norva_mat.ordem_compra
    ADD COLUMN id_integracao    varchar(30),
    ADD COLUMN valor_descontos  numeric(15, 2),
    ADD COLUMN ipi              numeric(15, 2),
    ADD COLUMN valor_acrescimos numeric(15, 2);
-- the open orders of a supplier (the order lookup)
CREATE INDEX ordem_compra_i_fornecedor ON norva_mat.ordem_compra (codigo_fornecedor);
ALTER TABLE norva_mat.parametro_materiais
    -- 1: an order's VALOR_DESCONTOS becomes the document's discount
    ADD COLUMN considera_desc_oc_ne numeric(1);
-- a group is of a family of materials (the order lookup joins a material to its group by both)
ALTER TABLE norva_mat.grupo ADD COLUMN codigo_familia numeric(10);
CREATE TABLE norva_mat.processo_compra (
    ano_processo    numeric(4) NOT NULL,
    numero_processo numeric(10) NOT NULL,
    descricao       varchar(100),
    PRIMARY KEY (ano_processo, numero_processo)
);
-- The rate an observation gives its tax (percent), read by the item's PIS/COFINS rate lookup.
ALTER TABLE norva_mat.observacao_imposto ADD COLUMN aliquota numeric(7, 4);

-- An asset's useful life is 100 over its annual rate, kept unrounded (15 % gives 6.666... years).
ALTER TABLE norva_mat.item_entrada ALTER COLUMN vida_util_bem TYPE numeric(15, 6);

-- The item's cost lines: the fuel quantity and odometer of an asset's fuel, and the plant (NORVA_MAN)
-- or fleet (NORVA_FRO) service order the line's quantity was executed on. The item reads its own
-- lines by (document, material, warehouse).
ALTER TABLE norva_mat.objeto_custo_item_entrada
    ADD COLUMN quantidade_combustivel       numeric(15, 4),
    ADD COLUMN km_atual                     numeric(15),
    ADD COLUMN num_os_manutencao_industrial numeric(10),
    ADD COLUMN num_os_frotas                numeric(10);
CREATE INDEX objeto_custo_item_entrada_i_item
    ON norva_mat.objeto_custo_item_entrada (sequencial_nota_entrada, codigo_material, codigo_almoxarifado);
-- 1: every active commitment may take the group's materials as consumption
ALTER TABLE norva_mat.grupo ADD COLUMN permite_todas_contas_consumo numeric(1) DEFAULT 0;
-- the plant-maintenance order (NORVA_MAN.ORDEM_SERVICO) a purchase request is for
ALTER TABLE norva_mat.solicitacao_compra ADD COLUMN sequencial_ordem_servico numeric(10);
-- the kind of order a category's direct applications need: "M" plant maintenance, "F" fleet
ALTER TABLE norva_mat.categoria_nota_entrada ADD COLUMN tipo_os_aplicacao_direta varchar(1);
-- the order category (NORVA_VEN.CATEGORIA_PEDIDO) of an outgoing note: a storage remittance may be
-- returned by an incoming item
ALTER TABLE norva_mat.nota_saida ADD COLUMN sequencial_categoria_pedido numeric(10);

-- 1: the supplier contributes to social security on its gross revenue (CPRB)
ALTER TABLE norva_mat.fornecedor ADD COLUMN previdencia_sobre_receita_bru numeric(1);

-- related documents an import records: a key's own key, a paper note not found by its own data
ALTER TABLE norva_mat.nota_entrada_documentos
    ADD COLUMN IF NOT EXISTS chave_acesso     varchar(44),
    ADD COLUMN IF NOT EXISTS numero_documento varchar(20),
    ADD COLUMN IF NOT EXISTS serie            varchar(20),
    ADD COLUMN IF NOT EXISTS data_emissao     varchar(10);

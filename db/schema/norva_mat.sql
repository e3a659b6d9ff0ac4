-- NORVA_MAT: materials, tax natures (CFOP) and incoming documents.
CREATE SCHEMA norva_mat;

CREATE SEQUENCE norva_mat.sq_nota_entrada;

CREATE TABLE norva_mat.natureza_operacao (
    codigo_natureza_operacao numeric(5) PRIMARY KEY,
    descricao                varchar(200),
    tipo_natureza            varchar(10),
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
    regra_financeira_devolucao   numeric(10),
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
    importacao_quintara_api      timestamp(0)
);

CREATE TABLE norva_mat.item_entrada (
    sequencial_item_entrada numeric(10) PRIMARY KEY,
    sequencial_nota_entrada numeric(10) NOT NULL REFERENCES norva_mat.nota_entrada ON DELETE CASCADE,
    valor_mercadoria        numeric(15, 2),
    desconto_nota           numeric(15, 2),
    despesas_acessorias     numeric(15, 2),
    valor_frete             numeric(15, 2),
    valor_total             numeric(15, 2)
);
CREATE INDEX item_entrada_i1 ON norva_mat.item_entrada (sequencial_nota_entrada);

CREATE SEQUENCE norva_mat.sq_item_entrada;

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
CREATE INDEX nota_entrada_i_cliente ON norva_mat.nota_entrada (codigo_cliente);
CREATE INDEX nota_entrada_i_categoria ON norva_mat.nota_entrada (sequencial_categoria_entrada);
CREATE INDEX nota_entrada_i_numero ON norva_mat.nota_entrada (nota_entrada);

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
    validar_emissao_ordem_compra  numeric(1)
);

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
    codigo_entidade               numeric(10),
    forma_calculo_difal           varchar(1),
    natureza_estabelecimento      numeric(2),
    liminar_excluir_icms_base_pis numeric(1)
);
CREATE INDEX fornecedor_i_cgc ON norva_mat.fornecedor (cgc);

CREATE TABLE norva_mat.nota_entrada_parametros (
    codigo_empresa               numeric(10) PRIMARY KEY,
    mascara_numero_documento     varchar(30),
    permite_varias_ordens_compra numeric(1),
    utiliza_console_divergencia  numeric(1)
);

CREATE TABLE norva_mat.entrada_transferencia (
    sequencial_nota_entrada numeric(10) NOT NULL
);
CREATE INDEX entrada_transferencia_i1 ON norva_mat.entrada_transferencia (sequencial_nota_entrada);

CREATE TABLE norva_mat.ordem_compra_entregue (
    sequencial_ordem_compra numeric(10),
    sequencial_nota_entrada numeric(10)
);
CREATE INDEX ordem_compra_entregue_i_nota ON norva_mat.ordem_compra_entregue (sequencial_nota_entrada);

CREATE TABLE norva_mat.modalidade_transporte (
    id_modalidade_transporte numeric(10) PRIMARY KEY,
    codigo                   varchar(5),
    descricao                varchar(100),
    utiliza_placa            numeric(1)
);

-- Integration console: the outside APIs and their resources (read by IntegracaoConfigurada).
CREATE TABLE norva_mat.integracao_api (
    id_integracao_api numeric(10) PRIMARY KEY,
    nome              varchar(100) NOT NULL,
    url               varchar(500)
);

CREATE TABLE norva_mat.integracao_recurso (
    id_integracao_recurso numeric(10) PRIMARY KEY,
    id_integracao_api     numeric(10) NOT NULL REFERENCES norva_mat.integracao_api,
    nome_recurso          varchar(100) NOT NULL
);
CREATE INDEX integracao_recurso_i1 ON norva_mat.integracao_recurso (id_integracao_api);

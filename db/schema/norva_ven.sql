-- NORVA_VEN: sales and the registry of entities (persons and firms): their e-mail addresses by
-- type, the per-company parameters, customer returns, carriers, rural properties and Multi-CTe rows.
CREATE SCHEMA norva_ven;

-- The module finds an entity by id_entidade (the key other tables carry) and shows its code.
CREATE TABLE norva_ven.entidade (
    codigo_entidade  numeric(10) PRIMARY KEY,
    id_entidade      numeric(10) NOT NULL UNIQUE,
    nome             varchar(100),
    -- '1' active, '0' inactive
    ativa            varchar(1),
    cpf_cnpj         varchar(20),
    -- 'F' natural person, 'J' legal entity, 'E' foreign entity
    tipo_entidade    varchar(2),
    simples_nacional numeric(1),
    e_mail           varchar(200),
    rg_inscricao     varchar(20),
    endereco         varchar(200),
    numero           varchar(10),
    bairro           varchar(60),
    cep              varchar(9),
    cidade           varchar(100),
    uf               varchar(2),
    fone             varchar(20),
    -- the country of the entity (NORVA_FIS.PAIS); 'E' in TIPO_ENTIDADE is a foreign entity
    id_pais          numeric(10)
);
CREATE INDEX entidade_i_cpf_cnpj ON norva_ven.entidade (cpf_cnpj);

-- The entities as the lookups list them.
CREATE VIEW norva_ven.v_entidade AS
    SELECT e.id_entidade, e.codigo_entidade, e.nome, e.cpf_cnpj, e.ativa, e.tipo_entidade
      FROM norva_ven.entidade e;

-- E-mail addresses of an entity by type, read by the notification dialog.
-- TIPO_MAIL: FI Financeiro, FA Faturamento, CO Comercial, EX Exportação, PE Pessoal, CP Compras.
CREATE SEQUENCE norva_ven.sq_entidade_email;
CREATE TABLE norva_ven.entidade_email (
    id_entidade_email numeric(10) PRIMARY KEY,
    id_entidade       numeric(10) NOT NULL,
    tipo_mail         varchar(2),
    email             varchar(200)
);
CREATE INDEX entidade_email_entidade ON norva_ven.entidade_email (id_entidade);

CREATE TABLE norva_ven.parametros (
    codigo_empresa                 numeric(10) PRIMARY KEY,
    fluxo_entrada                  varchar(2),
    utiliza_nfe                    numeric(1),
    identificacao_ambiente_nfe     numeric(1),
    tipo_emissor                   numeric(1),
    ativar_integracao_multi_cte    numeric(1),
    multicte_categoria             numeric(10),
    multicte_comp_categoria        numeric(10),
    multicte_conta_contabil        numeric(10),
    multicte_objeto_custo          numeric(10),
    -- the incoming-invoice form of Celmira prints its entry mark for note types 2 and 3
    imprime_tipo_nota              numeric(1),
    -- species and series of own-issued documents
    serie_materia_prima            varchar(5),
    especie_materia_prima          varchar(5),
    controla_numeracao_nota        numeric(1),
    especie_devolucao_saida        varchar(5),
    serie_devolucao_saida          varchar(5),
    serie_nfe_ent_produtor_rural   varchar(5),
    serie_nfe_sai_produtor_rural   varchar(5),
    especie_nfe_ent_produtor_rural varchar(5),
    especie_nfe_sai_produtor_rural varchar(5),
    fechamento_frete_faturamento   numeric(1),
    gera_desc_tit_acordo_comercial numeric(1),
    limite_quebra_peso             numeric(15, 3),
    versao_xml_nfe                 varchar(10),
    -- the sanitary certificate's defaults (series, degrees, copies); 1: the dialog asks the plant's
    -- inspection number; 1: the totals block prints the issuing company's name, city and number
    serie_certificado              numeric(5),
    graus_certificado              numeric(5),
    vias_certificado               numeric(3),
    informar_numero_sif            numeric(1),
    imprime_dados_certificado      numeric(1),
    -- species and series whose highest number gives the next one when controla_numeracao_nota is 1
    especie                        varchar(5),
    serie                          varchar(5)
);

CREATE TABLE norva_ven.devolucao_cliente (
    id_devolucao_cliente    numeric(10) PRIMARY KEY,
    sequencial_nota_entrada numeric(10)
);
CREATE INDEX devolucao_cliente_i_nota ON norva_ven.devolucao_cliente (sequencial_nota_entrada);

-- Return occurrence reports: OPERACAO I integral, P partial, R excluded; linked to the incoming
-- document that receives the goods (NOTA_ENTRADA 1 once linked, where the category keeps it).
CREATE TABLE norva_ven.boletim_ocorrencia_dev (
    id_boletim_ocorrencia_dev numeric(10) PRIMARY KEY,
    sequencial_pedido         numeric(10),
    operacao                  varchar(1),
    situacao                  varchar(1),
    data                      timestamp(0),
    codigo_cliente            numeric(10),
    codigo_empresa            numeric(10),
    gera_recepcao_fisica      numeric(1),
    opcao_devolucao           varchar(1),
    sequencial_nota_saida     numeric(10),
    sequencial_nota_entrada   numeric(10),
    nota_entrada              numeric(1) DEFAULT 0,
    codigo_motivo_devolucao_venda numeric(10)
);
CREATE INDEX boletim_ocorrencia_dev_i_nota ON norva_ven.boletim_ocorrencia_dev (sequencial_nota_entrada);

CREATE TABLE norva_ven.boletim_ocorrencia_dev_item (
    id_boletim_ocorrencia_dev_item numeric(10) PRIMARY KEY,
    id_boletim_ocorrencia_dev      numeric(10) NOT NULL,
    id_item_pedido                 numeric(10),
    sequencial_produto             numeric(10),
    codigo_unidade_medida          varchar(6),
    peso                           numeric(15, 3),
    quantidade                     numeric(15, 4),
    valor_unitario                 numeric(20, 10),
    -- the returned order and the reason the customer gave for this product
    sequencial_pedido              numeric(10),
    codigo_motivo_devolucao_venda  numeric(10)
);
CREATE INDEX boletim_ocorrencia_dev_item_i1 ON norva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev);

-- The orders a return occurrence report re-invoiced: REFATURAMENTO 1 re-invoiced, RECEPCAO_FISICA 0
-- the goods went on without coming back, so they count beside what was received.
CREATE TABLE norva_ven.boletim_pedido_refaturado (
    id_boletim_pedido_refaturado numeric(10) PRIMARY KEY,
    id_boletim_ocorrencia_dev    numeric(10) NOT NULL,
    sequencial_pedido            numeric(10) NOT NULL,
    refaturamento                numeric(1) DEFAULT 0,
    recepcao_fisica              numeric(1) DEFAULT 0
);
CREATE INDEX boletim_pedido_refaturado_i1 ON norva_ven.boletim_pedido_refaturado (id_boletim_ocorrencia_dev);

-- Reasons of a customer return; QUEBRA_PESO 1: a weight loss (checked against LIMITE_QUEBRA_PESO).
CREATE TABLE norva_ven.motivo_devolucao_venda (
    codigo_motivo_devolucao_venda numeric(10) PRIMARY KEY,
    descricao                     varchar(100),
    quebra_peso                   numeric(1) DEFAULT 0
);

-- Lots of returned goods of a return occurrence report; closing the document that receives them
-- ends their process (DATA_FIM_PROCESSO, USUARIO_FIM_PROCESSO), reopening it clears both.
CREATE TABLE norva_ven.lote_devolucao (
    id_lote_devolucao         numeric(10) PRIMARY KEY,
    id_boletim_ocorrencia_dev numeric(10) NOT NULL,
    sequencial_nota_saida     numeric(10),
    data_fim_processo         timestamp(0),
    usuario_fim_processo      varchar(30)
);
CREATE INDEX lote_devolucao_i_boletim ON norva_ven.lote_devolucao (id_boletim_ocorrencia_dev);

-- What came back in a return lot, per item of its report (the report item names the product).
CREATE TABLE norva_ven.item_lote_devolucao (
    id_item_lote_devolucao         numeric(10) PRIMARY KEY,
    id_lote_devolucao              numeric(10) NOT NULL,
    id_boletim_ocorrencia_dev_item numeric(10) NOT NULL,
    quantidade                     numeric(15, 4),
    peso                           numeric(15, 3)
);
CREATE INDEX item_lote_devolucao_i_lote ON norva_ven.item_lote_devolucao (id_lote_devolucao);

-- Physical receptions of goods: TIPO_DOCUMENTO "N" an incoming document (NUMERO_NOTA_ENTRADA and
-- SERIE of the supplier's entity ID_ENTIDADE in company CODIGO_EMPRESA); the close of that document
-- ends their process, its reopening clears the end again.
CREATE SEQUENCE norva_ven.sq_recepcao_produto;
CREATE TABLE norva_ven.recepcao_produto (
    id_recepcao_produto  numeric(10) PRIMARY KEY DEFAULT nextval('norva_ven.sq_recepcao_produto'),
    codigo_empresa       numeric(10),
    id_entidade          numeric(10),
    numero_nota_entrada  numeric(10),
    serie                varchar(5),
    tipo_documento       varchar(1) DEFAULT 'N',
    data_recepcao        timestamp(0),
    data_fim_processo    timestamp(0),
    usuario_fim_processo varchar(30)
);
CREATE INDEX recepcao_produto_i_nota ON norva_ven.recepcao_produto (numero_nota_entrada, serie);

-- The products received, each in a warehouse with its quantity and weight.
CREATE TABLE norva_ven.item_recepcao_produto (
    id_item_recepcao_produto numeric(10) PRIMARY KEY,
    id_recepcao_produto      numeric(10) NOT NULL,
    sequencial_produto       numeric(10),
    codigo_almoxarifado      numeric(10),
    quantidade               numeric(15, 4),
    peso                     numeric(15, 3)
);
CREATE INDEX item_recepcao_produto_i_recepcao ON norva_ven.item_recepcao_produto (id_recepcao_produto);

-- Products sold: each is a material of NORVA_MAT.MATERIAL.
CREATE TABLE norva_ven.produto (
    sequencial_produto           numeric(10) PRIMARY KEY,
    codigo_material              numeric(10),
    descricao                    varchar(200),
    -- 1: its load list carries its composition
    romaneio_composicao          numeric(1) DEFAULT 0,
    -- above 0: counted by the quantities shipped
    apuracao_quantidade_expedida numeric(1),
    -- the names an export and an invoice print
    descricao_exportacao         varchar(200),
    descricao_faturamento        varchar(200),
    -- the product's own code (lookups show it), the unit it is sold in
    codigo_produto               varchar(20),
    codigo_unidade_medida        varchar(6),
    -- not 0: PIS/COFINS by substitution, so no automatic cost discount on its entry
    substituicao_pis_cofins      numeric(1) DEFAULT 0,
    -- what the sanitary certificate prints of it: its name there, the species of its volumes,
    -- 1 when edible, its code at the inspection service
    descricao_certificado        varchar(200),
    especie_volume               varchar(20),
    comestivel                   numeric(1),
    codigo_produto_sif           varchar(20),
    -- weight of one unit, and the tare: a box of its packaging, the individual packs of a box
    -- (QUANTIDADE_EMBALAGEM of EMBALAGEM_INDIVIDUAL each) and the collective pack
    peso_liquido                 numeric(15, 4),
    id_embalagem                 numeric(10),
    embalagem_individual         numeric(15, 4),
    embalagem_coletiva           numeric(15, 4),
    quantidade_embalagem         numeric(15, 4),
    -- how many of the material's unit one of the product holds (1: the material's base product)
    quantidade_caixa             numeric(15, 4),
    -- the product's own fiscal classification (the Mestrune form prints it beside the material's)
    id_classificacao_fiscal      numeric(10)
);
CREATE INDEX produto_i_material ON norva_ven.produto (codigo_material);

-- Packagings of the products, with the weight of one.
CREATE TABLE norva_ven.embalagem (
    id_embalagem numeric(10) PRIMARY KEY,
    descricao    varchar(100),
    peso         numeric(15, 4)
);

-- The products an order ships in containers (export orders).
CREATE TABLE norva_ven.container_produto (
    id_container_produto numeric(10) PRIMARY KEY,
    sequencial_pedido    numeric(10) NOT NULL,
    sequencial_produto   numeric(10) NOT NULL,
    id_item_pedido       numeric(10),
    drawback             varchar(20),
    numero_re            varchar(20)
);
CREATE INDEX container_produto_i_pedido ON norva_ven.container_produto (sequencial_pedido, sequencial_produto);

-- The composition of a composed product: the materials it is made of and their quantities.
CREATE TABLE norva_ven.composicao (
    id_composicao      numeric(10) PRIMARY KEY,
    sequencial_produto numeric(10) NOT NULL,
    codigo_material    numeric(10) NOT NULL,
    quantidade         numeric(15, 4)
);
CREATE INDEX composicao_i_produto ON norva_ven.composicao (sequencial_produto);
CREATE INDEX composicao_i_material ON norva_ven.composicao (codigo_material);

-- Sales orders; an order shipped on a load list carries its number (SEQUENCIAL_ROMANEIO).
CREATE TABLE norva_ven.pedido (
    sequencial_pedido   numeric(10) PRIMARY KEY,
    codigo_empresa      numeric(10),
    sequencial_romaneio numeric(10),
    data_emissao        timestamp(0),
    codigo_condicao_pagamento numeric(10),
    codigo_categoria_pedido numeric(10),
    -- how the order is collected (NORVA_FIN.ESPECIE_COBRANCA)
    id_especie_cobranca numeric(10),
    -- the freight the firm pays for the order's delivery
    valor_frete_pagar   numeric(15, 2)
);

-- Load lists; a child load list names its master (SEQUENCIAL_ROMANEIO_MESTRE), and TRANSBORDO_CARGA
-- 1 marks a transshipment, whose notes count under the master.
CREATE TABLE norva_ven.romaneio (
    sequencial_romaneio        numeric(10) PRIMARY KEY,
    sequencial_romaneio_mestre numeric(10),
    -- the load list's date, vehicle and carrier
    data                       timestamp(0),
    placa_veiculo              varchar(10),
    uf_placa                   varchar(2),
    sequencial_transportadora  numeric(10),
    transbordo_carga           numeric(1) DEFAULT 0
);
CREATE INDEX romaneio_i_mestre ON norva_ven.romaneio (sequencial_romaneio_mestre);

-- Order categories; REMESSA_ARMAZENAGEM 1: the orders send goods into storage (an incoming item
-- may return them).
CREATE TABLE norva_ven.categoria_pedido (
    codigo_categoria_pedido numeric(10) PRIMARY KEY,
    descricao               varchar(100),
    remessa_armazenagem     numeric(1) DEFAULT 0
);
CREATE INDEX pedido_i_romaneio ON norva_ven.pedido (sequencial_romaneio);

-- A sales order's payment terms and their instalments.
CREATE TABLE norva_ven.condicao_pagamento (
    codigo_condicao_pagamento numeric(10) PRIMARY KEY,
    descricao                 varchar(100)
);
CREATE TABLE norva_ven.parcela_condicao (
    codigo_condicao_pagamento numeric(10) NOT NULL,
    numero_parcela            numeric(3) NOT NULL,
    quantidade_dias           numeric(5),
    PRIMARY KEY (codigo_condicao_pagamento, numero_parcela)
);

-- Sales order items: MODO_EMBARQUE L loose.
CREATE TABLE norva_ven.item_pedido (
    id_item_pedido       numeric(10) PRIMARY KEY,
    sequencial_pedido    numeric(10),
    sequencial_produto   numeric(10),
    modo_embarque        varchar(1),
    desconto_contratual  numeric(7, 4),
    -- the stock account the item leaves (NORVA_MAT.CONTA_CORRENTE_ESTOQUE)
    sequencial_estoque   numeric(10),
    quantidade           numeric(15, 4),
    peso                 numeric(15, 3)
);
CREATE INDEX item_pedido_i_pedido ON norva_ven.item_pedido (sequencial_pedido);

-- The entry batches (NORVA_PCP.LOTE_ENTRADA) shipped on an order item, with their weights.
CREATE TABLE norva_ven.item_pedido_lote (
    id_item_pedido_lote numeric(10) PRIMARY KEY,
    id_item_pedido      numeric(10) NOT NULL,
    id_lote_entrada     numeric(10) NOT NULL,
    peso                numeric(15, 3)
);
CREATE INDEX item_pedido_lote_i_item ON norva_ven.item_pedido_lote (id_item_pedido);

CREATE TABLE norva_ven.ordem_venda (
    id_ordem_venda numeric(10) PRIMARY KEY,
    descricao      varchar(200)
);

CREATE TABLE norva_ven.invoice (
    id_invoice     numeric(10) PRIMARY KEY,
    numero_invoice varchar(30),
    id_ordem_venda numeric(10)
);

CREATE TABLE norva_ven.transportadora (
    sequencial_transportadora   numeric(10) PRIMARY KEY,
    razao_social                varchar(100),
    id_entidade                 numeric(10),
    cgc                         varchar(20),
    inscricao_estadual          varchar(20),
    endereco                    varchar(200),
    numero                      varchar(10),
    bairro                      varchar(60),
    cidade                      varchar(100),
    uf                          varchar(2),
    placa_veiculo               varchar(10),
    uf_placa                    varchar(2),
    -- the carrier's freight instalment rule
    id_transp_parametros_regras numeric(10)
);

CREATE TABLE norva_ven.transp_parametros_parcelas (
    id_transp_parametros_regras numeric(10) NOT NULL,
    numero                      numeric(3) NOT NULL,
    percentual                  numeric(7, 4),
    dias_vencimento             numeric(5),
    -- T: every instalment is approved
    criterio_aprovacao_parcelas varchar(1),
    PRIMARY KEY (id_transp_parametros_regras, numero)
);

-- The kinds an entity is (3: supplier) and the kinds each entity has.
CREATE TABLE norva_ven.tipo_entidade (
    codigo_tipo_entidade numeric(5) PRIMARY KEY,
    descricao            varchar(100)
);
CREATE TABLE norva_ven.relacionamento_entidade (
    id_entidade          numeric(10) NOT NULL,
    codigo_tipo_entidade numeric(5) NOT NULL,
    PRIMARY KEY (id_entidade, codigo_tipo_entidade)
);

-- The rural properties as the screens list them (NORVA_PEC.PROPRIEDADE_RURAL).
CREATE VIEW norva_ven.v_propriedade_rural AS
    SELECT p.id_propriedade_rural, p.inscricao_produtor, p.descricao, p.endereco, p.cep,
           p.id_entidade
      FROM norva_pec.propriedade_rural p;

CREATE SEQUENCE norva_ven.sq_item_multicte;
CREATE TABLE norva_ven.item_multicte (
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
CREATE INDEX item_multicte_i_chave ON norva_ven.item_multicte (cte_chave_acesso);

CREATE TABLE norva_ven.multicte_complementar (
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

-- Settlement entries of an entity's purchase commission (TIPO 'CG') or purchase freight ('FG');
-- an incoming document pays an open one (no payable yet) through its ID_CONTA_CORRENTE_ENTIDADE.
CREATE TABLE norva_ven.conta_corrente_entidade (
    id_conta_corrente_entidade     numeric(10) PRIMARY KEY,
    id_entidade                    numeric(10) NOT NULL,
    sequencial_especie_comissao    numeric(10),
    tipo                           varchar(2),
    valor                          numeric(15, 2),
    -- 'E' typed by hand; otherwise produced by a commission closing (its history row)
    origem                         varchar(1),
    id_historico_comissao_entidade numeric(10),
    sequencial_titulo_pagar        numeric(10),
    data_lancamento                timestamp(0)
);
CREATE INDEX conta_corrente_entidade_i_tipo ON norva_ven.conta_corrente_entidade (id_entidade, tipo);

-- The products (NORVA_VEN.PRODUTO) an outgoing note carries.
CREATE TABLE norva_ven.item_saida_produto (
    sequencial_item_saida_produto numeric(10) PRIMARY KEY,
    sequencial_nota_saida         numeric(10) NOT NULL,
    sequencial_produto            numeric(10) NOT NULL,
    quantidade                    numeric(15, 4)
);
CREATE INDEX item_saida_produto_i_nota ON norva_ven.item_saida_produto (sequencial_nota_saida);

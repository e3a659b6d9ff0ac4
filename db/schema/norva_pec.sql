-- NORVA_PEC: cattle: the ranchers, their rural properties, the cattle purchase orders and the
-- deboning weighings.
CREATE SCHEMA norva_pec;

-- A rancher is an entity (NORVA_VEN.ENTIDADE by ID_ENTIDADE); his tax id is CNPJ when POSSUI_CNPJ
-- is 1, else CPF_CNPJ.
CREATE TABLE norva_pec.pecuarista (
    id_pecuarista numeric(10) PRIMARY KEY,
    id_entidade   numeric(10) NOT NULL,
    possui_cnpj   numeric(1) DEFAULT 0,
    cpf_cnpj      varchar(20),
    cnpj          varchar(20)
);
CREATE INDEX pecuarista_i_entidade ON norva_pec.pecuarista (id_entidade);

-- A rural property of a rancher (and his entity); CNPJ_PROPRIEDADE when the property has a tax id
-- of its own.
CREATE TABLE norva_pec.propriedade_rural (
    id_propriedade_rural numeric(10) PRIMARY KEY,
    id_pecuarista        numeric(10),
    id_entidade          numeric(10) NOT NULL,
    descricao            varchar(100),
    inscricao_produtor   varchar(30),
    endereco             varchar(200),
    bairro               varchar(60),
    cep                  varchar(9),
    numero               varchar(10),
    telefone             varchar(20),
    cnpj_propriedade     varchar(20),
    -- its city (NORVA_FIN.CIDADE), whose state is the property's
    id_cidade            numeric(10)
);
CREATE INDEX propriedade_rural_i_entidade ON norva_pec.propriedade_rural (id_entidade);

-- A producer's note of a cattle purchase, and the cattle receipt it came with (its freight).
CREATE TABLE norva_pec.nota_fiscal_produtor (
    id_nota_fiscal_produtor numeric(10) PRIMARY KEY,
    id_pecuarista           numeric(10),
    id_propriedade_rural    numeric(10),
    numero_nota             numeric(10),
    serie                   varchar(5),
    data_emissao            timestamp(0),
    valor_total             numeric(15, 2),
    -- the cattle purchase order it came with, the producer's entity and the note's species
    id_ordem_compra_gado    numeric(10),
    id_entidade             numeric(10),
    especie                 varchar(5),
    chave_acesso            varchar(44)
);
CREATE TABLE norva_pec.recebimento_gado (
    id_recebimento_gado     numeric(10) PRIMARY KEY,
    id_nota_fiscal_produtor numeric(10),
    data_recebimento        timestamp(0),
    -- the cattle purchase order received and the receipt's issue date
    id_ordem_compra_gado    numeric(10),
    data_emissao            timestamp(0),
    valor_frete             numeric(15, 2)
);
CREATE INDEX recebimento_gado_i_nota ON norva_pec.recebimento_gado (id_nota_fiscal_produtor);

CREATE TABLE norva_pec.ordem_compra_gado (
    id_ordem_compra_gado numeric(10) PRIMARY KEY,
    id_pecuarista        numeric(10),
    id_propriedade_rural numeric(10),
    data_emissao         timestamp(0),
    valor_total          numeric(15, 2)
);

-- A weighing of the deboning of a production order: the product weighed (a composed product when
-- its parts are reclassified) and its weight.
CREATE TABLE norva_pec.pesagem_desossa (
    id_pesagem_desossa numeric(10) PRIMARY KEY,
    id_ordem_producao  numeric(10) NOT NULL,
    sequencial_produto numeric(10),
    peso               numeric(15, 3)
);
CREATE INDEX pesagem_desossa_i_ordem ON norva_pec.pesagem_desossa (id_ordem_producao);

-- A livestock settlement: the cattle order it settles, its date and the advance it deducts; its
-- documents (ACERTO_NOTA_FISCAL) and the payable titles that pay it (ACERTO_FORMA_PAGAMENTO).
CREATE TABLE norva_pec.acerto (
    id_acerto            numeric(10) PRIMARY KEY,
    id_ordem_compra_gado numeric(10),
    data                 timestamp(0),
    valor_adiantamento   numeric(15, 2)
);
CREATE TABLE norva_pec.acerto_nota_fiscal (
    id_acerto_nota_fiscal   numeric(10) PRIMARY KEY,
    id_acerto               numeric(10) NOT NULL,
    sequencial_nota_entrada numeric(10) NOT NULL
);
CREATE INDEX acerto_nota_fiscal_i_acerto ON norva_pec.acerto_nota_fiscal (id_acerto);
CREATE INDEX acerto_nota_fiscal_i_nota ON norva_pec.acerto_nota_fiscal (sequencial_nota_entrada);
CREATE TABLE norva_pec.acerto_forma_pagamento (
    id_acerto_forma_pagamento numeric(10) PRIMARY KEY,
    id_acerto                 numeric(10) NOT NULL,
    sequencial_titulo_pagar   numeric(10)
);
CREATE INDEX acerto_forma_pagamento_i_acerto ON norva_pec.acerto_forma_pagamento (id_acerto);
CREATE INDEX acerto_forma_pagamento_i_titulo ON norva_pec.acerto_forma_pagamento (sequencial_titulo_pagar);

-- the producer note an import's paper reference is looked up by
ALTER TABLE norva_pec.nota_fiscal_produtor
    ADD COLUMN IF NOT EXISTS numero_nota_fiscal_produtor numeric(10);
CREATE INDEX IF NOT EXISTS nota_fiscal_produtor_i_numero
    ON norva_pec.nota_fiscal_produtor (numero_nota_fiscal_produtor, serie);
